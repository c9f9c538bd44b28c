// Expressions keep Oracle's meaning: a result column is typed by what its expression is,
// operators bind as Oracle binds them, NUMBER division is exact, and nesting has a limit
// that is an error rather than a crash.

#include "oracle_test_database.h"

#include <gtest/gtest.h>

using namespace nexor::db;
using namespace nexor::db::sqlite::testing;

namespace {

// Every test sees one titulo row: id 1, emissao the date 2024-03-05, texto the same date as text,
// valor 7 and qtd 2, plus fin.vencimento, which adds 30 days to a date.
class OracleExpression : public ::testing::Test {
protected:
    void SetUp() override {
        db.runAll({
            "create table titulo (id number primary key, emissao date, texto varchar2(20), valor number(15,2), qtd integer)",
            "insert into titulo values (1, DATE '2024-03-05', '2024-03-05', 7, 2)",
            "create function fin.vencimento(d date) return date is begin return d + 30; end;",
        });
    }

    // Wraps an expression as the only column of a query over titulo, so the result has one row.
    QueryResult select(const char *expression) {
        return db.run(QStringLiteral("select %1 from titulo").arg(QString::fromUtf8(expression)));
    }

    OracleTestDatabase db;
};

// Each expression must yield exactly one column of the expected type and value, with dates as
// 'YYYY-MM-DD HH:MM:SS' text. For instance emissao - DATE '2024-03-01' is 4 days and so a Float,
// while fin.vencimento(emissao) is a DateTime 30 days later, 2024-04-04.
TEST_F(OracleExpression, ResultColumnsAreTypedByTheirExpression) {
    const struct {
        const char *expression;
        FieldType type;
        QVariant value;  // dates as ISO text
    } cases[] = {
        {"'2024-03-05'", FieldType::Text, "2024-03-05"},
        {"texto", FieldType::Text, "2024-03-05"},
        {"to_char(to_date('05/03/2024', 'DD-MM-YYYY'), 'YYYY-MM-DD')", FieldType::Text, "2024-03-05"},
        {"nvl(texto, 'x')", FieldType::Text, "2024-03-05"},
        {"texto || ''", FieldType::Text, "2024-03-05"},
        {"substr(texto, 1, 10)", FieldType::Text, "2024-03-05"},
        {"to_date('05/03/2024', 'DD/MM/YYYY')", FieldType::DateTime, "2024-03-05 00:00:00"},
        {"emissao", FieldType::DateTime, "2024-03-05 00:00:00"},
        {"emissao + 1", FieldType::DateTime, "2024-03-06 00:00:00"},
        {"1 + emissao", FieldType::DateTime, "2024-03-06 00:00:00"},
        {"emissao - 1", FieldType::DateTime, "2024-03-04 00:00:00"},
        {"trunc(emissao)", FieldType::DateTime, "2024-03-05 00:00:00"},
        {"nvl(emissao, sysdate)", FieldType::DateTime, "2024-03-05 00:00:00"},
        {"max(emissao)", FieldType::DateTime, "2024-03-05 00:00:00"},
        {"add_months(emissao, 1)", FieldType::DateTime, "2024-04-05 00:00:00"},
        {"case when id = 1 then emissao end", FieldType::DateTime, "2024-03-05 00:00:00"},
        {"fin.vencimento(emissao)", FieldType::DateTime, "2024-04-04 00:00:00"},
        {"decode(id, 1, emissao, null)", FieldType::DateTime, "2024-03-05 00:00:00"},
        {"emissao - DATE '2024-03-01'", FieldType::Float, 4},
        {"valor / 2", FieldType::Float, 3.5},
        {"count(*)", FieldType::Float, 1},
        {"decode(id, 1, 'um', 'outro')", FieldType::Text, "um"},
        {"to_number(substr(texto, 1, 4))", FieldType::Float, 2024},
    };
    for (const auto &c : cases) {
        const QueryResult result = select(c.expression);
        ASSERT_EQ(result.types.size(), 1u) << c.expression;
        EXPECT_EQ(result.types.front(), c.type) << c.expression;
        EXPECT_EQ(result.rows.value(0).value(0), c.value) << c.expression;
    }
    // sysdate is a date even where no column tells.
    EXPECT_EQ(db.run("select sysdate from dual").types, std::vector<FieldType>{FieldType::DateTime});
}

// || and binary + and - share a level, left to right: '10' || 5 - 3 is '105' - 3, or 102, and 'x'
// || 1 + 2 is 'x1' + 2, an invalid number (ORA-01722); * binds tighter, so 'a' || 2 * 3 is 'a6'.
TEST_F(OracleExpression, OperatorsBindAsInOracle) {
    const struct {
        const char *expression;
        QVariant value;  // or the start of the error when error is set
        // Left null for cases that expect a value.
        const char *error = nullptr;
    } cases[] = {
        // || and binary + and - share one level, left to right.
        {"'x' || 1 + 2", {}, "ORA-01722"},
        {"'10' || 5 - 3", 102},
        {"1 + 2 || 3", "33"},
        {"'a' || 2 * 3", "a6"},
        {"2 + 3 * 4 - 1", 13},
        {"(2 + 3) * 4", 20},
        {"10 - 2 - 3", 5},
        {"- 2 * 3", -6},
        {"- (2 - 5)", 3},
        {"- - 4", 4},
        {"'a' || case when 1 = 1 then 'b' else 'c' end || 'd'", "abd"},
        {"case when 1 + 1 = 2 then 'yes' else 'no' end", "yes"},
        {"case 3 - 1 when 2 then 'two' end", "two"},
        // Comparison below arithmetic and concatenation; NOT over AND over OR.
        {"case when 1 + 1 = 2 and not 1 = 2 or 1 = 0 then 1 else 0 end", 1},
        {"case when 1 = 0 and 1 = 0 or 1 = 1 then 1 else 0 end", 1},
        {"case when not 1 = 1 or 1 = 1 then 1 else 0 end", 1},
        {"case when 'a' || 'b' = 'ab' then 1 else 0 end", 1},
        {"case when 2 * 3 between 5 and 7 then 1 else 0 end", 1},
    };
    for (const auto &c : cases) {
        const QString sql = QStringLiteral("select %1 from dual").arg(QString::fromUtf8(c.expression));
        // Only the start of the error is compared; errorOf runs again solely to show the full text
        // on failure.
        if (c.error) EXPECT_TRUE(db.errorOf(sql).startsWith(QString::fromUtf8(c.error))) << c.expression << ": " << db.errorOf(sql).toStdString();
        else EXPECT_EQ(db.value(sql), c.value) << c.expression;
    }
}

// Counting the single row gives 1 when the condition holds and 0 when not; in not qtd between 1
// and 3 and id = 1, NOT takes only the BETWEEN, so the whole is false.
TEST_F(OracleExpression, ConditionsKeepTheirGrammar) {
    const struct {
        const char *condition;
        bool holds;
    } cases[] = {
        {"qtd not between 3 and 5", true},
        {"not qtd between 1 and 3 and id = 1", false},
        {"texto like '2024-03%'", true},
        {"texto not like '2024-04%'", true},
        {"'50%' like '50\\%' escape '\\'", true},
        {"'500' like '50\\%' escape '\\'", false},
        {"not exists (select 1 from dual where 1 = 0)", true},
        {"id not in (2, 3) and texto is not null", true},
        {"not not id = 1", true},
        {"(id, qtd) in (select 1, 2 from dual)", true},
        {"nvl2(texto, 1, 0) = 1 or qtd is null", true},
        {"trim(leading '2' from texto) = '024-03-05'", true},
    };
    for (const auto &c : cases) {
        const QString sql = QStringLiteral("select count(*) from titulo where %1").arg(QString::fromUtf8(c.condition));
        EXPECT_EQ(db.value(sql), c.holds ? 1 : 0) << c.condition;
    }
    // count(distinct qtd) and count(all qtd) are each 1 on the single row, 2 in all.
    EXPECT_EQ(db.value("select count(distinct qtd) + count(all qtd) from titulo"), 2);
    // Each malformed condition, such as a chained comparison or a BETWEEN without AND, must fail
    // with ORA-00900.
    for (const char *broken : {"id = 1 = 1", "id is 1", "qtd between 1", "case when id = 1 then 1 else end = 1", "id = ", "not"}) {
        const QString sql = QStringLiteral("select 1 from titulo where %1").arg(QString::fromUtf8(broken));
        EXPECT_TRUE(db.errorOf(sql).startsWith("ORA-00900")) << broken << ": " << db.errorOf(sql).toStdString();
    }
}

// Integer operands still divide exactly: 7 / 2 is 3.5 where integer division would give 3, and 6 /
// 2 stays a whole 3.
TEST_F(OracleExpression, NumberDivisionIsExact) {
    const struct {
        const char *expression;
        QVariant value;
    } cases[] = {
        {"7 / 2", 3.5},
        {"6 / 2", 3},
        {"ceil(7 / 2)", 4},
        {"floor(7 / 2)", 3},
        {"round(7 / 2)", 4},
        {"trunc(7 / 2)", 3},
        {"round(10 / 3, 2)", 3.33},
        {"mod(7, 2) / 2", 0.5},
        {"mod(7 / 2, 1)", 0.5},
        {"1 / 4 * 2", 0.5},
        {"2 * 7 / 4", 3.5},
        {"-7 / 2", -3.5},
        {"qtd / 4", 0.5},
        {"valor / qtd", 3.5},
        {"'7' / 2", 3.5},
        {"null / 0", QVariant()},
        {"sum(qtd) / count(*) / 4", 0.5},
        {"avg(qtd) / 4", 0.5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(select(c.expression).rows.value(0).value(0), c.value) << c.expression;
    // Exact division holds in WHERE too: 3 / 2 matches 1.5 and the one row is returned.
    EXPECT_EQ(db.run("select id from titulo where 3 / 2 = 1.5").rows.size(), 1);
    EXPECT_EQ(db.run("select id from titulo where qtd / 4 = 0.5").rows.size(), 1);
    // A zero divisor is ORA-01476 rather than NULL: qtd - 2 and id - 1 are both 0 on the row,
    // while null / 0 above still yields NULL.
    for (const char *zero : {"select 1 / 0 from dual", "select valor / (qtd - 2) from titulo", "select 1 from titulo where 1 / (id - 1) > 0"})
        EXPECT_TRUE(db.errorOf(QString::fromUtf8(zero)).startsWith("ORA-01476: divisor is equal to zero")) << zero;
}

TEST_F(OracleExpression, DeepNestingIsAnErrorNotACrash) {
    // Builds a query with depth copies of open, then inner, then depth copies of close; nested(2,
    // "(", "1", ")") gives select ((1)) v from dual.
    const auto nested = [](int depth, const QString &open, const QString &inner, const QString &close) {
        return QStringLiteral("select %1%2%3 v from dual").arg(open.repeated(depth), inner, close.repeated(depth));
    };
    const QString parentheses = nested(10000, "(", "1", ")");
    const QString nvls = nested(5000, "nvl(", "1", ", 2)");
    const QString cases = nested(5000, "case when 1 = 1 then ", "1", " end");
    // Each of the three deep forms must report the depth limit of 100; only the first 40
    // characters go into a failure message.
    for (const QString &sql : {parentheses, nvls, cases}) EXPECT_TRUE(db.errorOf(sql).contains("maximum depth 100")) << sql.left(40).toStdString();
    // Depths that real statements reach stay well inside (SQLite's own parser gives up first).
    EXPECT_EQ(db.value(nested(30, "(", "1", ")")), 1);
    // Moderate depths still evaluate to 1, and below, a flat chain of 499 added ones after the
    // first gives 500 without counting as depth.
    EXPECT_EQ(db.value(nested(20, "nvl(", "1", ", 2)")), 1);
    EXPECT_EQ(db.value(nested(10, "case when 1 = 1 then ", "1", " end")), 1);
    // A long flat chain is no nesting.
    EXPECT_EQ(db.value(QStringLiteral("select 1") + QStringLiteral(" + 1").repeated(499) + QStringLiteral(" from dual")), 500);
    // 99 concatenations after the first 'a' give 100 characters. The last check repeats || 'a' ||
    // null || 1 five hundred times: NULL adds nothing and 1 adds "1", giving "a" then "a1" 500
    // times.
    EXPECT_EQ(db.value(QStringLiteral("select 'a'") + QStringLiteral(" || 'a'").repeated(99) + QStringLiteral(" from dual")).toString().size(), 100);
    // Beyond the engine's limit of arguments a call, with NULLs and numbers on the way.
    EXPECT_EQ(db.value(QStringLiteral("select 'a'") + QStringLiteral(" || 'a' || null || 1").repeated(500) + QStringLiteral(" from dual"))
                  .toString(),
              QStringLiteral("a") + QStringLiteral("a1").repeated(500));
}

} // namespace
