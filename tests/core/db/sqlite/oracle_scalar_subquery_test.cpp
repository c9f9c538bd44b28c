// A subquery that stands for one value gives NULL without a row, the value of its one row,
// and Oracle's ORA-01427 when it has more; a subquery that stands for rows is left alone.

#include "oracle_test_database.h"

#include "core/db/database_error.h"

#include <gtest/gtest.h>

using namespace nexor::db;
using namespace nexor::db::sqlite::testing;

namespace {

const QString kTooManyRows = QStringLiteral("ORA-01427: single-row subquery returns more than one row");

// Account :k = 1 has no entry, account 2 has one and account 3 has two.
class ScalarSubquery : public ::testing::Test {
protected:
    void SetUp() override {
        db.runAll({"create table conta (id number primary key, codigo varchar2(10))",
                   "create table lancamento (id number primary key, conta_id number, valor number)"});
        fill();
    }

    void fill() {
        db.runAll({
            "delete conta",
            "delete lancamento",
            "insert into conta values (1, 'A')",
            "insert into conta values (2, 'B')",
            "insert into conta values (3, 'C')",
            "insert into lancamento values (20, 2, 5)",
            "insert into lancamento values (30, 3, 7)",
            "insert into lancamento values (31, 3, 8)",
        });
    }

    // What the statement gives for accounts 1, 2 and 3: its first value ("null" for NULL or
    // no row) or, when it fails, the message up to the end of Oracle's text.
    QStringList outcomes(const QString &sql) {
        QStringList texts;
        for (int account = 1; account <= 3; ++account) {
            try {
                const QVariant value = db.value(sql, {{"k", account}});
                texts << (value.isNull() ? QStringLiteral("null") : value.toString());
            } catch (const DatabaseError &e) {
                texts << e.message().left(kTooManyRows.size());
            }
        }
        return texts;
    }

    OracleTestDatabase db;
};

TEST_F(ScalarSubquery, GivesNullTheValueOrTheErrorWhereverAValueStands) {
    const struct {
        const char *sql;
        QStringList outcomes;  // for 0, 1 and 2 entries
    } cases[] = {
        // In a select list.
        {"select (select l.valor from lancamento l where l.conta_id = :k) from dual", {"null", "5", kTooManyRows}},
        {"select (select l.valor from lancamento l where l.conta_id = c.id) from conta c where c.id = :k", {"null", "5", kTooManyRows}},
        // Selecting only a column of the outer query.
        {"select (select c.codigo from lancamento l where l.conta_id = c.id) from conta c where c.id = :k", {"null", "B", kTooManyRows}},
        // In a comparison.
        {"select count(*) from conta c where c.id = (select l.conta_id from lancamento l where l.conta_id = :k)", {"0", "1", kTooManyRows}},
        {"select c.codigo from conta c where c.id = :k and 0 < (select l.valor from lancamento l where l.conta_id = c.id)",
         {"null", "B", kTooManyRows}},
        {"select count(*) from conta c where (c.id, c.id) = (select l.conta_id, l.conta_id from lancamento l where l.conta_id = :k)",
         {"0", "1", kTooManyRows}},
        // Compared by the type of the column it selects, as Oracle converts '2' to a number.
        {"select count(*) from dual where '2' = (select l.conta_id from lancamento l where l.conta_id = :k)", {"0", "1", kTooManyRows}},
        // As a function argument.
        {"select nvl((select l.valor from lancamento l where l.conta_id = :k), -1) from dual", {"-1", "5", kTooManyRows}},
        {"select c.codigo || (select l.valor from lancamento l where l.conta_id = c.id) from conta c where c.id = :k",
         {"A", "B5", kTooManyRows}},
        // Nested: the inner one fails first.
        {"select (select c.codigo from conta c where c.id = (select l.conta_id from lancamento l where l.conta_id = :k)) from dual",
         {"null", "B", kTooManyRows}},
        // Sorted, numbered, grouped, made distinct, joined by set operators, in a WITH.
        {"select (select l.valor from lancamento l where l.conta_id = :k order by l.valor desc) from dual", {"null", "5", kTooManyRows}},
        {"select (select count(*) over () from lancamento l where l.conta_id = :k) from dual", {"null", "1", kTooManyRows}},
        {"select (select max(l.valor) from lancamento l where l.conta_id <= :k group by l.conta_id) from dual",
         {"null", "5", kTooManyRows}},
        {"select (select distinct l.conta_id from lancamento l where l.conta_id = :k) from dual", {"null", "2", "3"}},
        {"select (select l.valor from lancamento l where l.conta_id = :k union all select 1 from dual where 1 = 0) from dual",
         {"null", "5", kTooManyRows}},
        {"select (select l.valor from lancamento l where l.conta_id = :k minus select 8 from dual) from dual", {"null", "5", "7"}},
        {"select (with x as (select l.valor from lancamento l where l.conta_id = :k) select x.valor from x) from dual",
         {"null", "5", kTooManyRows}},
        // ROWNUM keeps the rows it counts.
        {"select (select l.conta_id from lancamento l where l.conta_id = :k and rownum = 1) from dual", {"null", "2", "3"}},
        {"select (select l.conta_id from lancamento l where l.conta_id = :k and rownum <= 5) from dual", {"null", "2", kTooManyRows}},
        // An aggregate without GROUP BY always gives one row.
        {"select (select count(*) from lancamento l where l.conta_id = :k) from dual", {"0", "1", "2"}},
        {"select (select max(l.valor) from lancamento l where l.conta_id = c.id) from conta c where c.id = :k", {"null", "5", "8"}},
    };
    for (const auto &c : cases) EXPECT_EQ(outcomes(QString::fromUtf8(c.sql)), c.outcomes) << c.sql;
}

TEST_F(ScalarSubquery, CorrelatedSubqueryKeepsEveryOuterRow) {
    EXPECT_EQ(db.run("select c.id, (select c.codigo from lancamento l where l.conta_id = c.id and l.valor < 7) from conta c "
                     "order by c.id")
                  .rows,
              (QList<QVariantList>{{1, QVariant()}, {2, "B"}, {3, QVariant()}}));
}

TEST_F(ScalarSubquery, SetsAndInsertsTheValueOrChangeNothing) {
    const struct {
        const char *statement;
        const char *check;
        QStringList outcomes;  // of the check after the statement, for 0, 1 and 2 entries
    } cases[] = {
        {"update conta c set codigo = (select l.valor from lancamento l where l.conta_id = c.id) where c.id = :k",
         "select nvl(codigo, 'null') from conta where id = :k", {"null", "5", "C"}},
        {"update conta set codigo = (select l.valor from lancamento l where l.conta_id = :k) where id = 1",
         "select nvl(codigo, 'null') from conta where id = 1", {"null", "5", "A"}},
        {"insert into conta values (9, (select l.valor from lancamento l where l.conta_id = :k))",
         "select nvl(max(codigo), 'null') || count(*) from conta where id = 9", {"null1", "51", "null0"}},
    };
    for (const auto &c : cases) {
        QStringList errors, checks;
        for (int account = 1; account <= 3; ++account) {
            fill();  // each statement on the data as it was
            errors << db.errorOf(QString::fromUtf8(c.statement), {{"k", account}}).left(kTooManyRows.size());
            checks << db.value(QString::fromUtf8(c.check), {{"k", account}}).toString();
        }
        EXPECT_EQ(errors, (QStringList{QString(), QString(), kTooManyRows})) << c.statement;
        EXPECT_EQ(checks, c.outcomes) << c.statement;
    }
}

TEST_F(ScalarSubquery, SubqueriesOfRowsAreLeftAlone) {
    const struct {
        const char *sql;
        qlonglong count;
    } cases[] = {
        {"select count(*) from conta c where c.id in (select l.conta_id from lancamento l)", 2},
        {"select count(*) from conta c where c.id not in (select l.conta_id from lancamento l)", 1},
        {"select count(*) from conta c where (c.id, c.id) in (select l.conta_id, l.conta_id from lancamento l)", 2},
        {"select count(*) from conta c where exists (select l.id from lancamento l where l.conta_id = c.id)", 2},
        {"select count(*) from conta c where not exists (select * from lancamento l where l.conta_id = c.id)", 1},
        {"select count(*) from (select l.conta_id from lancamento l)", 3},
        {"select count(*) from conta c where case when exists (select 1 from lancamento l where l.conta_id = c.id) then 1 end = 1", 2},
    };
    for (const auto &c : cases) EXPECT_EQ(db.value(QString::fromUtf8(c.sql)).toLongLong(), c.count) << c.sql;
    db.run("insert into conta (id) select l.id from lancamento l");
    EXPECT_EQ(db.value("select count(*) from conta").toLongLong(), 6);
}

TEST_F(ScalarSubquery, SelectingStarWhereAValueStandsIsRefused) {
    EXPECT_TRUE(db.errorOf("select (select * from lancamento l where l.id = 20) from dual").contains("selects *"));
    EXPECT_EQ(db.value("select (select * from dual) from dual").toString(), "X");
}

} // namespace
