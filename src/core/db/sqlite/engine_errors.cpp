#include "core/db/sqlite/engine_errors.h"

#include <QString>
#include <sqlite3.h>

namespace nexor::db::sqlite {

namespace {

// What SQLite names after "... constraint failed: " (columns, or a CHECK's name or text).
QString violationDetail(const QString &message) {
    static const QString marker = QStringLiteral("failed: ");
    const qsizetype at = message.indexOf(marker);
    return at < 0 ? QString() : message.mid(at + marker.size());
}

bool isDelete(sqlite3_stmt *statement) {
    const char *sql = statement ? sqlite3_sql(statement) : nullptr;
    if (!sql) return false;
    while (*sql == ' ' || *sql == '\t' || *sql == '\r' || *sql == '\n') ++sql;
    return sqlite3_strnicmp(sql, "DELETE", 6) == 0;
}

QString oracleMessage(int resultCode, const QString &message, sqlite3_stmt *failed) {
    switch (resultCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("ORA-00001: unique constraint (%1) violated").arg(violationDetail(message));
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(violationDetail(message));
    case SQLITE_CONSTRAINT_CHECK:
        return QStringLiteral("ORA-02290: check constraint (%1) violated").arg(violationDetail(message));
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return isDelete(failed) ? QStringLiteral("ORA-02292: integrity constraint violated - child record found")
                                : QStringLiteral("ORA-02291: integrity constraint violated - parent key not found");
    default:
        return message;
    }
}

} // namespace

void throwSqliteError(sqlite3 *db, int resultCode, sqlite3_stmt *failed) {
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode));
    throw DatabaseError(oracleMessage(resultCode, message, failed), resultCode);
}

} // namespace nexor::db::sqlite
