/*
 * Checks that dateToStr writes a day count through the process-wide default format settings. Each
 * case swaps in its own format and separator, and the saved settings are put back at the end so
 * that later tests see the defaults.
 */
#include "core/db/date_time.h"
#include "core/db/format_settings.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace nexor;

namespace {

// Dates as text in the default short date format, "/" standing for the date separator.
TEST(FormatSettings, ShortDates) {
    const FormatSettings saved = defaultFormatSettings();
    // The 13:45 time part must not show in any of the short date texts.
    const double date = db::toDayCount(QDateTime(QDate(2024, 3, 5), QTime(13, 45)));
    const struct {
        const char *format;
        char separator;
        const char *text;
    } cases[] = {
        {"dd/mm/yyyy", '/', "05/03/2024"},
        {"dd/mm/yyyy", '.', "05.03.2024"},
        {"d/m/yy", '-', "5-3-24"},
        {"yyyy/mm/dd", '/', "2024/03/05"},
    };
    for (const auto &c : cases) {
        defaultFormatSettings() = {QString::fromLatin1(c.format), QLatin1Char(c.separator)};
        EXPECT_EQ(dateToStr(date), QString::fromLatin1(c.text)) << c.format << " " << c.separator;
    }
    defaultFormatSettings() = saved;
}

} // namespace
