#pragma once

#include "core/errors.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>
#include <span>
#include <sqlite3.h>

// What the SQL function families share: their registration records, values converted
// the way Oracle converts them, date and number formats, the database clock and role
// password digests.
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
std::span<const SqlFunction> columnLimitFunctions(); // ORA_FIT_TEXT, ORA_FIT_NUMBER
std::span<const SqlAggregate> aggregateFunctions();  // ORA_SINGLE_ROW

// The most a text value holds in SQL on the ERP's server (a VARCHAR2): what the text
// functions build keeps to it.
inline constexpr qint64 kMaxTextBytes = 4000;
// The most any value (a CLOB or a BLOB, such as a company's logo) holds on the embedded engine.
inline constexpr int kMaxValueBytes = 16 * 1024 * 1024;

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


// DATE values travel and are stored as ISO text 'YYYY-MM-DD HH:MM:SS'.
QString isoDateTimeText(const QDateTime &value);

// Reads 'YYYY-MM-DD', 'YYYY-MM-DD HH:MM' or 'YYYY-MM-DD HH:MM:SS' (a 'T' may stand for the
// blank); nothing for any other text.
std::optional<QDateTime> parseIsoDateTime(QStringView text);

// TO_CHAR(date, mask) with the elements YYYY YYY YY Y RRRR RR MM DD DDD HH24 HH12 HH MI SS
// AM PM, the modifier FM, separators and "quoted text". Throws DatabaseError for others.
QString formatOracleDate(const QDateTime &value, QStringView mask);

// TO_DATE(text, mask), as leniently as Oracle: any punctuation in the text matches any
// separator of the mask, numbers may have fewer digits than their element, and elements
// missing at the end default (day 1, month and year of today, time 00:00:00). An invalid
// date throws DatabaseError with Oracle's message (ORA-01843: not a valid month, ...).
QDateTime parseOracleDate(QStringView text, QStringView mask, const QDate &today);

// TO_DATE(text) without a mask: ISO text, or DD/MM/YYYY [HH24:MI:SS].
QDateTime parseOracleDateDefault(QStringView text, const QDate &today);


// Oracle's text for a number without a mask (TO_CHAR(n), n || ''): no exponent, no
// trailing zeros, no zero before the point (0.5 gives '.5').
QString oracleNumberText(double value);

// TO_CHAR(number, mask) with the elements 0 9 . D , G V $ S MI and the modifier FM.
// Without FM a position for the sign leads ('9990.00' gives '   12.50' for 12.5); V
// multiplies by ten for each digit after it ('FM00000000000V00' gives '0000000001250');
// a number too wide for the mask gives '#' characters. Other elements throw DatabaseError.
QString formatOracleNumber(double value, QStringView mask);

// ROUND(n, decimals) half away from zero and TRUNC(n, decimals) toward zero, on the
// number's decimal digits; negative decimals work left of the point.
double roundOracleNumber(double value, int decimals);
double truncateOracleNumber(double value, int decimals);

// TO_NUMBER(text): blanks around are allowed; anything else that is not a number throws
// DatabaseError "ORA-01722: invalid number".
double parseOracleNumber(QStringView text);


// The time behind SYSDATE: the clock given to setDatabaseClock, else the local clock.
QDateTime databaseNow();


// Role passwords never reach SQL text or messages. The translator turns the password into
// this digest (an unsalted SHA-256, in hex), which goes only to the engine's role check
// (SET ROLE) or into the salted verifier (CREATE ROLE); neither ever leaves the engine.
QString rolePasswordDigest(const QString &password);

// What ORA$ROLE keeps for a digest: a random salt and the SHA-256 of salt and digest.
QString saltedRoleHash(const QString &digest);

// True when the stored salted hash was made from this digest.
bool roleHashMatches(const QString &storedHash, const QString &digest);

} // namespace nexor::db::sqlite
