#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace nexor::report {

// A text broken into the lines it takes in a given width.
struct TextBlock {
    QStringList lines;
    double lineHeight = 0;  // mm

    double height() const { return lineHeight * lines.size(); }
};

// Text is measured on a fixed high-resolution device, never on the screen or the printer,
// so a report breaks its lines and pages the same way wherever it is laid out.
class TextMetrics {
public:
    static constexpr int kDotsPerInch = 1200;

    // Breaks at line feeds; with word wrap also at word boundaries to fit the width (a word
    // longer than the width is broken where it must).
    static TextBlock layOut(const QString &text, const QFont &font, double widthMm, bool wordWrap);
    static double width(const QString &text, const QFont &font);  // mm, one line
    static double lineHeight(const QFont &font);                   // mm
};

} // namespace nexor::report
