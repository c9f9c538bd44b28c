/*
 * Builds the module's inconsistency list report, fills its company and period labels, and feeds it
 * rows from an in-memory pipeline instead of a database. The report is laid out with a fixed print
 * time. The result is either exported to a PDF in a temporary directory and read back as text, or
 * inspected directly as laid-out page items. Checks that read PDF text skip when pdftotext is
 * missing; the column-placement check works on the layout alone and needs no external tool.
 */
#include "module/errors/inconsistency_report.h"
#include "support/pdf_text.h"

#include "core/report/memory_pipeline.h"
#include "core/report/pdf_export.h"
#include "core/report/report.h"
#include "core/report/report_layout.h"
#include "core/report/static_text.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nexor;
using namespace nexor::report;

namespace {

// A fixed print time makes the footer's issue date predictable, so the expected text can hold
// "Emissão: 02/04/2024".
const QDateTime kPrintTime(QDate(2024, 4, 2), QTime(9, 15));

// The module's printed list of accounting inconsistencies over rows held in memory, with the
// company and period labels set as the window's before-print handler sets them.
class InconsistencyReportTest : public ::testing::Test {
protected:
    // The report must be built before its labels can be found by name, and the pipeline is
    // attached last so every row added later reaches the layout.
    InconsistencyReportTest() {
        patch::buildInconsistencyReport(report);
        report.findElement<StaticText>("pplbEmpresa")->setText("NEXOR COMÉRCIO DE PEÇAS LTDA");
        report.findElement<StaticText>("pplbPeriodo")->setText("02/04/2024 a 02/04/2024");
        report.setPipeline(&rows);
    }

    void addRow(const QString &document, const QString &description) {
        // Keys follow the row count, so the first row gets 4711 and the second 4712, matching the
        // expected lines of the first test.
        const int key = 4711 + rows.rowCount();
        // Values go in the pipeline's field order; the company code 1.0 prints as "1".
        rows.addRow({1.0, QDateTime(QDate(2024, 3, 5), QTime(10, 0)), double(key), "OCORRENCIA PAGAR", document, description});
    }

    QString exportedPdf() {
        const QString fileName = dir.filePath("inconsistencias.pdf");
        // Lays out with the fixed print time and writes the PDF into the fixture's temporary
        // directory, so the file goes away with the fixture.
        exportPdf(layOutReport(report, {kPrintTime}), fileName);
        return fileName;
    }

    QTemporaryDir dir;
    Report report;
    // The six fields, in the same order that addRow supplies values.
    MemoryPipeline rows{{"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO"}};
};

TEST_F(InconsistencyReportTest, ThePdfCarriesTheHeaderTheRowsAndTheFooter) {
    if (!hasPopplerTools()) GTEST_SKIP() << "pdftotext is not installed";
    addRow("NF-4711", "Conta contábil não encontrada");
    addRow("NF-4712", "Histórico padrão inválido");
    // Collapsing whitespace lets one expected string span what pdftotext splits over several
    // lines.
    const QString text = collapsedWhitespace(pdfText(exportedPdf()));
    // Leading and trailing spaces in the expected strings make each row match as whole fields
    // rather than as a fragment of a longer value.
    for (const char *expected : {
             "Relação Inconsistências Contabilização Empresa: NEXOR COMÉRCIO DE PEÇAS LTDA "
             "Período: 02/04/2024 a 02/04/2024 Empresa Data Chave Espécie Documento Descrição ",
             " 1 05/03/2024 4711 OCORRENCIA PAGAR NF-4711 Conta contábil não encontrada ",
             " 1 05/03/2024 4712 OCORRENCIA PAGAR NF-4712 Histórico padrão inválido ",
             " Nexor - Sistemas Corporativos - RB Emissão: 02/04/2024 Pag.: 1",
         })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(InconsistencyReportTest, EveryPageRepeatsTheHeaderAndNumbersItsFooter) {
    if (!hasPopplerTools()) GTEST_SKIP() << "pdftotext is not installed";
    // Eighty rows are more than one page holds, so the header and footer repeat at least once.
    for (int i = 1; i <= 80; ++i) addRow(QStringLiteral("DOC-%1").arg(i), QStringLiteral("Inconsistência número %1").arg(i));
    const QStringList pages = pdfPages(exportedPdf());
    // Asserting at least two pages means the loop below really tests a repeated header.
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString page = collapsedWhitespace(pages[p]);
        EXPECT_TRUE(page.contains("Empresa Data Chave Espécie Documento Descrição"));
        EXPECT_TRUE(page.contains(QStringLiteral("Pag.: %1").arg(p + 1)));
    }
    // The last row must end up on the last page, so no row is dropped at a page break.
    EXPECT_TRUE(collapsedWhitespace(pages.last()).contains("Inconsistência número 80"));
}

// The columns never overlap, so a value clipped to its column never reaches the next one; the
// description takes the whole text and grows downwards.
TEST_F(InconsistencyReportTest, ColumnsSitSideBySideAndTheDescriptionWraps) {
    // Five copies of the sentence are far wider than the description column, which forces
    // wrapping.
    const QString longText = QStringLiteral("Histórico 109 - Tarifas bancárias está bloqueado. ").repeated(5);
    addRow("Ocorrência bloqueada pela contabilidade", longText);
    const Document document = layOutReport(report, {kPrintTime});
    // A single page means every column item is looked up on page 0.
    ASSERT_EQ(document.pageCount(), 1);
    const char *columns[] = {"ppDBEmpresa", "ppDBData", "ppDBChave", "ppDBEspecie", "ppDBDocumento", "ppDBDescricao"};
    double previousRight = 0;
    // The columns are listed left to right, so each left edge must start at or after the previous
    // right edge.
    for (const char *name : columns) {
        const auto items = document.pages[0].itemsNamed<TextItem>(name);
        ASSERT_EQ(items.size(), 1u) << name;
        EXPECT_GE(items[0]->rect.left(), previousRight) << name;
        previousRight = items[0]->rect.right();
    }
    // A4 is 210 mm wide, and 6.35 mm is taken off for the right margin.
    EXPECT_LE(previousRight, 210 - 6.35) << "inside the right margin of A4";
    const TextItem &description = *document.pages[0].itemsNamed<TextItem>("ppDBDescricao")[0];
    EXPECT_GT(description.lines.size(), 1);
    // Joining the wrapped lines back together must give the whole text, so nothing was clipped.
    EXPECT_EQ(description.lines.join(' ').simplified(), longText.simplified());
}

} // namespace
