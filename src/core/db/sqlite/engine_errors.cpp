/*
 * Turns the embedded engine's failures into messages carrying ORA- and PLS- style codes and throws
 * them as DatabaseError. fail looks up a Fault in a table indexed by the enum's value, fills in
 * the details and prefixes the code. throwSqliteError maps SQLite result codes and messages into
 * the same style and appends the caller's context, reusing fail to word unknown names. execSql
 * runs SQL that returns no rows and reports any failure through throwSqliteError. Neither fail nor
 * throwSqliteError ever returns: both end by throwing.
 */
#include "core/db/sqlite/engine_errors.h"

#include <QString>
#include <QStringList>
#include <iterator>
#include <sqlite3.h>

namespace nexor::db::sqlite {

namespace {

// One table row per Fault: fail finds the row at the position equal to the enum's value.
struct FaultText {
    Fault fault;
    const char *code;     // Oracle's, or empty for the engine's own faults
    const char *wording;  // %1 and %2 take the details
};

// The message of a text or a name never quotes the text itself: it could be a password.
constexpr FaultText kFaults[] = {
    {Fault::QuotedStringNotTerminated, "ORA-01756", "quoted string not properly terminated"},
    {Fault::QuotedIdentifierNotTerminated, "ORA-01740", "missing double quote in identifier"},
    {Fault::CommentNotTerminated, "ORA-01742", "comment not properly terminated"},
    {Fault::UnbalancedParenthesis, "ORA-00933", "unbalanced parenthesis ')' in SQL statement"},
    {Fault::MissingRightParenthesis, "ORA-00907", "missing right parenthesis"},
    {Fault::EmptyStatement, "ORA-00900", "the statement is empty"},
    {Fault::TextAfterStatement, "ORA-00933",
     "only one statement can be run at a time, but text follows the end of the statement"},
    {Fault::SyntaxError, "ORA-00900", "invalid SQL statement: %1"},
    {Fault::Unsupported, "", "%1 is not supported by the embedded database"},
    {Fault::TooDeep, "", "An expression nested this deep (maximum depth %1) is not supported by the embedded database"},
    {Fault::FromNotFound, "ORA-00923", "FROM keyword not found where expected"},
    {Fault::InvalidIdentifier, "ORA-00904", "%1: invalid identifier"},  // the name quoted as Oracle quotes it
    {Fault::CallerColumnMissing, "ORA-00904",
     "%1: invalid identifier (an argument of %2 that no table of the calling query has as a column)"},
    {Fault::AmbiguousColumn, "ORA-00918", "column ambiguously defined: %1"},
    {Fault::TableDoesNotExist, "ORA-00942", "table or view does not exist: %1"},
    {Fault::NoSuchSequence, "ORA-02289", "sequence does not exist: %1"},
    {Fault::WrongArgumentCount, "ORA-00909", "invalid number of arguments in %1"},
    {Fault::NotEnoughArguments, "ORA-00938", "not enough arguments for function %1"},
    {Fault::OuterJoinInOrOrIn, "ORA-01719", "outer join operator (+) not allowed in operand of OR or IN"},
    {Fault::OuterJoinOfSeveralTables, "ORA-01468", "a predicate may reference only one outer-joined table: %1"},
    {Fault::OuterJoinBothWays, "ORA-01416", "two tables cannot be outer-joined to each other"},
    {Fault::ZeroSequenceIncrement, "ORA-04002", "INCREMENT must be a non-zero integer"},
    {Fault::TemporaryTableReference, "ORA-14455", "attempt to create referential integrity constraint on temporary table"},
    {Fault::RoutinesTooDeep, "ORA-06502", "routine calls nested more than %1 deep at '%2': is it recursive?"},
    {Fault::WrongCallArguments, "PLS-00306", "wrong number or types of arguments in call to '%1'"},
    {Fault::UndeclaredIdentifier, "PLS-00201", "identifier '%1' must be declared"},
    {Fault::NotAProcedure, "PLS-00221", "'%1' is not a procedure or is undefined"},
    {Fault::NotAFunction, "PLS-00222", "'%1' is a procedure, not a function usable in an expression"},
    {Fault::IntoExpected, "PLS-00428", "an INTO clause is expected in this SELECT statement"},
    {Fault::BlockWithoutEnd, "PLS-00103", "encountered the end of the text when expecting END;"},
    {Fault::PasswordOutsideRoleStatement, "ORA-00922",
     "missing or invalid option: IDENTIFIED BY is accepted only in a SET ROLE or CREATE ROLE statement of its own"},
    {Fault::ArgumentOutOfRange, "ORA-01428", "argument '%1' is out of range"},
    {Fault::BadPrecision, "ORA-01899", "bad precision specifier: %1"},
    {Fault::SeveralRowsForOne, "ORA-01427", "single-row subquery returns more than one row"},
    {Fault::DatePlusDate, "ORA-00975", "date + date not allowed"},
    {Fault::NumberExpectedGotDate, "ORA-00932", "inconsistent datatypes: expected NUMBER got DATE"},
    {Fault::DivisorIsZero, "ORA-01476", "divisor is equal to zero"},
    {Fault::InvalidNumber, "ORA-01722", "invalid number"},
    {Fault::InvalidNumberFormat, "ORA-01481", "invalid number format model: '%1'"},
    {Fault::DateFormatNotRecognized, "ORA-01821", "date format not recognized: %1"},
    {Fault::YearOutOfRange, "ORA-01841", "(full) year must be between -4713 and +9999, and not be 0"},
    {Fault::InvalidMonth, "ORA-01843", "not a valid month"},
    {Fault::DayOfYearOutOfRange, "ORA-01848", "day of year must be between 1 and 365 (366 for leap year)"},
    {Fault::DayOfMonthOutOfRange, "ORA-01847", "day of month must be between 1 and last day of month"},
    {Fault::Hour12OutOfRange, "ORA-01849", "hour must be between 1 and 12"},
    {Fault::Hour24OutOfRange, "ORA-01850", "hour must be between 0 and 23"},
    {Fault::MinutesOutOfRange, "ORA-01851", "minutes must be between 0 and 59"},
    {Fault::SecondsOutOfRange, "ORA-01852", "seconds must be between 0 and 59"},
    {Fault::MeridianRequired, "ORA-01855", "AM/A.M. or PM/P.M. required"},
    {Fault::NumericExpected, "ORA-01858", "a non-numeric character was found where a numeric was expected"},
    {Fault::FormatEndsBeforeInput, "ORA-01830", "date format picture ends before converting entire input string"},
    {Fault::LiteralDoesNotMatchFormat, "ORA-01861", "literal does not match format string: '%1'"},
    {Fault::CurrvalUndefined, "ORA-08002", "sequence %1.CURRVAL is not yet defined in this session"},
    {Fault::UserenvReadOnly, "ORA-01031", "insufficient privileges to set USERENV"},
    {Fault::ApplicationErrorNumber, "ORA-21000", "error number argument to raise_application_error of %1 is out of range"},
    {Fault::ApplicationError, "", "ORA-%1: %2"},
    {Fault::NoSuchRole, "ORA-01919", "role '%1' does not exist"},
    {Fault::WrongRolePassword, "ORA-01979", "missing or invalid password for role '%1'"},
    {Fault::RoleNotGranted, "ORA-01924", "role '%1' not granted or does not exist"},
    {Fault::InsufficientPrivileges, "ORA-01031", "insufficient privileges"},
    {Fault::ParameterWithoutValue, "", "Parâmetro '%1' sem valor"},
    {Fault::NoServerName, "", "Parâmetro SERVER NAME não informado: não há banco de dados para conectar"},
    {Fault::DatabaseNotFound, "", "Banco de dados não encontrado: %1"},
    {Fault::InvalidSession, "", "Sessão de banco de dados inválida"},
    {Fault::ConnectionClosed, "", "Conexão com o banco de dados fechada"},
    {Fault::TransactionActive, "", "Já existe uma transação ativa"},
    {Fault::FunctionNotRegistered, "", "cannot register the SQL function %1: %2"},
};

// Checked at compile time: a row added, dropped or out of order stops the build rather than making
// fail pick the wording of a different fault.
constexpr bool listedInOrder() {
    for (size_t i = 0; i < std::size(kFaults); ++i)
        if (static_cast<size_t>(kFaults[i].fault) != i) return false;
    return true;
}
static_assert(listedInOrder(), "kFaults lists every fault in the order of the enum");

// What SQLite names after "... constraint failed: " (columns, or a CHECK's name or text).
QString violationDetail(const QString &message) {
    static const QString marker = QStringLiteral("failed: ");
    // For "UNIQUE constraint failed: t.id" this yields "t.id"; a message without the marker yields
    // an empty string, so the constraint shows as "()".
    const qsizetype at = message.indexOf(marker);
    return at < 0 ? QString() : message.mid(at + marker.size());
}

// SQLite's own words for a name it does not know, and Oracle's error for each.
QString unknownNameMessage(const QString &message) {
    static const struct {
        QLatin1StringView sqlite;
        Fault oracle;
    } unknown[] = {
        {QLatin1StringView("no such column: "), Fault::InvalidIdentifier},
        {QLatin1StringView("no such function: "), Fault::InvalidIdentifier},
        {QLatin1StringView("no such table: "), Fault::TableDoesNotExist},
        {QLatin1StringView("ambiguous column name: "), Fault::AmbiguousColumn},
    };
    for (const auto &name : unknown) {
        if (!message.startsWith(name.sqlite)) continue;
        const QString what = message.mid(name.sqlite.size());
        // fail builds the message and throws it; catching it here reuses that wording and name
        // quoting without throwing out of this function.
        try {
            // Text from " - " on is dropped; when there is no " - ", indexOf gives -1 and left(-1)
            // keeps the whole name. For "no such column: foo" the result is ORA-00904: "foo":
            // invalid identifier.
            fail(name.oracle, what.left(what.indexOf(QLatin1StringView(" - "))));  // no advice on literals after it
        } catch (const DatabaseError &error) {
            return error.message();
        }
    }
    // Messages that match none of the prefixes are passed through unchanged.
    return message;
}

bool isDelete(sqlite3_stmt *statement) {
    const char *sql = statement ? sqlite3_sql(statement) : nullptr;
    if (!sql) return false;
    while (*sql == ' ' || *sql == '\t' || *sql == '\r' || *sql == '\n') ++sql;
    return sqlite3_strnicmp(sql, "DELETE", 6) == 0;
}

QString oracleMessage(int resultCode, const QString &message, sqlite3_stmt *failed) {
    // The constraint cases match extended result codes, so a plain SQLITE_CONSTRAINT reaches the
    // default and keeps SQLite's own text.
    switch (resultCode) {
    case SQLITE_AUTH:  // the session's privileges refused the statement
        return QStringLiteral("ORA-01031: insufficient privileges");
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("ORA-00001: unique constraint (%1) violated").arg(violationDetail(message));
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(violationDetail(message));
    case SQLITE_CONSTRAINT_CHECK:
        return QStringLiteral("ORA-02290: check constraint (%1) violated").arg(violationDetail(message));
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        // A failed foreign key on a DELETE means a child row still points at the row being
        // deleted; on any other statement the parent key is missing.
        return isDelete(failed) ? QStringLiteral("ORA-02292: integrity constraint violated - child record found")
                                : QStringLiteral("ORA-02291: integrity constraint violated - parent key not found");
    case SQLITE_ERROR:
        // A generic error may be an unknown column, function or table, or an ambiguous column;
        // only those prefixes are reworded.
        return unknownNameMessage(message);
    default:
        return message;
    }
}

} // namespace

QString oracleQuotedName(const QString &name) {
    // Each dotted part is quoted separately: a.b becomes "a"."b".
    QStringList parts = name.split(u'.');
    for (QString &part : parts) {
        // A part already wrapped in double quotes loses them and is re-wrapped unchanged; any
        // other part has its inner quotes doubled first, so x"y becomes "x""y".
        if (part.size() >= 2 && part.startsWith(u'"') && part.endsWith(u'"')) part = part.mid(1, part.size() - 2);
        else part.replace(u'"', QStringLiteral("\"\""));
        part = u'"' + part + u'"';
    }
    return parts.join(u'.');
}

void fail(Fault fault, const QString &given, const QString &second) {
    // Indexing by the enum value relies on the order checked by listedInOrder above.
    const FaultText &text = kFaults[static_cast<int>(fault)];
    const bool unknownName = fault == Fault::InvalidIdentifier || fault == Fault::CallerColumnMissing;
    // Only the two unknown-name faults quote the name; every other detail is inserted as given.
    const QString first = unknownName ? oracleQuotedName(given) : given;
    QString message = QString::fromUtf8(text.wording);
    // The two-argument arg fills %1 and %2 in a single pass; wording with neither placeholder is
    // left untouched, so unused details are ignored.
    if (message.contains(QStringLiteral("%2"))) message = message.arg(first, second);
    else if (message.contains(QStringLiteral("%1"))) message = message.arg(first);
    // Faults with an empty code (the engine's own messages, and ApplicationError, whose wording
    // carries its own number) get no prefix.
    if (*text.code) message = QString::fromLatin1(text.code) + QStringLiteral(": ") + message;
    throw DatabaseError(message);
}

void throwSqliteError(sqlite3 *db, int resultCode, sqlite3_stmt *failed, const QString &context) {
    // Without a connection, the text comes from the result code alone rather than from the
    // connection's last error message.
    QString message = oracleMessage(resultCode, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode)), failed);
    if (!context.isEmpty()) message += QStringLiteral(": ") + context;
    // The raw result code travels with the reworded message, so callers can still test it.
    throw DatabaseError(message, resultCode);
}

void execSql(sqlite3 *db, const char *sql) {
    // No callback is passed, so any rows produced are discarded; any result other than SQLITE_OK
    // throws.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throwSqliteError(db, rc);
}

} // namespace nexor::db::sqlite
