/*
 * Checks CPF and CNPJ validation, the completion of a number with its two check digits, and the
 * random generators. Parameterised cases cover valid numbers, a wrong first or second check digit,
 * wrong lengths, punctuated forms and a non-digit. A number is valid only as a bare string of the
 * right count of digits. The random test runs generated numbers back through the validators.
 */
#include "erp/demo/brazilian_documents.h"
#include "erp/demo/random_documents.h"

#include <gtest/gtest.h>

using namespace nexor::erp::demo;

namespace {

struct NumberCase {
    const char *digits;
    bool valid;
};

// Lets gtest print a failing case by its digits.
void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.digits; }

class CpfValidity : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CpfValidity, FollowsTheCheckDigits) {
    EXPECT_EQ(isValidCpf(QString::fromLatin1(GetParam().digits)), GetParam().valid);
}

// Punctuated and wrong-length forms are rejected, so callers must pass bare digits.
INSTANTIATE_TEST_SUITE_P(Numbers, CpfValidity,
                         ::testing::Values(NumberCase{"52998224725", true},
                                           NumberCase{"11144477735", true},
                                           NumberCase{"12345678909", true},   // a remainder below 2 gives 0
                                           NumberCase{"52998224715", false},  // first check digit wrong
                                           NumberCase{"52998224724", false},  // second check digit wrong
                                           NumberCase{"11111111111", false},  // right digits, never issued
                                           NumberCase{"5299822472", false},
                                           NumberCase{"529982247250", false},
                                           NumberCase{"529.982.247-25", false},
                                           NumberCase{"5299822472X", false}));

class CnpjValidity : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CnpjValidity, FollowsTheCheckDigits) {
    EXPECT_EQ(isValidCnpj(QString::fromLatin1(GetParam().digits)), GetParam().valid);
}

// A valid CPF is also rejected here, because a CNPJ needs fourteen digits.
INSTANTIATE_TEST_SUITE_P(Numbers, CnpjValidity,
                         ::testing::Values(NumberCase{"11222333000181", true},
                                           NumberCase{"11444777000161", true},
                                           NumberCase{"11222333000191", false},  // first check digit wrong
                                           NumberCase{"11222333000182", false},  // second check digit wrong
                                           NumberCase{"00000000000000", false},
                                           NumberCase{"1122233300018", false},
                                           NumberCase{"11.222.333/0001-81", false},
                                           NumberCase{"52998224725", false}));

// completeCpf takes nine digits and completeCnpj twelve; each returns the input followed by both
// check digits.
TEST(CompleteNumber, AppendsBothCheckDigits) {
    EXPECT_EQ(completeCpf(u"529982247"), QStringLiteral("52998224725"));
    EXPECT_EQ(completeCpf(u"123456789"), QStringLiteral("12345678909"));
    EXPECT_EQ(completeCnpj(u"112223330001"), QStringLiteral("11222333000181"));
}

TEST(RandomDocuments, AreValid) {
    // With a fixed seed, 500 draws of each kind must all pass validation.
    DemoRandom random(7);
    for (int i = 0; i < 500; ++i) {
        const QString cpf = randomCpf(random);
        const QString cnpj = randomCnpj(random);
        ASSERT_TRUE(isValidCpf(cpf)) << cpf.toStdString();
        ASSERT_TRUE(isValidCnpj(cnpj)) << cnpj.toStdString();
    }
}

} // namespace
