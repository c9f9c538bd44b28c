#pragma once

#include <QStringList>

struct pg_conn;

namespace nexor::db::postgres {

// The schema nexor_ora: the built-ins with Oracle's meaning that translated statements call
// (text functions that give NULL for '', || that ignores NULL, date arithmetic in days, exact
// division, TO_CHAR/TO_DATE with Oracle's masks, the session's contexts, application errors
// and the per-session rows of global temporary tables). Statements to run in order, as the
// database's owner, in a database that lacks the schema; running them again replaces the
// functions.
QStringList oracleSupportStatements();

// Runs them on the session, in one transaction of their own (the session must be in none);
// throws DatabaseError with the server's message.
void installOracleSupport(pg_conn *conn);
// Drops the schema again (for a creation that failed after installing it); never throws.
void removeOracleSupport(pg_conn *conn);

// Moves the sequence (its Oracle name, SCHEMA.SEQUENCE) on so that its next value is above
// lastUsed; a sequence already past it stays. Throws DatabaseError (ORA-02289 when there is no
// such sequence).
void advanceSequencePast(pg_conn *conn, const QString &storedSequence, qint64 lastUsed);

// True when the database holds one of the schemas, whatever the case of its name.
bool holdsAnySchema(pg_conn *conn, const QStringList &storedNames);

// A failed statement is undone and, on the server, every session setting it made with it;
// Oracle's contexts are not. An application error raised by nexor_ora carries the session's
// contexts in its detail, which starts with this tag: the driver that has rolled back to the
// statement's savepoint passes that detail to "SELECT nexor_ora.keep_context($1)", which sets
// them again (only names of the nexor_ctx class).
inline constexpr char kKeptContextTag[] = "nexor-context:";

} // namespace nexor::db::postgres
