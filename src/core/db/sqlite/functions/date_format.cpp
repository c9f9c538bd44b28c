/*
 * Converts dates to and from text in two ways: fixed ISO text and Oracle-style masks. parseMask
 * splits a mask into parts, each an element or a literal. formatOracleDate walks those parts and
 * writes fields of the value. parseOracleDate walks the same parts, reads digits into a DateFields
 * record, and validated range-checks that record and builds the QDateTime. Errors go through fail
 * with a Fault code.
 */
#include "core/db/sqlite/functions/date_format.h"
#include "core/db/sqlite/engine_errors.h"


#include <QRegularExpression>
#include <QTime>
#include <vector>

namespace nexor::db::sqlite {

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


// Splits a mask left to right. Double-quoted text becomes one literal, and any other non-letter
// becomes a one-character literal. Letters are matched case-insensitively against kSpellings. For
// example, "FMDD.MM" gives FillMode, Day, the literal ".", and Month.
std::vector<MaskPart> parseMask(QStringView mask) {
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
        // An unsupported spelling is rejected unless a supported spelling at least as long also
        // starts here. "DDD" begins with the unsupported "D" but passes, because DDD is longer.
        // "DAY" matches no longer spelling, so it fails naming DAY.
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
            // FX becomes an empty literal. Formatting writes nothing for it, and parsing only
            // skips separators there.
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

// In fill mode a number gets no leading zeros. Otherwise it is zero-padded, so 7 at width 2 gives
// "07". Wider numbers are not cut.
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

// year and month have no initializer; parseOracleDate sets them from today. A dayOfYear of 0 means
// unset.
struct DateFields {
    int year, month, day = 1, dayOfYear = 0, hour = 0, minute = 0, second = 0;
    bool twelveHour = false;
    int meridian = 0;  // 0 none, 1 AM, 2 PM
};

// Short years are completed from today. With today in 2024, Y "7" gives 2027, YYY "5" gives 2005
// and YY "24" gives 2024. RR pivots instead: "49" gives 2049 and "50" gives 1950. For YY and RR,
// more than two digits are taken as the whole year.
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

// Checks year, then month, then day, hour, minute and second, failing on the first bad one. A
// nonzero day of year replaces month and day, but the month is still checked.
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
        // 12 maps to 0 and then gains 12 only for PM. So 12 AM is 00, 12 PM is 12 and 1 PM is 13.
        // With no meridian parsed, the hour counts as AM.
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
    // Time, seconds and fractional seconds are optional, and the fraction is dropped. Absent
    // groups capture empty text, which toInt reads as 0, so "2024-03-01" gives midnight. An
    // impossible date such as 2023-02-30 returns nothing.
    const QRegularExpressionMatch m = iso.match(text.toString());
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}

// FM toggles each time it appears. In "FMDD-FMMM" the day is unpadded but the month is padded
// again.
QString formatOracleDate(const QDateTime &value, QStringView mask) {
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool fill = false;
    for (const MaskPart &part : parseMask(mask)) {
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
        // The meridian follows the time, not the mask's spelling: mask "AM" at 15:00 prints "PM".
        // Dots and lower case are copied from the mask, so "p.m." prints "a.m." in the morning.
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

// pos is a cursor into text. Fields start at day 1 of today's month and year, 00:00:00, and any
// part reached after the text ends keeps its default.
QDateTime parseOracleDate(QStringView text, QStringView mask, const QDate &today) {
    const std::vector<MaskPart> parts = parseMask(mask);
    DateFields fields{today.year(), today.month()};
    qsizetype pos = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        const MaskPart &part = parts[k];
        if (part.element == Element::FillMode) continue;
        if (part.element == Element::Literal) {
            while (pos < text.size() && isSeparator(text[pos])) ++pos;
            // Every run of separators is skipped first, so a "/" in the mask matches "-", a blank
            // or nothing. A literal starting with a letter or digit, such as a quoted "T", is then
            // consumed only if present; otherwise it is passed over.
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
        // A YY or RR with no numeric element after it reads up to four digits, so "01/02/1999"
        // with DD/MM/YY yields 1999. In "YYMMDD" it reads two, so "990102" gets year 99 of today's
        // century.
        if ((part.element == Element::Year2 || part.element == Element::RoundYear2) && !nextIsNumeric) width = 4;
        qsizetype digits = 0;
        while (digits < width && pos + digits < text.size() && text[pos + digits].isDigit()) ++digits;
        // Fewer digits than the width are accepted when a non-digit follows, so "5/3" with DD/MM
        // reads 5 and 3.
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
    // Without ISO text, only day, month and a four-digit year are accepted, split by any
    // non-digits. The time may be absent and then stays midnight.
    static const QRegularExpression dayFirst(QStringLiteral("^\\s*\\d{1,2}\\D\\d{1,2}\\D\\d{4}(\\s|$)"));
    if (!dayFirst.match(text.toString()).hasMatch())
        fail(Fault::LiteralDoesNotMatchFormat, text.toString());
    return parseOracleDate(text, u"DD/MM/YYYY HH24:MI:SS", today);
}

} // namespace nexor::db::sqlite
