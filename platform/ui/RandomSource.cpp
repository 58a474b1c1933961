#include "platform/ui/RandomSource.h"

#include <random>

namespace ui {
namespace {

std::mt19937& randomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

} // namespace

std::uint32_t RandomSource::next() { return static_cast<std::uint32_t>(randomEngine()()); }

void RandomSource::seed(std::uint32_t value) { randomEngine().seed(value); }

} // namespace ui
