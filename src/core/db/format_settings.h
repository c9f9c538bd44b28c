#pragma once

#include "core/db/date_time.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

namespace nexor {

// The process's default format settings for date-to-text conversions. The short date format
// is a pattern of d, dd, m, mm, yy and yyyy in which "/" stands for the date separator; the
// separator is the system locale's.
struct FormatSettings {
    QString shortDateFormat;
    QChar dateSeparator;
};

// Read from the system locale on first use.
FormatSettings &defaultFormatSettings();

// A date as text in the default short date format.
QString dateToStr(db::DateTime dayCount);

// A date typed in the order of the default short date format (day, month, year), its parts
// split by the date separator; empty when the text is no date. A missing year is today's; a
// year of one or two digits is the one within 50 years of today, as date settings place it
// (from fifty years before today to 49 after: in 2026, 99 is 1999, 75 is 2075, 76 is 1976).
std::optional<QDate> strToDate(const QString &typed, QDate today);

} // namespace nexor
