/*
 * Chooses the file a report is saved to as PDF. choosePdfFile turns the title into a suggested
 * name and passes it to the installed chooser, or to the save dialog when none is installed. It
 * then adds ".pdf" to an answer that has no suffix. The chooser is a single function-local static,
 * and setPdfFileChooser swaps it out and hands back the one it replaced.
 */
#include "core/report/pdf_file_chooser.h"

#include "core/report/report_texts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace nexor::report {

namespace {

QString askWithSaveDialog(QWidget *parent, const QString &suggestedName) {
    const QString filters =
        reportText(ReportText::SavePdfFilter) + QStringLiteral(";;") + reportText(ReportText::SaveAllFilesFilter);
    return QFileDialog::getSaveFileName(parent, reportText(ReportText::SavePdfTitle), suggestedName, filters);
}

PdfFileChooser &installedChooser() {
    static PdfFileChooser chooser;
    return chooser;
}

// Trimming runs before the replacement, and each run of forbidden characters becomes one space, so
// "A/B" gives "A B.pdf". Only a title that is empty after trimming takes the default name.
QString suggestedNameFor(const QString &title) {
    static const QRegularExpression notInFileNames(QStringLiteral(R"([\\/:*?"<>|]+)"));
    QString name = title.trimmed();
    name.replace(notInFileNames, QStringLiteral(" "));
    if (name.isEmpty()) name = reportText(ReportText::SavePdfDefaultName);
    return name + QStringLiteral(".pdf");
}

} // namespace

PdfFileChooser setPdfFileChooser(PdfFileChooser chooser) {
    return std::exchange(installedChooser(), std::move(chooser));
}

QString choosePdfFile(QWidget *parent, const QString &title) {
    const PdfFileChooser &chooser = installedChooser();
    const QString suggested = suggestedNameFor(title);
    QString fileName = chooser ? chooser(parent, suggested) : askWithSaveDialog(parent, suggested);
    // An empty answer (cancel) is left empty. "relatorio" becomes "relatorio.pdf", while
    // "relatorio.txt" keeps its own suffix.
    if (!fileName.isEmpty() && QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".pdf");
    return fileName;
}

} // namespace nexor::report
