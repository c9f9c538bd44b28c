/*
 * Keeps per-connection Oracle session state in a process-wide map keyed by SQLite handle; the
 * state is created on demand and erased when the handle closes, and a recursive mutex guards the
 * map. Each state guards its own context values and sequence numbers with its own mutex, so
 * callers can read and write them without holding the registry lock.
 */
#include "core/db/sqlite/oracle_session_state.h"

#include <mutex>
#include <unordered_map>

namespace nexor::db::sqlite {

namespace {

QString contextKey(const QString &nameSpace, const QString &name) {
    // Namespace and name are folded to upper case and joined by a newline, so lookups ignore case.
    return nameSpace.toUpper() + u'\n' + name.toUpper();
}

std::recursive_mutex &registryMutex() {
    // Recursive so that a body run by withSessionRegistryLocked can itself call sessionStateOf or
    // findSessionState on the same thread.
    static std::recursive_mutex mutex;
    return mutex;
}

std::unordered_map<sqlite3 *, std::shared_ptr<OracleSessionState>> &registry() {
    static std::unordered_map<sqlite3 *, std::shared_ptr<OracleSessionState>> states;
    return states;
}

} // namespace

void OracleSessionState::setContext(const QString &nameSpace, const QString &name, const QVariant &value) {
    QMutexLocker lock(&m_mutex);
    m_context.insert(contextKey(nameSpace, name), value);
}

QVariant OracleSessionState::context(const QString &nameSpace, const QString &name) const {
    QMutexLocker lock(&m_mutex);
    return m_context.value(contextKey(nameSpace, name));
}

void OracleSessionState::clearSession() {
    QMutexLocker lock(&m_mutex);
    m_context.clear();
    // m_highest survives, so numbers already handed out are not reused.
    m_current.clear();
}

std::optional<qint64> OracleSessionState::currentValue(const QString &sequence) const {
    QMutexLocker lock(&m_mutex);
    const auto it = m_current.constFind(sequence);
    return it == m_current.constEnd() ? std::nullopt : std::optional<qint64>(*it);
}

std::optional<qint64> OracleSessionState::highestValue(const QString &sequence) const {
    QMutexLocker lock(&m_mutex);
    const auto it = m_highest.constFind(sequence);
    return it == m_highest.constEnd() ? std::nullopt : std::optional<qint64>(*it);
}

void OracleSessionState::recordValue(const QString &sequence, qint64 value, bool ascending) {
    QMutexLocker lock(&m_mutex);
    m_current.insert(sequence, value);
    const auto it = m_highest.constFind(sequence);
    // m_highest only moves forward in the sequence's direction; e.g. descending values 10 then 12
    // keep 10.
    if (it == m_highest.constEnd() || (ascending ? value > *it : value < *it)) m_highest.insert(sequence, value);
}

std::shared_ptr<OracleSessionState> sessionStateOf(sqlite3 *db) {
    std::lock_guard lock(registryMutex());
    // operator[] inserts an empty pointer for a new handle, and the next line fills it.
    std::shared_ptr<OracleSessionState> &state = registry()[db];
    if (!state) state = std::make_shared<OracleSessionState>();
    return state;
}

std::shared_ptr<OracleSessionState> findSessionState(sqlite3 *db) {
    std::lock_guard lock(registryMutex());
    const auto it = registry().find(db);
    return it == registry().end() ? nullptr : it->second;
}

void withSessionRegistryLocked(const std::function<void()> &body) {
    std::lock_guard lock(registryMutex());
    body();
}

void dropSessionState(sqlite3 *db) {
    std::lock_guard lock(registryMutex());
    registry().erase(db);
}

} // namespace nexor::db::sqlite
