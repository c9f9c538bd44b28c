/*
 * Writes a laid-out document to a PDF file titled from the document, throwing FileError when the
 * file cannot be opened for writing.
 */
#include "core/report/pdf_export.h"

#include "core/errors.h"
#include "core/file_error_reason.h"
#include "core/report/document.h"
#include "core/report/report_painter.h"

#include <QFile>
#include <QPdfWriter>

namespace nexor::report {

void exportPdf(const Document &document, const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, fileErrorReason(file)));
    {
        QPdfWriter writer(&file);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Nexor"));
        paintDocument(document, writer);
    }
    file.close();
}

} // namespace nexor::report
