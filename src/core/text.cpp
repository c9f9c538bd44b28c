/*
 * String helpers: case changes shift only ASCII letters by 32 code units, and formatNumber writes
 * whole values as integers.
 */
#include "core/text.h"

#include <cmath>

namespace nexor {

QString trimBlanks(QStringView text) { return trimmedBlanks(text).toString(); }

QString asciiUpper(QStringView text) {
    QString out = text.toString();
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

QString asciiLower(QStringView text) {
    QString out = text.toString();
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

QString formatNumber(double value) {
    // NaN and infinities take the 'g' branch. Whole values under 1e15 go through qint64, so -0.0
    // prints "0" and 123456789012345.0 prints all its digits.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

} // namespace nexor
