/*
 * Parses INI text into sections of key/value pairs kept in file order. parseIni strips a leading
 * byte order mark and reads line by line. It tracks the index of the current section and reuses an
 * existing section when its header comes again. IniSection::value looks keys up without regard to
 * case.
 */
#include "core/i18n/ini_reader.h"

#include "core/text_lines.h"

namespace nexor::i18n {

namespace {
QString unquoted(QStringView value) {
    // Quotes are removed only when they enclose the whole value; a single '"' is kept.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) return value.mid(1, value.size() - 2).toString();
    return value.toString();
}
} // namespace

QString IniSection::value(const QString &key) const {
    // Searched from the end so the last of repeated keys wins.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        if (it->first.compare(key, Qt::CaseInsensitive) == 0) return it->second;
    return QString();
}

QList<IniSection> parseIni(QStringView text) {
    if (text.startsWith(QChar::ByteOrderMark)) text = text.mid(1);
    QList<IniSection> sections;
    // -1 until the first header, so key lines before it are dropped.
    qsizetype current = -1;
    for (const QString &rawLine : splitLines(text)) {
        const QStringView line = QStringView(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed().toString();
            current = -1;
            // Names are compared with case, so "[A]" and "[a]" are two sections.
            for (qsizetype s = 0; s < sections.size() && current < 0; ++s)
                if (sections[s].name == name) current = s;
            if (current < 0) {
                sections.append({name, {}});
                current = sections.size() - 1;
            }
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // An '=' at the start would give an empty key, so the line is dropped.
        if (current < 0 || equals <= 0) continue;
        sections[current].entries.append({line.left(equals).trimmed().toString(), unquoted(line.mid(equals + 1).trimmed())});
    }
    return sections;
}

} // namespace nexor::i18n
