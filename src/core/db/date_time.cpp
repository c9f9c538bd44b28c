/*
 * Converts between day counts and Qt date-times or ISO text, and formats day counts for display.
 * Day counts map to QDate arithmetic from the epoch; ISO text is parsed by hand with
 * civil-calendar arithmetic, with a fast path for the engine's fixed 19-character form that falls
 * back to the general parser.
 */
#include "core/db/date_time.h"

#include <cmath>

namespace nexor::db {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsecsPerDay = 86'400'000;
} // namespace

DateTime toDayCount(const QDateTime &dateTime) {
    const qint64 days = kEpoch.daysTo(dateTime.date());
    // Example: 06:00 gives 21,600,000 / 86,400,000 = 0.25, so the day after the epoch at 06:00 is
    // 1.25.
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / kMsecsPerDay;
    return double(days) + fraction;
}

DayAndTime splitDayCount(DateTime dayCount) {
    // floor rather than truncation keeps the fraction non-negative: -0.25 gives day -1 plus 0.75
    // of a day, 18:00 on the day before the epoch.
    const double days = std::floor(dayCount);
    qint64 msecs = std::llround((dayCount - days) * kMsecsPerDay);
    qint64 wholeDays = qint64(days);
    // Rounding can reach a full day; a fraction of 0.9999999999 gives 86,400,000 ms, which becomes
    // 00:00 of the next day.
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        ++wholeDays;
    }
    return {kEpoch.addDays(wholeDays), int(msecs)};
}

QDateTime fromDayCount(DateTime dayCount) {
    const DayAndTime parts = splitDayCount(dayCount);
    return QDateTime(parts.date, QTime::fromMSecsSinceStartOfDay(parts.msecsOfDay));
}

QString dayCountToIso(DateTime dayCount) {
    return fromDayCount(dayCount).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// Reads count digits at pos; -1 when any of them is not a digit.
template <typename View>
int digits(View text, qsizetype pos, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = QChar(text[pos + i]);
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// A day of the proleptic Gregorian calendar, as QDate takes it (there is no year 0).
bool isValidDay(int year, int month, int day) {
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year <= 0 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Days from 01/01/1970 to the day, by the civil-calendar arithmetic (no QDate per row read).
qint64 daysSince1970(int year, int month, int day) {
    // Counts years from March so a leap day falls at the end of the year; traced by hand, year
    // 1970, month 1, day 1 gives y 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and
    // 4·146097 + 135080 − 719468 = 0.
    const qint64 y = year - (month <= 2 ? 1 : 0);
    // For a negative y, subtracting 399 makes the division round down instead of toward zero.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

constexpr qint64 kEpochDaysBefore1970 = 25569;  // 30/12/1899 to 01/01/1970

template <typename View>
std::optional<DateTime> parseIso(View text) {
    // YYYY-MM-DD, optionally followed by a blank or 'T' and HH:MM[:SS[.fff]]
    if (text.size() < 10 || QChar(text[4]) != u'-' || QChar(text[7]) != u'-') return std::nullopt;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (!isValidDay(year, month, day)) return std::nullopt;
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (text.size() > 10) {
        if ((QChar(text[10]) != u' ' && QChar(text[10]) != u'T') || text.size() < 16 || QChar(text[13]) != u':')
            return std::nullopt;
        // A non-digit gives -1, which the range check below rejects.
        hour = digits(text, 11, 2);
        minute = digits(text, 14, 2);
        if (text.size() > 16) {
            if (text.size() < 19 || QChar(text[16]) != u':') return std::nullopt;
            second = digits(text, 17, 2);
            if (text.size() > 19) {
                if (QChar(text[19]) != u'.' || text.size() < 21) return std::nullopt;
                // Takes at most three fraction digits and scales shorter ones: ".5" reads 5 and
                // becomes 500 ms; anything after the third digit is ignored.
                const View fraction = text.mid(20, 3);
                msec = digits(fraction, 0, int(fraction.size()));
                for (qsizetype i = fraction.size(); i < 3; ++i) msec *= 10;
            }
        }
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
            return std::nullopt;
    }
    const qint64 days = daysSince1970(year, month, day) + kEpochDaysBefore1970;
    // Milliseconds of the day over a day's milliseconds: 12:00:00.000 gives 0.5.
    const double fraction = double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMsecsPerDay;
    return double(days) + fraction;
}

} // namespace

std::optional<DateTime> isoToDayCount(QStringView text) { return parseIso(text); }
std::optional<DateTime> isoToDayCount(QLatin1StringView text) {
    // The engine's own form "YYYY-MM-DD HH:MM:SS", read straight from its bytes: every date
    // column of every row read comes this way.
    const char *c = text.data();
    if (text.size() == 19 && c[4] == '-' && c[7] == '-' && c[10] == ' ' && c[13] == ':' && c[16] == ':') {
        int fields[6];
        static constexpr int kStart[] = {0, 5, 8, 11, 14, 17};
        bool digitsOnly = true;
        for (int f = 0; f < 6; ++f) {
            const int width = f == 0 ? 4 : 2;
            int value = 0;
            for (int i = 0; i < width; ++i) {
                // Unsigned subtraction wraps characters below '0' to large values, so the one
                // digit <= 9 test rejects characters on both sides of the digits.
                const unsigned digit = unsigned(c[kStart[f] + i] - '0');
                digitsOnly = digitsOnly && digit <= 9;
                value = value * 10 + int(digit);
            }
            fields[f] = value;
        }
        if (digitsOnly) {
            if (!isValidDay(fields[0], fields[1], fields[2]) || fields[3] > 23 || fields[4] > 59 || fields[5] > 59)
                return std::nullopt;
            const qint64 days = daysSince1970(fields[0], fields[1], fields[2]) + kEpochDaysBefore1970;
            return double(days) + double((fields[3] * 60 + fields[4]) * 60 + fields[5]) * 1000 / kMsecsPerDay;
        }
    }
    // Any other shape, such as a 'T' separator, fractional seconds or a date alone, takes the
    // general parser.
    return parseIso(text);
}

QString formatDateTime(DateTime dayCount) {
    const QDateTime dt = fromDayCount(dayCount);
    if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace nexor::db
