/*
 * Runs the poppler command-line tools as child processes and hands back their standard output as
 * UTF-8 text. pdfPages and pdfFlatText are built on pdfText's output.
 */
#include "support/pdf_text.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

QString run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 seconds. A failed start, a timeout or a nonzero exit status all give an empty
    // string.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

bool hasPopplerTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

QString pdfText(const QString &fileName) {
    // The final "-" makes pdftotext write to standard output, which run reads.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), fileName,
                                            QStringLiteral("-")});
}

QString pdfInfo(const QString &fileName) {
    return run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), fileName});
}

QStringList pdfPages(const QString &fileName) {
    // pdftotext ends each page with a form feed, so the split leaves one empty trailing piece. For
    // example, "a\fb\f" splits into "a", "b" and "", and the empty piece is dropped.
    QStringList pages = pdfText(fileName).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QString collapsedWhitespace(const QString &text) {
    return text.simplified();
}

QString pdfFlatText(const QString &fileName) {
    return collapsedWhitespace(pdfText(fileName));
}
