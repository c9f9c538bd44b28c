#include "erp/demo/demo_sequence.h"

#include "core/db/database.h"
#include "core/db/database_error.h"
#include "core/db/native_handles.h"
#include "core/db/sqlite/prepared_statement.h"
#include "core/text.h"

#include <libpq-fe.h>
#include <sqlite3.h>

namespace nexor::erp::demo {

namespace {

// On a server the sequence is the server's own: setval, inside the transaction that is
// creating the database (the server's sequences are not undone by a rollback, as Oracle's).
void advanceServerSequence(pg_conn *conn, const QString &sequence, qint64 lastUsedId) {
    const QStringList parts = asciiUpper(sequence).split(u'.');
    const QByteArray schema = parts.value(0).toUtf8();
    const QByteArray name = parts.value(1).toUtf8();
    const QByteArray last = QByteArray::number(lastUsedId);
    const char *values[] = {schema.constData(), name.constData(), last.constData()};
    PGresult *r = PQexecParams(conn,
                               "SELECT setval(format('%I.%I', schemaname, sequencename), "
                               "              GREATEST($3::bigint, COALESCE(last_value, 0))) "
                               "  FROM pg_sequences WHERE upper(schemaname) = $1 AND upper(sequencename) = $2",
                               3, nullptr, values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    const int rows = ok ? PQntuples(r) : 0;
    const QString message = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    if (!ok) throw db::DatabaseError(message);
    if (rows != 1) throw db::DatabaseError(QStringLiteral("ORA-02289: sequence does not exist: %1").arg(sequence));
}

} // namespace

// The embedded engine keeps each sequence's last number in its dictionary table
// ORA$SEQUENCE. Setting it on the connection's native handle moves the sequence in one
// statement, where NEXTVAL would take one per id used, and stays inside the transaction that
// is creating the database.
void advanceSequencePast(const QString &connectionName, const QString &sequence, qint64 lastUsedId) {
    void *native = db::Database::byName(connectionName).nativeHandle();
    if (db::engineOfHandle(native) == db::Engine::Server) {
        advanceServerSequence(static_cast<pg_conn *>(native), sequence, lastUsedId);
        return;
    }
    auto *handle = static_cast<sqlite3 *>(native);
    const db::sqlite::PreparedStatement update(
        handle, QStringLiteral("UPDATE \"ORA$SEQUENCE\" SET LAST_NUMBER = MAX(LAST_NUMBER, ?2) WHERE NAME = ?1"));
    const QByteArray name = asciiUpper(sequence).toUtf8();
    sqlite3_bind_text(update.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(update.get(), 2, lastUsedId);
    if (sqlite3_step(update.get()) != SQLITE_DONE) throw db::DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
    if (sqlite3_changes(handle) != 1)
        throw db::DatabaseError(QStringLiteral("ORA-02289: sequence does not exist: %1").arg(sequence));
}

} // namespace nexor::erp::demo
