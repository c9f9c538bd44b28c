/*
 * Exercises the Oracle-to-SQLite translator in two ways: directly through translateOracle, and end
 * to end through OracleTestDatabase, which runs the translated SQL. Each test checks what the
 * translator produces, such as parameter lists, column names and rows. Where input is refused, it
 * checks the exact error text instead, so changing the wording of a DatabaseError message breaks
 * these tests. Tests that create or read tables pass db.catalog(); the others use an empty
 * catalog.
 */
#include "oracle_test_database.h"

#include "core/db/database_error.h"

#include <gtest/gtest.h>

using namespace nexor::db;
using namespace nexor::db::sqlite;
using namespace nexor::db::sqlite::testing;

namespace {

// Returns the message of the DatabaseError that translation raises, or an empty string when
// translation succeeds. Any other exception type propagates and fails the test. The catalog
// defaults to empty, so cases here depend on no table existing.
QString translationError(const QString &sql, const OracleCatalog &catalog = {}) {
    try {
        translateOracle(sql, catalog);
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return QString();
}

TEST(OracleTranslator, ParametersShareOneMarkerPerNameWithoutRegardToCase) {
    OracleTestDatabase db;
    const QString sql = "select :a A, :B B, :A C, :\"Descrição Tipo\" D, :1 E, :b F from dual";
    // Parameters are listed once per name, matched without regard to case, in the spelling of
    // their first occurrence. So ":a" and ":A" give "a", and ":B" and ":b" give "B". The quoted
    // name and the positional ":1" keep their text.
    EXPECT_EQ(translateOracle(sql, db.catalog()).statements.front().parameters, (QStringList{"a", "B", "Descrição Tipo", "1"}));
    // Bindings are matched without regard to case as well, so key "A" binds :a and key "b" binds
    // :B.
    const QueryResult result = db.run(sql, {{"A", 1}, {"b", 2}, {"Descrição Tipo", 3}, {"1", 4}});
    // Trace of the row: A=:a=1, B=:B=2, C=:A=1, D=3, E=:1=4, F=:b=2.
    EXPECT_EQ(result.rows.value(0), (QVariantList{1, 2, 1, 3, 4, 2}));
}

TEST(OracleTranslator, DoubleColonIsNeverAParameter) {
    OracleTestDatabase db;
    // Colons inside string literals and inside a line comment are not parameters, so the list is
    // empty and the literals come back unchanged.
    EXPECT_TRUE(translateOracle("select '::x' || ':y' V from dual -- :z\n", db.catalog()).statements.front().parameters.isEmpty());
    EXPECT_EQ(db.value("select '::x' || ':y' V from dual -- :z\n").toString(), "::x:y");
    // Outside literals, the translator refuses '::' with this exact message rather than reading
    // ':int' as a parameter.
    EXPECT_EQ(translationError("select a::int from t"), "The operator '::' is not supported by the embedded database");
}

// One trailing semicolon is accepted, optionally followed by whitespace and comments. A second
// semicolon, even an empty one, counts as another statement. A PL/SQL block may omit its final
// semicolon. Input holding only whitespace, comments or a lone semicolon is reported as empty.
TEST(OracleTranslator, TakesExactlyOneStatement) {
    const struct {
        const char *sql;
        const char *error;  // a part of the message, or nullptr when accepted
    } cases[] = {
        {"select 1 from dual", nullptr},
        {"select 1 from dual;", nullptr},
        {"select 1 from dual ; -- done\n", nullptr},
        {"BEGIN NULL; END;", nullptr},
        {"BEGIN NULL; END", nullptr},
        {"select 1 from dual; select 2 from dual", "only one statement"},
        {"select 1 from dual;;", "only one statement"},
        {"delete t; drop table t", "only one statement"},
        {"BEGIN NULL; END; select 1 from dual", "only one statement"},
        {"BEGIN NULL;", "expecting END"},
        {"", "empty"},
        {"  /* nothing */ -- at all\n", "empty"},
        {";", "empty"},
    };
    for (const auto &c : cases) {
        const QString error = translationError(QString::fromUtf8(c.sql));
        // Only a substring of the message is checked, so the wording around it may change.
        if (c.error) EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.sql << " gave: " << error.toStdString();
        else EXPECT_EQ(error, QString()) << c.sql;
    }
}

// Each refused construct must appear by name in the message. The (+) cases place the outer-join
// marker beside OR, beside an ANSI join, in the select list and in DELETE. The ROWNUM cases cover
// UPDATE, a lower bound, and a limit combined with ORDER BY.
TEST(OracleTranslator, UnsupportedConstructsNameThemselves) {
    const struct {
        const char *sql;
        const char *named;
    } cases[] = {
        {"select id from t connect by prior id = pai", "CONNECT BY"},
        {"select level from dual", "LEVEL"},
        {"merge into t using u on (t.a = u.a) when matched then update set b = 1", "MERGE"},
        {"select 1 from t where a = any (select b from u)", "ANY"},
        {"declare x number; begin null; end;", "DECLARE"},
        {"begin if 1 = 1 then null; end if; end;", "IF"},
        {"begin x := 1; end;", ":="},
        {"begin commit; end;", "COMMIT"},
        {"commit", "COMMIT"},
        {"select 1 from a, b where a.x = b.x(+) or a.y = 1", "(+)"},
        {"select 1 from a join b on a.x = b.x where a.y = b.y(+)", "(+)"},
        {"select b.x(+) from a, b", "(+)"},
        {"delete from a where a.x = 1 and a.y(+) = 2", "(+)"},
        {"update a set y = 1 where rownum <= 1", "ROWNUM"},
        {"insert into a (x) values (1) returning x into :x", "RETURNING"},
        {"select 1 from t where rownum > 5", "ROWNUM"},
        {"select 1 from t where rownum <= 5 order by a", "ROWNUM"},
        {"select 1 from t@remote", "database link"},
        {"select trunc(sysdate) - interval '1' day from dual", "INTERVAL"},
        {"create package p as end;", "CREATE PACKAGE"},
        {"create global temporary table s.t (a number) on commit delete rows", "ON COMMIT DELETE ROWS"},
        {"create or replace function s.f (p out number) return number is begin return 1; end;", "OUT parameter"},
        {"create or replace function s.f return number is x number; begin return 1; end;", "Declarations"},
        {"create procedure s.p is begin null; exception when others then null; end;", "EXCEPTION"},
    };
    for (const auto &c : cases) {
        const QString error = translationError(QString::fromUtf8(c.sql));
        EXPECT_TRUE(error.contains(QLatin1String(c.named))) << c.sql << " gave: " << error.toStdString();
    }
}

TEST(OracleTranslator, CommentsNeverBreakTranslation) {
    OracleTestDatabase db;
    const struct {
        const char *sql;
        qlonglong value;
    } cases[] = {
        {"select 1--one\n+2 V from dual", 3},
        {"select /*+ FIRST_ROWS */ 4 V from dual", 4},
        {"select /*PRG #6378*/ 5 V from dual", 5},
        {"select * from (select 6 V from dual) X\n/* Clausula ORDER BY */\norder by \"V\" ASC /* ORDER ASC */", 6},
        {"select 7 V from dual -- trailing comment", 7},
        {"select 8/*glued*/V from dual", 8},
    };
    for (const auto &c : cases) EXPECT_EQ(db.value(QString::fromUtf8(c.sql)).toLongLong(), c.value) << c.sql;
    // An unclosed comment or quote is an error, not something read silently up to the end of
    // input.
    EXPECT_TRUE(translationError("select 1 from dual /* never closed").contains("comment not properly terminated"));
    EXPECT_TRUE(translationError("select 'never closed from dual").contains("quoted string"));
}

TEST(OracleTranslator, ColumnNamesComeBackAsOracleGivesThem) {
    OracleTestDatabase db;
    db.runAll({"create table pessoa (codigo number, nome varchar2(50))", "insert into pessoa values (1, 'Ana')"});
    // Unquoted names and aliases come back upper-cased and without the table prefix. Quoted
    // aliases are kept as written. An expression becomes its text upper-cased with spaces removed,
    // so "codigo + 1" gives CODIGO+1.
    EXPECT_EQ(db.run("select codigo, p.nome, codigo id, nome \"Nome Completo\", nome \"NOME2\", codigo + 1, nvl(nome, 'x') "
                     "from pessoa p").columns,
              (QStringList{"CODIGO", "NOME", "ID", "Nome Completo", "NOME2", "CODIGO+1", "NVL(NOME,'X')"}));
}

TEST(OracleTranslator, NamesWithDollarHashAndAccentsWork) {
    OracleTestDatabase db;
    // $, # and accented letters are accepted in unquoted names. The query reads the same table
    // both unaliased and through alias u, and uses a three-part schema.table.column name.
    db.runAll({"create table sys.user$ (user# number, name varchar2(30), descrição varchar2(10))",
               "insert into sys.user$ values (7, 'ANA', 'x')"});
    EXPECT_EQ(db.run("select user$.user#, u.name, sys.user$.descrição from sys.user$, sys.user$ u where u.user# = user$.user#")
                  .rows.value(0),
              (QVariantList{7, "ANA", "x"}));
}

TEST(OracleTranslator, DeleteWithoutFromAndQualifiedTargets) {
    OracleTestDatabase db;
    // DELETE without FROM and an alias on the UPDATE target are accepted. Afterwards row 1 holds
    // b=11 and row 2 is gone.
    db.runAll({"create table s.t (a number, b number)", "insert into s.t values (1, 10)", "insert into s.t (a, b) values (2, 20)"});
    db.run("update s.t x set x.b = x.b + 1 where x.a = 1");
    db.run("delete s.t where a = 2");
    EXPECT_EQ(db.run("select a, b from s.t").rows, (QList<QVariantList>{{1, 11}}));
}

TEST(OracleTranslator, DualCanBeUpdatedHarmlessly) {
    OracleTestDatabase db;
    // An UPDATE on DUAL that changes nothing succeeds, and DUAL still holds 'X' with and without
    // the sys schema.
    EXPECT_EQ(db.errorOf("UPDATE DUAL SET DUMMY = DUMMY"), QString());
    EXPECT_EQ(db.value("select dummy from dual").toString(), "X");
    EXPECT_EQ(db.value("select d.dummy from sys.dual d").toString(), "X");
}

TEST(OracleTranslator, UnknownDottedNamesAreLeftForSqliteToReport) {
    OracleTestDatabase db;
    // Unknown dotted names pass translation and fail when run, with Oracle-coded errors. A column
    // or function gives ORA-00904 with the full name quoted and upper-cased; a missing sequence
    // reached through .nextval gives ORA-02289.
    EXPECT_TRUE(db.errorOf("select nexor.pkg.nada from dual").startsWith("ORA-00904")) << db.errorOf("select nexor.pkg.nada from dual").toStdString();
    const QString unknownFunction = db.errorOf("select nexor.pkg.nada(1) from dual");
    EXPECT_TRUE(unknownFunction.contains(R"(ORA-00904: "NEXOR"."PKG"."NADA": invalid identifier)")) << unknownFunction.toStdString();
    EXPECT_TRUE(db.errorOf("select nexor.sq_nada.nextval from dual").contains("ORA-02289"));
}

} // namespace
