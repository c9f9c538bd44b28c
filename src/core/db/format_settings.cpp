/*
 * Converts dates to and from text through one process-wide short date format, taken from the
 * system locale on first use, lowercased and with the locale's separator written as "/". strToDate
 * finds the order of day, month and year from how many slashes come before each letter; dateToStr
 * walks the same pattern in runs of equal letters. Both read the shared object that
 * defaultFormatSettings returns, so a change made through its reference affects every later
 * conversion.
 */
#include "core/db/format_settings.h"

#include "core/text.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace nexor {

namespace {
// The locale's date separator; a pattern without one of the usual separators (the C locale
// writes "d MMM yyyy") keeps the slash.
QChar separatorOf(const QString &qtPattern) {
    // The first of '/', '.' or '-' wins: "dd.MM.yyyy" gives '.'.
    for (QChar c : qtPattern)
        if (c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-')) return c;
    return QLatin1Char('/');
}

// The system's short date pattern in the d/m/y letters of the default settings.
QString systemShortDateFormat(const QString &qtPattern, QChar separator) {
    QString pattern = qtPattern.toLower();
    pattern.replace(separator, QLatin1Char('/'));
    return pattern;
}

FormatSettings systemSettings() {
    const QString qtPattern = QLocale::system().dateFormat(QLocale::ShortFormat);
    const QChar separator = separatorOf(qtPattern);
    return {systemShortDateFormat(qtPattern, separator), separator};
}

// The century window of date settings: a two-digit year falls in the hundred years that
// begin fifty years before today's.
int fullYear(int twoDigits, QDate today) {
    // Worked with today in 2026: firstYear is 1976 and its century base 1900, so 99 gives 1999 and
    // 76 gives 1976, while 75 gives 1975, which is below 1976 and becomes 2075.
    const int firstYear = today.year() - 50;
    const int year = firstYear / 100 * 100 + twoDigits;
    return year < firstYear ? year + 100 : year;
}

// The length of the run of one letter, ignoring case, starting at at; it is at least 1, so "dd/mm"
// at 0 gives 2.
int runLength(const QString &pattern, int at) {
    int n = 1;
    while (at + n < pattern.size() && pattern.at(at + n).toLower() == pattern.at(at).toLower()) ++n;
    return n;
}
} // namespace

FormatSettings &defaultFormatSettings() {
    static FormatSettings settings = systemSettings();
    return settings;
}

std::optional<QDate> strToDate(const QString &typed, QDate today) {
    const FormatSettings &settings = defaultFormatSettings();
    // The letters of the format tell the order of day, month and year.
    const QString order = settings.shortDateFormat.toLower();
    // A letter's part is the number of slashes before its first occurrence: "dd/mm/yyyy" gives d
    // 0, m 1 and y 2; a missing letter counts as part 0.
    const auto position = [&](QChar letter) {
        const qsizetype at = order.indexOf(letter);
        return at < 0 ? 0 : int(std::count(order.begin(), order.begin() + at, u'/'));
    };
    const int day = position(u'd');
    const int month = position(u'm');
    const int year = position(u'y');
    // Two letters on one part, which includes a missing letter meeting another at 0, or a letter
    // past the third part, leaves no usable order.
    if (day == month || day == year || month == year || std::max({day, month, year}) > 2) return std::nullopt;

    const QStringList parts = trimBlanks(typed).split(settings.dateSeparator);
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    int numbers[3] = {0, 0, 0};
    // Preset so that a two-part entry, when the year is the third part, takes today's year.
    numbers[year] = today.year();
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        // An empty part, as in "5//2026", or one longer than its limit is no date.
        if (part.isEmpty() || part.size() > (i == year ? 4 : 2)) return std::nullopt;
        // Digits only, so signs and inner spaces fail here before toInt reads the part.
        if (!std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return std::nullopt;
        numbers[i] = part.toInt();
        // Three or four digits are kept as written: "202" is the year 202.
        if (i == year && part.size() <= 2) numbers[i] = fullYear(numbers[i], today);
    }
    const QDate date(numbers[year], numbers[month], numbers[day]);
    // QDate refuses impossible combinations such as day 31 in April or month 13.
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString dateToStr(db::DateTime dayCount) {
    const FormatSettings &settings = defaultFormatSettings();
    const QDate date = db::fromDayCount(dayCount).date();
    const QString &pattern = settings.shortDateFormat;
    QString text;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i).toLower();
        const int n = runLength(pattern, i);
        if (c == QLatin1Char('d')) {
            text += n >= 2 ? QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) : QString::number(date.day());
        } else if (c == QLatin1Char('m')) {
            text += n >= 2 ? QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) : QString::number(date.month());
        } else if (c == QLatin1Char('y')) {
            // Three or more y give the four-digit year and fewer give its last two digits: 2026
            // gives "26".
            text += n >= 3 ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                           : QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('/')) {
            text += QString(n, settings.dateSeparator);
        } else {
            text += pattern.mid(i, n);
        }
        i += n;
    }
    return text;
}

} // namespace nexor
