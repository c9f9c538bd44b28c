#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

struct sqlite3;

namespace nexor::db::sqlite {

// Registers on the handle the SQL functions that translated statements call (ORA_...) and
// gives it its state. Safe to call more than once on the same handle.
void registerOracleFunctions(sqlite3 *db);

// The registration itself, once per handle, when its state is made.
void createOracleFunctions(sqlite3 *db);

// Session context of a handle (Oracle's SYS_CONTEXT / DBMS_SESSION.SET_CONTEXT): values kept
// per native handle, shared by everyone who works on it, and not undone by a rollback.
void setSessionContext(sqlite3 *db, const QString &nameSpace, const QString &name, const QVariant &value);
QVariant sessionContext(sqlite3 *db, const QString &nameSpace, const QString &name);
void forgetSessionContext(sqlite3 *db);

// The clock behind SYSDATE; by default the local clock. Tests and benchmarks may replace it.
void setDatabaseClock(std::function<QDateTime()> clock);

} // namespace nexor::db::sqlite
