/*
 * Formats a double through a display pattern made of 0, #, point, comma and literal characters.
 * formatFloat splits the format into positive, negative and zero sections and parses the one it
 * needs into tokens and placeholder counts. It gets the value's decimal digits as text from
 * roundedDigits, and render then walks the tokens, writing digits, locale separators and literals.
 * Rounding works on the digit string, not on the double. Non-finite values and an empty first
 * section go to generalFormat instead.
 */
#include "core/format_float.h"

#include "core/text.h"

#include <cmath>
#include <vector>

namespace nexor {

namespace {

bool isQuote(QChar c) { return c == u'\'' || c == u'"'; }

// The sections of a format, split at the semicolons outside quotes.
QStringList splitSections(const QString &format) {
    QStringList sections;
    QString current;
    // Null while outside quotes; otherwise the quote that opened the current literal, which only
    // the same character closes.
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            // Skips the append, so the semicolon itself belongs to no section.
            continue;
        }
        current.append(c);
    }
    // The last section is appended even when empty, so the list is never empty; "0;" gives {"0",
    // ""}.
    sections.append(current);
    return sections;
}

// One rendering step: a digit placeholder before or after the point, the point itself, or literal
// text.
struct Token {
    enum Kind { IntegerDigit, FractionDigit, Point, Literal } kind;
    QString text;  // the literal's text
};

struct Pattern {
    std::vector<Token> tokens;
    int integerPlaceholders = 0;
    int minIntegerDigits = 0;
    int fractionPlaceholders = 0;
    // Position of the last '0' after the point; trailing zeros beyond it are dropped, e.g. "0.0#"
    // gives 1 of 2 placeholders.
    int minFractionDigits = 0;
    bool grouping = false;
};

Pattern parsePattern(QStringView section) {
    Pattern pattern;
    bool afterPoint = false;
    int firstIntegerZero = -1;
    auto addLiteral = [&](QStringView text) {
        // Adjacent literals merge into one token.
        if (!pattern.tokens.empty() && pattern.tokens.back().kind == Token::Literal)
            pattern.tokens.back().text += text;
        else
            pattern.tokens.push_back({Token::Literal, text.toString()});
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (isQuote(c)) {
            const qsizetype end = section.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section as literal; i lands on the closing
            // quote or the end, and the loop's ++i steps past it.
            const qsizetype stop = end < 0 ? section.size() : end;
            addLiteral(section.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++pattern.fractionPlaceholders;
                // Set to the count so far, so a '#' before a later '0' is also required, e.g.
                // ".#0" gives 2.
                if (c == u'0') pattern.minFractionDigits = pattern.fractionPlaceholders;
                pattern.tokens.push_back({Token::FractionDigit, {}});
            } else {
                // Records the index of the first integer '0'; every placeholder from there on, '#'
                // or not, counts as required.
                if (c == u'0' && firstIntegerZero < 0) firstIntegerZero = pattern.integerPlaceholders;
                ++pattern.integerPlaceholders;
                pattern.tokens.push_back({Token::IntegerDigit, {}});
            }
        } else if (c == u'.') {
            // Only the first point becomes a token; digits after later points still count as
            // fraction digits.
            if (!afterPoint) pattern.tokens.push_back({Token::Point, {}});
            afterPoint = true;
        } else if (c == u',') {
            // A comma after the point is dropped; in the integer part its position does not
            // matter.
            if (!afterPoint) pattern.grouping = true;
        } else {
            addLiteral(section.mid(i, 1));
        }
    }
    // E.g. "##0" has 3 placeholders with the first zero at 2, so at least 1 integer digit is
    // written.
    if (firstIntegerZero >= 0) pattern.minIntegerDigits = pattern.integerPlaceholders - firstIntegerZero;
    return pattern;
}

// The decimal digits of a magnitude rounded half up to a number of decimals: the integer
// digits without leading zeros and exactly `decimals` fraction digits.
struct Digits {
    QString integer;
    QString fraction;
    // True for empty strings as well, as for a zero magnitude with no decimals.
    bool isZero() const {
        for (QChar c : integer + fraction)
            if (c != u'0') return false;
        return true;
    }
};

Digits roundedDigits(double magnitude, int decimals) {
    Digits digits;
    if (magnitude != 0.0) {
        // d.dddddddddddddde±x: the 15 significant digits a double holds.
        const QString scientific = QString::number(magnitude, 'e', 14);
        const qsizetype e = scientific.indexOf(u'e');
        // The 15 significant digits without the point: the first digit plus the 14 after it.
        const QString mantissa = scientific.left(1) + scientific.mid(2, e - 2);
        // Digits before the point, e.g. 1.23e+02 gives 3.
        const int integerLength = scientific.mid(e + 1).toInt() + 1;
        if (integerLength <= 0) {
            // Below 1, zeros fill the gap before the first significant digit: 0.00123 has exponent
            // -3, length -2, fraction "00123...".
            digits.fraction = QString(-integerLength, u'0') + mantissa;
        } else if (integerLength >= mantissa.size()) {
            // With 15 or more integer digits, zeros pad the integer and nothing goes to the
            // fraction.
            digits.integer = mantissa + QString(integerLength - mantissa.size(), u'0');
        } else {
            digits.integer = mantissa.left(integerLength);
            digits.fraction = mantissa.mid(integerLength);
        }
    }
    if (digits.fraction.size() > decimals) {
        // Half up on the first dropped digit alone: 0.125 to 2 decimals sees '5' and becomes 0.13.
        const bool roundUp = digits.fraction[decimals] >= u'5';
        digits.fraction.truncate(decimals);
        if (roundUp) {
            QString all = digits.integer + digits.fraction;
            qsizetype i = all.size() - 1;
            // Carry: trailing nines become zeros, and if all were nines a leading 1 is added; 9.96
            // to 1 decimal gives "99", then "100", split into "10" and "0".
            for (; i >= 0 && all[i] == u'9'; --i) all[i] = u'0';
            if (i >= 0)
                all[i] = QChar(all[i].unicode() + 1);
            else
                all.prepend(u'1');
            digits.integer = all.left(all.size() - decimals);
            digits.fraction = all.right(decimals);
        }
    }
    // The fraction is padded to exactly `decimals` digits and the integer's leading zeros are
    // stripped, so a value below 1 has an empty integer part.
    digits.fraction = digits.fraction.leftJustified(decimals, u'0');
    while (digits.integer.startsWith(u'0')) digits.integer.remove(0, 1);
    return digits;
}

QString render(const Pattern &pattern, const Digits &digits, const QLocale &locale) {
    // Padding to minIntegerDigits writes the zeros the pattern requires; with no '0' placeholder
    // an empty integer writes nothing, so "#.00" with 0.5 gives ".50".
    const QString integer = digits.integer.rightJustified(pattern.minIntegerDigits, u'0');
    QString fraction = digits.fraction;
    while (fraction.size() > pattern.minFractionDigits && fraction.endsWith(u'0')) fraction.chop(1);

    QString out;
    qsizetype written = 0;
    // Writes the next count digits, with a group separator after each when a multiple of three
    // digits remains; written is shared by all placeholders, so grouping counts from the integer's
    // right end.
    auto writeIntegerDigits = [&](qsizetype count) {
        for (qsizetype n = 0; n < count; ++n) {
            out += integer[written++];
            const qsizetype remaining = integer.size() - written;
            if (pattern.grouping && remaining > 0 && remaining % 3 == 0) out += locale.groupSeparator();
        }
    };
    // Digits beyond the placeholders all go to the first one.
    const qsizetype extra = integer.size() - pattern.integerPlaceholders;
    int placeholder = 0;
    int fractionIndex = 0;
    for (const Token &token : pattern.tokens) {
        switch (token.kind) {
        case Token::IntegerDigit: {
            // Placeholders match digits from the right; this one writes only when the integer has
            // a digit at this place, so "###" with 5 writes only at the last placeholder.
            const qsizetype fromRight = pattern.integerPlaceholders - 1 - placeholder;
            // The first placeholder also takes the digits that no placeholder has room for, e.g.
            // "0" with 1234 writes all four.
            if (placeholder == 0 && extra > 0)
                writeIntegerDigits(extra + 1);
            else if (fromRight < integer.size())
                writeIntegerDigits(1);
            ++placeholder;
            break;
        }
        case Token::Point:
            // A pattern with no integer placeholders, such as ".00", still writes the whole
            // integer before the point.
            if (pattern.integerPlaceholders == 0) writeIntegerDigits(integer.size());
            // No point once every fraction digit was dropped, e.g. "0.##" with 2 writes "2".
            if (!fraction.isEmpty()) out += locale.decimalPoint();
            break;
        case Token::FractionDigit:
            // Fraction placeholders past the kept digits write nothing.
            if (fractionIndex < fraction.size()) out += fraction[fractionIndex];
            ++fractionIndex;
            break;
        case Token::Literal:
            out += token.text;
            break;
        }
    }
    return out;
}

// formatNumber's text with '.' replaced by the locale's decimal point, without grouping; used for
// infinities, NaN and an empty first section.
QString generalFormat(double value, const QLocale &locale) {
    QString text = formatNumber(value);
    text.replace(u'.', locale.decimalPoint());
    return text;
}

} // namespace

QString formatFloat(const QString &format, double value, const QLocale &locale) {
    if (!std::isfinite(value)) return generalFormat(value, locale);
    const QStringList sections = splitSections(format);
    // splitSections never returns an empty list, so first() exists.
    if (sections.first().isEmpty()) return generalFormat(value, locale);
    const Pattern positive = parsePattern(sections.first());
    // The positive section's decimals decide whether the value counts as zero: 0.004 with
    // "0.00;;'nada'" rounds to "00" and writes nada.
    const Digits digits = roundedDigits(std::fabs(value), positive.fractionPlaceholders);

    // A section beyond the list is an empty view and is treated like an empty section.
    auto section = [&](int index) -> QStringView {
        return index < sections.size() ? QStringView(sections[index]) : QStringView();
    };
    // A negative value that rounds to zero takes this path and gets no '-', so -0.001 with "0.00"
    // writes 0.00.
    if (digits.isZero()) {
        if (section(2).isEmpty()) return render(positive, digits, locale);
        const Pattern zero = parsePattern(section(2));
        // The zero section renders a true zero, not the rounded value.
        return render(zero, roundedDigits(0.0, zero.fractionPlaceholders), locale);
    }
    if (value > 0) return render(positive, digits, locale);
    if (section(1).isEmpty()) return QLatin1Char('-') + render(positive, digits, locale);
    const Pattern negative = parsePattern(section(1));
    // The negative section writes no sign of its own; any '-' or parentheses come from its
    // literals, and the digits are rounded again to its own decimals.
    return render(negative, roundedDigits(std::fabs(value), negative.fractionPlaceholders), locale);
}

} // namespace nexor
