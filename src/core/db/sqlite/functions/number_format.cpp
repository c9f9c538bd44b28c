/*
 * Formats, rounds and parses numbers in Oracle style. toDecimal turns a double into digit strings
 * in a Decimal, so shifting and rounding work on decimal digits. For a mask, parseMask builds a
 * NumberMask. The value is then shifted by V and rounded to the mask's decimals. integerPart and
 * fractionPart lay the digits out, and formatOracleNumber adds $ and the sign.
 */
#include "core/db/sqlite/functions/number_format.h"
#include "core/db/sqlite/engine_errors.h"


#include <QRegularExpression>
#include <cmath>

namespace nexor::db::sqlite {

namespace {

// A number as decimal digits, as Oracle keeps it: rounding works on these digits, so
// 1.005 rounds to 1.01 although the nearest double lies below it.
struct Decimal {
    // Cleared for zero so that zero never prints as negative.
    bool negative = false;
    QString integer;   // no leading zeros; empty for zero
    QString fraction;  // no trailing zeros

    bool isZero() const { return integer.isEmpty() && fraction.isEmpty(); }
};

// Prints the magnitude with 15 significant digits, then places the point using the exponent. For
// 1.5e-07, digits "15" and point 1-7=-6 get six zeros prepended, giving fraction "00000015". For
// 1.2e+20, "12" is padded to 21 integer digits.
Decimal toDecimal(double value) {
    Decimal d;
    d.negative = value < 0;
    const QString text = QString::number(std::fabs(value), 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    const QString mantissa = e < 0 ? text : text.left(e);
    const int exponent = e < 0 ? 0 : text.mid(e + 1).toInt();
    const qsizetype dot = mantissa.indexOf(u'.');
    const QString digits = dot < 0 ? mantissa : mantissa.left(dot) + mantissa.mid(dot + 1);
    qsizetype point = (dot < 0 ? mantissa.size() : dot) + exponent;
    QString all = digits;
    if (point > all.size()) all += QString(point - all.size(), u'0');
    if (point < 0) {
        all = QString(-point, u'0') + all;
        point = 0;
    }
    d.integer = all.left(point);
    d.fraction = all.mid(point);
    while (d.integer.startsWith(u'0')) d.integer.remove(0, 1);
    while (d.fraction.endsWith(u'0')) d.fraction.chop(1);
    if (d.isZero()) d.negative = false;
    return d;
}

// Moves the point places to the right (the V of a mask).
void shiftLeft(Decimal &d, int places) {
    // Pads the fraction so enough digits exist to move: 12.3 shifted 2 gives integer "1230" and an
    // empty fraction.
    QString fraction = d.fraction.leftJustified(places, u'0');
    d.integer += fraction.left(places);
    d.fraction = fraction.mid(places);
    while (d.integer.startsWith(u'0')) d.integer.remove(0, 1);
    while (d.fraction.endsWith(u'0')) d.fraction.chop(1);
}

// Rounds half away from zero to the given number of decimals.
void roundTo(Decimal &d, int decimals) {
    // Only the first dropped digit decides rounding. Carries ripple through nines: 9.995 at 2
    // decimals gives "999", which becomes "1000", split as "10" and "00", so the result is 10.
    if (d.fraction.size() <= decimals) return;
    const bool up = d.fraction[decimals] >= u'5';
    d.fraction = d.fraction.left(decimals);
    if (up) {
        QString all = d.integer + d.fraction;
        qsizetype i = all.size() - 1;
        while (i >= 0 && all[i] == u'9') all[i--] = u'0';
        if (i >= 0) all[i] = QChar(all[i].unicode() + 1);
        else all.prepend(u'1');
        d.integer = all.left(all.size() - decimals);
        d.fraction = all.right(decimals);
    }
    while (d.integer.startsWith(u'0')) d.integer.remove(0, 1);
    while (d.fraction.endsWith(u'0')) d.fraction.chop(1);
    if (d.isZero()) d.negative = false;
}

// width is the mask length after FM is removed, with sign and $ still counted.
struct NumberMask {
    bool fill = false, dollar = false, leadingSign = false, trailingSign = false, trailingMinus = false, point = false;
    QString integer;   // '0', '9', ',' in order
    QString fraction;  // '0', '9'
    // These digits are also appended to integer, so they take output positions.
    int shift = 0;     // digits after V
    qsizetype width = 0;
};

[[noreturn]] void badMask(QStringView mask) {
    fail(Fault::InvalidNumberFormat, mask.toString());
}

// Upper-cases the mask, then strips FM, one sign (leading S, else trailing MI, else trailing S)
// and a $. G and D act as ',' and '.'. A separator after the point or V, a second point or V, any
// other character, or no digits at all fails.
NumberMask parseMask(QStringView mask) {
    NumberMask m;
    QString text = mask.toString().toUpper();
    if (text.startsWith(QStringLiteral("FM"))) {
        m.fill = true;
        text.remove(0, 2);
    }
    m.width = text.size();
    if (text.startsWith(u'S')) {
        m.leadingSign = true;
        text.remove(0, 1);
    } else if (text.endsWith(QStringLiteral("MI"))) {
        m.trailingMinus = true;
        text.chop(2);
    } else if (text.endsWith(u'S')) {
        m.trailingSign = true;
        text.chop(1);
    }
    if (text.startsWith(u'$')) {
        m.dollar = true;
        text.remove(0, 1);
    }
    bool afterV = false;
    for (QChar c : text) {
        if (c == u'0' || c == u'9') {
            if (afterV) {
                ++m.shift;
                m.integer += c;
            } else if (m.point) {
                m.fraction += c;
            } else {
                m.integer += c;
            }
        } else if ((c == u',' || c == u'G') && !m.point && !afterV) {
            m.integer += u',';
        } else if ((c == u'.' || c == u'D') && !m.point && !afterV) {
            m.point = true;
        } else if (c == u'V' && !m.point && !afterV) {
            afterV = true;
        } else {
            badMask(mask);
        }
    }
    if (m.integer.isEmpty() && m.fraction.isEmpty()) badMask(mask);
    return m;
}

// Digits fill positions right to left, skipping separators. Positions further left show '0' from
// the mask's first '0' onward, and a blank otherwise. "0,999" with 42 gives "0,042", while "9,999"
// gives "   42".
QString integerPart(const NumberMask &m, const QString &digits) {
    const qsizetype firstZero = m.integer.indexOf(u'0');
    QString out(m.integer.size(), u' ');
    qsizetype k = digits.size() - 1;
    for (qsizetype p = m.integer.size() - 1; p >= 0; --p) {
        if (m.integer[p] == u',') continue;
        if (k >= 0) out[p] = digits[k--];
        else if (firstZero >= 0 && p >= firstZero) out[p] = u'0';
    }
    // A group separator shows only once a digit stands to its left.
    bool digitSeen = false;
    for (qsizetype p = 0; p < out.size(); ++p) {
        if (m.integer[p] == u',') out[p] = digitSeen ? u',' : u' ';
        else digitSeen = digitSeen || out[p] != u' ';
    }
    // Zero under a digits-only mask would be all blanks, so 0 with "999" prints "  0".
    if (!digitSeen && m.fraction.isEmpty() && !m.integer.isEmpty()) out[out.size() - 1] = u'0';
    return out;
}

QString fractionPart(const NumberMask &m, const QString &digits) {
    QString out = digits.leftJustified(m.fraction.size(), u'0');
    // Under FM, trailing zeros are dropped only while they sit on '9' positions, so 0.5 with
    // ".909" gives "50".
    if (m.fill)
        while (!out.isEmpty() && out.back() == u'0' && m.fraction[out.size() - 1] == u'9') out.chop(1);
    return out;
}

} // namespace

QString oracleNumberText(double value) {
    // NaN gives an empty string.
    if (!std::isfinite(value)) return value > 0 ? QStringLiteral("~") : value < 0 ? QStringLiteral("-~") : QString();
    const Decimal d = toDecimal(value);
    if (d.isZero()) return QStringLiteral("0");
    QString text = d.negative ? QStringLiteral("-") : QString();
    text += d.integer;
    // No leading zero is written: 0.5 gives ".5".
    if (!d.fraction.isEmpty()) text += u'.' + d.fraction;
    return text;
}

QString formatOracleNumber(double value, QStringView mask) {
    const NumberMask m = parseMask(mask);
    Decimal d = toDecimal(value);
    shiftLeft(d, m.shift);
    roundTo(d, int(m.fraction.size()));
    const qsizetype positions = m.integer.size() - m.integer.count(u',');
    // For example, 1234 with "999" prints "####".
    if (d.integer.size() > positions || !std::isfinite(value)) return QString(m.width + 1, u'#');

    QString body = integerPart(m, d.integer);
    if (m.point) body += u'.' + fractionPart(m, d.fraction);
    const qsizetype first = [&] {
        for (qsizetype i = 0; i < body.size(); ++i)
            if (body[i] != u' ') return i;
        return body.size();
    }();
    if (m.dollar) body.insert(first, u'$');
    QString text;
    if (m.leadingSign) {
        body.insert(first, d.negative ? u'-' : u'+');
        text = body;
    } else if (m.trailingSign) {
        text = body + (d.negative ? u'-' : u'+');
    } else if (m.trailingMinus) {
        text = body + (d.negative ? u'-' : u' ');
    } else {
        // After the blank is prepended, text[first] is the character just left of the first
        // printed one. So -5 with "999" gives "  -5", and with $ the minus comes before the $.
        text = u' ' + body;
        if (d.negative) text[first] = u'-';
    }
    return m.fill ? text.trimmed() : text;
}

namespace {

double toDouble(const Decimal &d) {
    const QString text = (d.negative ? QStringLiteral("-") : QString()) + (d.integer.isEmpty() ? QStringLiteral("0") : d.integer) +
                         (d.fraction.isEmpty() ? QString() : u'.' + d.fraction);
    return text.toDouble();
}

// Negative decimals work in binary at a power of ten: 1234.5 at -2 becomes 12.345, rounded to 12,
// times 100, giving 1200. Otherwise the decimal digits are rounded or cut and read back.
double scaledBy(double value, int decimals, bool round) {
    if (!std::isfinite(value)) return value;
    if (decimals < 0) {
        const double scale = std::pow(10.0, -decimals);
        return (round ? std::round(value / scale) : std::trunc(value / scale)) * scale;
    }
    Decimal d = toDecimal(value);
    if (round) roundTo(d, decimals);
    else d.fraction = d.fraction.left(decimals);
    return toDouble(d);
}

} // namespace

double roundOracleNumber(double value, int decimals) { return scaledBy(value, decimals, true); }

double truncateOracleNumber(double value, int decimals) { return scaledBy(value, decimals, false); }

double parseOracleNumber(QStringView text) {
    // Accepts an optional sign, digits with an optional point or a leading point, an optional
    // exponent, and surrounding blanks. Anything else, including empty text, fails.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    const QString s = text.toString();
    if (!number.match(s).hasMatch()) fail(Fault::InvalidNumber);
    return s.trimmed().toDouble();
}

} // namespace nexor::db::sqlite
