/*
 * Tests how report values turn into printed text. displayText formats dates, numbers and strings
 * from a format string with decimal comma and dot thousands grouping, optional negative and zero
 * sections and quoted literals. DataText elements read their field from the current pipeline row
 * by name without regard to case, through a formatter or a display format. A query pipeline prints
 * database rows, with dates shown as dates and NULLs as empty text.
 */
#include "core/db/db_fixture.h"
#include "core/errors.h"
#include "core/report/data_text.h"
#include "core/report/display_format.h"
#include "core/report/memory_pipeline.h"
#include "core/report/query_pipeline.h"
#include "core/report/report.h"
#include "core/report/report_layout.h"

#include <gtest/gtest.h>

using namespace nexor::report;

namespace {

// Each case pairs a value and a format with the exact text expected; SCOPED_TRACE names the format
// and value of a failing case.
TEST(DisplayFormat, DatesNumbersAndTextsPrintInTheirFormats) {
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 30));
    const struct {
        QVariant value;
        const char *format;
        const char *text;
    } cases[] = {
        {QDate(2024, 3, 5), "", "05/03/2024"},
        {afternoon, "", "05/03/2024"},
        {afternoon, "dd/MM/yyyy HH:mm", "05/03/2024 14:30"},
        {42.0, "", "42"},
        {2.5, "", "2.5"},
        {qint64(7), "000", "007"},
        {1234.5, "#,##0.00", "1.234,50"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {-0.001, "#,##0.00", "0,00"},
        {0.5, "0.##", "0,5"},
        {0.125, "0.00", "0,13"},
        {2.5, "0", "3"},
        {0.5, "#.##", ",5"},
        {12.3, "R$ #,##0.00", "R$ 12,30"},
        {12.0, "0 \"un.\"", "12 un."},
        {-5.0, "#,##0.00;(#,##0.00)", "(5,00)"},
        {0.0, "#,##0.00;-#,##0.00;'zero'", "zero"},
        {QString("NF-1"), "#,##0.00", "NF-1"},
        {QVariant(), "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.value.toString().toStdString());
        EXPECT_EQ(displayText(c.value, c.format), QString::fromUtf8(c.text));
    }
}

// One detail band with the data text under test, over rows in memory.
DocumentPage printed(MemoryPipeline &rows, Report &report) {
    report.setPipeline(&rows);
    return layOutReport(report).pages.at(0);
}

TEST(DataText, ReadsItsFieldWithoutRegardToCaseThroughTheFormatterOrTheFormat) {
    Report report;
    Band &detail = report.addBand(BandKind::Detail, 5);
    // The field is asked for as valor while the rows name it VALOR, so the lookup must ignore
    // case.
    auto &value = detail.add<DataText>("dbValor", QRectF(0, 0, 30, 5), "valor");
    value.setDisplayFormat("#,##0.00");
    auto &status = detail.add<DataText>("dbSituacao", QRectF(40, 0, 30, 5), "Situacao");
    // The formatter gets the raw value and its result is printed as is; 1 gives Ativo and any
    // other number Inativo.
    status.setFormatter([](const QVariant &v) { return v.toInt() == 1 ? QStringLiteral("Ativo") : QStringLiteral("Inativo"); });
    MemoryPipeline rows({"VALOR", "SITUACAO"}, {{1500.0, 1}, {QVariant(), 0}});

    const DocumentPage page = printed(rows, report);
    const auto values = page.itemsNamed<TextItem>("dbValor");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]->text, "1.500,00");
    // A null value prints as empty text even though the element has a numeric format.
    EXPECT_EQ(values[1]->text, "");
    const auto statuses = page.itemsNamed<TextItem>("dbSituacao");
    EXPECT_EQ(statuses[0]->text, "Ativo");
    EXPECT_EQ(statuses[1]->text, "Inativo");
}

TEST(DataText, AFieldTheRowsDoNotHaveIsAnError) {
    Report report;
    report.addBand(BandKind::Detail, 5).add<DataText>("dbFalta", QRectF(0, 0, 30, 5), "FALTA");
    MemoryPipeline rows({"VALOR"}, {{1}});
    // The error comes from layout, when the first row is read, not from adding the element.
    EXPECT_THROW(printed(rows, report), nexor::Error);
}

// Runs against a real database through the fixture, so the DATE column comes back as a date-time
// value, not as text.
TEST_F(DbFixture, AQueryPipelinePrintsTheQueryRowsWithDatesAsDates) {
    exec({"CREATE TABLE LANCAMENTO (CHAVE NUMBER(10), DATA DATE, HISTORICO VARCHAR2(60))",
          "INSERT INTO LANCAMENTO VALUES (10, TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'Conta inválida')",
          "INSERT INTO LANCAMENTO VALUES (11, TO_DATE('06/03/2024', 'DD/MM/YYYY'), NULL)"});
    nexor::db::Query query;
    query.setSqlText("SELECT CHAVE, DATA, HISTORICO FROM LANCAMENTO ORDER BY CHAVE");
    query.open();
    // The pipeline wraps the query that is already open; printing reads its rows from the current
    // position.
    QueryPipeline pipeline(query);

    Report report;
    Band &detail = report.addBand(BandKind::Detail, 5);
    detail.add<DataText>("dbChave", QRectF(0, 0, 20, 5), "chave");
    detail.add<DataText>("dbData", QRectF(20, 0, 20, 5), "Data");
    detail.add<DataText>("dbHistorico", QRectF(40, 0, 60, 5), "HISTORICO");
    report.setPipeline(&pipeline);
    const DocumentPage page = layOutReport(report).pages.at(0);

    const auto texts = [&page](const char *name) {
        QStringList found;
        for (const TextItem *item : page.itemsNamed<TextItem>(name)) found << item->text;
        return found;
    };
    EXPECT_EQ(texts("dbChave"), (QStringList{"10", "11"}));
    // The DATE values print as dates with no time, which is how an empty format shows a date-time.
    EXPECT_EQ(texts("dbData"), (QStringList{"05/03/2024", "06/03/2024"}));
    // The NULL column prints as empty text.
    EXPECT_EQ(texts("dbHistorico"), (QStringList{"Conta inválida", ""}));
    // Layout moves the query itself through all its rows, so afterwards it stands past the last
    // row.
    EXPECT_TRUE(query.eof()) << "printing reads the query through its own cursor";
}

} // namespace
