#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

namespace nexor::db::sqlite {

// What a native handle remembers outside any transaction, like Oracle's package state:
// the session context and the sequence numbers it handed out.
class OracleSessionState {
public:
    void setContext(const QString &nameSpace, const QString &name, const QVariant &value);
    QVariant context(const QString &nameSpace, const QString &name) const;
    void clearSession();  // context and CURRVAL, not the numbers already handed out

    // The last number this handle took from a sequence (CURRVAL).
    std::optional<qint64> currentValue(const QString &sequence) const;
    // The number furthest along that this handle ever took: a rolled-back NEXTVAL must not
    // hand the same number out again.
    std::optional<qint64> highestValue(const QString &sequence) const;
    void recordValue(const QString &sequence, qint64 value, bool ascending);

    bool functionsRegistered = false;  // guarded by the registry

private:
    mutable QMutex m_mutex;
    QHash<QString, QVariant> m_context;
    QHash<QString, qint64> m_current;
    QHash<QString, qint64> m_highest;
};

// The state of a handle, made on first use.
std::shared_ptr<OracleSessionState> sessionStateOf(sqlite3 *db);

// The state of a handle, or null when it has none yet.
std::shared_ptr<OracleSessionState> findSessionState(sqlite3 *db);

// Runs body with the registry locked, so registration happens once per handle.
void withSessionRegistryLocked(const std::function<void()> &body);

// Forgets the state of a handle that is being closed.
void dropSessionState(sqlite3 *db);

} // namespace nexor::db::sqlite
