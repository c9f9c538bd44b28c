#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/functions/sql_values.h"

#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <vector>

// Oracle's conversion, number and date functions over the stored forms: numbers as SQLite
// numbers, dates as ISO text.




namespace nexor::db::sqlite {

namespace {

bool isNumber(sqlite3_value *value) {
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// A text that holds a date (rather than a number written as text).
std::optional<QDateTime> storedDate(sqlite3_value *value) {
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    return parseIsoDateTime(textOf(value));
}

void toChar(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (isNull(argv[0])) return sqlite3_result_null(context);
    if (argc < 2) return resultText(context, textOf(argv[0]));
    if (isNull(argv[1])) return sqlite3_result_null(context);
    const QString mask = textOf(argv[1]);
    if (!isNumber(argv[0]))
        if (const auto date = storedDate(argv[0])) return resultText(context, formatOracleDate(*date, mask));
    resultText(context, formatOracleNumber(numberOf(argv[0]), mask));
}

void toDate(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(context);
    const QString text = textOf(argv[0]);
    const QDate today = databaseNow().date();
    resultDate(context, argc > 1 ? parseOracleDate(text, textOf(argv[1]), today) : parseOracleDateDefault(text, today));
}

void toNumber(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0])) return sqlite3_result_null(context);
    resultNumber(context, numberOf(argv[0]));
}

int decimalsOf(int argc, sqlite3_value **argv) { return argc > 1 ? int(std::trunc(numberOf(argv[1]))) : 0; }

QDateTime truncatedDate(const QDateTime &value, const QString &unit) {
    const QDate d = value.date();
    const QTime t = value.time();
    if (unit.isEmpty() || unit == u"DD" || unit == u"DDD" || unit == u"J") return QDateTime(d, QTime(0, 0));
    if (unit == u"MM" || unit == u"MON" || unit == u"MONTH" || unit == u"RM") return QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0));
    if (unit == u"Q") return QDateTime(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1), QTime(0, 0));
    if (unit == u"YYYY" || unit == u"YEAR" || unit == u"YY" || unit == u"Y" || unit == u"RRRR" || unit == u"RR" || unit == u"SYYYY")
        return QDateTime(QDate(d.year(), 1, 1), QTime(0, 0));
    if (unit == u"HH" || unit == u"HH24" || unit == u"HH12") return QDateTime(d, QTime(t.hour(), 0));
    if (unit == u"MI") return QDateTime(d, QTime(t.hour(), t.minute()));
    fail(Fault::BadPrecision, unit);
}

// TRUNC(number [, decimals]) or TRUNC(date [, unit]).
void trunc(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (isNull(argv[0])) return sqlite3_result_null(context);
    if (!isNumber(argv[0]))
        if (const auto date = storedDate(argv[0]))
            return resultDate(context, truncatedDate(*date, argc > 1 ? textOf(argv[1]).toUpper() : QString()));
    if (argc > 1 && isNull(argv[1])) return sqlite3_result_null(context);
    resultNumber(context, truncateOracleNumber(numberOf(argv[0]), decimalsOf(argc, argv)));
}

void round(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(context);
    if (!isNumber(argv[0]) && storedDate(argv[0])) throwUnsupported(QStringLiteral("ROUND of a date"));
    resultNumber(context, roundOracleNumber(numberOf(argv[0]), decimalsOf(argc, argv)));
}

// MOD(m, n) keeps the sign of m; MOD(m, 0) is m.
void mod(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(context);
    const double m = numberOf(argv[0]);
    const double n = numberOf(argv[1]);
    resultNumber(context, n == 0 ? m : std::fmod(m, n));
}

// ADD_MONTHS keeps the last day of a month on the last day of the target month.
void addMonths(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(context);
    const QDateTime value = dateOf(argv[0]);
    const int months = int(std::trunc(numberOf(argv[1])));
    const QDate d = value.date();
    QDate moved = d.addMonths(months);
    if (d.day() == d.daysInMonth()) moved = QDate(moved.year(), moved.month(), moved.daysInMonth());
    resultDate(context, QDateTime(moved, value.time()));
}

void lastDay(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0])) return sqlite3_result_null(context);
    const QDateTime value = dateOf(argv[0]);
    const QDate d = value.date();
    resultDate(context, QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), value.time()));
}

constexpr SqlFunction kConversionFunctions[] = {
    {"ORA_TO_CHAR", 1, 2, true, guarded<toChar>},
    // Elements missing from the text take today's month and year: not deterministic.
    {"ORA_TO_DATE", 1, 2, false, guarded<toDate>},
    {"ORA_TO_NUMBER", 1, 2, true, guarded<toNumber>},
    {"ORA_TRUNC", 1, 2, true, guarded<trunc>},
    {"ORA_ROUND", 1, 2, true, guarded<round>},
    {"ORA_MOD", 2, 2, true, guarded<mod>},
    {"ORA_ADD_MONTHS", 2, 2, true, guarded<addMonths>},
    {"ORA_LAST_DAY", 1, 1, true, guarded<lastDay>},
};

} // namespace

std::span<const SqlFunction> conversionFunctions() { return kConversionFunctions; }


namespace {

enum class Element { Literal, FillMode, Year4, Year3, Year2, Year1, RoundYear4, RoundYear2, Month, Day, DayOfYear,
                     Hour24, Hour12, Minute, Second, Meridian };

struct MaskPart {
    Element element;
    QString literal;  // the text of a literal; the spelling of AM/PM
};

struct Spelling {
    QStringView text;
    Element element;
};

// Longest spellings first, so HH24 wins over HH and DDD over DD.
constexpr Spelling kSpellings[] = {
    {u"YYYY", Element::Year4}, {u"RRRR", Element::RoundYear4}, {u"HH24", Element::Hour24}, {u"HH12", Element::Hour12},
    {u"A.M.", Element::Meridian}, {u"P.M.", Element::Meridian}, {u"YYY", Element::Year3}, {u"DDD", Element::DayOfYear},
    {u"YY", Element::Year2}, {u"RR", Element::RoundYear2}, {u"MM", Element::Month}, {u"DD", Element::Day},
    {u"HH", Element::Hour12}, {u"MI", Element::Minute}, {u"SS", Element::Second}, {u"AM", Element::Meridian},
    {u"PM", Element::Meridian}, {u"FM", Element::FillMode}, {u"FX", Element::Literal}, {u"Y", Element::Year1},
};

// Spellings of elements that Oracle knows and this engine does not.
constexpr QStringView kUnsupported[] = {u"SSSSS", u"MONTH", u"MON", u"DAY", u"DY", u"SYYYY", u"IYYY", u"WW", u"IW",
                                        u"CC", u"SCC", u"TZH", u"TZM", u"TZR", u"FF", u"J", u"Q", u"W", u"D", u"E",
                                        u"BC", u"AD"};


std::vector<MaskPart> parseDateMask(QStringView mask) {
    std::vector<MaskPart> parts;
    qsizetype i = 0;
    while (i < mask.size()) {
        const QChar c = mask[i];
        if (c == u'"') {
            const qsizetype close = mask.indexOf(u'"', i + 1);
            if (close < 0) fail(Fault::DateFormatNotRecognized, QStringLiteral("unterminated \"text\""));
            parts.push_back({Element::Literal, mask.mid(i + 1, close - i - 1).toString()});
            i = close + 1;
            continue;
        }
        if (!c.isLetter()) {
            parts.push_back({Element::Literal, QString(c)});
            ++i;
            continue;
        }
        const QStringView rest = mask.mid(i);
        for (QStringView unsupported : kUnsupported) {
            if (!rest.startsWith(unsupported, Qt::CaseInsensitive)) continue;
            bool known = false;
            for (const Spelling &s : kSpellings) known = known || (rest.startsWith(s.text, Qt::CaseInsensitive) && s.text.size() >= unsupported.size());
            if (!known) fail(Fault::DateFormatNotRecognized, unsupported.toString().toUpper());
        }
        bool matched = false;
        for (const Spelling &s : kSpellings) {
            if (!rest.startsWith(s.text, Qt::CaseInsensitive)) continue;
            const QString spelled = rest.first(s.text.size()).toString();
            if (s.text == u"FX") parts.push_back({Element::Literal, QString()});
            else parts.push_back({s.element, s.element == Element::Meridian ? spelled : QString()});
            i += s.text.size();
            matched = true;
            break;
        }
        if (!matched) fail(Fault::DateFormatNotRecognized, mask.toString());
    }
    return parts;
}

QString padded(int value, int width, bool fill) {
    return fill ? QString::number(value) : QString::number(value).rightJustified(width, u'0');
}

int elementWidth(Element e) {
    switch (e) {
    case Element::Year4:
    case Element::RoundYear4: return 4;
    case Element::Year3:
    case Element::DayOfYear: return 3;
    case Element::Year1: return 1;
    default: return 2;
    }
}

bool isNumeric(Element e) { return e != Element::Literal && e != Element::FillMode && e != Element::Meridian; }

struct DateFields {
    int year, month, day = 1, dayOfYear = 0, hour = 0, minute = 0, second = 0;
    bool twelveHour = false;
    int meridian = 0;  // 0 none, 1 AM, 2 PM
};

void assign(DateFields &f, Element e, int value, qsizetype digits, const QDate &today) {
    switch (e) {
    case Element::Year4:
    case Element::RoundYear4: f.year = value; break;
    case Element::Year3: f.year = today.year() / 1000 * 1000 + value; break;
    case Element::Year1: f.year = today.year() / 10 * 10 + value; break;
    case Element::Year2: f.year = digits > 2 ? value : today.year() / 100 * 100 + value; break;
    case Element::RoundYear2: f.year = digits > 2 ? value : (value < 50 ? 2000 : 1900) + value; break;
    case Element::Month: f.month = value; break;
    case Element::Day: f.day = value; break;
    case Element::DayOfYear: f.dayOfYear = value; break;
    case Element::Hour24: f.hour = value; break;
    case Element::Hour12: f.hour = value; f.twelveHour = true; break;
    case Element::Minute: f.minute = value; break;
    case Element::Second: f.second = value; break;
    default: break;
    }
}

QDateTime validated(const DateFields &f) {
    if (f.year < 1 || f.year > 9999) fail(Fault::YearOutOfRange);
    if (f.month < 1 || f.month > 12) fail(Fault::InvalidMonth);
    QDate date(f.year, f.month, 1);
    if (f.dayOfYear > 0) {
        if (f.dayOfYear > QDate(f.year, 1, 1).daysInYear()) fail(Fault::DayOfYearOutOfRange);
        date = QDate(f.year, 1, 1).addDays(f.dayOfYear - 1);
    } else {
        if (f.day < 1 || f.day > date.daysInMonth()) fail(Fault::DayOfMonthOutOfRange);
        date = QDate(f.year, f.month, f.day);
    }
    int hour = f.hour;
    if (f.twelveHour) {
        if (hour < 1 || hour > 12) fail(Fault::Hour12OutOfRange);
        hour = hour % 12 + (f.meridian == 2 ? 12 : 0);
    } else if (hour > 23) {
        fail(Fault::Hour24OutOfRange);
    }
    if (f.minute > 59) fail(Fault::MinutesOutOfRange);
    if (f.second > 59) fail(Fault::SecondsOutOfRange);
    return QDateTime(date, QTime(hour, f.minute, f.second));
}

bool isSeparator(QChar c) { return !c.isLetterOrNumber(); }

} // namespace

QString isoDateTimeText(const QDateTime &value) {
    return QString::number(value.date().year()).rightJustified(4, u'0') + value.toString(QStringLiteral("-MM-dd HH:mm:ss"));
}

std::optional<QDateTime> parseIsoDateTime(QStringView text) {
    static const QRegularExpression iso(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?\\s*$"));
    const QRegularExpressionMatch m = iso.match(text.toString());
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}

QString formatOracleDate(const QDateTime &value, QStringView mask) {
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool fill = false;
    for (const MaskPart &part : parseDateMask(mask)) {
        switch (part.element) {
        case Element::Literal: out += part.literal; break;
        case Element::FillMode: fill = !fill; break;
        case Element::Year4:
        case Element::RoundYear4: out += padded(d.year(), 4, fill); break;
        case Element::Year3: out += padded(d.year() % 1000, 3, fill); break;
        case Element::Year2:
        case Element::RoundYear2: out += padded(d.year() % 100, 2, fill); break;
        case Element::Year1: out += QString::number(d.year() % 10); break;
        case Element::Month: out += padded(d.month(), 2, fill); break;
        case Element::Day: out += padded(d.day(), 2, fill); break;
        case Element::DayOfYear: out += padded(d.dayOfYear(), 3, fill); break;
        case Element::Hour24: out += padded(t.hour(), 2, fill); break;
        case Element::Hour12: out += padded(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2, fill); break;
        case Element::Minute: out += padded(t.minute(), 2, fill); break;
        case Element::Second: out += padded(t.second(), 2, fill); break;
        case Element::Meridian: {
            const bool dotted = part.literal.contains(u'.');
            QString text = t.hour() < 12 ? (dotted ? QStringLiteral("A.M.") : QStringLiteral("AM"))
                                         : (dotted ? QStringLiteral("P.M.") : QStringLiteral("PM"));
            out += part.literal.front().isLower() ? text.toLower() : text;
            break;
        }
        }
    }
    return out;
}

QDateTime parseOracleDate(QStringView text, QStringView mask, const QDate &today) {
    const std::vector<MaskPart> parts = parseDateMask(mask);
    DateFields fields{today.year(), today.month()};
    qsizetype pos = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        const MaskPart &part = parts[k];
        if (part.element == Element::FillMode) continue;
        if (part.element == Element::Literal) {
            while (pos < text.size() && isSeparator(text[pos])) ++pos;
            if (!part.literal.isEmpty() && part.literal.front().isLetterOrNumber() &&
                text.mid(pos).startsWith(part.literal, Qt::CaseInsensitive))
                pos += part.literal.size();
            continue;
        }
        while (pos < text.size() && text[pos].isSpace()) ++pos;
        if (pos >= text.size()) break;  // elements missing at the end keep their defaults
        if (part.element == Element::Meridian) {
            const QStringView rest = text.mid(pos);
            for (QStringView spelling : {u"A.M.", u"P.M.", u"AM", u"PM"}) {
                if (!rest.startsWith(spelling, Qt::CaseInsensitive)) continue;
                fields.meridian = spelling.front().toUpper() == u'A' ? 1 : 2;
                pos += spelling.size();
                break;
            }
            if (fields.meridian == 0) fail(Fault::MeridianRequired);
            continue;
        }
        qsizetype width = elementWidth(part.element);
        const bool nextIsNumeric = k + 1 < parts.size() && isNumeric(parts[k + 1].element);
        if ((part.element == Element::Year2 || part.element == Element::RoundYear2) && !nextIsNumeric) width = 4;
        qsizetype digits = 0;
        while (digits < width && pos + digits < text.size() && text[pos + digits].isDigit()) ++digits;
        if (digits == 0) fail(Fault::NumericExpected);
        assign(fields, part.element, text.mid(pos, digits).toInt(), digits, today);
        pos += digits;
    }
    while (pos < text.size() && text[pos].isSpace()) ++pos;
    if (pos < text.size()) fail(Fault::FormatEndsBeforeInput);
    return validated(fields);
}

QDateTime parseOracleDateDefault(QStringView text, const QDate &today) {
    if (const auto iso = parseIsoDateTime(text)) return *iso;
    static const QRegularExpression dayFirst(QStringLiteral("^\\s*\\d{1,2}\\D\\d{1,2}\\D\\d{4}(\\s|$)"));
    if (!dayFirst.match(text.toString()).hasMatch())
        fail(Fault::LiteralDoesNotMatchFormat, text.toString());
    return parseOracleDate(text, u"DD/MM/YYYY HH24:MI:SS", today);
}


namespace {

// A number as decimal digits, as Oracle keeps it: rounding works on these digits, so
// 1.005 rounds to 1.01 although the nearest double lies below it.
struct Decimal {
    bool negative = false;
    QString integer;   // no leading zeros; empty for zero
    QString fraction;  // no trailing zeros

    bool isZero() const { return integer.isEmpty() && fraction.isEmpty(); }
};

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
    QString fraction = d.fraction.leftJustified(places, u'0');
    d.integer += fraction.left(places);
    d.fraction = fraction.mid(places);
    while (d.integer.startsWith(u'0')) d.integer.remove(0, 1);
    while (d.fraction.endsWith(u'0')) d.fraction.chop(1);
}

// Rounds half away from zero to the given number of decimals.
void roundTo(Decimal &d, int decimals) {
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

struct NumberMask {
    bool fill = false, dollar = false, leadingSign = false, trailingSign = false, trailingMinus = false, point = false;
    QString integer;   // '0', '9', ',' in order
    QString fraction;  // '0', '9'
    int shift = 0;     // digits after V
    qsizetype width = 0;
};

[[noreturn]] void badMask(QStringView mask) {
    fail(Fault::InvalidNumberFormat, mask.toString());
}

NumberMask parseNumberMask(QStringView mask) {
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
    if (!digitSeen && m.fraction.isEmpty() && !m.integer.isEmpty()) out[out.size() - 1] = u'0';
    return out;
}

QString fractionPart(const NumberMask &m, const QString &digits) {
    QString out = digits.leftJustified(m.fraction.size(), u'0');
    if (m.fill)
        while (!out.isEmpty() && out.back() == u'0' && m.fraction[out.size() - 1] == u'9') out.chop(1);
    return out;
}

} // namespace

QString oracleNumberText(double value) {
    if (!std::isfinite(value)) return value > 0 ? QStringLiteral("~") : value < 0 ? QStringLiteral("-~") : QString();
    const Decimal d = toDecimal(value);
    if (d.isZero()) return QStringLiteral("0");
    QString text = d.negative ? QStringLiteral("-") : QString();
    text += d.integer;
    if (!d.fraction.isEmpty()) text += u'.' + d.fraction;
    return text;
}

QString formatOracleNumber(double value, QStringView mask) {
    const NumberMask m = parseNumberMask(mask);
    Decimal d = toDecimal(value);
    shiftLeft(d, m.shift);
    roundTo(d, int(m.fraction.size()));
    const qsizetype positions = m.integer.size() - m.integer.count(u',');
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
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    const QString s = text.toString();
    if (!number.match(s).hasMatch()) fail(Fault::InvalidNumber);
    return s.trimmed().toDouble();
}

} // namespace nexor::db::sqlite
