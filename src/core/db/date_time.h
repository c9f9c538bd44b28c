#pragma once

#include <QDateTime>
#include <QString>
#include <QLatin1StringView>
#include <QStringView>
#include <optional>

namespace nexor::db {

// Date-times are day counts from 30/12/1899 00:00:00 with the time of day as a fraction,
// as the ERP reads them. The zero value is what a null date reads as.
using DateTime = double;

DateTime toDayCount(const QDateTime &dateTime);
QDateTime fromDayCount(DateTime dayCount);

// The calendar day of a day count and the time of that day in milliseconds, rounded to the
// millisecond as fromDayCount does, without the cost of a QDateTime.
struct DayAndTime {
    QDate date;
    int msecsOfDay = 0;
};
DayAndTime splitDayCount(DateTime dayCount);

// The embedded engine stores DATE columns as ISO text "YYYY-MM-DD HH:MM:SS".
QString dayCountToIso(DateTime dayCount);
std::optional<DateTime> isoToDayCount(QStringView text);
std::optional<DateTime> isoToDayCount(QLatin1StringView text);

// "dd/mm/yyyy hh:mm:ss", the time omitted at midnight: the module's format.
QString formatDateTime(DateTime dayCount);

} // namespace nexor::db
