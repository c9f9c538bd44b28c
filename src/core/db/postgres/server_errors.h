#pragma once

#include "core/db/database_error.h"

#include <QString>

struct pg_conn;
struct pg_result;

// Every error of the server engine is built here: the server's own errors told with the ERP's
// codes and wordings, as the embedded engine tells them, and the driver's own faults.
namespace nexor::db::postgres {

enum class Fault {
    ParameterWithoutValue,  // %1: the parameter
    NoServerName,
    NotAServerUri,          // %1: what was given
    CannotConnect,          // %1: the server's reason
    ConnectionLost,         // %1: the server's reason; the session's opener must connect again
    ConnectionLostReconnects,  // %1: the server's reason; the next action connects again
    TransactionLost,        // the connection went during the caller's transaction
    CannotReconnect,        // %1: the server's reason
    InvalidSession,
    ConnectionClosed,
    TransactionActive,
};

[[noreturn]] void fail(Fault fault, const QString &detail = {});

// What the statement was, for telling a missing parent from a remaining child.
enum class StatementKind { Other, Delete };

// The error of a failed command: the result's when there is one, otherwise the connection's.
// A connection that is gone gives lost (ConnectionLost, or ConnectionLostReconnects for a
// session that connects again by itself).
[[noreturn]] void throwServerError(pg_conn *conn, const pg_result *result, StatementKind kind = StatementKind::Other,
                                   Fault lost = Fault::ConnectionLost);

// The ERP's text for a server error with this SQLSTATE and these fields (exposed for tests).
struct ServerErrorFields {
    QString sqlState;
    QString message;   // the primary message
    QString detail;
    QString schema;
    QString table;
    QString column;
    QString constraint;
};
QString oracleText(const ServerErrorFields &error, StatementKind kind);

} // namespace nexor::db::postgres
