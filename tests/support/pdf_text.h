#pragma once

#include <QString>
#include <QStringList>

// The text of a PDF file as pdftotext lays it out (pages separated by form feeds), or of
// pdfinfo's report on it. Empty when the tool is missing or fails; hasPopplerTools() tells.
bool hasPopplerTools();
QString pdfText(const QString &fileName);
QString pdfInfo(const QString &fileName);

// The pages of pdftotext's text.
QStringList pdfPages(const QString &fileName);

// Text with every run of white space (blanks, line breaks, form feeds) made one blank, so that
// a check does not depend on how a font's widths make pdftotext space or wrap the words.
QString collapsedWhitespace(const QString &text);
QString pdfFlatText(const QString &fileName);
