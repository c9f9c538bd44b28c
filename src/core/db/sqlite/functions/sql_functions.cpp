#include "core/db/sqlite/functions/sql_functions.h"
#include "core/db/sqlite/engine_errors.h"

#include "core/db/sqlite/handle_state.h"
#include "core/db/sqlite/functions/sql_values.h"

namespace nexor::db::sqlite {

namespace {

void checkRegistered(sqlite3 *db, const char *name, int resultCode) {
    if (resultCode != SQLITE_OK)
        fail(Fault::FunctionNotRegistered, QString::fromLatin1(name), QString::fromUtf8(sqlite3_errmsg(db)));
}

void createFunction(sqlite3 *db, const char *name, int arguments, bool deterministic,
                    void (*call)(sqlite3_context *, int, sqlite3_value **), void *data = nullptr,
                    void (*destroy)(void *) = nullptr) {
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    checkRegistered(db, name, sqlite3_create_function_v2(db, name, arguments, flags, data, call, nullptr, nullptr, destroy));
}

void registerAll(sqlite3 *db, std::span<const SqlFunction> functions) {
    for (const SqlFunction &f : functions) {
        if (f.maxArguments < 0) {
            createFunction(db, f.name, -1, f.deterministic, f.call);
            continue;
        }
        for (int n = f.minArguments; n <= f.maxArguments; ++n) createFunction(db, f.name, n, f.deterministic, f.call);
    }
}

void registerAll(sqlite3 *db, std::span<const SqlAggregate> aggregates) {
    for (const SqlAggregate &a : aggregates)
        checkRegistered(db, a.name,
                        sqlite3_create_function_v2(db, a.name, a.arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                                   a.step, a.final, nullptr));
}

} // namespace

void createOracleFunctions(sqlite3 *db) {
    registerAll(db, textFunctions());
    registerAll(db, conversionFunctions());
    registerAll(db, sessionFunctions());
    registerAll(db, arithmeticFunctions());
    registerAll(db, aggregateFunctions());
}

void registerOracleFunctions(sqlite3 *db) { HandleState::of(db); }

void setSessionContext(sqlite3 *db, const QString &nameSpace, const QString &name, const QVariant &value) {
    HandleState::of(db)->setContext(nameSpace, name, value.isNull() ? QVariant() : QVariant(value.toString()));
}

QVariant sessionContext(sqlite3 *db, const QString &nameSpace, const QString &name) {
    const auto state = HandleState::find(db);
    return state ? state->context(nameSpace, name) : QVariant();
}

void forgetSessionContext(sqlite3 *db) {
    if (const auto state = HandleState::find(db)) state->clearSession();
}

} // namespace nexor::db::sqlite
