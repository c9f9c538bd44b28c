// A subquery that stands for one value gives NULL without a row, the value of its one row,
// and ORA-01427 when it has more, on both engines (the server refuses the second row itself).

#include "both_engines.h"

#include "core/db/database_error.h"

#include <gtest/gtest.h>

using namespace nexor::db;
using namespace nexor::db::testing;

namespace {

const QString kTooManyRows = QStringLiteral("ORA-01427: single-row subquery returns more than one row");

// What the statement gives for accounts 1, 2 and 3 (no entry, one, two): its first value
// ("null" for NULL or no row) or, when it fails, the message up to the end of Oracle's text.
QStringList outcomes(OracleEngine &engine, const QString &sql) {
    QStringList texts;
    for (int account = 1; account <= 3; ++account) {
        try {
            const QVariant value = engine.value(sql, {{"k", account}});
            texts << (value.isNull() ? QStringLiteral("null") : value.toString());
        } catch (const DatabaseError &e) {
            texts << e.message().left(kTooManyRows.size());
        }
    }
    return texts;
}

TEST(ScalarSubqueriesOnBothEngines, GiveNullTheValueOrTheErrorWhereverAValueStands) {
    auto engines = bothEngines({
        "create table cnt.conta (id number primary key, codigo varchar2(10))",
        "create table cnt.lancamento (id number primary key, conta_id number, valor number)",
        "insert into cnt.conta values (1, 'A')",
        "insert into cnt.conta values (2, 'B')",
        "insert into cnt.conta values (3, 'C')",
        "insert into cnt.lancamento values (20, 2, 5)",
        "insert into cnt.lancamento values (30, 3, 7)",
        "insert into cnt.lancamento values (31, 3, 8)",
    });
    const struct {
        const char *sql;
        QStringList outcomes;  // for 0, 1 and 2 entries
    } cases[] = {
        // In a select list.
        {"select (select l.valor from cnt.lancamento l where l.conta_id = :k) from dual", {"null", "5", kTooManyRows}},
        {"select (select l.valor from cnt.lancamento l where l.conta_id = c.id) from cnt.conta c where c.id = :k", {"null", "5", kTooManyRows}},
        // Selecting only a column of the outer query.
        {"select (select c.codigo from cnt.lancamento l where l.conta_id = c.id) from cnt.conta c where c.id = :k", {"null", "B", kTooManyRows}},
        // In a comparison.
        {"select count(*) from cnt.conta c where c.id = (select l.conta_id from cnt.lancamento l where l.conta_id = :k)", {"0", "1", kTooManyRows}},
        {"select c.codigo from cnt.conta c where c.id = :k and 0 < (select l.valor from cnt.lancamento l where l.conta_id = c.id)",
         {"null", "B", kTooManyRows}},
        {"select count(*) from cnt.conta c where (c.id, c.id) = (select l.conta_id, l.conta_id from cnt.lancamento l where l.conta_id = :k)",
         {"0", "1", kTooManyRows}},
        // Compared by the type of the column it selects, as Oracle converts '2' to a number.
        {"select count(*) from dual where '2' = (select l.conta_id from cnt.lancamento l where l.conta_id = :k)", {"0", "1", kTooManyRows}},
        // As a function argument.
        {"select nvl((select l.valor from cnt.lancamento l where l.conta_id = :k), -1) from dual", {"-1", "5", kTooManyRows}},
        {"select c.codigo || (select l.valor from cnt.lancamento l where l.conta_id = c.id) from cnt.conta c where c.id = :k",
         {"A", "B5", kTooManyRows}},
        // Nested: the inner one fails first.
        {"select (select c.codigo from cnt.conta c where c.id = (select l.conta_id from cnt.lancamento l where l.conta_id = :k)) from dual",
         {"null", "B", kTooManyRows}},
        // Sorted, numbered, grouped, made distinct, joined by set operators, in a WITH.
        {"select (select l.valor from cnt.lancamento l where l.conta_id = :k order by l.valor desc) from dual", {"null", "5", kTooManyRows}},
        {"select (select count(*) over () from cnt.lancamento l where l.conta_id = :k) from dual", {"null", "1", kTooManyRows}},
        {"select (select max(l.valor) from cnt.lancamento l where l.conta_id <= :k group by l.conta_id) from dual",
         {"null", "5", kTooManyRows}},
        {"select (select distinct l.conta_id from cnt.lancamento l where l.conta_id = :k) from dual", {"null", "2", "3"}},
        {"select (select l.valor from cnt.lancamento l where l.conta_id = :k union all select 1 from dual where 1 = 0) from dual",
         {"null", "5", kTooManyRows}},
        {"select (select l.valor from cnt.lancamento l where l.conta_id = :k minus select 8 from dual) from dual", {"null", "5", "7"}},
        {"select (with x as (select l.valor from cnt.lancamento l where l.conta_id = :k) select x.valor from x) from dual",
         {"null", "5", kTooManyRows}},
        // ROWNUM keeps the rows it counts.
        {"select (select l.conta_id from cnt.lancamento l where l.conta_id = :k and rownum = 1) from dual", {"null", "2", "3"}},
        {"select (select l.conta_id from cnt.lancamento l where l.conta_id = :k and rownum <= 5) from dual", {"null", "2", kTooManyRows}},
        // An aggregate without GROUP BY always gives one row.
        {"select (select count(*) from cnt.lancamento l where l.conta_id = :k) from dual", {"0", "1", "2"}},
        {"select (select max(l.valor) from cnt.lancamento l where l.conta_id = c.id) from cnt.conta c where c.id = :k", {"null", "5", "8"}},
    };
    for (const auto &engine : engines)
        for (const auto &c : cases) EXPECT_EQ(outcomes(*engine, QString::fromUtf8(c.sql)), c.outcomes) << engine->name() << ": " << c.sql;
}

} // namespace
