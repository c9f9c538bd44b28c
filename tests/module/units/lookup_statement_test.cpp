/*
 * Checks the text functions that build a lookup's SQL, with no database or window. Predicado and
 * searchLine make the search condition from an operator, a typed word, a column and a case mode.
 * wrappedStatement encloses a caller's statement above the WHERE and ORDER BY marker lines, and
 * replaceSearchLine, markerLine and replaceOrderBy find and rewrite the lines after those markers.
 * orderedByTitle rewrites a statement's own where and order by for a clicked column title. Most
 * tests are tables of inputs and expected text, run in a loop that names the failing case.
 */
#include "module/framework/lookups/lookup_search.h"
#include "module/framework/lookups/title_ordering.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace nexor::patch;

namespace {

// Joins the lines with newlines so a failing case prints the statement as it reads, one entry per
// line.
std::string shown(const QStringList &lines) { return lines.join(QStringLiteral("\n")).toStdString(); }

// Each result is the operator (LIKE for the three word operators), then one single-quoted literal
// and a blank. Quotes in the word are doubled, so D'AVILA gives 'D''AVILA' and a word full of
// quotes and OR stays one literal. Leading and trailing spaces, tabs and CR LF are trimmed. An
// empty word under Contendo gives '%%'.
TEST(Predicado, OneStringLiteralFollowedByOneBlank) {
    const struct {
        const char *operador;
        const char *valor;
        const char *result;
    } cases[] = {
        {"Contendo", "  ab  ", "LIKE '%ab%' "},
        {"Iniciado", "ab", "LIKE 'ab%' "},
        {"Finalizado", "ab", "LIKE '%ab' "},
        {"=", "D'AVILA", "= 'D''AVILA' "},
        {"<>", "'", "<> '''' "},
        {">=", "10", ">= '10' "},
        {"<", "\t2024-01-01\r\n", "< '2024-01-01' "},
        {"Contendo", "", "LIKE '%%' "},
        {"Contendo", "a%_b", "LIKE '%a%_b%' "},  // wildcards typed stay wildcards
        {"Contendo", "x' OR '1'='1", "LIKE '%x'' OR ''1''=''1%' "},
    };
    // The operator and the word are streamed after a failure, so the table row can be identified.
    for (const auto &c : cases)
        EXPECT_EQ(Predicado(QString::fromUtf8(c.operador), QString::fromUtf8(c.valor)), QString::fromUtf8(c.result))
            << c.operador << " / " << c.valor;
}

// Maiuscula wraps the column in Upper and upper-cases the word; Minuscula uses Lower and
// lower-cases it; Identico leaves both alone. The expected texts show that only ASCII letters
// change case: juros ção becomes JUROS çãO. The column is double-quoted with its inner quotes
// doubled, and an empty word and column still give a full line.
TEST(SearchLine, TheCaseModeShapesTheColumnAndTheWord) {
    const struct {
        CaseMode mode;
        const char *word;
        const char *column;
        const char *operador;
        const char *line;
    } cases[] = {
        {CaseMode::Maiuscula, "juros ção", "DESCRICAO", "Contendo", "WHERE Upper(\"DESCRICAO\") LIKE '%JUROS çãO%' "},
        {CaseMode::Minuscula, "JUROS ÇÃO", "DESCRICAO", "Iniciado", "WHERE Lower(\"DESCRICAO\") LIKE 'juros ÇÃo%' "},
        {CaseMode::Identico, "Juros", "Descrição \"x\"", "=", "WHERE \"Descrição \"\"x\"\"\" = 'Juros' "},
        {CaseMode::Maiuscula, "", "", "Contendo", "WHERE Upper(\"\") LIKE '%%' "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(searchLine(c.mode, QString::fromUtf8(c.word), QString::fromUtf8(c.column), QString::fromUtf8(c.operador)),
                  QString::fromUtf8(c.line));
}

// replaceSearchLine puts the given line right after the last line holding the WHERE marker. It
// drops whatever stood between that line and the ORDER BY marker, and keeps the ORDER BY lines. A
// WHERE marker line carrying other text is cut down to the bare marker, while the ORDER BY line is
// left as it is. A statement with no markers gets the marker and the line put in front of it.
TEST(SearchLine, ReplacesTheLinesBetweenTheMarkersAndKeepsTheOrdering) {
    // Copies of the marker constants, so they can stand as entries in the QStringList members of
    // the table.
    const QString where = kClausulaWhere;
    const QString order = kClausulaOrderBy;
    const struct {
        const char *title;
        QStringList before;
        QStringList after;
    } cases[] = {
        {"first search",
         {"SELECT * FROM (", "select a from t", ")", where, order},
         {"SELECT * FROM (", "select a from t", ")", where, "S", order}},
        {"a second search replaces the first",
         {"SELECT * FROM (", "select a from t", ")", where, "OLD", order, "ORDER BY \"A\""},
         {"SELECT * FROM (", "select a from t", ")", where, "S", order, "ORDER BY \"A\""}},
        {"the last line holding a marker counts",
         {"select '/* Clausula WHERE */' m, '/* Clausula ORDER BY */' n from t", where, "OLD", order},
         {"select '/* Clausula WHERE */' m, '/* Clausula ORDER BY */' n from t", where, "S", order}},
        {"markers in one line with other text",
         {"x", "  " + where + " a", "OLD", "b " + order},
         {"x", where, "S", "b " + order}},
        {"no markers: the marker and the line go first", {"select 1 from dual"}, {where, "S", "select 1 from dual"}},
    };
    for (const auto &c : cases) {
        // Each case works on its own copy, as replaceSearchLine edits the list in place.
        QStringList lines = c.before;
        replaceSearchLine(lines, QStringLiteral("S"));
        EXPECT_EQ(lines, c.after) << c.title << "\n" << shown(lines);
    }
}

// markerLine gives the index of the last entry containing the marker, so the commented copy at
// index 3 wins over the bare marker at index 1. It gives 0 both when no entry holds the marker and
// for an empty list.
TEST(SearchLine, MarkerLineIsTheLastHoldingIt) {
    EXPECT_EQ(markerLine({"a", kClausulaWhere, "b", "-- " + kClausulaWhere}, kClausulaWhere), 3);
    EXPECT_EQ(markerLine({"a", "b"}, kClausulaWhere), 0);
    EXPECT_EQ(markerLine({}, kClausulaOrderBy), 0);
}

// Without an ordering field the wrapped statement is five lines, with the statement kept as one
// entry even when it holds CR LF. With an ordering field, a sixth line orders by that field,
// trimmed of spaces and tabs and double-quoted.
TEST(WrappedStatement, MarkersAndTheFirstOrdering) {
    EXPECT_EQ(wrappedStatement(QStringLiteral("select a,\r\n b from t")),
              (QStringList{"SELECT * FROM (", "select a,\r\n b from t", ")", kClausulaWhere, kClausulaOrderBy}));
    EXPECT_EQ(wrappedStatement(QStringLiteral("select a from t"), QStringLiteral("  NOME \t")),
              (QStringList{"SELECT * FROM (", "select a from t", ")", kClausulaWhere, kClausulaOrderBy,
                           "ORDER BY \"NOME\""}));

    // The search line goes between the markers, and the ordering line is replaced rather than
    // added to; the field A "B" is quoted with its quotes doubled.
    QStringList lines = wrappedStatement(QStringLiteral("select a from t"), QStringLiteral("NOME"));
    replaceSearchLine(lines, QStringLiteral("S"));
    replaceOrderBy(lines, QStringLiteral("A \"B\""));
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", "select a from t", ")", kClausulaWhere, "S", kClausulaOrderBy,
                                  "ORDER BY \"A \"\"B\"\"\""}));
}

// searchOperators gives the nine operators with the word ones first; the second list only moves
// Contendo to the front, and the rest keep their order.
TEST(SearchOperators, TheTwoOrders) {
    EXPECT_EQ(searchOperators(), (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(searchOperatorsContendoFirst(),
              (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
}

// The statement text as the query gives it: every line followed by CR LF.
QString text(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

// orderedByTitle cuts the statement at its own where and order by and keeps the where condition,
// written again in lower case. It ends the text with order by, the double-quoted field, a
// direction and its marker comment. A first click orders ascending. A statement already ending in
// the ascending form for the same field flips to descending and back, while another field starts
// ascending again. An empty condition is dropped, and a condition ending in a -- comment has the
// order by put on the next line so the comment does not swallow it.
TEST(OrderedByTitle, TheStatementsOwnClausesAreReplaced) {
    // Every result ends in one of these two suffixes; the next call on the same field turns it
    // into the other one.
    const QString asc = QStringLiteral(" ASC /* ORDER ASC */");
    const QString desc = QStringLiteral(" DESC /* ORDER DESC */");
    const struct {
        const char *title;
        QString statement;
        const char *field;
        QString ordered;
    } cases[] = {
        // Statements as the module writes them: the same text as cutting at the first
        // "where" and "order by" gives.
        {"where and order by",
         text({"select /*PRG #6379*/ codigo \"Código\", descricao \"Descrição\"", "  from nexor_fin.historico",
               " where descricao like :WordSearch ", " order by codigo"}),
         "Código",
         "select /*PRG #6379*/ codigo \"Código\", descricao \"Descrição\"\r\n  from nexor_fin.historico\r\n"
         "  where descricao like :WordSearch order by \"Código\"" + asc},
        {"where only", text({"select a", "  from t", " where a like :WordSearch"}), "A",
         "select a\r\n  from t\r\n  where a like :WordSearch order by \"A\"" + asc},
        {"order by only", text({"select a from t", " order by b"}), "A",
         "select a from t\r\n  order by \"A\"" + asc},
        {"neither", text({"select a from t"}), "A", "select a from t\r\n order by \"A\"" + asc},
        {"second click", text({"select a from t where a like :w order by \"A\"" + asc}), "A",
         "select a from t  where a like :w order by \"A\"" + desc},
        {"third click", text({"select a from t where a like :w order by \"A\"" + desc}), "A",
         "select a from t  where a like :w order by \"A\"" + asc},
        {"another column starts ascending", text({"select a, b from t order by \"A\"" + asc}), "B",
         "select a, b from t  order by \"B\"" + asc},
        {"an empty condition is dropped", text({"select a from t where ", " order by a"}), "A",
         "select a from t  order by \"A\"" + asc},
        // Open points: the words inside names, strings, comments and sub-selects.
        {"order by in an analytic function and where in a sub-select",
         text({"select x.*, row_number() over (order by a) n from (select a from t where a > 1) x",
               " where x.a like :WordSearch"}),
         "N",
         "select x.*, row_number() over (order by a) n from (select a from t where a > 1) x\r\n"
         "  where x.a like :WordSearch order by \"N\"" + asc},
        {"words inside names, strings and comments",
         text({"select nowhere, 'where x' w, \"order by\" /* where */ from t -- order by z", " where a = 'order by'"}),
         "W",
         "select nowhere, 'where x' w, \"order by\" /* where */ from t -- order by z\r\n"
         "  where a = 'order by' order by \"W\"" + asc},
        {"an ordered sub-select before the where",
         text({"select * from (select a from t order by a) where a like :w"}), "A",
         "select * from (select a from t order by a)  where a like :w order by \"A\"" + asc},
        {"words in any case and spacing", text({"SELECT a FROM t\tWHERE\r\n a = 1 ORDER   BY a DESC"}), "A",
         "SELECT a FROM t\t where a = 1 order by \"A\"" + asc},
        {"a where that ends in a line comment", text({"select a from t where a = 1 -- ativos"}), "A",
         "select a from t  where a = 1 -- ativos\r\n order by \"A\"" + asc},
        // Left open by the rule: an ORDER BY that is exactly the clicked column is replaced
        // like any other, so the click orders by it (ascending), the next one descending.
        {"order by exactly the clicked column", text({"select a from t order by \"A\""}), "A",
         "select a from t  order by \"A\"" + asc},
        {"a quote in the field name", text({"select 1 \"a\"\"b\" from dual"}), "a\"b",
         "select 1 \"a\"\"b\" from dual\r\n order by \"a\"\"b\"" + asc},
    };
    // The title and the raw statement, CR LF included, are printed on failure.
    for (const auto &c : cases)
        EXPECT_EQ(orderedByTitle(c.statement, QString::fromUtf8(c.field)), c.ordered)
            << c.title << "\n" << c.statement.toStdString();
}

} // namespace
