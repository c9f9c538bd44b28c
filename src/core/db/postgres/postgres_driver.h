#pragma once

#include "core/db/driver.h"
#include "core/db/postgres/postgres_translation.h"

#include <functional>
#include <memory>

struct pg_conn;

namespace nexor::db::postgres {

class ServerSession;

// The server engine: a connection over libpq to a PostgreSQL server that speaks the ERP's
// Oracle dialect through the translation for the server. Logging in connects to the URI in
// SERVER NAME (postgresql://... or postgres://...) as USER NAME with PASSWORD; attaching
// borrows a PGconn* owned by someone else, which this driver never closes.
// How statement texts become the server's SQL: the ERP's dialect translated
// (translateForPostgres), or the server's own SQL as written (serverSqlAsWritten).
using StatementTranslator = PostgresTranslation (*)(const QString &sql, const sqlite::OracleCatalog &catalog);

class PostgresDriver : public Driver {
public:
    explicit PostgresDriver(StatementTranslator translator = translateForPostgres) : m_translator(translator) {}
    ~PostgresDriver() override;

    void login(const ConnectionParams &params) override;
    void attach(void *nativeHandle) override;
    void detach() override;
    void close() override;
    bool isOpen() const override { return m_conn != nullptr; }
    void *nativeHandle() const override { return m_conn; }

    bool inTransaction() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;

    std::unique_ptr<Cursor> prepare(const QString &sql) override;
    // A session this driver logs in connects again at the next action after losing its
    // connection, and then runs hook.
    void setAfterReconnect(std::function<void()> hook) override { m_afterReconnect = std::move(hook); }

    // Connects to the server; the caller owns the handle and closes it with closeHandle.
    // user, when given, replaces the URI's; the password is never part of any message.
    static pg_conn *openHandle(const QString &uri, const QString &user = {}, const QString &password = {});
    static void closeHandle(pg_conn *conn);
    // The session of a handle from openHandle connects again at the next action after losing
    // its connection, and then runs afterReconnect, which sets up what its opener had set up.
    static void allowReconnect(pg_conn *conn, std::function<void()> afterReconnect);

private:
    void checkOpen() const;

    StatementTranslator m_translator;
    pg_conn *m_conn = nullptr;
    bool m_borrowed = false;
    std::shared_ptr<ServerSession> m_session;
    std::function<void()> m_afterReconnect;
};

// A postgresql:// or postgres:// URI names a server; anything else names a file.
bool isServerUri(const QString &name);
// The URI without the password it may carry (user:password@), for messages and hand-overs.
QString withoutPassword(const QString &uri);

} // namespace nexor::db::postgres
