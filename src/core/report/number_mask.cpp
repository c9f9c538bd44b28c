/*
 * Formats a number through a grid display mask in three stages. splitSections cuts the mask at
 * semicolons outside quotes, parseSection reads one section into prefix, suffix and digit counts,
 * and digitsOf writes the rounded magnitude with the locale's separators. formatNumberMask uses
 * the zero section for exactly zero and the negative section for negative values. Otherwise it
 * uses the positive section, adding a minus sign when the rounded value is not zero.
 */
#include "core/report/number_mask.h"

#include <QStringList>
#include <cmath>

namespace nexor::report {

namespace {

struct MaskSection {
    QString prefix;
    QString suffix;
    bool hasDigits = false;
    bool grouping = false;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }
bool isPlaceholder(QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; }

QStringList splitSections(const QString &mask) {
    // Starts with one empty section so an empty mask still yields a positive section.
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        // Quote characters stay in the section text because parseSection reads them again; only a
        // ';' outside quotes splits.
        sections.last().append(c);
    }
    return sections;
}

MaskSection parseSection(const QString &text) {
    MaskSection section;
    bool inDecimals = false;
    // Literal text goes to the prefix until the first placeholder and to the suffix after it.
    auto literal = [&section](QStringView part) { (section.hasDigits ? section.suffix : section.prefix) += part; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isQuote(c)) {
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? text.size() : end;
            // An unclosed quote takes the rest of the section as literal text.
            literal(QStringView(text).mid(i + 1, stop - i - 1));
            i = stop;
        } else if (!isPlaceholder(c) || !section.suffix.isEmpty()) {
            literal(QStringView(&c, 1));
        } else {
            section.hasDigits = true;
            if (c == u'.') {
                inDecimals = true;
            } else if (c == u',') {
                // A comma counts only in the integer part; in the decimals it is ignored.
                section.grouping = section.grouping || !inDecimals;
            } else if (inDecimals) {
                ++section.maxDecimals;
                // minDecimals becomes the position of the last '0': "0.0##" gives at most 3
                // decimals and at least 1.
                if (c == u'0') section.minDecimals = section.maxDecimals;
            } else if (c == u'0') {
                ++section.minIntegerDigits;
            }
        }
    }
    return section;
}

QString groupThousands(const QString &digits, const QString &separator) {
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Puts a separator before each digit whose remaining count is a multiple of three:
        // "1234567" becomes "1.234.567" with '.'.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
        grouped += digits.at(i);
    }
    return grouped;
}

// The digits of a non-negative value as the section writes them, without prefix or suffix.
// Halves round away from zero, as the ERP's grids show them.
QString digitsOf(double magnitude, const MaskSection &section, const QLocale &locale) {
    const double scale = std::pow(10.0, section.maxDecimals);
    // Rounds before formatting: 0.125 with 2 decimals is 12.5 hundredths, which rounds to 13 and
    // gives "0.13".
    const QString fixed = QString::number(std::round(magnitude * scale) / scale, 'f', section.maxDecimals);
    const qsizetype point = fixed.indexOf(u'.');
    QString integer = point < 0 ? fixed : fixed.left(point);
    QString decimals = point < 0 ? QString() : fixed.mid(point + 1);

    // The integer 0 is dropped when the mask has no '0' before the point: "#.00" writes 0.5 as
    // ",50" in Brazil.
    if (integer == u"0" && section.minIntegerDigits == 0) integer.clear();
    while (integer.size() < section.minIntegerDigits) integer.prepend(u'0');
    if (section.grouping) integer = groupThousands(integer, locale.groupSeparator());
    while (decimals.size() > section.minDecimals && decimals.endsWith(u'0')) decimals.chop(1);
    return decimals.isEmpty() ? integer : integer + locale.decimalPoint() + decimals;
}

bool roundsToZero(double magnitude, int decimals) { return std::round(magnitude * std::pow(10.0, decimals)) == 0; }

} // namespace

QString formatNumberMask(double value, const QString &mask, const QLocale &locale) {
    const QStringList sections = splitSections(mask);
    const double magnitude = std::fabs(value);
    const MaskSection positive = parseSection(sections.first());

    if (value == 0 && sections.size() > 2 && !sections.at(2).isEmpty()) {
        const MaskSection zero = parseSection(sections.at(2));
        // A section without placeholders prints only its text: "0;(0);-" writes zero as "-".
        return zero.prefix + (zero.hasDigits ? digitsOf(0, zero, locale) : QString()) + zero.suffix;
    }
    if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        const MaskSection negative = parseSection(sections.at(1));
        // The magnitude is passed, so any sign comes from the section's literals: "0;(0)" writes
        // -3 as "(3)".
        return negative.prefix + (negative.hasDigits ? digitsOf(magnitude, negative, locale) : QString()) +
               negative.suffix;
    }
    // Without placeholders only the section's text is printed, whatever the value.
    if (!positive.hasDigits) return positive.prefix + positive.suffix;
    // No minus when rounding hides the value: -0.004 through "0.00" prints "0,00", not "-0,00".
    const bool signed_ = value < 0 && !roundsToZero(magnitude, positive.maxDecimals);
    return (signed_ ? QStringLiteral("-") : QString()) + positive.prefix + digitsOf(magnitude, positive, locale) +
           positive.suffix;
}

} // namespace nexor::report
