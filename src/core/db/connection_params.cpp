#include "core/db/connection_params.h"

#include <QRegularExpression>

namespace nexor::db {

void ConnectionParams::setText(const QString &text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    m_lines = text.split(lineBreak, Qt::SkipEmptyParts);
}

QString ConnectionParams::text() const {
    QString out;
    for (const QString &line : m_lines) out += line + QStringLiteral("\r\n");
    return out;
}

std::optional<QString> ConnectionParams::value(const QString &name) const {
    for (const QString &line : m_lines) {
        const qsizetype eq = line.indexOf(u'=');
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
            line = name + u'=' + value;
            return;
        }
    }
    m_lines.append(name + u'=' + value);
}

} // namespace nexor::db
