#pragma once

#include "core/db/database_error.h"

#include <QString>

namespace nexor::db::sqlite {

// A construct of Oracle's dialect that the embedded engine does not offer.
[[noreturn]] inline void throwUnsupported(const QString &construct) {
    throw DatabaseError(construct + QStringLiteral(" is not supported by the embedded database"));
}

// Text that does not form the statement Oracle would expect.
[[noreturn]] inline void throwSyntaxError(const QString &detail) {
    throw DatabaseError(QStringLiteral("ORA-00900: invalid SQL statement: ") + detail);
}

// Text after one complete statement. The text itself stays out of the message: it could
// hold a password.
[[noreturn]] inline void throwTextAfterStatement() {
    throw DatabaseError(QStringLiteral("ORA-00933: only one statement can be run at a time, but text follows the end of the statement"));
}

// Parentheses and CASE nest no deeper than this: the translator recurses, and so does
// SQLite's parser after it.
inline constexpr int kMaxNesting = 100;

[[noreturn]] inline void throwTooDeep(int maximum = kMaxNesting) {
    throwUnsupported(QStringLiteral("An expression nested this deep (maximum depth %1)").arg(maximum));
}

} // namespace nexor::db::sqlite
