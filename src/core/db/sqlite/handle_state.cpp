#include "core/db/sqlite/handle_state.h"

#include "core/db/sqlite/sqlite_cursor.h"
#include "core/db/sqlite/sqlite_error.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace nexor::db::sqlite {

namespace {

constexpr std::size_t kIdleStatementLimit = 128;
constexpr int kTranslationCacheLimit = 2048;

std::unordered_map<sqlite3 *, std::shared_ptr<HandleState>> &registry() {
    static std::unordered_map<sqlite3 *, std::shared_ptr<HandleState>> states;
    return states;
}

// True when what follows a prepared statement is only blanks, comments or semicolons.
bool onlyTrivia(const char *tail) {
    const char *p = tail;
    while (*p) {
        if (*p == ';' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char *end = std::strstr(p + 2, "*/");
            if (!end) return true;
            p = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

HandleState::~HandleState() { finalizeAll(); }

std::shared_ptr<HandleState> HandleState::of(sqlite3 *db) {
    auto &states = registry();
    auto it = states.find(db);
    if (it == states.end()) it = states.emplace(db, std::make_shared<HandleState>(db)).first;
    return it->second;
}

void HandleState::forget(sqlite3 *db) {
    auto &states = registry();
    auto it = states.find(db);
    if (it == states.end()) return;
    it->second->drainReaders();
    it->second->finalizeAll();
    states.erase(it);
}

std::shared_ptr<const Translation> HandleState::translate(const QString &oracleSql) {
    if (auto it = m_translations.constFind(oracleSql); it != m_translations.constEnd()) return it.value();
    if (!m_catalog) m_catalog = std::make_unique<OracleCatalog>(OracleCatalog::load(m_db));
    auto translation = std::make_shared<const Translation>(translateOracle(oracleSql, *m_catalog));
    if (translation->cacheable) {
        if (m_translations.size() >= kTranslationCacheLimit) m_translations.clear();
        m_translations.insert(oracleSql, translation);
    }
    return translation;
}

void HandleState::catalogChanged() {
    m_catalog.reset();
    m_translations.clear();
}

sqlite3_stmt *HandleState::acquire(const QString &sqliteSql) {
    const std::string key = sqliteSql.toStdString();
    if (auto it = m_idle.find(key); it != m_idle.end()) {
        sqlite3_stmt *stmt = it->second;
        m_idle.erase(it);
        return stmt;
    }
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, key.c_str(), int(key.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) throwSqliteError(m_db, rc);
    if (!stmt) throw DatabaseError(QStringLiteral("Instrução SQL vazia"));
    if (tail && !onlyTrivia(tail)) {
        sqlite3_finalize(stmt);
        throw DatabaseError(QStringLiteral("Texto após o fim da instrução: uma execução roda uma única instrução"));
    }
    ++m_prepared;
    return stmt;
}

void HandleState::release(sqlite3_stmt *stmt) {
    if (!stmt) return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (m_idle.size() >= kIdleStatementLimit) {
        sqlite3_finalize(stmt);
        return;
    }
    m_idle.emplace(sqlite3_sql(stmt), stmt);
}

void HandleState::cursorReading(SqliteCursor *cursor) {
    if (std::find(m_readers.begin(), m_readers.end(), cursor) == m_readers.end()) m_readers.push_back(cursor);
}

void HandleState::cursorDone(SqliteCursor *cursor) {
    m_readers.erase(std::remove(m_readers.begin(), m_readers.end(), cursor), m_readers.end());
}

void HandleState::drainReaders(SqliteCursor *except) {
    const std::vector<SqliteCursor *> readers = m_readers;
    for (SqliteCursor *cursor : readers)
        if (cursor != except) cursor->bufferRemainingRows();
}

void HandleState::finalizeAll() {
    for (auto &[sql, stmt] : m_idle) sqlite3_finalize(stmt);
    m_idle.clear();
}

} // namespace nexor::db::sqlite
