#include "app/Room/Views/DanmakuRandom.h"

#include <chrono>
#include <random>

#include "platform/base/Clock.h"

namespace {

std::mt19937& engine() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace

std::uint32_t DanmakuRandom::next() { return engine()() & 0x7fffffffu; }

void DanmakuRandom::seed(std::uint32_t value) { engine().seed(value); }

double danmakuMediaTime() {
    return std::chrono::duration<double>(base::Clock::now().time_since_epoch()).count();
}
