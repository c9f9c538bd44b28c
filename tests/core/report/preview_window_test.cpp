/*
 * Opens the shared two-page listing in a PreviewWindow and drives it through its toolbar actions,
 * found by object name. The fixture lays the report out once in SetUp, and every window shows that
 * document rather than the report. Saving and printing go through choosers that each test replaces
 * for its own scope, so no dialog opens. A chooser that returns an empty name or no printer stands
 * for the user cancelling.
 */
#include "two_page_listing.h"

#include "core/i18n/toolkit_texts.h"
#include "core/report/pdf_file_chooser.h"
#include "core/report/preview_window.h"
#include "core/report/printer_chooser.h"
#include "core/report/report_layout.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace nexor::report;

namespace {

// A listing of two pages in a preview window on the screen.
class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        buildListing(report);
        // The rows are local to SetUp, so the pipeline is cleared right after layout and the
        // report does not point at them once they are destroyed.
        MemoryPipeline rows = twoPagesOfRows();
        report.setPipeline(&rows);
        document = layOutReport(report);
        report.setPipeline(nullptr);
    }

    // Waits until the window is exposed, so its state is settled before the test reads it.
    std::unique_ptr<PreviewWindow> openWindow() {
        auto window = std::make_unique<PreviewWindow>(document);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    QAction *action(PreviewWindow &window, const char *name) {
        auto *found = window.findChild<QAction *>(name);
        // Reports the missing object name; the result may still be null.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QTemporaryDir dir;
    Report report;
    Document document;
};

TEST_F(PreviewWindowTest, OpensMaximizedWithTheWholePageInView) {
    const auto window = openWindow();
    EXPECT_TRUE(window->isMaximized());
    // The window title comes from the report title.
    EXPECT_EQ(window->windowTitle(), "Listagem de Teste");
    EXPECT_EQ(window->previewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);
    EXPECT_EQ(window->previewWidget()->pageCount(), 2);
    // The page label shows the current page and the page count.
    EXPECT_EQ(window->findChild<QLabel *>("lbPagina")->text(), "Página 1 de 2");
}

TEST_F(PreviewWindowTest, TheToolBarHasPortugueseCaptionsAndHints) {
    const auto window = openWindow();
    const struct {
        const char *name;
        const char *caption;
        const char *hint;
    } actions[] = {
        {"actPrint", "&Imprimir", "Imprimir o relatório"},
        {"actSave", "&Salvar", "Salvar o relatório em arquivo PDF"},
        {"actFirstPage", "Primeira", "Primeira página"},
        {"actPriorPage", "Anterior", "Página anterior"},
        {"actNextPage", "Próxima", "Próxima página"},
        {"actLastPage", "Última", "Última página"},
        {"actZoomIn", "Ampliar", "Aumentar o zoom"},
        {"actZoomOut", "Reduzir", "Diminuir o zoom"},
        {"actFitPage", "Página inteira", "Mostrar a página inteira"},
        {"actClose", "&Fechar", "Fechar a visualização"},
    };
    // Each action is looked up by object name, and its caption and tooltip are compared after
    // decoding as UTF-8, since several contain accented letters.
    for (const auto &a : actions) {
        QAction *found = action(*window, a.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(), QString::fromUtf8(a.caption));
        EXPECT_EQ(found->toolTip(), QString::fromUtf8(a.hint));
    }
}

TEST_F(PreviewWindowTest, ATranslationReplacesTheToolkitTexts) {
    // Translations are set before the window is built and cleared right after, so the test shows
    // that the window keeps the texts it took when it was made, and later tests see the defaults
    // again.
    nexor::i18n::setToolkitTranslations({{"PreviewClose", "&Close"}, {"PreviewPageOf", "Page %1 of %2"}});
    const auto window = openWindow();
    nexor::i18n::setToolkitTranslations({});
    EXPECT_EQ(action(*window, "actClose")->text(), "&Close");
    EXPECT_EQ(window->findChild<QLabel *>("lbPagina")->text(), "Page 1 of 2");
}

TEST_F(PreviewWindowTest, PagesAreBrowsedAndZoomedFromTheToolBar) {
    const auto window = openWindow();
    QPrintPreviewWidget *preview = window->previewWidget();
    action(*window, "actLastPage")->trigger();
    EXPECT_EQ(preview->currentPage(), 2);
    EXPECT_EQ(window->findChild<QLabel *>("lbPagina")->text(), "Página 2 de 2");
    // Next on the last page keeps the preview on page 2.
    action(*window, "actNextPage")->trigger();
    EXPECT_EQ(preview->currentPage(), 2);
    action(*window, "actPriorPage")->trigger();
    EXPECT_EQ(preview->currentPage(), 1);

    // The window starts in FitInView; zooming in raises the factor and leaves that mode, and Fit
    // Page returns to it.
    const qreal fitted = preview->zoomFactor();
    action(*window, "actZoomIn")->trigger();
    EXPECT_GT(preview->zoomFactor(), fitted);
    EXPECT_EQ(preview->zoomMode(), QPrintPreviewWidget::CustomZoom);
    action(*window, "actFitPage")->trigger();
    EXPECT_EQ(preview->zoomMode(), QPrintPreviewWidget::FitInView);

    action(*window, "actClose")->trigger();
    // Close hides the window; the unique_ptr still owns it and deletes it at the end of the test.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PreviewWindowTest, SaveWritesAPdfToTheFileChosen) {
    QString suggested;
    // The chooser records the suggested file name and returns a path without a suffix, so the test
    // can check that .pdf is added.
    ScopedPdfFileChooser chooser([&](QWidget *, const QString &suggestedName) {
        suggested = suggestedName;
        return dir.filePath("salvo");
    });
    const auto window = openWindow();
    action(*window, "actSave")->trigger();
    EXPECT_EQ(suggested, "Listagem de Teste.pdf");
    QFile saved(dir.filePath("salvo.pdf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "the PDF suffix is added";
    // A PDF file begins with the bytes %PDF-.
    EXPECT_TRUE(saved.read(5) == "%PDF-");
}

TEST_F(PreviewWindowTest, CancellingTheSaveOrThePrintWritesNothing) {
    // An empty name cancels the save, and a null printer cancels the print.
    ScopedPdfFileChooser files([](QWidget *, const QString &) { return QString(); });
    int printersAsked = 0;
    ScopedPrinterChooser printers([&](const PrintRequest &request) {
        ++printersAsked;
        EXPECT_EQ(request.pageCount, 2);
        return std::unique_ptr<QPrinter>();
    });
    const auto window = openWindow();
    action(*window, "actSave")->trigger();
    action(*window, "actPrint")->trigger();
    // Only the print action asks for a printer, once, passing the document's two pages.
    EXPECT_EQ(printersAsked, 1);
    // Neither action wrote anything into the temporary directory.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(PreviewWindowTest, PrintGoesToTheChosenPrinter) {
    const QString output = dir.filePath("impresso.pdf");
    ScopedPrinterChooser printers([&output](const PrintRequest &) {
        // A high-resolution printer that writes a PDF file lets the test see that printing
        // happened.
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(output);
        return printer;
    });
    const auto window = openWindow();
    action(*window, "actPrint")->trigger();
    EXPECT_TRUE(QFile::exists(output));
}

} // namespace
