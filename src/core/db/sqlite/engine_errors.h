#pragma once

#include "core/db/database_error.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// Every error of the embedded engine is built here, each fault with one code and one wording.
namespace nexor::db::sqlite {

// An error SQLite reported, with its extended code. The message is the engine's own, except
// for a violated constraint, which is told as Oracle tells it: the ERP turns Oracle's codes
// into its users' language. failed is the statement that failed, when there is one; for a
// foreign key its kind tells a missing parent from a remaining child.
[[noreturn]] void throwSqliteError(sqlite3 *db, int resultCode, sqlite3_stmt *failed = nullptr);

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

[[noreturn]] inline void throwEmptyStatement() { throw DatabaseError(QStringLiteral("ORA-00900: the statement is empty")); }

[[noreturn]] inline void throwNoSuchSequence(const QString &name) {
    throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist: %1").arg(name));
}

[[noreturn]] inline void throwInvalidIdentifier(const QString &name) {
    throw DatabaseError(QStringLiteral("ORA-00904: %1: invalid identifier").arg(name));
}

} // namespace nexor::db::sqlite
