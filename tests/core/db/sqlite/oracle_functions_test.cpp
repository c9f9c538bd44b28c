// The SQL functions behind the translation: formats, sequences, session context, clock,
// application errors and roles.

#include "oracle_test_database.h"

#include "core/db/sqlite/functions/sql_functions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace nexor::db::sqlite;
using namespace nexor::db::sqlite::testing;

namespace {

// Each value is spliced into the SQL unquoted, so a case can pass a number literal, a quoted
// string or a whole to_date call. Without FM a position is kept for the sign: 42 with '0000' gives
// " 0042" and -42 gives "-0042". V multiplies by ten per following digit: 12.5 with
// 'FM00000000000V00' is 1250, zero-padded to the mask's 13 digits. A number too wide for its mask,
// such as 12345 under '999', fills the whole field with '#', the sign position included.
TEST(OracleFunctions, ToCharFormatsNumbersAndDates) {
    OracleTestDatabase db;
    const struct {
        const char *value;
        const char *mask;
        const char *text;
    } cases[] = {
        {"12.5", "FM00000000000V00", "0000000001250"},
        {"1234.567", "FM00000000000V00", "0000000123457"},
        {"0", "FM00000000000V00", "0000000000000"},
        {"1.005", "FM990.00", "1.01"},
        {"42", "0000", " 0042"},
        {"-42", "0000", "-0042"},
        {"12.5", "9990.00", "   12.50"},
        {"-12.5", "9990.00", "  -12.50"},
        {"0.5", "9990.00", "    0.50"},
        {"0.5", "9999.99", "     .50"},
        {"0", "9999", "    0"},
        {"1234567.8", "FM9G999G990D00", "1,234,567.80"},
        {"1234.5", "9,999.99", " 1,234.50"},
        {"12.5", "FM999.99", "12.5"},
        {"5", "FMS99", "+5"},
        {"-5", "99MI", " 5-"},
        {"7", "$999", "   $7"},
        {"12345", "999", "####"},
        {"'123'", "FM0000", "0123"},
        {"to_date('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS')", "DD/MM/YYYY HH24:MI:SS", "05/03/2024 14:07:09"},
        {"to_date('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS')", "YYYYMMDD\"T\"HH24MISS", "20240305T140709"},
        {"to_date('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS')", "FMDD/MM/YY HH:MI AM", "5/3/24 2:7 PM"},
        {"to_date('05/03/2024', 'DD/MM/YYYY')", "DDD YYYY-MM-DD", "065 2024-03-05"},
    };
    for (const auto &c : cases) {
        // Only the mask is quoted here; the value goes in as written, and the streamed SQL names
        // the failing case.
        const QString sql = QStringLiteral("select to_char(%1, '%2') from dual").arg(QString::fromUtf8(c.value), QString::fromUtf8(c.mask));
        EXPECT_EQ(db.value(sql).toString(), QString::fromUtf8(c.text)) << sql.toStdString();
    }
    // Without a mask, 0.25 has no leading zero: "10" + ".25" + "x" makes "10.25x", where a leading
    // zero would give "100.25x".
    EXPECT_EQ(db.value("select to_char(10) || to_char(0.25) || to_char('x') from dual").toString(), "10.25x");
    // A null value gives null rather than an error, whatever the mask.
    EXPECT_EQ(db.value("select to_char(null, '0000') from dual"), QVariant());
    // Text that is not a number fails with ORA-01722 instead of being formatted as zero.
    EXPECT_TRUE(db.errorOf("select to_char('abc', '0000') from dual").contains("ORA-01722"));
    // A month-name element is not formatted, and the error names the element it refused.
    EXPECT_TRUE(db.errorOf("select to_char(sysdate, 'DD MON YYYY') from dual").contains("MON"));
    // An unknown character in a numeric mask gives ORA-01481.
    EXPECT_TRUE(db.errorOf("select to_char(1, '9X9') from dual").contains("ORA-01481"));
}

// A statement reads its mask once; a mask that changes from row to row is read again.
TEST(OracleFunctions, ToCharFollowsAMaskThatChangesFromRowToRow) {
    // The same value is formatted under each row's own mask: 12.5 gives "0000000001250" under the
    // V mask and "12.50" under 'FM990.00'. Beside it, the constant 'FM0000' rounds 12.5 up to
    // "0013".
    OracleTestDatabase db;
    db.runAll({"create table mascara (n number, valor number, mascara varchar2(20))",
               "insert into mascara values (1, 12.5, 'FM00000000000V00')",
               "insert into mascara values (2, 12.5, 'FM990.00')",
               "insert into mascara values (3, 7, 'FM990.00')",
               "insert into mascara values (4, 7, '9X9')"});
    // n < 4 keeps out row 4, whose mask '9X9' would fail the whole statement.
    const QueryResult result = db.run("select to_char(valor, mascara), to_char(valor, 'FM0000') from mascara where n < 4 order by n");
    ASSERT_EQ(result.rows.size(), 3);
    const QStringList expected[] = {{"0000000001250", "0013"}, {"12.50", "0013"}, {"7.00", "0007"}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(result.rows[r][0].toString(), expected[r][0]) << "row " << r;
        EXPECT_EQ(result.rows[r][1].toString(), expected[r][1]) << "row " << r;
    }
    // Without the filter, the invalid mask on row 4 is reached and the query fails with ORA-01481
    // as a whole.
    EXPECT_TRUE(db.errorOf("select to_char(valor, mascara) from mascara order by n").contains("ORA-01481"));
}

// The fixed clock supplies whatever the mask leaves out: "15" read with 'DD' takes the year and
// month from it, giving 2031-07-15. Separators '/' and '-' stand in for each other, a one-digit
// day or month is accepted, and time fields missing from the text default to midnight. With RR, 24
// becomes 2024 and 99 becomes 1999.
TEST(OracleFunctions, ToDateReadsAsLenientlyAsOracle) {
    OracleTestDatabase db;
    const FixedDatabaseClock clock(QDateTime(QDate(2031, 7, 20), QTime(10, 0)));
    const struct {
        const char *text;
        const char *mask;
        // A case whose expectation starts with "ORA-" is an error check, matched by prefix.
        const char *iso;  // or the start of the error message
    } cases[] = {
        {"05/03/2024", "DD-MM-YYYY", "2024-03-05 00:00:00"},
        {"05-03-2024", "DD/MM/YYYY", "2024-03-05 00:00:00"},
        {"5/3/2024", "DD/MM/YYYY", "2024-03-05 00:00:00"},
        {"05/03/2024", "DD/MM/YYYY HH24:MI:SS", "2024-03-05 00:00:00"},
        {"05/03/2024 23:59:58", "DD/MM/YYYY HH24:MI:SS", "2024-03-05 23:59:58"},
        {"2024-03-05", "YYYY-MM-DD", "2024-03-05 00:00:00"},
        {"20240305", "YYYYMMDD", "2024-03-05 00:00:00"},
        {"050324", "DDMMRR", "2024-03-05 00:00:00"},
        {"05/03/99", "DD/MM/RR", "1999-03-05 00:00:00"},
        {"05/03/2024 02:30 PM", "DD/MM/YYYY HH:MI AM", "2024-03-05 14:30:00"},
        {"15", "DD", "2031-07-15 00:00:00"},
        {"29/02/2024", "DD/MM/YYYY", "2024-02-29 00:00:00"},
        {"05/13/2024", "DD/MM/YYYY", "ORA-01843: not a valid month"},
        {"30/02/2024", "DD/MM/YYYY", "ORA-01847"},
        {"05/03/2024 24:00:00", "DD/MM/YYYY HH24:MI:SS", "ORA-01850"},
        {"05/03/2024 10:60", "DD/MM/YYYY HH24:MI", "ORA-01851"},
        {"AB/03/2024", "DD/MM/YYYY", "ORA-01858"},
        {"05/03/2024 sobra", "DD/MM/YYYY", "ORA-01830"},
    };
    for (const auto &c : cases) {
        const QString sql = QStringLiteral("select to_date('%1', '%2') from dual").arg(QString::fromUtf8(c.text), QString::fromUtf8(c.mask));
        const QString expected = QString::fromUtf8(c.iso);
        // Error cases compare only the start of the message, so the text after the code may vary,
        // except for ORA-01843, whose full message is listed.
        if (expected.startsWith(QStringLiteral("ORA-"))) EXPECT_TRUE(db.errorOf(sql).startsWith(expected)) << sql.toStdString();
        else EXPECT_EQ(db.value(sql).toString(), expected) << sql.toStdString();
    }
    // With no mask, ISO text with a time is read as it stands.
    EXPECT_EQ(db.value("select to_date('2024-03-05 10:11:12') from dual").toString(), "2024-03-05 10:11:12");
    // The empty string is null, so to_date gives null rather than a parse error.
    EXPECT_EQ(db.value("select to_date('', 'DD/MM/YYYY') from dual"), QVariant());
    // Truncating to 'MM' gives the first of the month at midnight and drops the time.
    EXPECT_EQ(db.value("select trunc(to_date('05/03/2024 10:11', 'DD/MM/YYYY HH24:MI'), 'MM') from dual").toString(), "2024-03-01 00:00:00");
    // add_months from 31 January lands on the last day of February, the 29th in 2024, and last_day
    // of February 2023 is the 28th.
    EXPECT_EQ(db.value("select add_months(DATE '2024-01-31', 1) || ' ' || last_day(DATE '2023-02-10') from dual").toString(),
              "2024-02-29 00:00:00 2023-02-28 00:00:00");
}

TEST(OracleFunctions, SysdateReadsTheDatabaseClock) {
    OracleTestDatabase db;
    {
        // The clock only holds inside this block; sysdate reads it while the object lives.
        const FixedDatabaseClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7)));
        EXPECT_EQ(db.value("select sysdate from dual").toString(), "2024-03-05 09:08:07");
        // A column default of sysdate is evaluated through the same clock when the insert runs.
        db.runAll({"create table t (id number, criado date default sysdate)", "insert into t (id) values (1)"});
        EXPECT_EQ(db.value("select criado from t").toString(), "2024-03-05 09:08:07");
    }
    // Once the fixed clock is destroyed, sysdate no longer returns the pinned instant.
    EXPECT_NE(db.value("select sysdate from dual").toString(), "2024-03-05 09:08:07");
}

TEST(OracleFunctions, SequencesGiveANewNumberEachCallAndKeepIt) {
    // The sequence has to outlive a closed handle, so it lives in a file in a temporary directory
    // instead of in memory.
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("seq.db").toUtf8();
    // Each opening registers the functions on the new handle; the unique_ptr closes it with
    // sqlite3_close_v2 when it leaves scope.
    auto openFile = [&] {
        sqlite3 *db = nullptr;
        sqlite3_open(path.constData(), &db);
        registerOracleFunctions(db);
        return std::unique_ptr<sqlite3, int (*)(sqlite3 *)>(db, &sqlite3_close_v2);
    };
    // The catalog is loaded from the handle itself so the translator knows the sequence. A step
    // that yields no row returns -1, which no case expects.
    auto nextval = [](sqlite3 *db, const char *sequence) {
        const Translation t = translateOracle(QStringLiteral("select %1.nextval from dual").arg(QLatin1String(sequence)), OracleCatalog::load(db));
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, t.statements.front().sql.toUtf8().constData(), -1, &statement, nullptr);
        const qint64 value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        return value;
    };
    {
        auto db = openFile();
        // The DDL is translated with an empty catalog because the sequences do not exist yet; each
        // resulting statement runs in order and its result is not checked.
        for (const QString &ddl : {QStringLiteral("create sequence s.numero start with 5 increment by 5"),
                                   QStringLiteral("create sequence s.simples")})
            for (const SqliteStatement &statement : translateOracle(ddl, OracleCatalog()).statements)
                sqlite3_exec(db.get(), statement.sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        // start with 5 increment by 5 gives 5, then 10, while a sequence with no options starts at
        // 1.
        EXPECT_EQ(nextval(db.get(), "s.numero"), 5);
        EXPECT_EQ(nextval(db.get(), "s.numero"), 10);
        EXPECT_EQ(nextval(db.get(), "s.simples"), 1);
        // A number taken inside a transaction that is rolled back is not handed out again.
        sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
        // The value 15 is taken inside the transaction; after the rollback the next call gives 20,
        // so numbers are not rolled back with the data.
        EXPECT_EQ(nextval(db.get(), "s.numero"), 15);
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        EXPECT_EQ(nextval(db.get(), "s.numero"), 20);
    }
    // The first handle is closed at the end of the block above; the reopened file continues at 25,
    // after the 20 handed out last.
    auto reopened = openFile();
    EXPECT_EQ(nextval(reopened.get(), "s.numero"), 25);
}

// currval is per session and only exists after this handle's first nextval.
TEST(OracleFunctions, CurrvalFollowsThisSessionsNextval) {
    OracleTestDatabase db;
    db.run("create sequence s.sq");
    // Before any nextval, currval fails with ORA-08002 instead of returning null.
    EXPECT_TRUE(db.errorOf("select s.sq.currval from dual").contains("ORA-08002"));
    db.value("select s.sq.nextval from dual");
    // A sequence created with no options gave 1 on its first nextval, and currval repeats it.
    EXPECT_EQ(db.value("select s.sq.currval from dual").toLongLong(), 1);
}

// Context values are kept per connection handle, outside the database's transactions.
TEST(OracleFunctions, SessionContextBelongsToTheHandleAndSurvivesRollback) {
    OracleTestDatabase db;
    OracleTestDatabase other;
    // set_context runs inside a transaction that is rolled back, yet the value stays.
    sqlite3_exec(db.handle(), "BEGIN", nullptr, nullptr, nullptr);
    db.run("begin dbms_session.set_context('APP', 'Empresa', 12); end;");
    sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    // Namespace and attribute names match regardless of case, and the number 12 is read back as
    // the text "12".
    EXPECT_EQ(sessionContext(db.handle(), "app", "EMPRESA").toString(), "12");
    // A second handle has its own, empty context.
    EXPECT_EQ(other.value("select sys_context('APP', 'EMPRESA') from dual"), QVariant());
    // Registering the functions again on the same handle does not clear the context it already
    // holds.
    registerOracleFunctions(db.handle());  // again: keeps what the handle knows
    EXPECT_EQ(db.value("select sys_context('app', 'empresa') from dual").toString(), "12");
    // user reads USERENV's SESSION_USER, which C++ code may set directly.
    setSessionContext(db.handle(), "USERENV", "SESSION_USER", "ANA");
    EXPECT_EQ(db.value("select user from dual").toString(), "ANA");
    // From SQL, set_context on USERENV is refused with ORA-01031, so a statement cannot change the
    // session user.
    EXPECT_TRUE(db.errorOf("begin dbms_session.set_context('USERENV', 'SESSION_USER', 'SYS'); end;").contains("ORA-01031"));
    // Forgetting the context drops every value the handle held, so user goes back to null.
    forgetSessionContext(db.handle());
    EXPECT_EQ(db.value("select user from dual"), QVariant());
}

// The message is "ORA-" followed by the positive code, a colon and the text.
TEST(OracleFunctions, RaiseApplicationErrorFailsWithOraclesMessage) {
    OracleTestDatabase db;
    EXPECT_EQ(db.errorOf("begin raise_application_error(-20001, 'Saldo insuficiente'); end;"), "ORA-20001: Saldo insuficiente");
    // A code such as -1, outside the range the function takes, fails with ORA-21000 instead of
    // raising it.
    EXPECT_TRUE(db.errorOf("begin raise_application_error(-1, 'x'); end;").startsWith("ORA-21000"));
}

// The password must not appear in any translated SQL, in an error, or in a translation that could
// be cached and reused.
TEST(OracleFunctions, RolePasswordIsCheckedAndNeverShown) {
    OracleTestDatabase db;
    const QString password = QStringLiteral("Segredo42XYZ");
    const Translation create = translateOracle("create role gerente identified by " + password, db.catalog());
    const Translation wrong = translateOracle("SET ROLE gerente IDENTIFIED BY errada", db.catalog());
    // Statements that carry a password are marked not cacheable.
    EXPECT_FALSE(create.cacheable);
    EXPECT_FALSE(wrong.cacheable);
    // Neither the CREATE ROLE nor the SET ROLE translation contains the password text in any of
    // its statements.
    for (const Translation *t : {&create, &wrong})
        for (const SqliteStatement &statement : t->statements) EXPECT_FALSE(statement.sql.contains(password)) << statement.sql.toStdString();
    db.run("create role gerente identified by " + password);

    // A wrong password fails with the role name in upper case and does not echo the password that
    // was tried.
    const QString error = db.errorOf("SET ROLE gerente IDENTIFIED BY errada");
    EXPECT_EQ(error, "ORA-01979: missing or invalid password for role 'GERENTE'");
    EXPECT_FALSE(error.contains("errada"));
    // A failed SET ROLE leaves the session with no roles.
    EXPECT_EQ(sessionContext(db.handle(), "USERENV", "ROLES"), QVariant());
    // A role created with a password cannot be enabled without one.
    EXPECT_FALSE(db.errorOf("SET ROLE gerente").isEmpty());
    // An unknown role fails with ORA-01919 before any password is compared.
    EXPECT_TRUE(db.errorOf("SET ROLE ninguem IDENTIFIED BY x").contains("ORA-01919"));

    // A correct password puts the role's upper-case name in USERENV's ROLES, and SET ROLE NONE
    // clears it again.
    db.run("SET ROLE gerente IDENTIFIED BY " + password);
    EXPECT_EQ(db.value("select sys_context('USERENV', 'ROLES') from dual").toString(), "GERENTE");
    db.run("SET ROLE NONE");
    EXPECT_EQ(sessionContext(db.handle(), "USERENV", "ROLES"), QVariant());
    // The password in double quotes is also accepted; errorOf gives an empty string when the
    // statement succeeds.
    EXPECT_EQ(db.errorOf("SET ROLE gerente IDENTIFIED BY \"" + password + "\""), QString());
}

} // namespace
