#pragma once

class QWidget;

namespace nexor::report {

struct Document;

// Asks the process's printer chooser for a printer and prints the document on it (the pages
// chosen, or all). Gives false, having printed nothing, when no printer was chosen.
bool printDocument(const Document &document, QWidget *parent = nullptr);

} // namespace nexor::report
