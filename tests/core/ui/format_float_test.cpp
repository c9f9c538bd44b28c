/*
 * Table tests for formatFloat in the Brazilian locale, where grouping uses a dot and decimals a
 * comma. Each row gives a format, a value and the expected text, and the rows are grouped by
 * counts, digit placeholders, quoted literals, semicolon sections, half-away-from-zero rounding
 * and the empty general format. A last test shows that the separators come from the locale passed.
 */
#include "core/format_float.h"

#include <gtest/gtest.h>

using nexor::formatFloat;

namespace {

struct FormatCase {
    const char *format;
    double value;
    const char *expected;
};

// Lets gtest name a failing row by its format and value.
void PrintTo(const FormatCase &c, std::ostream *os) { *os << '"' << c.format << "\" with " << c.value; }

class FormatFloatInBrazil : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFloatInBrazil, WritesTheValueThroughTheFormat) {
    const FormatCase &c = GetParam();
    EXPECT_EQ(formatFloat(QString::fromUtf8(c.format), c.value, QLocale(QStringLiteral("pt_BR"))),
              QString::fromUtf8(c.expected));
}

// A comma with no placeholder before it still groups thousands, and a negative value puts the
// minus before the whole text, literal prefix included: -1234 gives "-Total:1.234".
INSTANTIATE_TEST_SUITE_P(
    Counts, FormatFloatInBrazil,
    ::testing::Values(FormatCase{"Total:,0", 0, "Total:0"}, FormatCase{"Total:,0", 7, "Total:7"},
                      FormatCase{"Total:,0", 1234, "Total:1.234"}, FormatCase{"Total:,0", 1234567, "Total:1.234.567"},
                      FormatCase{"Total:,0", -1234, "-Total:1.234"}));

INSTANTIATE_TEST_SUITE_P(
    Placeholders, FormatFloatInBrazil,
    ::testing::Values(FormatCase{"#,##0.00", 0, "0,00"}, FormatCase{"#,##0.00", 0.5, "0,50"},
                      FormatCase{"#,##0.00", 1234567.891, "1.234.567,89"}, FormatCase{"#,##0.00", -1234.5, "-1.234,50"},
                      FormatCase{"#,##0.00", 999.999, "1.000,00"}, FormatCase{"#.##", 0.5, ",5"},
                      FormatCase{"0.##", 1, "1"}, FormatCase{"0.0#", 1.25, "1,25"}, FormatCase{"0.0#", 1.2, "1,2"},
                      FormatCase{"000", 7, "007"}, FormatCase{"0", 123456, "123456"}, FormatCase{"#", 0, ""},
                      FormatCase{".00", 12.5, "12,50"}, FormatCase{"00-00", 1234, "12-34"},
                      FormatCase{"0.00", 1e20, "100000000000000000000,00"}, FormatCase{"0.000", 1e-7, "0,000"}));

INSTANTIATE_TEST_SUITE_P(
    Literals, FormatFloatInBrazil,
    ::testing::Values(FormatCase{"'R$ '#,##0.00", 1500, "R$ 1.500,00"}, FormatCase{"\"n.º \"0", 3, "n.º 3"},
                      FormatCase{"0 'kg;g'", 2, "2 kg;g"}, FormatCase{"0%", 15, "15%"}));

// Sections are positive;negative;zero. A value that rounds to zero at the first section's
// decimals, such as 0.004 or -0.004 at two places, takes the zero section; an empty negative
// section falls back to the first with a minus; with no zero section, zero uses the first.
INSTANTIATE_TEST_SUITE_P(
    Sections, FormatFloatInBrazil,
    ::testing::Values(FormatCase{"0.00;-0.00;zero", 1.5, "1,50"}, FormatCase{"0.00;-0.00;zero", -1.5, "-1,50"},
                      FormatCase{"0.00;-0.00;zero", 0, "zero"}, FormatCase{"0.00;-0.00;zero", 0.004, "zero"},
                      FormatCase{"0.00;-0.00;zero", -0.004, "zero"}, FormatCase{"0.00;(0.00)", -2, "(2,00)"},
                      FormatCase{"0.00;;zero", -2, "-2,00"}, FormatCase{"0.00;(0.00)", 0, "0,00"},
                      FormatCase{"0.00", -0.004, "0,00"}));

// Ties go away from zero for both signs, 2.5 to 3 and -2.5 to -3, and 1.005, whose double is
// slightly below it, still gives 1,01.
INSTANTIATE_TEST_SUITE_P(
    RoundingHalfAwayFromZero, FormatFloatInBrazil,
    ::testing::Values(FormatCase{"0", 2.5, "3"}, FormatCase{"0", -2.5, "-3"}, FormatCase{"0", 3.5, "4"},
                      FormatCase{"0", 2.4999, "2"}, FormatCase{"0.00", 0.125, "0,13"}, FormatCase{"0.00", -0.125, "-0,13"},
                      FormatCase{"0.00", 1.005, "1,01"}, FormatCase{"0.0", 9.95, "10,0"}, FormatCase{"#,##0", 999.5, "1.000"}));

// An empty format writes the value with no grouping and only the digits it needs.
INSTANTIATE_TEST_SUITE_P(
    GeneralFormat, FormatFloatInBrazil,
    ::testing::Values(FormatCase{"", 10.5, "10,5"}, FormatCase{"", -3, "-3"}, FormatCase{"", 0, "0"}));

// Only the locale changes between these calls: US English gives 1,234.50, while Brazil and Germany
// give 1.234,50.
TEST(FormatFloat, SeparatorsComeFromTheLocale) {
    EXPECT_EQ(formatFloat("#,##0.00", 1234.5, QLocale(QLocale::English, QLocale::UnitedStates)), "1,234.50");
    EXPECT_EQ(formatFloat("#,##0.00", 1234.5, QLocale(QStringLiteral("pt_BR"))), "1.234,50");
    EXPECT_EQ(formatFloat("#,##0.00", 1234.5, QLocale(QLocale::German)), "1.234,50");
}

} // namespace
