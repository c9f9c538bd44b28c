/*
 * Exports the shared two-page listing to a PDF file and reads it back with the poppler tools
 * pdfinfo and pdftotext. The first test checks the title, page count, paper size and the text of
 * the last page; the second checks that an unwritable path throws FileError.
 */
#include "two_page_listing.h"
#include "support/pdf_text.h"

#include "core/errors.h"
#include "core/report/pdf_export.h"
#include "core/report/report_layout.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nexor::report;

namespace {

bool hasLine(const QString &text, const QString &pattern) {
    // MultilineOption lets ^ and $ match at each line of the tool's output.
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

TEST(PdfExport, TheDocumentIsTitledAndHasThePagesOfTheReportOnItsPaper) {
    if (!hasPopplerTools()) GTEST_SKIP() << "pdftotext and pdfinfo are not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Report report;
    buildListing(report);
    MemoryPipeline rows = twoPagesOfRows();
    report.setPipeline(&rows);
    const QString fileName = dir.filePath("listagem.pdf");
    exportPdf(layOutReport(report), fileName);

    const QString info = pdfInfo(fileName);
    EXPECT_TRUE(hasLine(info, R"(^Title:\s+Listagem de Teste$)")) << info.toStdString();
    EXPECT_TRUE(hasLine(info, R"(^Pages:\s+2$)")) << info.toStdString();
    // A4 is about 595.28 by 841.89 points, which pdfinfo may print rounded or with decimals.
    EXPECT_TRUE(hasLine(info, R"(^Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\))")) << info.toStdString();
    const QStringList pages = pdfPages(fileName);
    ASSERT_EQ(pages.size(), 2);
    // Row 80 and page number 2 are both on the second page.
    EXPECT_TRUE(collapsedWhitespace(pages[1]).contains("Linha 80 Pag.: 2")) << pages[1].toStdString();
}

TEST(PdfExport, AFileThatCannotBeWrittenIsAFileError) {
    EXPECT_THROW(exportPdf(Document{}, "/nonexistent-folder/relatorio.pdf"), nexor::FileError);
}

} // namespace
