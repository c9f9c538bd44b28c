/*
 * Implements the seeded draws with plain remainders of the engine's output; for example,
 * between(3, 5) takes the output modulo 3 and adds 3.
 */
#include "erp/demo/demo_random.h"

namespace nexor::erp::demo {

int DemoRandom::between(int low, int high) {
    const auto span = std::uint32_t(high - low) + 1;
    return low + int(m_engine() % span);
}

bool DemoRandom::percentChance(int percent) { return between(1, 100) <= percent; }

QString DemoRandom::digits(int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += QChar(u'0' + between(0, 9));
    return text;
}

} // namespace nexor::erp::demo
