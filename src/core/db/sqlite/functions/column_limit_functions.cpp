// The limits of a column on the values that INSERT and UPDATE write into it.

#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/functions/sql_values.h"

#include <cmath>

namespace nexor::db::sqlite {

namespace {

// The characters (code points) of UTF-8 text: every byte but the continuation ones.
qint64 charactersOf(const unsigned char *text, int bytes) {
    qint64 count = 0;
    for (int i = 0; i < bytes; ++i) count += (text[i] & 0xC0) != 0x80;
    return count;
}

// ORA_FIT_TEXT(value, maximum, characters, 'column'): the value when it fits in maximum
// bytes (characters when the third argument is 1), ORA-12899 otherwise.
void fitText(sqlite3_context *context, int, sqlite3_value **argv) {
    sqlite3_value *value = argv[0];
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) return sqlite3_result_null(context);
    const qint64 maximum = sqlite3_value_int64(argv[1]);
    qint64 actual = 0;
    if (type == SQLITE_TEXT) {
        actual = sqlite3_value_bytes(value);
        if (actual > maximum && sqlite3_value_int(argv[2]) == 1)
            actual = charactersOf(sqlite3_value_text(value), int(actual));
    } else {
        actual = textOf(value).toUtf8().size();  // a number or raw bytes, written as Oracle writes them
    }
    if (actual > maximum)
        fail(Fault::ValueTooLargeForColumn, textOf(argv[3]),
             QStringLiteral("actual: %1, maximum: %2").arg(actual).arg(maximum));
    sqlite3_result_value(context, value);
}

// 10 to the power of n, exactly for the powers a NUMBER's precision can ask.
double powerOfTen(int n) { return std::pow(10.0, n); }

// ORA_FIT_NUMBER(value, precision, scale): the value rounded to scale decimals; ORA-01438
// when it then has more than precision - scale digits before the point.
void fitNumber(sqlite3_context *context, int, sqlite3_value **argv) {
    sqlite3_value *value = argv[0];
    if (sqlite3_value_type(value) == SQLITE_NULL) return sqlite3_result_null(context);
    const int precision = sqlite3_value_int(argv[1]);
    const int scale = sqlite3_value_int(argv[2]);
    const double limit = powerOfTen(precision - scale);
    // Bound numbers come as text: SQLite's own conversion first, Oracle's rules for the rest.
    const int type = sqlite3_value_numeric_type(value);
    if (type == SQLITE_INTEGER && scale >= 0) {
        const sqlite3_int64 whole = sqlite3_value_int64(value);
        if (std::fabs(double(whole)) >= limit) fail(Fault::ValueLargerThanPrecision);
        return sqlite3_result_int64(context, whole);
    }
    if (type == SQLITE_TEXT && sqlite3_value_bytes(value) == 0) return sqlite3_result_null(context);  // '' is NULL
    const double rounded = roundOracleNumber(numberOf(value), scale);
    if (!std::isfinite(rounded) || std::fabs(rounded) >= limit) fail(Fault::ValueLargerThanPrecision);
    resultNumber(context, rounded);
}

constexpr SqlFunction kColumnLimitFunctions[] = {
    {"ORA_FIT_TEXT", 4, 4, true, guarded<fitText>},
    {"ORA_FIT_NUMBER", 3, 3, true, guarded<fitNumber>},
};

} // namespace

std::span<const SqlFunction> columnLimitFunctions() { return kColumnLimitFunctions; }

} // namespace nexor::db::sqlite
