#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace nexor::db {

// A connection's parameter list: lines of the form name=value. Names are compared without
// regard to case; when a name occurs on several lines the first one wins.
class ConnectionParams {
public:
    ConnectionParams() = default;
    explicit ConnectionParams(QStringList lines) : m_lines(std::move(lines)) {}

    // Replaces the whole list by the lines of text (CR LF, LF or CR separated); empty lines
    // are dropped, so an empty text gives an empty list.
    void setText(const QString &text);
    QString text() const;  // each line followed by CR LF

    const QStringList &lines() const { return m_lines; }
    void setLines(const QStringList &lines) { m_lines = lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }

    std::optional<QString> value(const QString &name) const;
    QString valueOr(const QString &name, const QString &fallback) const { return value(name).value_or(fallback); }
    void setValue(const QString &name, const QString &value);

private:
    QStringList m_lines;
};

} // namespace nexor::db
