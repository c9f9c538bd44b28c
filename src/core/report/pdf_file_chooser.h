#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace nexor::report {

// Picks the file a report is saved to as PDF: a file name, or empty when the user cancelled.
// The process has one chooser; by default it is the save dialog, with PDF as the first
// filter. Tests put their own in its place.
using PdfFileChooser = std::function<QString(QWidget *parent, const QString &suggestedName)>;

// Installs a chooser; an empty one brings back the save dialog. Gives the one before.
PdfFileChooser setPdfFileChooser(PdfFileChooser chooser);

// The file chosen, with ".pdf" added when it has no suffix; empty when cancelled. The
// suggested name is made from the title.
QString choosePdfFile(QWidget *parent, const QString &title);

// Installs a chooser for the lifetime of this object and restores the previous one after.
class ScopedPdfFileChooser {
public:
    explicit ScopedPdfFileChooser(PdfFileChooser chooser) : m_previous(setPdfFileChooser(std::move(chooser))) {}
    ~ScopedPdfFileChooser() { setPdfFileChooser(std::move(m_previous)); }
    ScopedPdfFileChooser(const ScopedPdfFileChooser &) = delete;
    ScopedPdfFileChooser &operator=(const ScopedPdfFileChooser &) = delete;

private:
    PdfFileChooser m_previous;
};

} // namespace nexor::report
