#include "core/db/date_time.h"

#include <cmath>

namespace nexor::db {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsecsPerDay = 86'400'000;
} // namespace

DateTime toDayCount(const QDateTime &dateTime) {
    const qint64 days = kEpoch.daysTo(dateTime.date());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / kMsecsPerDay;
    return double(days) + fraction;
}

DayAndTime splitDayCount(DateTime dayCount) {
    const double days = std::floor(dayCount);
    qint64 msecs = std::llround((dayCount - days) * kMsecsPerDay);
    qint64 wholeDays = qint64(days);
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

template <typename View>
std::optional<DateTime> parseIso(View text) {
    // YYYY-MM-DD, optionally followed by a blank or 'T' and HH:MM[:SS[.fff]]
    if (text.size() < 10 || QChar(text[4]) != u'-' || QChar(text[7]) != u'-') return std::nullopt;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day)) return std::nullopt;
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (text.size() > 10) {
        if ((QChar(text[10]) != u' ' && QChar(text[10]) != u'T') || text.size() < 16 || QChar(text[13]) != u':')
            return std::nullopt;
        hour = digits(text, 11, 2);
        minute = digits(text, 14, 2);
        if (text.size() > 16) {
            if (text.size() < 19 || QChar(text[16]) != u':') return std::nullopt;
            second = digits(text, 17, 2);
            if (text.size() > 19) {
                if (QChar(text[19]) != u'.' || text.size() < 21) return std::nullopt;
                const View fraction = text.mid(20, 3);
                msec = digits(fraction, 0, int(fraction.size()));
                for (qsizetype i = fraction.size(); i < 3; ++i) msec *= 10;
            }
        }
        if (hour < 0 || minute < 0 || second < 0 || msec < 0 || !QTime::isValid(hour, minute, second, msec))
            return std::nullopt;
    }
    const qint64 days = QDate(year, month, day).toJulianDay() - kEpoch.toJulianDay();
    const double fraction = double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMsecsPerDay;
    return double(days) + fraction;
}

} // namespace

std::optional<DateTime> isoToDayCount(QStringView text) { return parseIso(text); }
std::optional<DateTime> isoToDayCount(QLatin1StringView text) { return parseIso(text); }

QString formatDateTime(DateTime dayCount) {
    const QDateTime dt = fromDayCount(dayCount);
    if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace nexor::db
