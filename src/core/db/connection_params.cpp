/*
 * Keeps the parameter list as lines and reads or writes name=value pairs by scanning them in
 * order, so the first line whose name matches, ignoring case, is the one value returns and
 * setValue replaces.
 */
#include "core/db/connection_params.h"

#include "core/text_lines.h"

namespace nexor::db {

void ConnectionParams::setText(const QString &text) {
    m_lines = splitLines(text);
    m_lines.removeAll(QString());
}

QString ConnectionParams::text() const { return joinedWithCrLf(m_lines); }

std::optional<QString> ConnectionParams::value(const QString &name) const {
    for (const QString &line : m_lines) {
        const qsizetype eq = line.indexOf(u'=');
        // A line without '=' is all name, so value gives an empty string for it and setValue
        // overwrites that line with the new pair.
        const QStringView lineName = eq < 0 ? QStringView(line) : QStringView(line).left(eq);
        if (lineName.compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return std::nullopt;
}

void ConnectionParams::setValue(const QString &name, const QString &value) {
    for (QString &line : m_lines) {
        const qsizetype eq = line.indexOf(u'=');
        const QStringView lineName = eq < 0 ? QStringView(line) : QStringView(line).left(eq);
        if (lineName.compare(name, Qt::CaseInsensitive) == 0) {
            // The line is rebuilt with the caller's spelling of the name: "User=a" set through
            // "USER" becomes "USER=b".
            line = name + u'=' + value;
            return;
        }
    }
    m_lines.append(name + u'=' + value);
}

} // namespace nexor::db
