// Oracle's query semantics on both engines: ROWNUM, NULLs in ORDER BY, set operators,
// grouping, joins, windows and dates.

#include "both_engines.h"

#include <gtest/gtest.h>

using namespace nexor::db;
using namespace nexor::db::testing;

namespace {

// Each test gets fresh engines with three clients and three orders. Client 3's name is lower case
// and its tipo is NULL; client 3 has no orders, and client 1 has two.
class QueriesOnBothEngines : public ::testing::Test {
protected:
    void SetUp() override {
        engines = bothEngines({
            "create table cliente (id number primary key, nome varchar2(50), tipo char(1))",
            "create table pedido (id number primary key, cliente_id number, valor number(15,2), situacao char(1))",
            "insert into cliente values (1, 'Ana', 'F')",
            "insert into cliente values (2, 'Bruno', 'J')",
            "insert into cliente values (3, 'carla', NULL)",
            "insert into pedido values (10, 1, 100.5, 'A')",
            "insert into pedido values (11, 1, 20, 'C')",
            "insert into pedido values (12, 2, 7, 'A')",
        });
    }

    // The rows on each engine, which must agree; the first engine's are returned.
    QList<QVariantList> rows(const QString &sql, const QVariantMap &parameters = {}) {
        QList<QVariantList> first;
        // Engines run in order. The first one's rows are the reference, and each later engine's
        // rows must equal them as a whole list, row order included.
        for (size_t e = 0; e < engines.size(); ++e) {
            const QList<QVariantList> got = engines[e]->run(sql, parameters).rows;
            if (e == 0) first = got;
            else EXPECT_EQ(got, first) << engines[e]->name() << ": " << sql.toStdString();
        }
        return first;
    }
    // Applies the same statements to every engine, for data a single test needs beyond the
    // fixture.
    void runAll(const QStringList &statements) {
        for (const auto &engine : engines) engine->runAll(statements);
    }

    std::vector<std::unique_ptr<OracleEngine>> engines;
};

// ROWNUM is given after WHERE filters, so with id > 1, ids 2 and 3 get 1 and 2. A bound limit and
// reversed operands work too, and rownum < 0 yields no rows.
TEST_F(QueriesOnBothEngines, RownumNumbersRowsAndLimitsThem) {
    EXPECT_EQ(rows("select rownum, id from cliente where id > 1"), (QList<QVariantList>{{1, 2}, {2, 3}}));
    EXPECT_EQ(rows("select id from cliente where rownum <= 2 and id > 0"), (QList<QVariantList>{{1}, {2}}));
    EXPECT_EQ(rows("select id from cliente where rownum < 2"), (QList<QVariantList>{{1}}));
    EXPECT_EQ(rows("select id from cliente where 1 >= rownum"), (QList<QVariantList>{{1}}));
    EXPECT_EQ(rows("select id from cliente where rownum = 1"), (QList<QVariantList>{{1}}));
    EXPECT_EQ(rows("select id from cliente where rownum <= :n", {{"n", 2}}), (QList<QVariantList>{{1}, {2}}));
    EXPECT_EQ(rows("select id from cliente where rownum < 0"), (QList<QVariantList>{}));
    // The top-n idiom: sort inside, count outside.
    EXPECT_EQ(rows("select * from (select id from cliente order by id desc) where rownum <= 2"), (QList<QVariantList>{{3}, {2}}));
    // The ROWNUM limit in the first branch of UNION ALL applies to that branch only.
    EXPECT_EQ(rows("select id from cliente where rownum <= 1 union all select id from cliente where id = 3"),
              (QList<QVariantList>{{1}, {3}}));
}

// Rows are numbered as they are produced: every ROWNUM of a row is the same number, a run
// again starts from 1, a query numbered inside keeps its numbers outside, and numbers come
// before sorting and grouping.
TEST_F(QueriesOnBothEngines, RownumCountsEachRunsRowsOnce) {
    const struct {
        const char *sql;
        QList<QVariantList> rows;
    } cases[] = {
        {"select rownum + 1 seguinte, rownum, id from cliente", {{2, 1, 1}, {3, 2, 2}, {4, 3, 3}}},
        {"select rownum from cliente where rownum <= 2", {{1}, {2}}},
        {"select r, id from (select rownum r, id from cliente) where r > 1", {{2, 2}, {3, 3}}},
        // (Which rows ROWNUM numbers first under an ORDER BY depends on the plan, on the ERP's server too.)
        {"select rownum, id from cliente union all select rownum, id from cliente where id = 3", {{1, 1}, {2, 2}, {3, 3}, {1, 3}}},
        {"select id, (select rownum from dual) from cliente where id < 3", {{1, 1}, {2, 1}}},
    };
    // Each case runs twice; the second run must get the same numbers, starting again from 1. Each
    // UNION ALL branch numbers its own rows, so the second branch's id 3 gets 1. A scalar subquery
    // on dual is numbered 1 for every outer row.
    for (const auto &c : cases)
        for (int run = 1; run <= 2; ++run) EXPECT_EQ(rows(QString::fromUtf8(c.sql)), c.rows) << c.sql << " run " << run;
}

// tipo holds F, J and NULL. NULLs sort last ascending and first descending, and NULLS FIRST moves
// them ahead when ascending.
TEST_F(QueriesOnBothEngines, OrderByPutsNullsWhereOracleDoes) {
    EXPECT_EQ(rows("select id from cliente order by tipo"), (QList<QVariantList>{{1}, {2}, {3}}));
    EXPECT_EQ(rows("select id from cliente order by tipo desc"), (QList<QVariantList>{{3}, {2}, {1}}));
    EXPECT_EQ(rows("select id from cliente order by tipo nulls first"), (QList<QVariantList>{{3}, {1}, {2}}));
}

// Clients 1, 2, 3 minus order clients 1, 1, 2 leaves 3. Client 1's orders sum 100.5 + 20 = 120.5.
// Only order 12 is under 10, so the join finds Bruno. The running sum restarts for client 2's
// order 12 at 7.
TEST_F(QueriesOnBothEngines, SetOperationsGroupingAndJoins) {
    EXPECT_EQ(rows("select id from cliente minus select cliente_id from pedido"), (QList<QVariantList>{{3}}));
    EXPECT_EQ(rows("select cliente_id, count(*) n, sum(valor) from pedido group by cliente_id having count(*) > 1"),
              (QList<QVariantList>{{1, 2, 120.5}}));
    EXPECT_EQ(rows("select c.nome from cliente c inner join pedido p on p.cliente_id = c.id where p.valor < 10"),
              (QList<QVariantList>{{"Bruno"}}));
    EXPECT_EQ(rows("with t as (select id from cliente where id < 3) select count(*) from t"), (QList<QVariantList>{{2}}));
    EXPECT_EQ(rows("select id, sum(valor) over (partition by cliente_id order by id) from pedido order by id"),
              (QList<QVariantList>{{10, 100.5}, {11, 120.5}, {12, 7}}));
}

// Dates read back as "YYYY-MM-DD HH:MM:SS" and compare in time order. trunc drops the 14:30, so
// the 2024 event equals DATE '2024-03-05'.
TEST_F(QueriesOnBothEngines, DatesAreIsoTextAndCompareInOrder) {
    runAll({"create table evento (quando date)", "insert into evento values (to_date('05/03/2024 14:30:00', 'DD/MM/YYYY HH24:MI:SS'))",
               "insert into evento values (DATE '2023-12-31')"});
    EXPECT_EQ(rows("select quando from evento where quando > to_date('01-01-2024', 'DD-MM-YYYY')"),
              (QList<QVariantList>{{"2024-03-05 14:30:00"}}));
    EXPECT_EQ(rows("select to_char(quando, 'DD/MM/YYYY') from evento order by quando"),
              (QList<QVariantList>{{"31/12/2023"}, {"05/03/2024"}}));
    EXPECT_EQ(rows("select extract(year from quando) from evento where trunc(quando) = DATE '2024-03-05'"),
              (QList<QVariantList>{{2024}}));
}

} // namespace
