// Oracle semantics that the translated statements must keep, checked by their results. The
// cases that hold alike on the server are in tests/core/db/dialect and run there on both engines.

#include "oracle_test_database.h"

#include <gtest/gtest.h>

using namespace nexor::db::sqlite::testing;

namespace {

class OracleQuerySemantics : public ::testing::Test {
protected:
    void SetUp() override {
        db.runAll({
            "create table cliente (id number primary key, nome varchar2(50), tipo char(1))",
            "create table pedido (id number primary key, cliente_id number, valor number(15,2), situacao char(1))",
            "create table item (pedido_id number, produto varchar2(20))",
            "insert into cliente values (1, 'Ana', 'F')",
            "insert into cliente values (2, 'Bruno', 'J')",
            "insert into cliente values (3, 'carla', NULL)",
            "insert into pedido values (10, 1, 100.5, 'A')",
            "insert into pedido values (11, 1, 20, 'C')",
            "insert into pedido values (12, 2, 7, 'A')",
            "insert into item values (10, 'caneta')",
            "create function vnd.mesmo(v number) return number is begin return v; end;",
        });
    }

    // Runs with optional named parameters and keeps only the rows, dropping the column names.
    QList<QVariantList> rows(const QString &sql, const QVariantMap &parameters = {}) { return db.run(sql, parameters).rows; }

    OracleTestDatabase db;
};

// The (+) marker makes its table optional: every row of the other side is kept, with nulls where
// nothing matches. Client 3 has no order, so it shows up with a null order id.
TEST_F(OracleQuerySemantics, OuterJoinKeepsTheRowsWithoutMatch) {
    const struct {
        const char *sql;
        QList<QVariantList> rows;
    } cases[] = {
        {"select c.id, p.id from cliente c, pedido p where p.cliente_id(+) = c.id order by c.id, p.id",
         {{1, 10}, {1, 11}, {2, 12}, {3, QVariant()}}},
        // The optional table listed first, with the marker on the right-hand side.
        {"select c.id, p.id from pedido p, cliente c where c.id = p.cliente_id (+) and c.id > 1 order by c.id",
         {{2, 12}, {3, QVariant()}}},
        // A constant condition on the optional side belongs to the join, not to WHERE.
        {"select c.id, p.id from cliente c, pedido p where p.cliente_id(+) = c.id and p.situacao(+) = 'C' order by c.id",
         {{1, 11}, {2, QVariant()}, {3, QVariant()}}},
        // A plain condition on the optional side still filters afterwards.
        {"select c.id from cliente c, pedido p where p.cliente_id(+) = c.id and p.id is null", {{3}}},
        // A chain: cliente -> pedido -> item.
        {"select c.id, p.id, i.produto from item i, pedido p, cliente c "
         "where p.cliente_id(+) = c.id and i.pedido_id(+) = p.id and c.id <> 1 order by c.id",
         {{2, 12, QVariant()}, {3, QVariant(), QVariant()}}},
        // Inside a subquery.
        {"select x.nome from (select c.nome, p.id pid from cliente c, pedido p where p.cliente_id(+) = c.id) x "
         "where x.pid is null",
         {{"carla"}}},
        // Tables without an alias are qualified by their names.
        {"select count(*) from cliente, pedido where pedido.cliente_id(+) = cliente.id", {{4}}},
        // The AND of a BETWEEN stays in its condition; a marked column inside a call.
        {"select c.id, p.id from cliente c, pedido p where nvl(p.cliente_id(+), 0) = c.id and c.id between 2 and 3 order by c.id",
         {{2, 12}, {3, QVariant()}}},
        // A marked column in a routine's argument; the routine needs the other table too.
        {"select c.id, p.id from cliente c, pedido p where vnd.mesmo(v => p.cliente_id(+)) = c.id and c.id > 1 order by c.id",
         {{2, 12}, {3, QVariant()}}},
    };
    // Row order matters here, so most cases sort, and the streamed SQL names the case that fails.
    for (const auto &c : cases) EXPECT_EQ(rows(QString::fromUtf8(c.sql)), c.rows) << c.sql;
}

// Fields read by position rely on * keeping the FROM list's order, whichever side is optional.
TEST_F(OracleQuerySemantics, SelectStarOverAnOuterJoinKeepsTheFromOrder) {
    // Each case checks the column names and the first row, so a table's place in the output
    // follows FROM and not which side is optional.
    const struct {
        const char *sql;
        QStringList columns;
        QVariantList firstRow;
    } cases[] = {
        {"select * from pedido p, cliente c where p.cliente_id(+) = c.id and c.id = 3",
         {"ID", "CLIENTE_ID", "VALOR", "SITUACAO", "ID", "NOME", "TIPO"},
         {QVariant(), QVariant(), QVariant(), QVariant(), 3, "carla", QVariant()}},
        {"select * from cliente c, pedido p where p.cliente_id(+) = c.id and c.id = 3",
         {"ID", "NOME", "TIPO", "ID", "CLIENTE_ID", "VALOR", "SITUACAO"},
         {3, "carla", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}},
        {"select * from item i, pedido p where i.pedido_id(+) = p.id and p.id = 10",
         {"PEDIDO_ID", "PRODUTO", "ID", "CLIENTE_ID", "VALOR", "SITUACAO"},
         {10, "caneta", 10, 1, 100.5, "A"}},
    };
    for (const auto &c : cases) {
        const QueryResult result = db.run(QString::fromUtf8(c.sql));
        EXPECT_EQ(result.columns, c.columns) << c.sql;
        EXPECT_EQ(result.rows.value(0), c.firstRow) << c.sql;
    }
}

// Unlike '=', decode treats two nulls as equal, and the empty string counts as null.
TEST_F(OracleQuerySemantics, DecodeMatchesNullAndGivesNullWithoutDefault) {
    const struct {
        const char *expression;
        QVariant value;
    } cases[] = {
        {"decode(2, 1, 'um', 2, 'dois')", "dois"},
        {"decode(3, 1, 'um', 2, 'dois')", QVariant()},
        {"decode(3, 1, 'um', 2, 'dois', 'outro')", "outro"},
        {"decode(null, 1, 'um', null, 'nulo', 'outro')", "nulo"},
        {"decode('', null, 'vazio é nulo')", "vazio é nulo"},
        {"decode(1, 1, '', 'x')", QVariant()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db.value(QStringLiteral("select %1 from dual").arg(QString::fromUtf8(c.expression))), c.value) << c.expression;
    // A null tipo matches neither 'F' nor 'J', and with no default decode gives null.
    EXPECT_EQ(rows("select decode(tipo, 'F', 'Física', 'J', 'Jurídica') from cliente order by id"),
              (QList<QVariantList>{{"Física"}, {"Jurídica"}, {QVariant()}}));
}

TEST_F(OracleQuerySemantics, EmptyStringIsNull) {
    // The empty strings are stored as null.
    db.run("insert into cliente values (4, '', '')");
    EXPECT_EQ(db.value("select count(*) from cliente where nome is null").toLongLong(), 1);
    // A comparison with '' compares with null, so no row matches, even the one just inserted.
    EXPECT_EQ(db.value("select count(*) from cliente where nome = ''").toLongLong(), 0);
    EXPECT_EQ(db.value("select nvl('', 'vazio') from dual").toString(), "vazio");
}

// A CASE must group as one operand inside a larger expression. 1 + CASE ... END * 10 is 1 + 2 * 10
// = 21, and 10 - 4 - 1 is 5. || skips a null CASE between strings, so 'a' || null || 'c' gives
// "ac", but a null CASE joined only to null stays null.
TEST_F(OracleQuerySemantics, CaseIsAnOperandLikeAnyOtherValue) {
    const struct {
        const char *expression;
        QVariant value;
    } cases[] = {
        {"'a' || CASE WHEN 1 = 1 THEN 'b' END", "ab"},
        {"CASE WHEN 1 = 1 THEN 'b' END || 'x'", "bx"},
        {"'a' || CASE WHEN 1 = 2 THEN 'b' END || 'c'", "ac"},
        {"CASE WHEN 1 = 2 THEN 'b' END || null", QVariant()},
        {"'a' || CASE WHEN 1 = 1 THEN 'b' || CASE WHEN 1 = 2 THEN 'x' END ELSE 'c' END", "ab"},
        {"CASE (1) WHEN 1 THEN 'um' END || '!'", "um!"},
        {"1 + CASE WHEN 1 = 1 THEN 2 ELSE 3 END * 10", 21},
        {"10 - CASE 1 WHEN 1 THEN 4 END - 1", 5},
        {"CASE WHEN 1 = 1 THEN -1 END + 1", 0},
        {"CASE WHEN 1 = 2 THEN 1 END + 1", QVariant()},
        {"DATE '2024-02-28' + CASE WHEN 1 = 1 THEN 1 END", "2024-02-29 00:00:00"},
        {"CASE WHEN CASE WHEN 1 = 1 THEN 'x' END || 'y' = 'xy' THEN 'sim' ELSE 'não' END", "sim"},
        {"CASE WHEN 2 > CASE WHEN 1 = 1 THEN 1 END + 0 THEN 'sim' END", "sim"},
        {"nvl(CASE WHEN 1 = 2 THEN 'b' END, 'z') || upper(CASE WHEN 1 = 1 THEN 'b' END || 'c')", "zBC"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db.value(QStringLiteral("select %1 from dual").arg(QString::fromUtf8(c.expression))), c.value) << c.expression;
    EXPECT_EQ(rows("select id from cliente where 'c' || CASE tipo WHEN 'F' THEN 'f' END = 'cf'"), (QList<QVariantList>{{1}}));
    // A CASE with no END fails with a message that names it instead of being read on past its end.
    EXPECT_TRUE(db.errorOf("select 'a' || CASE WHEN 1 = 1 THEN 'b' from dual").contains("CASE without END"));
}

// Numeric text is converted for arithmetic, and dates add whole or fractional days. Subtracting
// two dates gives days: 18:00 on the 5th minus midnight on the 4th is 1.75.
TEST_F(OracleQuerySemantics, AdditionAndSubtractionWorkOnNumbersAndDates) {
    const struct {
        const char *expression;
        QVariant value;
    } cases[] = {
        {"1 + 2 * 3 - 4", 3},
        {"- 2 + 5 - -2", 5},
        {"10 - 2 - 3", 5},
        {"'4' + 1", 5},
        // NUMBER is decimal: sums of decimals are exact, as the ERP's server gives them.
        {"0.1 + 0.2", 0.3},
        {"0.3 - 0.1", 0.2},
        {"1234.56 + 0.07 - 0.01", 1234.62},
        {"-0.1 - 0.2", -0.3},
        {"1.1 * 1.1", 1.21},
        {"0.1 * 3", 0.3},
        {"19.99 * 3 - 0.01", 59.96},
        {"DATE '2024-02-28' + 1", "2024-02-29 00:00:00"},
        {"1 + DATE '2024-12-31'", "2025-01-01 00:00:00"},
        {"DATE '2024-03-05' + 0.5", "2024-03-05 12:00:00"},
        {"DATE '2024-03-01' - 1", "2024-02-29 00:00:00"},
        {"to_date('05/03/2024 18:00', 'DD/MM/YYYY HH24:MI') - DATE '2024-03-04'", 1.75},
        {"trunc(DATE '2024-03-05' + 1.9) - 1", "2024-03-05 00:00:00"},
        {"null + 1", QVariant()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db.value(QStringLiteral("select %1 from dual").arg(QString::fromUtf8(c.expression))), c.value) << c.expression;
    // Text that is not a number fails with ORA-01722 instead of counting as zero.
    EXPECT_TRUE(db.errorOf("select 'abc' + 1 from dual").contains("ORA-01722"));
    // Adding two dates is refused with ORA-00975.
    EXPECT_TRUE(db.errorOf("select DATE '2024-01-01' + DATE '2024-01-02' from dual").contains("ORA-00975"));
    // Orders 10 and 11 leave 93.5 and 13 after subtracting 7; order 12 leaves 0 and is left out.
    EXPECT_EQ(rows("select id from pedido where valor - 7 > 10 order by id"), (QList<QVariantList>{{10}, {11}}));
}

TEST_F(OracleQuerySemantics, LikeIsCaseSensitive) {
    // Only the lowercase 'carla' starts with 'c', so LIKE compares case.
    EXPECT_EQ(rows("select nome from cliente where nome like 'c%'"), (QList<QVariantList>{{"carla"}}));
    EXPECT_EQ(rows("select nome from cliente where nome like 'C%'"), (QList<QVariantList>{}));
    // Folding the column with upper is how a search ignores case.
    EXPECT_EQ(rows("select nome from cliente where upper(nome) like 'C%'"), (QList<QVariantList>{{"carla"}}));
}

TEST_F(OracleQuerySemantics, RownumNumbersRowsAndLimitsThem) {
    // ROWNUM is given after WHERE filters: ids 2 and 3 are numbered 1 and 2.
    EXPECT_EQ(rows("select rownum, id from cliente where id > 1"), (QList<QVariantList>{{1, 2}, {2, 3}}));
    EXPECT_EQ(rows("select id from cliente where rownum <= 2 and id > 0"), (QList<QVariantList>{{1}, {2}}));
    EXPECT_EQ(rows("select id from cliente where rownum < 2"), (QList<QVariantList>{{1}}));
    // The bound may be on either side of the comparison.
    EXPECT_EQ(rows("select id from cliente where 1 >= rownum"), (QList<QVariantList>{{1}}));
    EXPECT_EQ(rows("select id from cliente where rownum = 1"), (QList<QVariantList>{{1}}));
    EXPECT_EQ(rows("select id from cliente where rownum <= :n", {{"n", 2}}), (QList<QVariantList>{{1}, {2}}));
    const struct {
        int bound;
        QList<QVariantList> ids;
    } strictlyBelow[] = {{0, {}}, {1, {}}, {2, {{1}}}, {3, {{1}, {2}}}, {4, {{1}, {2}, {3}}}, {9, {{1}, {2}, {3}}}};
    for (const auto &c : strictlyBelow) {
        EXPECT_EQ(rows("select id from cliente where rownum < :n", {{"n", c.bound}}), c.ids) << "rownum < " << c.bound;
        EXPECT_EQ(rows("select id from cliente where :n > rownum", {{"n", c.bound}}), c.ids) << c.bound << " > rownum";
    }
    // A negative bound simply yields no rows.
    EXPECT_EQ(rows("select id from cliente where rownum < 0"), (QList<QVariantList>{}));
    // The top-n idiom: sort inside, count outside.
    EXPECT_EQ(rows("select * from (select id from cliente order by id desc) where rownum <= 2"), (QList<QVariantList>{{3}, {2}}));
    // Each UNION ALL branch has its own ROWNUM, so the limit on the first branch does not cut the
    // second.
    EXPECT_EQ(rows("select id from cliente where rownum <= 1 union all select id from cliente where id = 3"),
              (QList<QVariantList>{{1}, {3}}));
}

// Rows are numbered as they are produced: every ROWNUM of a row is the same number, a run
// again starts from 1, a query numbered inside keeps its numbers outside, and numbers come
// before sorting and grouping.
TEST_F(OracleQuerySemantics, RownumCountsEachRunsRowsOnce) {
    const struct {
        const char *sql;
        QList<QVariantList> rows;
    } cases[] = {
        {"select rownum + 1 seguinte, rownum, id from cliente", {{2, 1, 1}, {3, 2, 2}, {4, 3, 3}}},
        {"select rownum from cliente where rownum <= 2", {{1}, {2}}},
        {"select r, id from (select rownum r, id from cliente) where r > 1", {{2, 2}, {3, 3}}},
        {"select rownum, id from cliente where id > 1 order by id desc", {{2, 3}, {1, 2}}},
        {"select rownum, id from cliente union all select rownum, id from cliente where id = 3", {{1, 1}, {2, 2}, {3, 3}, {1, 3}}},
        {"select id, (select rownum from dual) from cliente where id < 3", {{1, 1}, {2, 1}}},
    };
    for (const auto &c : cases)
        for (int run = 1; run <= 2; ++run) EXPECT_EQ(rows(QString::fromUtf8(c.sql)), c.rows) << c.sql << " run " << run;
}

// Two cursors over the same SQL, opened together and fetched alternately, must not share a
// counter.
TEST_F(OracleQuerySemantics, RownumOfTwoOpenCursorsCountsEachOnItsOwn) {
    const QString sql = QStringLiteral("select rownum from cliente");
    auto first = db.driver().prepare(sql);
    auto second = db.driver().prepare(sql);
    // The query has no parameters, so the binder answers nullopt for every name.
    first->execute([](const QString &) { return std::optional<nexor::db::BoundValue>(); });
    second->execute([](const QString &) { return std::optional<nexor::db::BoundValue>(); });
    QVariant value;
    QList<QVariant> numbers;
    // Fetches alternate between the cursors, so each yields 1 and then 2.
    for (auto *cursor : {first.get(), second.get(), first.get(), second.get()})
        if (cursor->fetchRow(&value)) numbers << value;
    EXPECT_EQ(numbers, (QList<QVariant>{1, 1, 2, 2}));
}

// Dates are stored as ISO text, so comparing and sorting them as text keeps their time order.
TEST_F(OracleQuerySemantics, DatesAreIsoTextAndCompareInOrder) {
    db.runAll({"create table evento (quando date)", "insert into evento values (to_date('05/03/2024 14:30:00', 'DD/MM/YYYY HH24:MI:SS'))",
               "insert into evento values (DATE '2023-12-31')"});
    // Only the 2024 row is after the 1st of January 2024.
    EXPECT_EQ(rows("select quando from evento where quando > to_date('01-01-2024', 'DD-MM-YYYY')"),
              (QList<QVariantList>{{"2024-03-05 14:30:00"}}));
    EXPECT_EQ(rows("select to_char(quando, 'DD/MM/YYYY') from evento order by quando"),
              (QList<QVariantList>{{"31/12/2023"}, {"05/03/2024"}}));
    // trunc drops the time, so 14:30 on the 5th of March equals the date literal.
    EXPECT_EQ(rows("select extract(year from quando) from evento where trunc(quando) = DATE '2024-03-05'"),
              (QList<QVariantList>{{2024}}));
}

} // namespace
