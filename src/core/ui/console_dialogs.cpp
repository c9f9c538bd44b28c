#include "core/ui/console_dialogs.h"

#include "core/text_lines.h"

namespace nexor::ui {

namespace {
// The text's lines, trimmed, the empty ones left out, on one line.
QString oneLine(const QString &text) {
    QStringList parts;
    for (const QString &line : splitLines(text))
        if (const QString part = line.trimmed(); !part.isEmpty()) parts << part;
    return parts.join(u' ');
}
} // namespace

Answer ConsoleDialogs::message(MessageKind kind, const QString &text, const QList<Answer> &, Answer defaultAnswer) {
    m_stream << messageKindName(kind) << ": " << oneLine(text) << Qt::endl;
    return defaultAnswer;
}

QString ConsoleDialogs::input(const QString &, const QString &, const QString &defaultValue) {
    return defaultValue;
}

} // namespace nexor::ui
