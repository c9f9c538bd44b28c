/*
 * Keeps every Database in a process-wide registry looked up by name, and forwards connection and
 * transaction calls to the driver it owns. Queries on the connection are kept in a list so that
 * close, detach and destruction close them before the session goes away. Opening picks the engine
 * from the SERVER NAME parameter when the connection built its own driver, logs in, then runs the
 * after-connect hook. Transaction wraps startTransaction, commit and rollback so that only the
 * transaction's starter ends it.
 */
#include "core/db/database.h"

#include "core/db/database_error.h"
#include "core/db/query.h"

#include <algorithm>

namespace nexor::db {

namespace {
std::vector<Database *> &registry() {
    // A function-local static, so the registry exists before the first Database is built; the
    // constructor adds to it and the destructor removes.
    static std::vector<Database *> databases;
    return databases;
}
} // namespace

Database::Database(const QString &databaseName, std::unique_ptr<Driver> driver, QObject *parent)
    : QObject(parent), m_name(databaseName), m_driver(std::move(driver)) {
    // A missing driver gets the File engine and m_engine is set, which is what lets useEngine
    // switch it later; a given driver leaves m_engine empty and is never replaced.
    if (!m_driver) {
        m_engine = Engine::File;
        m_driver = makeDriver(Engine::File);
    }
    setObjectName(databaseName);
    registry().push_back(this);
}

Database::~Database() {
    // Iterates a copy, so the loop stays valid even if closing a query changes m_queries.
    for (Query *q : std::vector<Query *>(m_queries)) {
        try {
            q->close();
        } catch (...) {
            // A close hook failing while the connection goes away changes nothing here; the
            // query lets go of the connection when it is gone.
        }
    }
    m_queries.clear();
    if (m_driver->isOpen()) {
        try {
            m_driver->close();
        } catch (...) {
            // Destruction never throws; an engine refusing to close has nothing left to tell.
        }
    }
    auto &all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Database *Database::find(const QString &databaseName) {
    for (Database *db : registry())
        if (db->m_name == databaseName || db->m_name.compare(databaseName, Qt::CaseInsensitive) == 0) return db;
    return nullptr;
}

Database &Database::byName(const QString &databaseName) {
    if (Database *db = find(databaseName)) return *db;
    throw DatabaseError(QStringLiteral("Banco de dados \"%1\" não encontrado").arg(databaseName));
}

bool Database::isConnected() const { return m_driver->isOpen(); }

void Database::useEngine(Engine engine) {
    if (!m_engine || *m_engine == engine) return;
    if (m_driver->isOpen()) close();
    m_driver = makeDriver(engine);
    m_engine = engine;
}

void Database::open() {
    if (m_driver->isOpen()) return;
    useEngine(engineForName(m_params.valueOr(QStringLiteral("SERVER NAME"), QString())));
    // Installed before login, as the driver requires, so a reconnect reruns the same hook as a
    // login.
    m_driver->setAfterReconnect([this] {
        if (m_afterConnect) m_afterConnect(*this);
    });
    m_driver->login(m_params);
    if (m_afterConnect) {
        try {
            m_afterConnect(*this);
        } catch (...) {
            // A failing hook leaves no half-set-up session: the connection closes before the error
            // goes on.
            m_driver->close();
            throw;
        }
    }
}

void Database::close() {
    closeDataSets();
    if (m_driver->isOpen()) m_driver->close();
}

void Database::attach(void *nativeHandle) {
    if (m_driver->isOpen()) close();
    if (nativeHandle) useEngine(engineOfHandle(nativeHandle));
    m_driver->attach(nativeHandle);
}

void Database::detach() {
    closeDataSets();
    m_driver->detach();
}

void *Database::nativeHandle() const { return m_driver->nativeHandle(); }

bool Database::inTransaction() const { return m_driver->isOpen() && m_driver->inTransaction(); }

void Database::startTransaction() {
    open();
    m_driver->startTransaction();
}

void Database::commit() { m_driver->commit(); }

void Database::rollback() { m_driver->rollback(); }

void Database::closeDataSets() {
    const std::vector<Query *> queries = m_queries;
    for (Query *q : queries) q->close();
}

void Database::registerQuery(Query *query) {
    if (std::find(m_queries.begin(), m_queries.end(), query) == m_queries.end()) m_queries.push_back(query);
}

void Database::unregisterQuery(Query *query) {
    m_queries.erase(std::remove(m_queries.begin(), m_queries.end(), query), m_queries.end());
}

Transaction::Transaction(Database &db) : m_db(db) {
    if (!m_db.inTransaction()) {
        m_db.startTransaction();
        m_owns = true;
    }
}

Transaction::~Transaction() {
    // Rolls back only a transaction this object started, that commit() has not ended, and that is
    // still running.
    if (!m_owns || m_done || !m_db.inTransaction()) return;
    try {
        m_db.rollback();
    } catch (...) {
        // Nothing more can be undone here.
    }
}

void Transaction::commit() {
    if (m_owns) m_db.commit();
    m_done = true;
}

} // namespace nexor::db
