// Oracle's text functions, concatenation, CASE as an operand and + and - on numbers and dates
// give the same values on both engines.

#include "both_engines.h"

#include "core/db/database_error.h"

#include <gtest/gtest.h>

using namespace nexor::db;
using namespace nexor::db::testing;

namespace {

// A null QVariant in value stands for SQL NULL.
struct ExpressionCase {
    const char *expression;
    QVariant value;
};

// Fresh engines with no scripts are built on each call. A DatabaseError from one case becomes a
// failure naming the engine and expression, so the remaining cases and engines still run.
void expectOnBoth(std::initializer_list<ExpressionCase> cases) {
    auto engines = bothEngines();
    for (const auto &engine : engines)
        for (const ExpressionCase &c : cases) {
            // The expression is pasted into the text; none of these cases uses binds.
            const QString sql = QStringLiteral("select %1 from dual").arg(QString::fromUtf8(c.expression));
            try {
                EXPECT_EQ(engine->value(sql), c.value) << engine->name() << ": " << c.expression;
            } catch (const DatabaseError &e) {
                ADD_FAILURE() << engine->name() << ": " << c.expression << "\n  " << e.message().toStdString();
            }
        }
}

// Oracle treats '' as NULL: || skips NULLs, but an all-NULL result is NULL. substr position 0 acts
// as 1, a negative position counts from the end, and going past the end or a length of 0 gives
// NULL. For example, substr('abcdef', 5, 9) is "ef", substr(-9) is NULL and substr(6) is "f",
// giving "eff".
TEST(ExpressionsOnBothEngines, TextFunctionsAndConcatenation) {
    // Numbers become text without a leading zero, so 1.5, 0.5 and 10 give "1.5", ".5" and "10".
    // instr gives 2 + 4 + 4 = 10. mod gives 1 + -1 + 5 = 5, since mod by 0 returns the dividend.
    // round gives 3 + -3 + 101 + 9 = 110, rounding halves away from zero.
    expectOnBoth({
        {"null || 'a' || null", "a"},
        {"'' || ''", QVariant()},
        {"'n' || 1.5 || 0.5 || 10", "n1.5.510"},
        {"concat('a', null)", "a"},
        {"substr('abcdef', 0, 2)", "ab"},
        {"substr('abcdef', -3)", "def"},
        {"substr('abcdef', 9)", QVariant()},
        {"substr('abcdef', 2, 0)", QVariant()},
        {"substr('abcdef', 5, 9) || substr('abcdef', -9) || substr('abcdef', 6)", "eff"},
        {"substr('ação e mão', 2, 3) || substr('ação', -2) || substr(12345, 2, 3)", "çãoão234"},
        {"substr('ab', 3) || '' || null || 'c' || 1", "c1"},
        {"trim('   ')", QVariant()},
        {"trim(leading '0' from '000120')", "120"},
        {"trim('  a b  ') || ltrim('xyxa', 'xy') || rtrim('a  ') || ltrim('ção', 'ç') || trim(' 12 ') * 2", "a baaão24"},
        {"ltrim('xxx', 'x') || rtrim('   ')", QVariant()},
        {"ltrim('xxabc', 'x') || rtrim('abc  ')", "abcabc"},
        {"replace('aXa', 'a')", "X"},
        {"replace('aa', 'a', '')", QVariant()},
        {"replace('abc', '', 'x')", "abc"},
        {"upper('ção') || lower('ÁB')", "ÇÃOáb"},
        {"initcap('joão da silva')", "João Da Silva"},
        {"lpad('7', 4, '0') || rpad('ab', 3) || lpad('abcdef', 3)", "0007ab abc"},
        {"instr('banana', 'an') + instr('banana', 'an', 1, 2) + instr('banana', 'an', -1)", 10},
        {"length('') ", QVariant()},
        {"length('ação')", 4},
        {"nvl2(null, 'a', 'b') || nvl2(1, 'a', 'b')", "ba"},
        {"greatest(1, 3, 2) + least(4, 5)", 7},
        {"greatest(1, null)", QVariant()},
        {"mod(7, 3) + mod(-7, 3) + mod(5, 0)", 5},
        {"round(2.5) + round(-2.5) + round(1.005, 2) * 100 + trunc(9.99)", 110},
        {"chr(65) || ascii('a')", "A97"},
        {"to_number(' 12.50 ') * 2", 25},
        {"cast('12' as number) + 1", 13},
    });
}

// A CASE takes part as one operand, whatever surrounds it. Precedence still applies: 1 + 2 * 10 =
// 21, and 10 - 4 - 1 = 5 from the left. A CASE with no match and no ELSE is NULL, which vanishes
// in || but makes + yield NULL.
TEST(ExpressionsOnBothEngines, CaseIsAnOperandLikeAnyOtherValue) {
    expectOnBoth({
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
    });
}

// Worked values: 1 + 6 - 4 = 3, and '4' becomes the number 4. Adding 0.5 to a date adds half a
// day, giving 12:00. Subtracting two dates gives days: 5 Mar 18:00 minus 4 Mar 00:00 is 1.75.
// trunc(6 Mar 21:36) - 1 gives 5 Mar. Dates read back as "YYYY-MM-DD HH:MM:SS" text.
TEST(ExpressionsOnBothEngines, AdditionAndSubtractionOnNumbersAndDates) {
    expectOnBoth({
        {"1 + 2 * 3 - 4", 3},
        {"- 2 + 5 - -2", 5},
        {"10 - 2 - 3", 5},
        {"'4' + 1", 5},
        {"DATE '2024-02-28' + 1", "2024-02-29 00:00:00"},
        {"1 + DATE '2024-12-31'", "2025-01-01 00:00:00"},
        {"DATE '2024-03-05' + 0.5", "2024-03-05 12:00:00"},
        {"DATE '2024-03-01' - 1", "2024-02-29 00:00:00"},
        {"to_date('05/03/2024 18:00', 'DD/MM/YYYY HH24:MI') - DATE '2024-03-04'", 1.75},
        {"trunc(DATE '2024-03-05' + 1.9) - 1", "2024-03-05 00:00:00"},
        {"null + 1", QVariant()},
    });
}

// NUMBER is exact on the server, as on the ERP's; the embedded engine computes with doubles.
TEST(ExpressionsOnTheServer, NumbersAreExact) {
    ServerEngine server;
    // The sum is compared as text, so only an exact decimal result passes.
    EXPECT_EQ(server.value("select 0.1 + 0.2 from dual").toString(), QStringLiteral("0.3"));
}

} // namespace
