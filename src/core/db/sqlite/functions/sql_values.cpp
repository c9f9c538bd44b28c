/*
 * Converts SQLite argument values to text, numbers and dates the way Oracle converts them
 * implicitly, and sets function results back. Results map the empty string to NULL and whole
 * numbers to integers. Number text goes through the number formatter and date text through the
 * date parser, which takes its defaults from the database clock.
 */
#include "core/db/sqlite/functions/sql_values.h"

#include "core/db/sqlite/functions/clock.h"
#include "core/db/sqlite/functions/date_format.h"
#include "core/db/sqlite/functions/number_format.h"

#include <cmath>

namespace nexor::db::sqlite {

bool isNull(sqlite3_value *value) { return sqlite3_value_type(value) == SQLITE_NULL; }

QString textOf(sqlite3_value *value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: return QString();
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(value));
    // For example, 12.5 is written as '12.5' and 0.25 as '.25', with no exponent.
    case SQLITE_FLOAT: return oracleNumberText(sqlite3_value_double(value));
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_value_blob(value));
        return QString::fromLatin1(QByteArray(bytes, sqlite3_value_bytes(value)).toHex().toUpper());
    }
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
    }
}

double numberOf(sqlite3_value *value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return double(sqlite3_value_int64(value));
    case SQLITE_FLOAT: return sqlite3_value_double(value);
    // Text and BLOB values must parse as numbers or throw ORA-01722.
    default: return parseOracleNumber(textOf(value));
    }
}

// Missing date parts default from today's date on the database clock, so a replaced clock changes
// them.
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
    // For example, 12.0 becomes the integer 12, while 12.5, NaN and 1e19 stay doubles. The 9.2e18
    // bound keeps the cast below the int64 maximum.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.2e18)
        sqlite3_result_int64(context, sqlite3_int64(number));
    else
        sqlite3_result_double(context, number);
}

void resultDate(sqlite3_context *context, const QDateTime &date) { resultText(context, isoDateTimeText(date)); }

} // namespace nexor::db::sqlite
