/*
 * Measures and breaks text in millimetres on a 1×1 image set to kDotsPerInch, with hinting off, so
 * results do not depend on the screen or printer. layOut returns a single unwrapped line directly;
 * other text goes through QTextLayout with its line feeds turned into line separators.
 */
#include "core/report/text_metrics.h"

#include "core/report/design_fonts.h"
#include "core/report/units.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

namespace nexor::report {

namespace {

QPaintDevice &measuringDevice() {
    // Made once, on first use, and shared by every measurement. Dots per metre are 1200 / 0.0254 =
    // 47244.09, rounded to 47244.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = qRound(TextMetrics::kDotsPerInch / (kMillimetresPerInch / 1000.0));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

// Hinting fits glyphs to a device's pixel grid; without it advances are the design ones.
QFont unhinted(const QFont &designed) {
    QFont font = DesignFonts::resolved(designed);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double toMm(double dots) { return dotsToMm(dots, TextMetrics::kDotsPerInch); }

// Drops trailing blanks and line separators, so the break character that QTextLayout leaves at a
// line's end, and a space before a wrap, do not appear in the line's text.
QString withoutLineEnd(QString line) {
    while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator)) line.chop(1);
    return line;
}

} // namespace

double TextMetrics::lineHeight(const QFont &font) {
    return toMm(QFontMetricsF(unhinted(font), &measuringDevice()).lineSpacing());
}

double TextMetrics::width(const QString &text, const QFont &font) {
    return toMm(QFontMetricsF(unhinted(font), &measuringDevice()).horizontalAdvance(text));
}

TextBlock TextMetrics::layOut(const QString &text, const QFont &font, double widthMm, bool wordWrap) {
    TextBlock block;
    block.lineHeight = lineHeight(font);
    // Empty text gives no lines but still a line height, so the block's height is 0.
    if (text.isEmpty()) return block;
    // A text printed as it stands on one line needs no layout: it is its only line.
    const bool oneLine = !text.contains(u'\n') && !text.contains(u'\r') && !text.contains(QChar::LineSeparator);
    if (!wordWrap && oneLine) {
        block.lines << withoutLineEnd(text);
        return block;
    }

    QString prepared = text;
    // CR is removed and LF becomes U+2028, at which QTextLayout breaks within one paragraph:
    // "a\r\nb" gives the lines "a" and "b".
    prepared.remove(u'\r').replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(prepared, unhinted(font), &measuringDevice());
    QTextOption option;
    option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    layout.setTextOption(option);
    // Without wrap, lines get 1e9 dots, about 21 km at 1200 dpi, so they break only at the
    // separators.
    const double lineWidth = wordWrap ? mmToDots(widthMm, kDotsPerInch) : 1e9;
    layout.beginLayout();
    // createLine gives an invalid line once all the text is placed, which ends the loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        block.lines << withoutLineEnd(prepared.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return block;
}

} // namespace nexor::report
