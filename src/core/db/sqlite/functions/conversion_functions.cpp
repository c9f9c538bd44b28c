// Oracle's conversion, number and date functions over the stored forms: numbers as SQLite
// numbers, dates as ISO text.

#include "core/db/sqlite/functions/sql_values.h"
#include "core/db/sqlite/engine_errors.h"

#include "core/db/sqlite/functions/clock.h"
#include "core/db/sqlite/functions/date_format.h"
#include "core/db/sqlite/functions/number_format.h"

#include <cmath>

namespace nexor::db::sqlite {

namespace {

bool isNumber(sqlite3_value *value) {
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// A text that holds a date (rather than a number written as text).
std::optional<QDateTime> storedDate(sqlite3_value *value) {
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    return parseIsoDateTime(textOf(value));
}

void toChar(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (isNull(argv[0])) return sqlite3_result_null(context);
    if (argc < 2) return resultText(context, textOf(argv[0]));
    if (isNull(argv[1])) return sqlite3_result_null(context);
    const QString mask = textOf(argv[1]);
    if (!isNumber(argv[0]))
        if (const auto date = storedDate(argv[0])) return resultText(context, formatOracleDate(*date, mask));
    resultText(context, formatOracleNumber(numberOf(argv[0]), mask));
}

void toDate(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(context);
    const QString text = textOf(argv[0]);
    const QDate today = databaseNow().date();
    resultDate(context, argc > 1 ? parseOracleDate(text, textOf(argv[1]), today) : parseOracleDateDefault(text, today));
}

void toNumber(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0])) return sqlite3_result_null(context);
    resultNumber(context, numberOf(argv[0]));
}

int decimalsOf(int argc, sqlite3_value **argv) { return argc > 1 ? int(std::trunc(numberOf(argv[1]))) : 0; }

QDateTime truncatedDate(const QDateTime &value, const QString &unit) {
    const QDate d = value.date();
    const QTime t = value.time();
    if (unit.isEmpty() || unit == u"DD" || unit == u"DDD" || unit == u"J") return QDateTime(d, QTime(0, 0));
    if (unit == u"MM" || unit == u"MON" || unit == u"MONTH" || unit == u"RM") return QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0));
    if (unit == u"Q") return QDateTime(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1), QTime(0, 0));
    if (unit == u"YYYY" || unit == u"YEAR" || unit == u"YY" || unit == u"Y" || unit == u"RRRR" || unit == u"RR" || unit == u"SYYYY")
        return QDateTime(QDate(d.year(), 1, 1), QTime(0, 0));
    if (unit == u"HH" || unit == u"HH24" || unit == u"HH12") return QDateTime(d, QTime(t.hour(), 0));
    if (unit == u"MI") return QDateTime(d, QTime(t.hour(), t.minute()));
    fail(Fault::BadPrecision, unit);
}

// TRUNC(number [, decimals]) or TRUNC(date [, unit]).
void trunc(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (isNull(argv[0])) return sqlite3_result_null(context);
    if (!isNumber(argv[0]))
        if (const auto date = storedDate(argv[0]))
            return resultDate(context, truncatedDate(*date, argc > 1 ? textOf(argv[1]).toUpper() : QString()));
    if (argc > 1 && isNull(argv[1])) return sqlite3_result_null(context);
    resultNumber(context, truncateOracleNumber(numberOf(argv[0]), decimalsOf(argc, argv)));
}

void round(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(context);
    if (!isNumber(argv[0]) && storedDate(argv[0])) throwUnsupported(QStringLiteral("ROUND of a date"));
    resultNumber(context, roundOracleNumber(numberOf(argv[0]), decimalsOf(argc, argv)));
}

// MOD(m, n) keeps the sign of m; MOD(m, 0) is m.
void mod(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(context);
    const double m = numberOf(argv[0]);
    const double n = numberOf(argv[1]);
    resultNumber(context, n == 0 ? m : std::fmod(m, n));
}

// ADD_MONTHS keeps the last day of a month on the last day of the target month.
void addMonths(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(context);
    const QDateTime value = dateOf(argv[0]);
    const int months = int(std::trunc(numberOf(argv[1])));
    const QDate d = value.date();
    QDate moved = d.addMonths(months);
    if (d.day() == d.daysInMonth()) moved = QDate(moved.year(), moved.month(), moved.daysInMonth());
    resultDate(context, QDateTime(moved, value.time()));
}

void lastDay(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0])) return sqlite3_result_null(context);
    const QDateTime value = dateOf(argv[0]);
    const QDate d = value.date();
    resultDate(context, QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), value.time()));
}

constexpr SqlFunction kConversionFunctions[] = {
    {"ORA_TO_CHAR", 1, 2, true, guarded<toChar>},
    // Elements missing from the text take today's month and year: not deterministic.
    {"ORA_TO_DATE", 1, 2, false, guarded<toDate>},
    {"ORA_TO_NUMBER", 1, 2, true, guarded<toNumber>},
    {"ORA_TRUNC", 1, 2, true, guarded<trunc>},
    {"ORA_ROUND", 1, 2, true, guarded<round>},
    {"ORA_MOD", 2, 2, true, guarded<mod>},
    {"ORA_ADD_MONTHS", 2, 2, true, guarded<addMonths>},
    {"ORA_LAST_DAY", 1, 1, true, guarded<lastDay>},
};

} // namespace

std::span<const SqlFunction> conversionFunctions() { return kConversionFunctions; }

} // namespace nexor::db::sqlite
