/*
 * Registers the ORA_ functions and the ORA_SINGLE_ROW aggregate on a SQLite handle, and converts
 * values between SQLite and Oracle's rules. createOracleFunctions walks each family's table of
 * records and registers each function once for every argument count it accepts. A refusal from
 * SQLite becomes a FunctionNotRegistered fault. Setting context and registering go through
 * HandleState::of. Reading and forgetting use HandleState::find, so a handle without state gives a
 * null value or does nothing.
 */
#include "core/db/sqlite/functions/sql_functions.h"

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/functions/sql_values.h"
#include "core/db/sqlite/handle_state.h"

#include <cmath>

namespace nexor::db::sqlite {

namespace {

void checkRegistered(sqlite3 *db, const char *name, int resultCode) {
    if (resultCode != SQLITE_OK)
        fail(Fault::FunctionNotRegistered, QString::fromLatin1(name), QString::fromUtf8(sqlite3_errmsg(db)));
}

// SQLite keys a function on its name and argument count, so each count needs its own registration;
// an argument count of -1 registers one form that takes any number.
void createFunction(sqlite3 *db, const char *name, int arguments, bool deterministic,
                    void (*call)(sqlite3_context *, int, sqlite3_value **), void *data = nullptr,
                    void (*destroy)(void *) = nullptr) {
    // SQLITE_DETERMINISTIC lets SQLite evaluate a call with constant arguments once instead of
    // once per row.
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    checkRegistered(db, name, sqlite3_create_function_v2(db, name, arguments, flags, data, call, nullptr, nullptr, destroy));
}

void registerAll(sqlite3 *db, std::span<const SqlFunction> functions) {
    for (const SqlFunction &f : functions) {
        if (f.maxArguments < 0) {
            createFunction(db, f.name, -1, f.deterministic, f.call);
            continue;
        }
        // For example, ORA_INSTR with 2 to 4 arguments gives three registrations: 2, 3 and 4.
        for (int n = f.minArguments; n <= f.maxArguments; ++n) createFunction(db, f.name, n, f.deterministic, f.call);
    }
}

// Aggregates take a fixed argument count and are always deterministic. Step and final fill the
// aggregate slots, and the scalar slot stays null.
void registerAll(sqlite3 *db, std::span<const SqlAggregate> aggregates) {
    for (const SqlAggregate &a : aggregates)
        checkRegistered(db, a.name,
                        sqlite3_create_function_v2(db, a.name, a.arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                                   a.step, a.final, nullptr));
}

// ORA_ROWNUM(0) numbers the rows of a statement as they are produced: a counter that SQLite
// keeps with the call in the running statement and drops when the statement is reset.
void rownum(sqlite3_context *context, int, sqlite3_value **) {
    // Auxdata slot 0 belongs to argument 0, which SQLite keeps between rows only while that
    // argument is a constant. Later rows find the counter and increment it, giving 1, 2, 3 and so
    // on.
    if (auto *counter = static_cast<sqlite3_int64 *>(sqlite3_get_auxdata(context, 0)))
        return sqlite3_result_int64(context, ++*counter);
    auto *counter = static_cast<sqlite3_int64 *>(sqlite3_malloc(sizeof(sqlite3_int64)));
    // Without memory the call reports SQLITE_NOMEM rather than numbering from an unset counter.
    if (!counter) return sqlite3_result_error_nomem(context);
    *counter = 1;
    sqlite3_result_int64(context, 1);
    // SQLite owns the counter from here and frees it with sqlite3_free when it drops the data.
    sqlite3_set_auxdata(context, 0, counter, sqlite3_free);
}

} // namespace

// ORA_ROWNUM is registered directly with one argument, outside the family tables. A failure throws
// partway through and leaves the earlier functions registered.
void createOracleFunctions(sqlite3 *db) {
    createFunction(db, "ORA_ROWNUM", 1, false, rownum);
    registerAll(db, textFunctions());
    registerAll(db, conversionFunctions());
    registerAll(db, sessionFunctions());
    registerAll(db, arithmeticFunctions());
    registerAll(db, aggregateFunctions());
}

// Per the header, HandleState::of makes the state on first use and registers the functions then,
// so repeated calls register nothing twice.
void registerOracleFunctions(sqlite3 *db) { HandleState::of(db); }

void setSessionContext(sqlite3 *db, const QString &nameSpace, const QString &name, const QVariant &value) {
    // A non-null value is stored as its text, so a number reads back as a string. A null one is
    // stored as null and reads back as SQL NULL.
    HandleState::of(db)->setContext(nameSpace, name, value.isNull() ? QVariant() : QVariant(value.toString()));
}

QVariant sessionContext(sqlite3 *db, const QString &nameSpace, const QString &name) {
    // This uses find, not of, so reading a handle without state gives a null QVariant instead of
    // making state.
    const auto state = HandleState::find(db);
    return state ? state->context(nameSpace, name) : QVariant();
}

void forgetSessionContext(sqlite3 *db) {
    if (const auto state = HandleState::find(db)) state->clearSession();
}


bool isNull(sqlite3_value *value) { return sqlite3_value_type(value) == SQLITE_NULL; }

QString textOf(sqlite3_value *value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: return QString();
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(value));
    // Floats use Oracle's number text, so 0.5 becomes '.5' and 2.50 becomes '2.5'.
    case SQLITE_FLOAT: return oracleNumberText(sqlite3_value_double(value));
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_value_blob(value));
        // Bytes become upper-case hex, two characters per byte.
        return QString::fromLatin1(QByteArray(bytes, sqlite3_value_bytes(value)).toHex().toUpper());
    }
    default:
        // The text is read by its byte count, so embedded NUL characters survive.
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
    }
}

double numberOf(sqlite3_value *value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return double(sqlite3_value_int64(value));
    case SQLITE_FLOAT: return sqlite3_value_double(value);
    default: return parseOracleNumber(textOf(value));
    }
}

QDateTime dateOf(sqlite3_value *value) { return parseOracleDateDefault(textOf(value), databaseNow().date()); }

void resultText(sqlite3_context *context, const QString &text) {
    if (text.isEmpty()) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context *context, double number) {
    // The 9.2e18 bound stays below the int64 maximum, so the cast cannot overflow.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.2e18)
        sqlite3_result_int64(context, sqlite3_int64(number));
    else
        sqlite3_result_double(context, number);
}

void resultDate(sqlite3_context *context, const QDateTime &date) { resultText(context, isoDateTimeText(date)); }

} // namespace nexor::db::sqlite

// Aggregates that translated statements call.



namespace nexor::db::sqlite {

namespace {

// ORA_SINGLE_ROW() counts the rows of a scalar subquery: a second row is Oracle's error,
// where SQLite alone would quietly take the first. It is true for one row and false for
// none, as the columns read beside it need not be NULL then: SQLite leaves outer columns
// their values.
void singleRowStep(sqlite3_context *context, int, sqlite3_value **) {
    // sqlite3_aggregate_context zero-fills the counter on the first row of each group.
    auto *rows = static_cast<sqlite3_int64 *>(sqlite3_aggregate_context(context, sizeof(sqlite3_int64)));
    if (!rows) return sqlite3_result_error_nomem(context);
    // The second row throws, and guarded turns that into the statement's error.
    if (++*rows > 1) fail(Fault::SeveralRowsForOne);
}

void singleRowFinal(sqlite3_context *context) {
    // Size 0 allocates nothing. With no rows, step never ran and rows is null, so the result is 0;
    // exactly one row gives 1.
    const auto *rows = static_cast<const sqlite3_int64 *>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_int(context, rows && *rows == 1);
}

constexpr SqlAggregate kAggregateFunctions[] = {
    {"ORA_SINGLE_ROW", 0, guarded<singleRowStep>, singleRowFinal},
};

} // namespace

std::span<const SqlAggregate> aggregateFunctions() { return kAggregateFunctions; }

} // namespace nexor::db::sqlite
