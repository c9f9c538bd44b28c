/*
 * Checks the CMC-7 helpers used for demo data. cmc7CheckDigit is tested against hand-worked digit
 * runs. cmc7Line is tested against hand-built thirty-digit lines, and then over 500 random field
 * sets against its own check digits. The check digit cases include the three spans of the first
 * layout case, so each digit in that expected line can be traced back to them.
 */
#include "erp/demo/cmc7.h"
#include "erp/demo/demo_random.h"

#include <gtest/gtest.h>

using namespace nexor::erp::demo;

namespace {

struct CheckDigitCase {
    const char *digits;
    int checkDigit;
};

// Prints only the digit run, so gtest names a failing parameter by it instead of by the struct's
// bytes.
void PrintTo(const CheckDigitCase &c, std::ostream *os) { *os << c.digits; }

class Cmc7CheckDigit : public ::testing::TestWithParam<CheckDigitCase> {};

TEST_P(Cmc7CheckDigit, IsTheMod10OfTheDigits) {
    EXPECT_EQ(cmc7CheckDigit(QString::fromLatin1(GetParam().digits)), GetParam().checkDigit);
}

// The expected values fit weighting digits 2, 1, 2, ... from the right and adding the digits of
// each product. For 2370512 that gives 4+1+1+0+5+3+4 = 18, and 10 - 8 = 2. A sum ending in 0 gives
// 0, as with all nines.
INSTANTIATE_TEST_SUITE_P(Runs, Cmc7CheckDigit,
                         ::testing::Values(CheckDigitCase{"2370512", 2},
                                           CheckDigitCase{"0180001235", 1},
                                           CheckDigitCase{"0000458713", 5},
                                           CheckDigitCase{"9", 1},  // 18 counts as 1 + 8
                                           CheckDigitCase{"0", 0},
                                           CheckDigitCase{"9999999999", 0}));

struct LineCase {
    Cmc7Fields fields;
    const char *line;
};

void PrintTo(const LineCase &c, std::ostream *os) { *os << c.line; }

class Cmc7LineLayout : public ::testing::TestWithParam<LineCase> {};

TEST_P(Cmc7LineLayout, PlacesFieldsAndCheckDigits) {
    EXPECT_EQ(cmc7Line(GetParam().fields), QString::fromLatin1(GetParam().line));
}

// Worked by hand: bank, agency, C2, clearing code, number, type, C1, account, C3.
INSTANTIATE_TEST_SUITE_P(Cheques, Cmc7LineLayout,
                         ::testing::Values(LineCase{{237, 512, 18, 123, 5, 458713}, "237051210180001235200004587135"},
                                           LineCase{{1, 2345, 41, 98765, 2, 98765432}, "001234560410987652500987654324"},
                                           LineCase{{1, 1, 1, 1, 5, 1}, "001000170010000015600000000018"},
                                           LineCase{{999, 9999, 999, 999999, 9, 9999999999}, "999999909999999999799999999990"}));

// C1 (position 19) checks positions 1-7, C2 (position 8) positions 9-18, C3 (position 30)
// positions 20-29.
void expectConsistentLine(const QString &line) {
    // The shape is checked before the digits because the indexing below assumes thirty digits. An
    // ASSERT here returns from this helper only, not from the caller's loop.
    ASSERT_EQ(line.size(), 30) << line.toStdString();
    for (QChar c : line) ASSERT_TRUE(c.isDigit()) << line.toStdString();
    // line.mid(0, 7) is positions 1-7. For 237051210180001235200004587135 that is 2370512, whose
    // check digit 2 sits at index 18.
    EXPECT_EQ(line[18].digitValue(), cmc7CheckDigit(line.mid(0, 7))) << line.toStdString();
    EXPECT_EQ(line[7].digitValue(), cmc7CheckDigit(line.mid(8, 10))) << line.toStdString();
    EXPECT_EQ(line[29].digitValue(), cmc7CheckDigit(line.mid(19, 10))) << line.toStdString();
}

TEST(Cmc7Line, AnyChequeGivesThirtyDigitsWithConsistentCheckDigits) {
    // Seeded with 11. Each range fits its field's width, and the account stays below 10^8, so its
    // ten-digit span always has leading zeros.
    DemoRandom random(11);
    for (int i = 0; i < 500; ++i) {
        const Cmc7Fields fields{random.between(0, 999), random.between(0, 9999),   random.between(0, 999),
                                random.between(0, 999'999), random.between(0, 9), random.between(0, 99'999'999)};
        expectConsistentLine(cmc7Line(fields));
    }
}

} // namespace
