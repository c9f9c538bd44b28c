#include "core/db/database_error.h"
#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/functions/sql_functions.h"
#include "core/db/sqlite/functions/sql_values.h"
#include "core/db/sqlite/handle_state.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <memory>
#include <mutex>

// Functions that read or change the state of the session: the clock, sequences, the
// session context and application errors.




namespace nexor::db::sqlite {

namespace {

// A statement from the handle's cache of prepared statements, given back on every way out:
// for the statements a function runs on each call. Null when it cannot be prepared.
class CachedStatement {
public:
    CachedStatement(sqlite3_context *context, const char *sql)
        : m_state(HandleState::of(sqlite3_context_db_handle(context))) {
        try {
            m_statement = m_state->acquire(QString::fromLatin1(sql));
        } catch (const DatabaseError &) {
            m_statement = {};
        }
    }
    ~CachedStatement() { m_state->release(std::move(m_statement)); }
    CachedStatement(const CachedStatement &) = delete;
    CachedStatement &operator=(const CachedStatement &) = delete;

    sqlite3_stmt *get() const { return m_statement.get(); }
    explicit operator bool() const { return bool(m_statement); }

private:
    std::shared_ptr<HandleState> m_state;
    PreparedStatement m_statement;
};

void bindText(sqlite3_stmt *statement, int index, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

std::shared_ptr<HandleState> stateOf(sqlite3_context *context) { return HandleState::of(sqlite3_context_db_handle(context)); }

void sysdate(sqlite3_context *context, int, sqlite3_value **) { resultDate(context, databaseNow()); }

// Takes the next number: never one handed out before, even by a statement or transaction
// that failed or a process that died (the handle's SequenceLedger sees to that). LAST_NUMBER
// follows in the caller's transaction, so the database itself keeps every number its
// committed rows may hold.
void nextval(sqlite3_context *context, int, sqlite3_value **argv) {
    const QString name = textOf(argv[0]);
    const auto state = stateOf(context);
    const HandleState::EngineWork work(*state);
    sqlite3 *db = sqlite3_context_db_handle(context);
    const CachedStatement read(context, "SELECT LAST_NUMBER, INCREMENT_BY FROM \"ORA$SEQUENCE\" WHERE NAME = ?1");
    if (!read) fail(Fault::NoSuchSequence, name);
    bindText(read.get(), 1, name);
    const int rc = sqlite3_step(read.get());
    if (rc == SQLITE_DONE) fail(Fault::NoSuchSequence, name);
    if (rc != SQLITE_ROW) throwSqliteError(db, rc);
    const qint64 increment = sqlite3_column_int64(read.get(), 1);
    const qint64 value = state->takeValue(name, sqlite3_column_int64(read.get(), 0) + increment, increment);
    const CachedStatement update(context,
        "UPDATE \"ORA$SEQUENCE\" SET LAST_NUMBER = CASE WHEN INCREMENT_BY >= 0 THEN MAX(LAST_NUMBER, ?2)"
        " ELSE MIN(LAST_NUMBER, ?2) END WHERE NAME = ?1");
    bindText(update.get(), 1, name);
    sqlite3_bind_int64(update.get(), 2, value);
    if (const int written = sqlite3_step(update.get()); written != SQLITE_DONE) throwSqliteError(db, written);
    sqlite3_result_int64(context, value);
}

// CREATE SEQUENCE: the numbers of an earlier sequence of the name no longer hold it back.
void sequenceCreated(sqlite3_context *context, int, sqlite3_value **argv) {
    stateOf(context)->sequenceCreated(textOf(argv[0]));
    sqlite3_result_null(context);
}

void currval(sqlite3_context *context, int, sqlite3_value **argv) {
    const QString name = textOf(argv[0]);
    const auto value = stateOf(context)->currentValue(name);
    if (!value) fail(Fault::CurrvalUndefined, name);
    sqlite3_result_int64(context, *value);
}

void sysContext(sqlite3_context *context, int, sqlite3_value **argv) {
    const QVariant value = stateOf(context)->context(textOf(argv[0]), textOf(argv[1]));
    if (value.isNull()) return sqlite3_result_null(context);
    resultText(context, value.toString());
}

// USERENV belongs to the engine and the driver; SQL may only read it.
void setContext(sqlite3_context *context, int, sqlite3_value **argv) {
    const QString nameSpace = textOf(argv[0]);
    if (nameSpace.compare(QStringLiteral("USERENV"), Qt::CaseInsensitive) == 0)
        fail(Fault::UserenvReadOnly);
    const QString value = textOf(argv[2]);
    stateOf(context)->setContext(nameSpace, textOf(argv[1]), value.isEmpty() ? QVariant() : QVariant(value));
    sqlite3_result_null(context);
}

void raiseApplicationError(sqlite3_context *, int, sqlite3_value **argv) {
    const double code = numberOf(argv[0]);
    if (code > -20000 || code < -20999)
        fail(Fault::ApplicationErrorNumber, textOf(argv[0]));
    fail(Fault::ApplicationError, QString::number(qint64(-code)), textOf(argv[1]));
}

constexpr SqlFunction kSessionFunctions[] = {
    {"ORA_SYSDATE", 0, 0, false, guarded<sysdate>},
    {"ORA_NEXTVAL", 1, 1, false, guarded<nextval>},
    {"ORA_CURRVAL", 1, 1, false, guarded<currval>},
    {"ORA_SEQUENCE_CREATED", 1, 1, false, guarded<sequenceCreated>},
    {"ORA_SYS_CONTEXT", 2, 2, false, guarded<sysContext>},
    {"ORA_SET_CONTEXT", 3, 3, false, guarded<setContext>},
    {"ORA_RAISE", 2, 2, false, guarded<raiseApplicationError>},
};

} // namespace

std::span<const SqlFunction> sessionFunctions() { return kSessionFunctions; }


namespace {

std::mutex &clockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<QDateTime()> &clock() {
    static std::function<QDateTime()> current;
    return current;
}

} // namespace

void setDatabaseClock(std::function<QDateTime()> newClock) {
    std::lock_guard lock(clockMutex());
    clock() = std::move(newClock);
}

QDateTime databaseNow() {
    std::function<QDateTime()> current;
    {
        std::lock_guard lock(clockMutex());
        current = clock();
    }
    return current ? current() : QDateTime::currentDateTime();
}


namespace {

QString sha256Hex(const QString &text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString hashWithSalt(const QString &salt, const QString &digest) { return salt + u'$' + sha256Hex(salt + u'$' + digest); }

} // namespace

QString rolePasswordDigest(const QString &password) { return sha256Hex(password); }

QString saltedRoleHash(const QString &digest) {
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / int(sizeof(quint32)));
    return hashWithSalt(QString::fromLatin1(salt.toHex()), digest);
}

bool roleHashMatches(const QString &storedHash, const QString &digest) {
    const qsizetype dollar = storedHash.indexOf(u'$');
    return dollar > 0 && hashWithSalt(storedHash.left(dollar), digest) == storedHash;
}

} // namespace nexor::db::sqlite
