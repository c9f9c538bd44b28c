/*
 * Builds the process-wide date format from the system locale once, then writes dates with it.
 * systemSettings takes Qt's short date pattern and uses its first '/', '.' or '-' as the
 * separator. It lowercases the pattern and turns that separator into '/'. defaultFormatSettings
 * keeps the result in a static that callers may change. dateToStr walks the pattern in runs of one
 * letter and writes each run as day, month, year, separator or literal text.
 */
#include "core/format_settings.h"

#include <QLocale>

namespace nexor {

namespace {
// The locale's date separator; a pattern without one of the usual separators (the C locale
// writes "d MMM yyyy") keeps the slash.
QChar separatorOf(const QString &qtPattern) {
    for (QChar c : qtPattern)
        if (c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-')) return c;
    return QLatin1Char('/');
}

// The system's short date pattern in the d/m/y letters of the default settings.
QString systemShortDateFormat(const QString &qtPattern, QChar separator) {
    // Lowercasing turns Qt's "dd/MM/yyyy" into "dd/mm/yyyy".
    QString pattern = qtPattern.toLower();
    pattern.replace(separator, QLatin1Char('/'));
    return pattern;
}

FormatSettings systemSettings() {
    const QString qtPattern = QLocale::system().dateFormat(QLocale::ShortFormat);
    const QChar separator = separatorOf(qtPattern);
    return {systemShortDateFormat(qtPattern, separator), separator};
}

// Length of the run of the letter at `at`, ignoring case; at least 1.
int runLength(const QString &pattern, int at) {
    int n = 1;
    while (at + n < pattern.size() && pattern.at(at + n).toLower() == pattern.at(at).toLower()) ++n;
    return n;
}
} // namespace

FormatSettings &defaultFormatSettings() {
    // Initialised on the first call only; changes made through the returned reference hold for
    // every later dateToStr.
    static FormatSettings settings = systemSettings();
    return settings;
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
            // Two or more d's pad the day to two digits and a single d writes it bare, so "ddd"
            // behaves like "dd"; months work the same.
            text += n >= 2 ? QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')) : QString::number(date.day());
        } else if (c == QLatin1Char('m')) {
            text += n >= 2 ? QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) : QString::number(date.month());
        } else if (c == QLatin1Char('y')) {
            // Three or more y's write the year padded to four digits, and one or two write its
            // last two digits, e.g. year 987 gives "0987" or "87".
            text += n >= 3 ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                           : QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('/')) {
            // One configured separator for each '/' in the run.
            text += QString(n, settings.dateSeparator);
        } else {
            // Any other run is copied as literal text.
            text += pattern.mid(i, n);
        }
        i += n;
    }
    return text;
}

} // namespace nexor
