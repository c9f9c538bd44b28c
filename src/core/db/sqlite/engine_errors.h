#pragma once

#include "core/db/database_error.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// Every error of the embedded engine is built here, each fault with one code and one wording.
namespace nexor::db::sqlite {

enum class Fault {
    // The statement's text
    QuotedStringNotTerminated,
    QuotedIdentifierNotTerminated,
    CommentNotTerminated,
    UnbalancedParenthesis,
    MissingRightParenthesis,
    EmptyStatement,
    TextAfterStatement,
    SyntaxError,            // %1: what is wrong
    Unsupported,            // %1: the construct
    TooDeep,                // %1: the maximum depth
    FromNotFound,
    InvalidIdentifier,      // %1: the name (written quoted, as Oracle does)
    CallerColumnMissing,    // %1: the name (written quoted), %2: the routine
    AmbiguousColumn,        // %1: the column
    TableDoesNotExist,      // %1: the table
    NoSuchSequence,         // %1: the sequence
    WrongArgumentCount,     // %1: the function
    NotEnoughArguments,     // %1: the function
    OuterJoinInOrOrIn,
    OuterJoinOfSeveralTables,  // %1: the condition
    OuterJoinBothWays,
    ZeroSequenceIncrement,
    TemporaryTableReference,
    RoutinesTooDeep,        // %1: the maximum, %2: the routine
    // PL/SQL
    WrongCallArguments,     // %1: the routine
    UndeclaredIdentifier,   // %1: the name
    NotAProcedure,          // %1: the name
    NotAFunction,           // %1: the name
    IntoExpected,
    BlockWithoutEnd,
    PasswordOutsideRoleStatement,
    // Values, while a statement runs
    ArgumentOutOfRange,     // %1: the argument
    BadPrecision,           // %1: the unit
    SeveralRowsForOne,
    DatePlusDate,
    NumberExpectedGotDate,
    DivisorIsZero,
    InvalidNumber,
    InvalidNumberFormat,    // %1: the mask
    DateFormatNotRecognized,  // %1: what is not recognized
    YearOutOfRange,
    InvalidMonth,
    DayOfYearOutOfRange,
    DayOfMonthOutOfRange,
    Hour12OutOfRange,
    Hour24OutOfRange,
    MinutesOutOfRange,
    SecondsOutOfRange,
    MeridianRequired,
    NumericExpected,
    FormatEndsBeforeInput,
    LiteralDoesNotMatchFormat,  // %1: the text
    CurrvalUndefined,       // %1: the sequence
    UserenvReadOnly,
    ApplicationErrorNumber, // %1: the number given
    ApplicationError,       // %1: the number (20000..20999), %2: the message
    NoSuchRole,             // %1: the role
    WrongRolePassword,      // %1: the role
    RoleNotGranted,         // %1: the role
    InsufficientPrivileges,
    // The connection
    ParameterWithoutValue,  // %1: the parameter
    NoServerName,
    DatabaseNotFound,       // %1: the path
    InvalidSession,
    ConnectionClosed,
    TransactionActive,
    FunctionNotRegistered,  // %1: the function, %2: SQLite's message
};

// Throws DatabaseError for the fault, its wording completed by the details.
[[noreturn]] void fail(Fault fault, const QString &first = {}, const QString &second = {});

// An error SQLite reported, with its extended code. The message is the engine's own, except
// for a violated constraint, which is told as Oracle tells it: the ERP turns Oracle's codes
// into its users' language. failed is the statement that failed, when there is one; for a
// foreign key its kind tells a missing parent from a remaining child. context, when given,
// follows the engine's message (the file a handle could not open).
[[noreturn]] void throwSqliteError(sqlite3 *db, int resultCode, sqlite3_stmt *failed = nullptr,
                                   const QString &context = {});

// A name as Oracle quotes it in a message: "SCHEMA"."TABLE"."COLUMN".
QString oracleQuotedName(const QString &name);

// Runs SQL text without results; an error is thrown as throwSqliteError does.
void execSql(sqlite3 *db, const char *sql);

// A construct of Oracle's dialect that the embedded engine does not offer.
[[noreturn]] inline void throwUnsupported(const QString &construct) { fail(Fault::Unsupported, construct); }

// Text that does not form the statement Oracle would expect.
[[noreturn]] inline void throwSyntaxError(const QString &detail) { fail(Fault::SyntaxError, detail); }

// Parentheses and CASE nest no deeper than this: the translator recurses, and so does
// SQLite's parser after it.
inline constexpr int kMaxNesting = 100;

[[noreturn]] inline void throwTooDeep(int maximum = kMaxNesting) { fail(Fault::TooDeep, QString::number(maximum)); }

} // namespace nexor::db::sqlite
