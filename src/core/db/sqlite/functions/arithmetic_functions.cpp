// Oracle's arithmetic over the stored forms: a date (ISO text) plus or minus a number of days
// is a date, a date minus a date is a number of days, anything else must be numbers. NUMBER
// addition, subtraction and multiplication are exact on decimals, division is exact and a
// zero divisor is an error, never a NULL.

#include "core/db/sqlite/functions/sql_values.h"
#include "core/db/sqlite/engine_errors.h"


#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace nexor::db::sqlite {

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

std::optional<QDateTime> dateValue(sqlite3_value *value) {
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    return parseIsoDateTime(textOf(value));
}

// DATE keeps whole seconds.
QDateTime plusDays(const QDateTime &date, double days) {
    return date.addMSecs(qint64(std::llround(days * 86400.0)) * 1000);
}

// Digits after the decimal point of the shortest text that reads back as value.
int decimalPlaces(double value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    const std::string_view digits(text, written.ptr);
    const size_t e = digits.find('e');
    const std::string_view mantissa = digits.substr(0, e);
    int exponent = 0;
    if (e != std::string_view::npos) std::from_chars(digits.data() + e + 1 + (digits[e + 1] == '+'), digits.end(), exponent);
    const size_t dot = mantissa.find('.');
    const int places = dot == std::string_view::npos ? 0 : int(mantissa.size() - dot - 1);
    return std::max(0, places - exponent);
}

// NUMBER is decimal: the exact result of a sum or difference of decimals has at most the
// places of the longer operand, a product the places of both. Rounding the binary result to
// them gives the double nearest that exact decimal, as long as the digits fit in what a
// double keeps exactly (15).
double decimalResult(double binary, int places) {
    if (!std::isfinite(binary) || binary == 0 || places == 0) return binary;
    const int integerDigits = std::max(1, int(std::floor(std::log10(std::fabs(binary)))) + 1);
    if (integerDigits + places > 15) return binary;
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, binary, std::chars_format::fixed, places);
    double exact = binary;
    std::from_chars(text, written.ptr, exact);
    return exact;
}

double decimalSum(double x, double y, bool add) {
    return decimalResult(add ? x + y : x - y, std::max(decimalPlaces(x), decimalPlaces(y)));
}

void numbers(sqlite3_context *context, sqlite3_value *a, sqlite3_value *b, bool add) {
    if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER) {
        sqlite3_int64 result = 0;
        const bool overflow = add ? __builtin_add_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &result)
                                  : __builtin_sub_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &result);
        if (!overflow) return sqlite3_result_int64(context, result);
    }
    const double x = numberOf(a);
    const double y = numberOf(b);
    resultNumber(context, decimalSum(x, y, add));
}

void add(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(context);
    const auto left = dateValue(argv[0]);
    const auto right = dateValue(argv[1]);
    if (left && right) fail(Fault::DatePlusDate);
    if (left) return resultDate(context, plusDays(*left, numberOf(argv[1])));
    if (right) return resultDate(context, plusDays(*right, numberOf(argv[0])));
    numbers(context, argv[0], argv[1], true);
}

void subtract(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(context);
    const auto left = dateValue(argv[0]);
    const auto right = dateValue(argv[1]);
    if (left && right) return resultNumber(context, double(right->msecsTo(*left)) / kMillisecondsPerDay);
    if (left) return resultDate(context, plusDays(*left, -numberOf(argv[1])));
    if (right) fail(Fault::NumberExpectedGotDate);
    numbers(context, argv[0], argv[1], false);
}

void multiply(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(context);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        sqlite3_int64 result = 0;
        if (!__builtin_mul_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &result))
            return sqlite3_result_int64(context, result);
    }
    const double x = numberOf(argv[0]);
    const double y = numberOf(argv[1]);
    resultNumber(context, decimalResult(x * y, decimalPlaces(x) + decimalPlaces(y)));
}

void divide(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(context);
    const double divisor = numberOf(argv[1]);
    const double dividend = numberOf(argv[0]);
    if (divisor == 0) fail(Fault::DivisorIsZero);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        const sqlite3_int64 a = sqlite3_value_int64(argv[0]);
        const sqlite3_int64 b = sqlite3_value_int64(argv[1]);
        if (b != -1 && a % b == 0) return sqlite3_result_int64(context, a / b);
    }
    resultNumber(context, dividend / divisor);
}

constexpr SqlFunction kArithmeticFunctions[] = {
    {"ORA_ADD", 2, 2, true, guarded<add>},
    {"ORA_SUB", 2, 2, true, guarded<subtract>},
    {"ORA_MUL", 2, 2, true, guarded<multiply>},
    {"ORA_DIV", 2, 2, true, guarded<divide>},
};

} // namespace

std::span<const SqlFunction> arithmeticFunctions() { return kArithmeticFunctions; }

} // namespace nexor::db::sqlite
