#pragma once

// What a room says when stars are asked for and none is in hand.

#include <cstdint>
#include <string>

namespace star_texts {

inline constexpr const char* kUsedUpToday = "今天的小星星已经用光啦";

// "%d秒后获得下一颗星星", or the used-up text for a negative wait (no star today).
inline std::string waitText(std::int64_t seconds) {
    if (seconds < 0) return kUsedUpToday;
    return std::to_string(seconds) + "秒后获得下一颗星星";
}

} // namespace star_texts
