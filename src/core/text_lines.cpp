/*
 * Joins lines with a CR LF after each one, and splits text at CR LF, a lone LF or a lone CR.
 */
#include "core/text_lines.h"

namespace nexor {

QString joinedWithCrLf(const QStringList &lines) {
    QString text;
    for (const QString &line : lines) text += line + QStringLiteral("\r\n");
    return text;
}

QStringList splitLines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines << text.mid(start, i - start).toString();
        // A CR followed by LF counts as one break, but "a\r\rb" gives {"a", "", "b"}.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // The text after the last break is always added, so "" gives {""}.
    lines << text.mid(start).toString();
    return lines;
}

} // namespace nexor
