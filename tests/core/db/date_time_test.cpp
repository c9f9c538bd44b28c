/*
 * Tests the day-count date conversions and the text helpers. A date time is a double that counts
 * days from 1899-12-30, with the fraction as the part of the day, so 2.5 is noon on 1900-01-01.
 * Each case converts both ways and is formatted, and splitDayCount must agree with fromDayCount.
 * The text tests fix which characters trimming removes, that case changes touch ASCII letters
 * only, and how numbers are written.
 */
#include "core/db/date_time.h"
#include "core/text.h"

#include <gtest/gtest.h>

using namespace nexor;
using namespace nexor::db;

TEST(DateTime, DayCountsFromTheErpEpoch) {
    const struct {
        const char *iso;
        double dayCount;
        const char *shown;
    } cases[] = {
        {"1899-12-30 00:00:00", 0.0, "30/12/1899"},
        {"1900-01-01 12:00:00", 2.5, "01/01/1900 12:00:00"},
        {"2024-03-05 06:00:00", 45356.25, "05/03/2024 06:00:00"},
        {"1899-12-29 00:00:00", -1.0, "29/12/1899"},
    };
    for (const auto &c : cases) {
        const auto parsed = isoToDayCount(QString::fromLatin1(c.iso));
        ASSERT_TRUE(parsed.has_value()) << c.iso;
        EXPECT_DOUBLE_EQ(*parsed, c.dayCount) << c.iso;
        EXPECT_EQ(dayCountToIso(c.dayCount), QString::fromLatin1(c.iso));
        // At midnight formatting shows the date alone; any other time adds it after the date.
        EXPECT_EQ(formatDateTime(c.dayCount), QString::fromLatin1(c.shown));
    }
    // A date with no time reads as the start of that day.
    EXPECT_EQ(isoToDayCount(QLatin1StringView("2024-03-05")), 45356.0);
    // A time a hair before midnight rounds to the next day, as the ERP reads it.
    for (const double dayCount : {0.0, 2.5, 45356.25, -1.0, 45356.9999999999}) {
        const DayAndTime parts = splitDayCount(dayCount);
        EXPECT_EQ(QDateTime(parts.date, QTime::fromMSecsSinceStartOfDay(parts.msecsOfDay)), fromDayCount(dayCount));
    }
    // 45356.9999999999 is under a millisecond before midnight, so it rounds onto 6 March.
    EXPECT_EQ(splitDayCount(45356.9999999999).date, QDate(2024, 3, 6));
    // Month 13, a day-first date, 30 February, hour 25 and trailing text are all rejected.
    for (const char *bad : {"2024-13-01", "05/03/2024", "2024-02-30 10:00:00", "2024-03-05 25:00:00", "2024-03-05X"})
        EXPECT_FALSE(isoToDayCount(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(Text, TrimmingRemovesBlanksAndControlCharacters) {
    // Leading and trailing codes up to the blank, such as tab and 0x01, are removed, while the
    // inner blank stays.
    EXPECT_EQ(trimBlanks(u" \t\r\n\x01" u"abc d\x1f  "), "abc d");
    EXPECT_EQ(trimBlanks(u"   "), "");
    EXPECT_EQ(trimmedBlanks(u"\t x y \n"), u"x y");
    EXPECT_EQ(trimBlanks(u"\u00a0x\u00a0"), "\u00a0x\u00a0") << "only codes up to the blank";
}

TEST(Text, AsciiCaseLeavesAccentedLettersAlone) {
    EXPECT_EQ(asciiUpper(u"ção abc"), u"çãO ABC");
    EXPECT_EQ(asciiLower(u"ÇÃO ABC"), u"ÇÃo abc");
}

TEST(Text, NumbersAsTheModuleWritesThem) {
    EXPECT_EQ(formatNumber(12), "12");
    EXPECT_EQ(formatNumber(-3), "-3");
    EXPECT_EQ(formatNumber(10.5), "10.5");
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet it is written as 0.3.
    EXPECT_EQ(formatNumber(0.1 + 0.2), "0.3");
}
