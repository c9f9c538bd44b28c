/*
 * Implements Oracle's TO_CHAR, TO_DATE, TO_NUMBER, TRUNC, ROUND, MOD, ADD_MONTHS and LAST_DAY as
 * SQLite functions, together with the date and number text routines they share. A date mask is
 * split by parseDateMask into MaskPart elements, which formatOracleDate and parseOracleDate both
 * walk. A number mask becomes a NumberMask, and formatNumber fills it from a Decimal. A Decimal
 * holds a double's 15 significant digits as strings, so rounding and truncation work on decimal
 * digits rather than on binary fractions. Every error is raised through fail, which throws, so a
 * failing helper never returns.
 */
#include "core/db/sqlite/engine_errors.h"
#include "core/db/sqlite/functions/sql_values.h"

#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Oracle's conversion, number and date functions over the stored forms: numbers as SQLite
// numbers, dates as ISO text.




namespace nexor::db::sqlite {

namespace {

// Only SQLite's numeric storage classes count here; a number held as text is told apart from a
// date through storedDate.
bool isNumber(sqlite3_value *value) {
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// A text that holds a date (rather than a number written as text).
std::optional<QDateTime> storedDate(sqlite3_value *value) {
    // Integers, floats and blobs are never dates. Text is a date only when parseIsoDateTime
    // accepts it, so '12' stays a number.
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    return parseIsoDateTime(textOf(value));
}

// A number mask as parseNumberMask reads it. width is the mask's length after FM, and formatNumber
// writes width + 1 '#' characters when a value overflows.
struct NumberMask {
    bool fill = false, dollar = false, leadingSign = false, trailingSign = false, trailingMinus = false, point = false;
    std::string integer;   // '0', '9', ',' in order
    std::string fraction;  // '0', '9'
    int shift = 0;         // digits after V
    qsizetype width = 0;
};

// Declared ahead for formatWithMask; both are defined further down, in the second anonymous
// namespace.
NumberMask parseNumberMask(QStringView mask);
std::string formatNumber(double value, const NumberMask &mask);  // Latin-1 text

// A statement's mask, read once: the engine keeps it with the statement while the mask
// stays the same.
struct ParsedMask {
    QByteArray utf8;
    QString text;
    std::optional<NumberMask> number;
};

// Text that parses as an ISO date is formatted with the date mask, and anything else as a number.
// The number mask is parsed on first need and kept in mask.number, so a ParsedMask kept by the
// statement parses it once. An empty formatted text becomes NULL.
void formatWithMask(sqlite3_context *context, sqlite3_value *value, ParsedMask &mask) {
    if (!isNumber(value))
        if (const auto date = storedDate(value)) return resultText(context, formatOracleDate(*date, mask.text));
    if (!mask.number) mask.number = parseNumberMask(mask.text);
    const std::string text = formatNumber(numberOf(value), *mask.number);  // ASCII: its own UTF-8
    if (text.empty()) return sqlite3_result_null(context);
    sqlite3_result_text(context, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// With one argument the value's own text form is returned. With a mask, the ParsedMask kept as
// auxiliary data of argument 1 is reused only while its bytes equal the current mask; otherwise a
// new one is built, used, and handed to SQLite with its deleter.
void toChar(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (isNull(argv[0])) return sqlite3_result_null(context);
    if (argc < 2) return resultText(context, textOf(argv[0]));
    if (isNull(argv[1])) return sqlite3_result_null(context);
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const QByteArrayView maskBytes(utf8, sqlite3_value_bytes(argv[1]));
    if (auto *kept = static_cast<ParsedMask *>(sqlite3_get_auxdata(context, 1)); kept && kept->utf8 == maskBytes)
        return formatWithMask(context, argv[0], *kept);
    auto parsed = std::make_unique<ParsedMask>(ParsedMask{maskBytes.toByteArray(), QString::fromUtf8(maskBytes), std::nullopt});
    formatWithMask(context, argv[0], *parsed);
    // The engine keeps it with the statement, or drops it at once when the mask may change.
    sqlite3_set_auxdata(context, 1, parsed.release(), [](void *p) { delete static_cast<ParsedMask *>(p); });
}

// A NULL text or mask gives NULL. Without a mask, parseOracleDateDefault takes ISO or day-first
// text; with one, parseOracleDate applies it. Both take today's date from databaseNow for the
// elements the text leaves out.
void toDate(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(context);
    const QString text = textOf(argv[0]);
    const QDate today = databaseNow().date();
    resultDate(context, argc > 1 ? parseOracleDate(text, textOf(argv[1]), today) : parseOracleDateDefault(text, today));
}

// The argument is converted through numberOf and stored as a SQLite number.
void toNumber(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0])) return sqlite3_result_null(context);
    resultNumber(context, numberOf(argv[0]));
}

// The decimals argument is truncated toward zero, so 2.7 counts as 2 and -1.5 as -1; it is 0 when
// absent.
int decimalsOf(int argc, sqlite3_value **argv) { return argc > 1 ? int(std::trunc(numberOf(argv[1]))) : 0; }

// The unit arrives upper-cased and picks the field below which everything is cleared; an empty
// unit means the day. Q starts the quarter: August (8) gives (8 - 1) / 3 * 3 + 1 = 7, so July 1st.
// Any other unit throws BadPrecision.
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
    // A stored date takes the date path before the unit is tested for NULL. Only a number reaches
    // truncateOracleNumber, and there a NULL decimals argument gives NULL.
    if (!isNumber(argv[0]))
        if (const auto date = storedDate(argv[0]))
            return resultDate(context, truncatedDate(*date, argc > 1 ? textOf(argv[1]).toUpper() : QString()));
    if (argc > 1 && isNull(argv[1])) return sqlite3_result_null(context);
    resultNumber(context, truncateOracleNumber(numberOf(argv[0]), decimalsOf(argc, argv)));
}

void round(sqlite3_context *context, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(context);
    // A number is rounded half away from zero on its decimal digits. A date throws Unsupported
    // rather than being read as a number.
    if (!isNumber(argv[0]) && storedDate(argv[0])) throwUnsupported(QStringLiteral("ROUND of a date"));
    resultNumber(context, roundOracleNumber(numberOf(argv[0]), decimalsOf(argc, argv)));
}

// MOD(m, n) keeps the sign of m; MOD(m, 0) is m.
void mod(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(context);
    const double m = numberOf(argv[0]);
    const double n = numberOf(argv[1]);
    // std::fmod keeps the dividend's sign, so MOD(-7, 3) is -1. A zero divisor is caught first,
    // because fmod by zero gives NaN.
    resultNumber(context, n == 0 ? m : std::fmod(m, n));
}

// ADD_MONTHS keeps the last day of a month on the last day of the target month.
void addMonths(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(context);
    const QDateTime value = dateOf(argv[0]);
    const int months = int(std::trunc(numberOf(argv[1])));
    const QDate d = value.date();
    QDate moved = d.addMonths(months);
    // The day is forced to the month's last day only when the start was a last day: 2023-02-28
    // plus one month is 2023-03-31, while 2023-02-27 gives 2023-03-27. The time of day is kept.
    if (d.day() == d.daysInMonth()) moved = QDate(moved.year(), moved.month(), moved.daysInMonth());
    resultDate(context, QDateTime(moved, value.time()));
}

void lastDay(sqlite3_context *context, int, sqlite3_value **argv) {
    if (isNull(argv[0])) return sqlite3_result_null(context);
    const QDateTime value = dateOf(argv[0]);
    const QDate d = value.date();
    // The time of day is kept; only the day moves to the end of the month.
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

// The elements a date mask can hold. Literal also stands for FX, which is accepted and ignored.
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


// Splits a mask into parts from left to right. Quoted text and any non-letter become literals, and
// a letter run must start with a spelling from kSpellings; matching ignores case. Before that, an
// Oracle spelling this engine lacks is rejected unless a known spelling at least as long matches
// at the same place: 'DD' passes the check for 'D', while 'SSSSS' fails even though 'SS' matches
// its start.
std::vector<MaskPart> parseDateMask(QStringView mask) {
    std::vector<MaskPart> parts;
    qsizetype i = 0;
    while (i < mask.size()) {
        const QChar c = mask[i];
        if (c == u'"') {
            const qsizetype close = mask.indexOf(u'"', i + 1);
            // An opening quote with no closing quote leaves the mask unreadable.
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
            // FX becomes an empty literal: formatting adds nothing for it, and parsing only skips
            // separators.
            if (s.text == u"FX") parts.push_back({Element::Literal, QString()});
            else parts.push_back({s.element, s.element == Element::Meridian ? spelled : QString()});
            i += s.text.size();
            matched = true;
            break;
        }
        // A letter run that no spelling starts, such as 'X', rejects the whole mask.
        if (!matched) fail(Fault::DateFormatNotRecognized, mask.toString());
    }
    return parts;
}

// FM drops the zero padding: 5 prints as '5' under fill mode and as '05' at width 2.
QString padded(int value, int width, bool fill) {
    return fill ? QString::number(value) : QString::number(value).rightJustified(width, u'0');
}

// The most digits an element reads when parsing. parseOracleDate widens Year2 and RoundYear2 to 4
// when no numeric element follows them.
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

// Fields as parsing fills them. year and month have no defaults here because parseOracleDate
// starts them at today's year and month; day defaults to 1 and the time to midnight.
struct DateFields {
    int year, month, day = 1, dayOfYear = 0, hour = 0, minute = 0, second = 0;
    bool twelveHour = false;
    int meridian = 0;  // 0 none, 1 AM, 2 PM
};

// digits is the number of digits the text gave, so a YY or RR written with more than two digits is
// taken as the full year. Short years take their century from today: in 2025, YYY 123 gives 2123,
// Y 7 gives 2027 and YY 24 gives 2024. RR takes 2000 below 50 and 1900 from 50 on, so 49 is 2049
// and 50 is 1950.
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

// Checks the fields in the order year, month, day, hour, minute, second, each failing with its own
// fault. A day of the year, when given, replaces month and day. On a twelve-hour clock, 12 AM maps
// to 0 and 12 PM to 12, and without AM or PM the hour counts as AM.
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

// The year is padded to four digits on its own, so year 33 gives '0033-01-05 00:00:00'.
QString isoDateTimeText(const QDateTime &value) {
    return QString::number(value.date().year()).rightJustified(4, u'0') + value.toString(QStringLiteral("-MM-dd HH:mm:ss"));
}

// Accepts a date with an optional time after a space or T, optional seconds, ignored fractional
// seconds and blanks around it. A missing time reads as midnight, because an unmatched capture
// gives 0. A date or time that does not exist, such as 2023-02-30, gives nullopt instead of
// throwing.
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

// FM toggles fill mode each time it appears, so 'FMDD-FMMM' pads the month again. Y is never
// padded. AM/PM prints the value's own meridian, not the one written in the mask, in the mask's
// spelling: dots are kept, and the text is all lower case when the mask's first letter is lower
// case.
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

// Walks the mask's parts over the text. A literal skips any run of non-alphanumeric characters,
// whatever the literal says, so 'DD/MM' also reads '05-03'. A literal made of letters or digits is
// also consumed when the text repeats it. Text that runs out leaves the later elements at their
// defaults, and text left over after the mask throws FormatEndsBeforeInput.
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
        // Any of the four spellings is accepted, whatever the mask wrote. Text that holds none of
        // them throws MeridianRequired.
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
        // A YY or RR followed by a literal or by the end may read four digits, so '05/03/2024'
        // under DD/MM/YY keeps 2024. Before another number, as in YYMMDD, it reads two.
        if ((part.element == Element::Year2 || part.element == Element::RoundYear2) && !nextIsNumeric) width = 4;
        qsizetype digits = 0;
        while (digits < width && pos + digits < text.size() && text[pos + digits].isDigit()) ++digits;
        // Fewer digits than the width are fine when a non-digit ends them, as in '5/3/2024' under
        // DD/MM/YYYY. No digit at all throws NumericExpected.
        if (digits == 0) fail(Fault::NumericExpected);
        assign(fields, part.element, text.mid(pos, digits).toInt(), digits, today);
        pos += digits;
    }
    while (pos < text.size() && text[pos].isSpace()) ++pos;
    if (pos < text.size()) fail(Fault::FormatEndsBeforeInput);
    return validated(fields);
}

// Text that is not ISO must start day-first with a four-digit year, as in '31.12.2024 14:05'. It
// is then read with DD/MM/YYYY HH24:MI:SS, whose literals accept any separator and whose missing
// trailing elements, here the seconds, stay zero.
QDateTime parseOracleDateDefault(QStringView text, const QDate &today) {
    if (const auto iso = parseIsoDateTime(text)) return *iso;
    static const QRegularExpression dayFirst(QStringLiteral("^\\s*\\d{1,2}\\D\\d{1,2}\\D\\d{4}(\\s|$)"));
    if (!dayFirst.match(text.toString()).hasMatch())
        fail(Fault::LiteralDoesNotMatchFormat, text.toString());
    return parseOracleDate(text, u"DD/MM/YYYY HH24:MI:SS", today);
}


namespace {

// A number as decimal digits, as Oracle keeps it: rounding works on these digits, so
// 1.005 rounds to 1.01 although the nearest double lies below it. The digits are short
// enough to stay inside the strings without allocating.
struct Decimal {
    bool negative = false;
    std::string integer;   // no leading zeros; empty for zero
    std::string fraction;  // no trailing zeros

    bool isZero() const { return integer.empty() && fraction.empty(); }
};

// Keeps the rule of Decimal: leading zeros of the integer part and trailing zeros of the fraction
// are stripped, so 0.50 has integer '' and fraction '5'.
void trimZeros(Decimal &d) {
    const std::size_t firstDigit = d.integer.find_first_not_of('0');
    d.integer.erase(0, firstDigit == std::string::npos ? d.integer.size() : firstDigit);
    const std::size_t lastDigit = d.fraction.find_last_not_of('0');
    d.fraction.resize(lastDigit == std::string::npos ? 0 : lastDigit + 1);
}

// The value's 15 significant digits, as "%.15g" writes them, placed around the point.
Decimal toDecimal(double value) {
    // Writes the value with 15 significant digits and moves the point by the exponent. For
    // 1.5e-07, the digits are '15' and the point lands at 1 - 7 = -6, so six zeros are prefixed
    // and the fraction becomes '00000015'. For 1.5e+20, 19 zeros are appended to the integer. The
    // sign is kept apart, and a zero result is never negative.
    Decimal d;
    d.negative = value < 0;
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::general, 15);
    const std::string_view all(text, std::size_t(written.ptr - text));
    const std::size_t e = all.find('e');
    const std::string_view mantissa = all.substr(0, e);
    int exponent = 0;
    if (e != std::string_view::npos) {
        const char *from = all.data() + e + 1;
        if (*from == '+') ++from;
        std::from_chars(from, all.data() + all.size(), exponent);
    }
    const std::size_t dot = mantissa.find('.');
    std::string digits(mantissa.substr(0, dot));
    if (dot != std::string_view::npos) digits += mantissa.substr(dot + 1);
    std::ptrdiff_t point = std::ptrdiff_t(dot == std::string_view::npos ? mantissa.size() : dot) + exponent;
    if (point > std::ptrdiff_t(digits.size())) digits.append(std::size_t(point) - digits.size(), '0');
    if (point < 0) {
        digits.insert(0, std::size_t(-point), '0');
        point = 0;
    }
    d.integer = digits.substr(0, std::size_t(point));
    d.fraction = digits.substr(std::size_t(point));
    trimZeros(d);
    if (d.isZero()) d.negative = false;
    return d;
}

// Moves the point places to the right (the V of a mask).
void shiftLeft(Decimal &d, int places) {
    // V multiplies by ten per place: 1.5 shifted by 2 gives integer '150'. Missing fraction digits
    // count as zeros.
    if (places <= 0) return;
    std::string fraction = d.fraction;
    if (fraction.size() < std::size_t(places)) fraction.append(std::size_t(places) - fraction.size(), '0');
    d.integer += fraction.substr(0, std::size_t(places));
    d.fraction = fraction.substr(std::size_t(places));
    trimZeros(d);
}

// Rounds half away from zero to the given number of decimals.
void roundTo(Decimal &d, int decimals) {
    // Only the first dropped digit decides, so 1.005 at 2 decimals looks at '5' and rounds up. A
    // carry runs through the nines and may add a digit: 9.96 at one decimal turns '99' into '100',
    // giving integer '10', and trimZeros then drops the fraction '0'.
    if (d.fraction.size() <= std::size_t(decimals)) return;
    const bool up = d.fraction[std::size_t(decimals)] >= '5';
    d.fraction.resize(std::size_t(decimals));
    if (up) {
        std::string all = d.integer + d.fraction;
        std::ptrdiff_t i = std::ptrdiff_t(all.size()) - 1;
        while (i >= 0 && all[std::size_t(i)] == '9') all[std::size_t(i--)] = '0';
        if (i >= 0) ++all[std::size_t(i)];
        else all.insert(all.begin(), '1');
        d.integer = all.substr(0, all.size() - std::size_t(decimals));
        d.fraction = all.substr(all.size() - std::size_t(decimals));
    }
    trimZeros(d);
    if (d.isZero()) d.negative = false;
}

[[noreturn]] void badMask(QStringView mask) {
    fail(Fault::InvalidNumberFormat, mask.toString());
}

// FM is taken only as a prefix, and width then counts the whole rest, sign and dollar included.
// One sign is taken: a leading S, else a trailing MI, else a trailing S; a leading $ comes after
// it. The rest may hold 0 and 9 digits, commas or G before the point, one . or D, and one V before
// any point, whose following digits count in shift. Any other character, or a mask without digits,
// throws InvalidNumberFormat.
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
        const char digit = char(c.unicode());
        if (c == u'0' || c == u'9') {
            if (afterV) {
                ++m.shift;
                m.integer += digit;
            } else if (m.point) {
                m.fraction += digit;
            } else {
                m.integer += digit;
            }
        } else if ((c == u',' || c == u'G') && !m.point && !afterV) {
            m.integer += ',';
        } else if ((c == u'.' || c == u'D') && !m.point && !afterV) {
            m.point = true;
        } else if (c == u'V' && !m.point && !afterV) {
            afterV = true;
        } else {
            badMask(mask);
        }
    }
    if (m.integer.empty() && m.fraction.empty()) badMask(mask);
    return m;
}

// Fills the integer positions right to left with the value's digits, skipping commas. A position
// left without a digit stays blank unless it lies at or right of the mask's first 0, so '9099'
// with 5 gives ' 005'. Commas then show only after a digit, and a mask with no fraction never
// prints an all-blank zero: 0 under '999' gives '  0'.
std::string integerPart(const NumberMask &m, const std::string &digits) {
    const std::size_t firstZero = m.integer.find('0');
    std::string out(m.integer.size(), ' ');
    std::ptrdiff_t k = std::ptrdiff_t(digits.size()) - 1;
    for (std::ptrdiff_t p = std::ptrdiff_t(m.integer.size()) - 1; p >= 0; --p) {
        if (m.integer[std::size_t(p)] == ',') continue;
        if (k >= 0) out[std::size_t(p)] = digits[std::size_t(k--)];
        else if (firstZero != std::string::npos && std::size_t(p) >= firstZero) out[std::size_t(p)] = '0';
    }
    // A group separator shows only once a digit stands to its left.
    bool digitSeen = false;
    for (std::size_t p = 0; p < out.size(); ++p) {
        if (m.integer[p] == ',') out[p] = digitSeen ? ',' : ' ';
        else digitSeen = digitSeen || out[p] != ' ';
    }
    if (!digitSeen && m.fraction.empty() && !m.integer.empty()) out.back() = '0';
    return out;
}

// Pads the rounded fraction to the mask's length. Under FM, trailing zeros are dropped only where
// the mask has 9: 1.5 under 'FM9.999' leaves '5', while under 'FM9.990' it stays '500'.
std::string fractionPart(const NumberMask &m, const std::string &digits) {
    std::string out = digits;
    if (out.size() < m.fraction.size()) out.append(m.fraction.size() - out.size(), '0');
    if (m.fill)
        while (!out.empty() && out.back() == '0' && m.fraction[out.size() - 1] == '9') out.pop_back();
    return out;
}

std::string_view trimmedBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Rounds the shifted digits to the mask's decimals, then checks that they fit the digit positions:
// 1234 under '999' prints '####' (width 3 plus one), as does any infinite or NaN value. The sign
// goes before the first non-blank for S and after the digits for a trailing S or MI. Otherwise it
// takes the blank before the first digit or $, so -5 under '999' gives '  -5', and a positive
// value keeps that blank.
std::string formatNumber(double value, const NumberMask &m) {
    Decimal d = toDecimal(value);
    shiftLeft(d, m.shift);
    roundTo(d, int(m.fraction.size()));
    const std::size_t positions = m.integer.size() - std::size_t(std::count(m.integer.begin(), m.integer.end(), ','));
    if (d.integer.size() > positions || !std::isfinite(value)) return std::string(std::size_t(m.width + 1), '#');

    std::string body = integerPart(m, d.integer);
    if (m.point) body += '.' + fractionPart(m, d.fraction);
    const std::size_t first = std::min(body.find_first_not_of(' '), body.size());
    if (m.dollar) body.insert(first, 1, '$');
    std::string text;
    if (m.leadingSign) {
        body.insert(first, 1, d.negative ? '-' : '+');
        text = std::move(body);
    } else if (m.trailingSign) {
        text = body + (d.negative ? '-' : '+');
    } else if (m.trailingMinus) {
        text = body + (d.negative ? '-' : ' ');
    } else {
        text = ' ' + body;
        if (d.negative) text[first] = '-';
    }
    return m.fill ? std::string(trimmedBlanks(text)) : text;
}

} // namespace

// Oracle's default text of a number, at most 15 significant digits with trailing zeros dropped and
// no zero before the point, so 0.5 gives '.5' and -0.25 gives '-.25'. Infinities give '~' and
// '-~', and NaN gives an empty text.
QString oracleNumberText(double value) {
    if (!std::isfinite(value)) return value > 0 ? QStringLiteral("~") : value < 0 ? QStringLiteral("-~") : QString();
    const Decimal d = toDecimal(value);
    if (d.isZero()) return QStringLiteral("0");
    std::string text = d.negative ? "-" : "";
    text += d.integer;
    if (!d.fraction.empty()) text += '.' + d.fraction;
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Parses the mask on every call, unlike ORA_TO_CHAR, which keeps it for the statement.
QString formatOracleNumber(double value, QStringView mask) {
    const std::string text = formatNumber(value, parseNumberMask(mask));
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

namespace {

// The digits are written back as decimal text so that from_chars yields the double nearest that
// decimal. An empty integer part is written as 0.
double toDouble(const Decimal &d) {
    std::string text = d.negative ? "-" : "";
    text += d.integer.empty() ? "0" : d.integer;
    if (!d.fraction.empty()) text += '.' + d.fraction;
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Zero or positive decimals work on the Decimal digits, where truncation just drops fraction
// digits and so goes toward zero. Negative decimals scale the double by a power of ten instead:
// ROUND(1250, -2) is round(12.5) * 100 = 1300, and TRUNC(-1299, -2) is -1200. Infinities and NaN
// pass through unchanged.
double scaledBy(double value, int decimals, bool round) {
    if (!std::isfinite(value)) return value;
    if (decimals < 0) {
        const double scale = std::pow(10.0, -decimals);
        return (round ? std::round(value / scale) : std::trunc(value / scale)) * scale;
    }
    Decimal d = toDecimal(value);
    if (round) roundTo(d, decimals);
    else d.fraction.resize(std::min(d.fraction.size(), std::size_t(decimals)));
    return toDouble(d);
}

} // namespace

double roundOracleNumber(double value, int decimals) { return scaledBy(value, decimals, true); }

double truncateOracleNumber(double value, int decimals) { return scaledBy(value, decimals, false); }

// Accepts optional blanks and sign, digits with an optional point or a point followed by digits,
// and an optional exponent, as in ' -5.', '.5' or '1e3'. Anything else, empty text included,
// throws InvalidNumber.
double parseOracleNumber(QStringView text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    const QString s = text.toString();
    if (!number.match(s).hasMatch()) fail(Fault::InvalidNumber);
    return s.trimmed().toDouble();
}

} // namespace nexor::db::sqlite
