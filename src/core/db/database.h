#pragma once

#include "core/db/connection_params.h"
#include "core/db/driver.h"
#include "core/db/native_handles.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nexor::db {

class Query;

// A database connection with a name by which queries find it ("Data_Base", matched without
// regard to case). It logs in by itself with its parameter list when a query opens it while
// it is closed, or is attached to a native session handle owned by someone else.
class Database : public QObject {
    Q_OBJECT
public:
    // Without a driver, the connection picks the engine by what names the database (SERVER NAME
    // when it logs in, the handle when it is attached): a postgresql:// URI is a server.
    explicit Database(const QString &databaseName, std::unique_ptr<Driver> driver = {}, QObject *parent = nullptr);
    ~Database() override;

    const QString &databaseName() const { return m_name; }

    // The connection registry: the one open-able connection with that name, or null.
    static Database *find(const QString &databaseName);
    static Database &byName(const QString &databaseName);  // throws DatabaseError when missing

    ConnectionParams &params() { return m_params; }
    const ConnectionParams &params() const { return m_params; }

    // Runs after the connection logged in by itself; never after an attach.
    void setAfterConnect(std::function<void(Database &)> hook) { m_afterConnect = std::move(hook); }

    bool isConnected() const;
    void open();   // logs in with the parameter list when not connected
    void close();  // closes every query on it, then the connection (a borrowed handle stays open)
    void attach(void *nativeHandle);
    void detach();
    void *nativeHandle() const;

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    // Closes every open query that runs on this connection.
    void closeDataSets();

    Driver &driver() { return *m_driver; }

private:
    friend class Query;
    void registerQuery(Query *query);
    void unregisterQuery(Query *query);

    QString m_name;
    std::unique_ptr<Driver> m_driver;
    // The engine of the driver the connection made itself; none when a driver was given.
    std::optional<Engine> m_engine;
    void useEngine(Engine engine);
    ConnectionParams m_params;
    std::function<void(Database &)> m_afterConnect;
    std::vector<Query *> m_queries;
};

// Starts a transaction unless one is running, and rolls back on destruction unless commit()
// ran: the caller's work is undone on every way out. Inside a transaction someone else
// started, it neither commits nor rolls back: that stays the starter's decision.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_owns = false;
    bool m_done = false;
};

} // namespace nexor::db
