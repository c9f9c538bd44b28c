/*
 * Replaces control characters, meaning C0, DEL and C1, with a visible \xHH escape and leaves every
 * other character as it is.
 */
#include "core/escaped_controls.h"

#include <algorithm>

namespace nexor {

namespace {

bool isControl(QChar c) { return c.unicode() < u' ' || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); }

} // namespace

QString escapedControls(QStringView text) {
    // Text without control characters is returned as a plain copy.
    if (std::none_of(text.begin(), text.end(), isControl)) return text.toString();
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    QString result;
    result.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (!isControl(c)) {
            result += c;
            continue;
        }
        result += QLatin1String("\\x");
        // A tab becomes "\x09" and U+0085 becomes "\x85". The highest control character, 0x9F, has
        // a high nibble of 9, so two hex digits always suffice.
        result += QLatin1Char(kHexDigits[c.unicode() >> 4]);
        result += QLatin1Char(kHexDigits[c.unicode() & 0xF]);
    }
    return result;
}

} // namespace nexor
