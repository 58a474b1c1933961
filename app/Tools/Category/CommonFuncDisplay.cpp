#include <algorithm>

#include "app/Tools/Category/CommonFunc.h"
#include "app/Tools/Category/DeviceQVAdd.h"

namespace {
constexpr double kDesignWidth = 320;  // layouts were drawn for the narrowest phone
constexpr double kLargestPadScale = 1.5;
} // namespace

std::optional<std::string> CommonFunc::badgeToString(std::int64_t count) {
    if (count < 1) return std::nullopt;
    if (count >= 100) return "99+";
    return std::to_string(count);
}

double CommonFunc::currentScale() {
    double scale = DeviceQVAdd::screenSize().width / kDesignWidth;
    return DeviceQVAdd::isPad() ? std::min(scale, kLargestPadScale) : scale;
}
