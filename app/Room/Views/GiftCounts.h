#pragma once

// Reading and showing gift counts: the value of a typed text (its leading
// digits, saturating instead of wrapping past 64 bits) and the texts of the
// count box.

#include <cstdint>
#include <string>
#include <string_view>

namespace gift_counts {

inline constexpr const char* kSingleName = "一心一意";
inline constexpr const char* kCustomName = "自定义";
inline constexpr const char* kRoomCountName = "播客定义";
inline constexpr std::int64_t kCustomNumber = -1;
inline constexpr std::int64_t kMaxCoins = 2000000000;

// The integer of the text's leading digits (white space and one sign may come
// first); 0 when there are none. Beyond 64 bits: the nearest limit.
std::int64_t leadingValue(std::string_view text);
// "x%zd (%@)": "x1 (一心一意)".
std::string countWithName(std::int64_t count, std::string_view name);
// "%zd个随机红包".
std::string redPacketParts(std::int64_t parts);

} // namespace gift_counts
