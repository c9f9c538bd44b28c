#pragma once

#include "core/db/date_time.h"

#include <QChar>
#include <QString>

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

} // namespace nexor
