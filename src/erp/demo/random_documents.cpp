#include "erp/demo/random_documents.h"

#include "erp/demo/brazilian_documents.h"

namespace nexor::erp::demo {

namespace {

// Digits led by one from 1 to 9, as most numbers in use are.
QString randomDigitsFromOne(DemoRandom &random, int count) {
    return QChar(u'1' + random.between(0, 8)) + random.digits(count - 1);
}

} // namespace

QString randomCpf(DemoRandom &random) { return completeCpf(randomDigitsFromOne(random, 9)); }

QString randomCnpj(DemoRandom &random) {
    const QString establishment = random.percentChance(85) ? QStringLiteral("0001") : QStringLiteral("0002");
    return completeCnpj(randomDigitsFromOne(random, 8) + establishment);
}

} // namespace nexor::erp::demo
