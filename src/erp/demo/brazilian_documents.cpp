#include "erp/demo/brazilian_documents.h"

#include <algorithm>

namespace nexor::erp::demo {

namespace {

// A CPF's weights grow from the right without starting over; a CNPJ's start over after 9.
constexpr int kCpfMaxWeight = 11;
constexpr int kCnpjMaxWeight = 9;

// The mod-11 check digit of digits weighed 2, 3, ... from the right, the weight going back
// to 2 after maxWeight.
int mod11CheckDigit(QStringView digits, int maxWeight) {
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits[i].digitValue() * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int remainder = sum % 11;
    return remainder < 2 ? 0 : 11 - remainder;
}

QString withCheckDigits(QStringView base, int maxWeight) {
    QString number = base.toString();
    number += QChar(u'0' + mod11CheckDigit(number, maxWeight));
    number += QChar(u'0' + mod11CheckDigit(number, maxWeight));
    return number;
}

bool isValidNumber(QStringView digits, qsizetype length, int maxWeight) {
    if (digits.size() != length) return false;
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return false;
    if (std::all_of(digits.begin(), digits.end(), [&](QChar c) { return c == digits.front(); })) return false;
    return withCheckDigits(digits.first(length - 2), maxWeight) == digits;
}

} // namespace

QString completeCpf(QStringView nineDigits) { return withCheckDigits(nineDigits, kCpfMaxWeight); }

QString completeCnpj(QStringView twelveDigits) { return withCheckDigits(twelveDigits, kCnpjMaxWeight); }

bool isValidCpf(QStringView digits) { return isValidNumber(digits, 11, kCpfMaxWeight); }

bool isValidCnpj(QStringView digits) { return isValidNumber(digits, 14, kCnpjMaxWeight); }

} // namespace nexor::erp::demo
