#pragma once

#include <QString>
#include <cstdint>
#include <iterator>
#include <random>

namespace nexor::erp::demo {

// Numbers that look random but come out the same on every run and every platform, so that
// every demo database holds the same rows. The engine's sequence is fixed by the standard;
// the standard distributions are not, hence the plain remainders.
class DemoRandom {
public:
    explicit DemoRandom(std::uint32_t seed) : m_engine(seed) {}

    int between(int low, int high);  // both ends included
    bool percentChance(int percent);
    QString digits(int count);

    template <typename Container>
    const auto &pick(const Container &items) {
        return items[std::size_t(between(0, int(std::size(items)) - 1))];
    }

private:
    std::mt19937 m_engine;
};

} // namespace nexor::erp::demo
