/*
 * Shows an already laid-out Document in its own window. The QPrintPreviewWidget draws on the
 * window's high-resolution QPrinter and asks for pages through paintRequested, which paintPreview
 * answers by painting the stored document. previewChanged keeps the "page of" label current. Every
 * tool-bar action and every repaint runs through runHandler, so a thrown error becomes a message
 * box rather than leaving a slot. Printing and saving use the stored document, so neither lays the
 * report out again.
 */
#include "core/report/preview_window.h"

#include "core/errors.h"
#include "core/report/pdf_export.h"
#include "core/report/pdf_file_chooser.h"
#include "core/report/printing.h"
#include "core/report/report_painter.h"
#include "core/ui/dialogs.h"

#include <QAction>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace nexor::report {

PreviewWindow::PreviewWindow(Document document, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_document(std::move(document)),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(m_document.title.isEmpty() ? reportText(ReportText::PreviewTitle) : m_document.title);

    // The widget paints on m_printer, which the initializer list has already created.
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("ppPreview"));
    m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    // paintDocument runs again each time the widget asks for its pages, always from the same
    // stored document.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::paintPreview);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::updatePageLabel);

    buildToolBar();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);

    setWindowState(windowState() | Qt::WindowMaximized);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildToolBar() {
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbPreview"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // Each handler is wrapped by addToolAction, so exceptions from printing or saving end in
    // runHandler.
    addToolAction("actPrint", ReportText::PreviewPrint, ReportText::PreviewPrintHint, QKeySequence::Print,
                  [this] { print(); });
    addToolAction("actSave", ReportText::PreviewSave, ReportText::PreviewSaveHint, QKeySequence::Save,
                  [this] { saveAsPdf(); });
    m_toolBar->addSeparator();
    addToolAction("actFirstPage", ReportText::PreviewFirstPage, ReportText::PreviewFirstPageHint,
                  QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(1); });
    addToolAction("actPriorPage", ReportText::PreviewPriorPage, ReportText::PreviewPriorPageHint,
                  QKeySequence(Qt::Key_PageUp), [this] { showPage(m_preview->currentPage() - 1); });
    addToolAction("actNextPage", ReportText::PreviewNextPage, ReportText::PreviewNextPageHint,
                  QKeySequence(Qt::Key_PageDown), [this] { showPage(m_preview->currentPage() + 1); });
    addToolAction("actLastPage", ReportText::PreviewLastPage, ReportText::PreviewLastPageHint,
                  QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showPage(m_preview->pageCount()); });
    m_pageLabel = new QLabel(m_toolBar);
    m_pageLabel->setObjectName(QStringLiteral("lbPagina"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    m_toolBar->addWidget(m_pageLabel);
    m_toolBar->addSeparator();
    addToolAction("actZoomIn", ReportText::PreviewZoomIn, ReportText::PreviewZoomInHint, QKeySequence::ZoomIn,
                  [this] { m_preview->zoomIn(); });
    addToolAction("actZoomOut", ReportText::PreviewZoomOut, ReportText::PreviewZoomOutHint, QKeySequence::ZoomOut,
                  [this] { m_preview->zoomOut(); });
    addToolAction("actFitPage", ReportText::PreviewFitPage, ReportText::PreviewFitPageHint, QKeySequence(),
                  [this] { m_preview->fitInView(); });
    m_toolBar->addSeparator();
    addToolAction("actClose", ReportText::PreviewClose, ReportText::PreviewCloseHint, QKeySequence(),
                  [this] { close(); });
}

// An empty QKeySequence gives the action no shortcut. The hint serves as both tool tip and status
// tip.
QAction *PreviewWindow::addToolAction(const char *objectName, ReportText caption, ReportText hint,
                                      const QKeySequence &shortcut, std::function<void()> handler) {
    QAction *action = m_toolBar->addAction(reportText(caption));
    action->setObjectName(QString::fromLatin1(objectName));
    action->setToolTip(reportText(hint));
    action->setStatusTip(reportText(hint));
    action->setShortcut(shortcut);
    // The lambda owns the moved handler for as long as the connection lasts.
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] { runHandler(handler); });
    return action;
}

void PreviewWindow::print() { printDocument(m_document, this); }

// A cancelled choice writes nothing. A FileError from exportPdf propagates to the caller, which is
// runHandler when this runs from the tool bar.
void PreviewWindow::saveAsPdf() {
    const QString fileName = choosePdfFile(this, m_document.title);
    if (!fileName.isEmpty()) exportPdf(m_document, fileName);
}

void PreviewWindow::showPage(int page) {
    // With 5 pages, 0 clamps to 1 and 9 clamps to 5. With 0 pages the upper bound is max(1, 0) =
    // 1, so clamp never gets a bound below its lower one.
    m_preview->setCurrentPage(std::clamp(page, 1, std::max(1, m_preview->pageCount())));
    updatePageLabel();
}

// Runs inside a Qt signal, so errors are caught here rather than left to escape into the widget.
void PreviewWindow::paintPreview(QPrinter *printer) {
    runHandler([this, printer] { paintDocument(m_document, *printer); });
}

// The label text is filled from the widget's counts, not the document's, so it follows whatever
// the widget last generated.
void PreviewWindow::updatePageLabel() {
    m_pageLabel->setText(reportText(ReportText::PreviewPageOf)
                             .arg(QString::number(m_preview->currentPage()), QString::number(m_preview->pageCount())));
}

// Errors never reach Qt's event loop: the user is told, and the window stays.
void PreviewWindow::runHandler(const std::function<void()> &handler) {
    // SilentAbort shows nothing. Error shows its message(), and any other std::exception shows
    // what() read as UTF-8. Any other thrown type is not caught.
    try {
        handler();
    } catch (const SilentAbort &) {
    } catch (const Error &error) {
        ui::showError(error.message());
    } catch (const std::exception &error) {
        ui::showError(QString::fromUtf8(error.what()));
    }
}

} // namespace nexor::report
