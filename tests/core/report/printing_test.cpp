/*
 * Prints the shared two-page listing through the report output functions, using a printer chooser
 * that returns a printer writing a PDF file, then reads the file back to count and read its pages.
 * The chooser records each print request, so tests can check the title, page count and page setup
 * passed to it. An optional page range limits what is printed.
 */
#include "two_page_listing.h"
#include "support/pdf_text.h"

#include "core/report/printer_chooser.h"
#include "core/report/report_output.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nexor::report;

namespace {

// A listing of two pages, printed through a chooser that
// gives a printer writing a PDF file.
class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        buildListing(report);
        // Held by the fixture so the pipeline outlives SetUp and stays valid through each print.
        rows = std::make_unique<MemoryPipeline>(twoPagesOfRows());
        report.setPipeline(rows.get());
    }

    // A fromPage of zero sets no range, so every page is printed.
    PrinterChooser pdfPrinter(int fromPage = 0, int toPage = 0) {
        return [this, fromPage, toPage](const PrintRequest &request) {
            requests.push_back(request);
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(output);
            if (fromPage > 0) printer->setFromTo(fromPage, toPage);
            return printer;
        };
    }

    QTemporaryDir dir;
    // Initialised after dir, which is declared first, so the temporary directory exists when the
    // path is taken.
    QString output = dir.filePath("impressora.pdf");
    Report report;
    std::unique_ptr<MemoryPipeline> rows;
    std::vector<PrintRequest> requests;
};

TEST_F(PrintingTest, TheChosenPrinterPrintsEveryPageWithoutAnyDialog) {
    ScopedPrinterChooser chooser(pdfPrinter());
    EXPECT_TRUE(outputReport(report, OutputDevice::Printer));

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Listagem de Teste");
    // The chooser is asked once, with the laid-out page count.
    EXPECT_EQ(requests[0].pageCount, 2);
    EXPECT_EQ(requests[0].pageSetup.pageSize().id(), QPageSize::A4);
    ASSERT_TRUE(QFileInfo::exists(output));
    if (!hasPopplerTools()) GTEST_SKIP() << "pdftotext is not installed";
    const QStringList pages = pdfPages(output);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(collapsedWhitespace(pages[0]).contains("Listagem de Teste"));
    EXPECT_TRUE(collapsedWhitespace(pages[1]).contains("Linha 80"));
}

TEST_F(PrintingTest, OnlyThePagesChosenArePrinted) {
    ScopedPrinterChooser chooser(pdfPrinter(2, 2));
    EXPECT_TRUE(printReport(report));
    if (!hasPopplerTools()) GTEST_SKIP() << "pdftotext is not installed";
    const QStringList pages = pdfPages(output);
    ASSERT_EQ(pages.size(), 1);
    // The single printed page is page 2, matched with any whitespace between the label and the
    // number.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(R"(Pag.:\s+2)")));
}

TEST_F(PrintingTest, CancellingTheChoicePrintsNothing) {
    bool asked = false;
    ScopedPrinterChooser chooser([&asked](const PrintRequest &) {
        asked = true;
        return std::unique_ptr<QPrinter>();
    });
    EXPECT_FALSE(printReport(report));
    EXPECT_TRUE(asked);
    // Cancelling leaves no file behind.
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(PrintingTest, TheChooserIsRestoredWhenTheScopeEnds) {
    {
        ScopedPrinterChooser outer(pdfPrinter());
        {
            // Installed and restored within its own block, so printReport below uses the outer
            // chooser again.
            ScopedPrinterChooser inner([](const PrintRequest &) { return std::unique_ptr<QPrinter>(); });
        }
        EXPECT_TRUE(printReport(report));
    }
    // Swaps in an empty chooser and gets back the one that was set; that one is empty, because
    // outer restored the default when its scope ended.
    const PrinterChooser none = setPrinterChooser(PrinterChooser());
    EXPECT_FALSE(none) << "the print dialog is back";
}

} // namespace
