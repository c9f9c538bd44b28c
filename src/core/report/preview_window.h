#pragma once

#include "core/report/document.h"
#include "core/report/report_texts.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;

namespace nexor::report {

// The screen output of a report: the laid-out pages in a window that opens maximized with
// the whole page in view, and a tool bar to print, save as PDF, move between pages and zoom.
// Its actions are named actPrint, actSave, actFirstPage, actPriorPage, actNextPage,
// actLastPage, actZoomIn, actZoomOut, actFitPage and actClose.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(Document document, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    const Document &document() const { return m_document; }
    QPrintPreviewWidget *previewWidget() const { return m_preview; }

    // Through the process's printer chooser; nothing when none is chosen.
    void print();
    // Through the process's PDF file chooser; nothing when none is chosen.
    void saveAsPdf();
    void showPage(int page);  // 1 for the first

private:
    void buildToolBar();
    QAction *addToolAction(const char *objectName, ReportText caption, ReportText hint,
                           const QKeySequence &shortcut, std::function<void()> handler);
    void paintPreview(QPrinter *printer);
    void updatePageLabel();
    void runHandler(const std::function<void()> &handler);

    Document m_document;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_preview = nullptr;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_pageLabel = nullptr;
};

} // namespace nexor::report
