#pragma once

#include "core/errors.h"

#include <QDateTime>
#include <QString>
#include <sqlite3.h>
#include <span>

namespace nexor::db::sqlite {

// A SQL function that translated statements call.
struct SqlFunction {
    const char *name;
    int minArguments;
    int maxArguments;  // -1: any number
    bool deterministic;
    void (*call)(sqlite3_context *, int, sqlite3_value **);
};

// An aggregate SQL function that translated statements call.
struct SqlAggregate {
    const char *name;
    int arguments;
    void (*step)(sqlite3_context *, int, sqlite3_value **);
    void (*final)(sqlite3_context *);
};

std::span<const SqlFunction> textFunctions();        // ORA_CONCAT, ORA_SUBSTR, ...
std::span<const SqlFunction> conversionFunctions();  // ORA_TO_CHAR, ORA_TO_DATE, ORA_TRUNC, ...
std::span<const SqlFunction> sessionFunctions();     // ORA_SYSDATE, ORA_NEXTVAL, ORA_SYS_CONTEXT, ...
std::span<const SqlFunction> arithmeticFunctions();  // ORA_ADD, ORA_SUB, ORA_MUL, ORA_DIV
std::span<const SqlAggregate> aggregateFunctions();  // ORA_SINGLE_ROW

// Values the way Oracle converts them implicitly.
bool isNull(sqlite3_value *value);
QString textOf(sqlite3_value *value);      // numbers as Oracle writes them
double numberOf(sqlite3_value *value);     // text must be a number: ORA-01722 otherwise
QDateTime dateOf(sqlite3_value *value);    // ISO text (or DD/MM/YYYY); ORA-01861 otherwise

void resultText(sqlite3_context *context, const QString &text);  // '' is NULL, as in Oracle
void resultNumber(sqlite3_context *context, double number);      // whole numbers as integers
void resultDate(sqlite3_context *context, const QDateTime &date);

// Runs a SQL function and turns an exception into the statement's error.
template <void (*F)(sqlite3_context *, int, sqlite3_value **)>
void guarded(sqlite3_context *context, int argc, sqlite3_value **argv) {
    try {
        F(context, argc, argv);
    } catch (const Error &e) {
        sqlite3_result_error(context, e.message().toUtf8().constData(), -1);
    } catch (const std::exception &e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

} // namespace nexor::db::sqlite
