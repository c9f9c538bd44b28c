/*
 * Checks the two pure pieces behind the report lookup. PesquisaReportStatement's static functions
 * produce the wrapped base lines, the active-flag column, the situation filter line and its
 * warning text. PesquisaReportColumns::plan lays a result's field names on a fixed grid of eleven
 * columns, with 0 for the ticks and 10 for the hidden active flag. Each test compares fixed values
 * or runs a table.
 */
#include "core/errors.h"
#include "module/framework/lookups/report_lookup_columns.h"
#include "module/framework/lookups/report_lookup_statement.h"

#include <gtest/gtest.h>

using nexor::patch::PesquisaReportColumns;
using nexor::patch::PesquisaReportStatement;

namespace {

// The statement stays one entry, newline included, between "SELECT T.*  FROM (" and ") T ", and
// the two marker lines follow with nothing between them.
TEST(PesquisaReportStatementTest, TheCallersStatementIsWrappedAsOneEntryBetweenTheMarkers) {
    const QString sql = "select id, descricao\nfrom historico";
    EXPECT_EQ(PesquisaReportStatement::baseLines(sql),
              (QStringList{"SELECT T.*  FROM (", sql, ") T ", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
}

// A non-empty name from the caller wins, even when an ATIVO column is also there. Otherwise ATIVO
// is returned when the text holds the word in any case anywhere: in a column list, in a condition,
// or even inside 'INATIVO'. Only a statement without it gives an empty name.
TEST(PesquisaReportStatementTest, TheActiveColumnIsTheCallersOrAtivoWhereverTheTextHoldsIt) {
    struct Case {
        QString named;
        QString sql;
        QString expected;
    };
    const Case cases[] = {
        {"", "select id, nome from conta", ""},
        {"", "select id, nome, ativo from conta", "ATIVO"},
        {"", "select id, nome from conta where Ativo = 1", "ATIVO"},
        {"", "select id, nome from conta where situacao = 'INATIVO'", "ATIVO"},
        {"FL_ATIVA", "select id, fl_ativa from conta", "FL_ATIVA"},
        {"FL_ATIVA", "select id, fl_ativa, ativo from conta", "FL_ATIVA"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PesquisaReportStatement::activeColumn(c.named, c.sql), c.expected) << c.sql.toStdString();
}

// One ticked box filters on 1 or on 0, and both ticked give an empty line, meaning no filter. None
// ticked gives no line at all, which the optional keeps apart from the empty one.
TEST(PesquisaReportStatementTest, TheFilterLineFollowsTheTickedSituations) {
    struct Case {
        bool ativos;
        bool inativos;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {true, false, " AND ATIVO = 1 "},
        {false, true, " AND ATIVO = 0 "},
        {true, true, ""},
        {false, false, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PesquisaReportStatement::activeFilterLine("ATIVO", c.ativos, c.inativos), c.expected)
            << "ativos " << c.ativos << ", inativos " << c.inativos;
    EXPECT_EQ(PesquisaReportStatement::noSituationMessage(), "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
}

// One row per result: how it lies on the grid (the bound field of grid columns 0 to 10, "-"
// for none), the first hidden data column, the width rule and the column list.
TEST(PesquisaReportColumnsTest, TheResultLiesOnTheFixedGrid) {
    struct Case {
        const char *what;
        QStringList result;
        QString active;
        bool multi;
        QStringList grid;
        int firstHidden;
        bool fit;
        QStringList search;
    };
    // Eleven "-" entries, one per grid column 0 to 10; gridOf starts from them and sets only the
    // listed columns, so every unlisted column must stay unbound.
    const QStringList none(11, "-");
    auto gridOf = [&](std::initializer_list<std::pair<int, QString>> bound) {
        QStringList g = none;
        for (const auto &[column, field] : bound) g[column] = field;
        return g;
    };
    // In single mode the fields start at column 1 and column 0 stays empty; in multi mode they
    // start at column 0, so the leading SEL lands on the tick column. The active flag keeps its
    // own place and is also bound, under the given name, to column 10; firstHiddenColumn then
    // points at it, and it leaves the search list. SEL leaves the search list only in multi mode,
    // and then only its last occurrence. In these rows fitToContent is true for four and ten shown
    // columns, SEL counted, and false for two and three.
    const Case cases[] = {
        {"single, two columns", {"ID", "NOME"}, "", false, gridOf({{1, "ID"}, {2, "NOME"}}), 3, false, {"ID", "NOME"}},
        {"single with the active flag last",
         {"ID", "NOME", "ATIVO"},
         "ATIVO",
         false,
         gridOf({{1, "ID"}, {2, "NOME"}, {3, "ATIVO"}, {10, "ATIVO"}}),
         3,
         false,
         {"ID", "NOME"}},
        {"multi: SEL in the tick column, counted for the widths",
         {"SEL", "ID", "NOME", "CIDADE"},
         "",
         true,
         gridOf({{0, "SEL"}, {1, "ID"}, {2, "NOME"}, {3, "CIDADE"}}),
         4,
         true,
         {"ID", "NOME", "CIDADE"}},
        {"multi with a lower-case active flag",
         {"SEL", "ID", "NOME", "ativo"},
         "ATIVO",
         true,
         gridOf({{0, "SEL"}, {1, "ID"}, {2, "NOME"}, {3, "ativo"}, {10, "ATIVO"}}),
         3,
         false,
         {"ID", "NOME"}},
        {"multi: the last SEL is the tick entry",
         {"SEL", "ID", "sel"},
         "",
         true,
         gridOf({{0, "SEL"}, {1, "ID"}, {2, "sel"}}),
         3,
         false,
         {"SEL", "ID"}},
        {"single: SEL is a column like any",
         {"SEL", "ID"},
         "",
         false,
         gridOf({{1, "SEL"}, {2, "ID"}}),
         3,
         false,
         {"SEL", "ID"}},
        {"single, ten columns: the tenth lands on the hidden active-flag column",
         {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10"},
         "",
         false,
         gridOf({{1, "C1"}, {2, "C2"}, {3, "C3"}, {4, "C4"}, {5, "C5"}, {6, "C6"}, {7, "C7"}, {8, "C8"}, {9, "C9"},
                 {10, "C10"}}),
         11,
         true,
         {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PesquisaReportColumns plan = PesquisaReportColumns::plan(c.result, c.active, c.multi);
        QStringList grid;
        // Unbound grid columns come back as empty names and are shown as "-" to match the table.
        for (const QString &field : plan.fieldOfGridColumn) grid.append(field.isEmpty() ? "-" : field);
        EXPECT_EQ(grid, c.grid);
        EXPECT_EQ(plan.firstHiddenColumn, c.firstHidden);
        EXPECT_EQ(plan.fitToContent, c.fit);
        EXPECT_EQ(plan.searchColumns, c.search);
    }
}

// A single lookup has ten places, columns 1 to 10, so eleven fields are refused. A multi lookup
// also uses column 0, so it takes SEL plus ten fields but not SEL plus eleven.
TEST(PesquisaReportColumnsTest, AResultWiderThanTheGridIsRefused) {
    const QStringList eleven{"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "C11"};
    EXPECT_THROW(PesquisaReportColumns::plan(eleven, "", false), nexor::Error);
    EXPECT_NO_THROW(PesquisaReportColumns::plan(QStringList{"SEL"} + eleven.mid(0, 10), "", true));
    EXPECT_THROW(PesquisaReportColumns::plan(QStringList{"SEL"} + eleven, "", true), nexor::Error);
}

} // namespace
