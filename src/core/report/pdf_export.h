#pragma once

#include <QString>

namespace nexor::report {

struct Document;

// Writes the document to a PDF file on its paper, with its title as the PDF's title.
// Throws nexor::FileError when the file cannot be written.
void exportPdf(const Document &document, const QString &fileName);

} // namespace nexor::report
