#include "erp/demo/demo_sequence.h"

#include "core/db/database.h"
#include "core/db/database_error.h"
#include "core/db/native_handles.h"
#include "core/db/postgres/oracle_support.h"
#include "core/db/sqlite/prepared_statement.h"
#include "core/text.h"

#include <sqlite3.h>

namespace nexor::erp::demo {

// The embedded engine keeps each sequence's last number in its dictionary table
// ORA$SEQUENCE. Setting it on the connection's native handle moves the sequence in one
// statement, where NEXTVAL would take one per id used, and stays inside the transaction that
// is creating the database.
// On a server the sequence is the server's own.
void advanceSequencePast(const QString &connectionName, const QString &sequence, qint64 lastUsedId) {
    void *native = db::Database::byName(connectionName).nativeHandle();
    if (db::engineOfHandle(native) == db::Engine::Server)
        return db::postgres::advanceSequencePast(static_cast<pg_conn *>(native), sequence, lastUsedId);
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
