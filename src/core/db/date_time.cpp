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

QDateTime fromDayCount(DateTime dayCount) {
    const double days = std::floor(dayCount);
    qint64 msecs = std::llround((dayCount - days) * kMsecsPerDay);
    qint64 wholeDays = qint64(days);
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        ++wholeDays;
    }
    return QDateTime(kEpoch.addDays(wholeDays), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

QString dayCountToIso(DateTime dayCount) {
    return fromDayCount(dayCount).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<DateTime> isoToDayCount(QStringView text) {
    // YYYY-MM-DD, optionally followed by a blank or 'T' and HH:MM[:SS[.fff]]
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-') return std::nullopt;
    const QDate date = QDate::fromString(text.left(10).toString(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) return std::nullopt;
    QTime time(0, 0);
    if (text.size() > 10) {
        if (text[10] != u' ' && text[10] != u'T') return std::nullopt;
        const QString rest = text.mid(11).toString();
        time = QTime::fromString(rest, rest.size() > 8 ? QStringLiteral("HH:mm:ss.zzz")
                                       : rest.size() == 5 ? QStringLiteral("HH:mm")
                                                          : QStringLiteral("HH:mm:ss"));
        if (!time.isValid()) return std::nullopt;
    }
    return toDayCount(QDateTime(date, time));
}

QString formatDateTime(DateTime dayCount) {
    const QDateTime dt = fromDayCount(dayCount);
    if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString formatDate(DateTime dayCount) {
    return fromDayCount(dayCount).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace nexor::db
