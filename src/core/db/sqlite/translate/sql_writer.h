#pragma once

#include <QString>

namespace nexor::db::sqlite {

// Joins pieces of SQL with single blanks, leaving out the blank where it would only look
// odd: after "(" and ".", before ")", "," and ".". Operators are always separated, so
// "-" "-" never becomes a comment.
class SqlWriter {
public:
    SqlWriter &operator<<(const QString &piece);
    bool isEmpty() const { return m_text.isEmpty(); }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

} // namespace nexor::db::sqlite
