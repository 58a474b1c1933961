#pragma once
// Texts, colours and amounts of the room's community tab. Texts are keys of
// the table "QuenVar"; without an entry the Chinese text shows as written.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace gfx {
struct Color;
}
namespace typeset {
class AttributedString;
}

// Room role 4 is the anchor's, which lays the tab out otherwise.
inline constexpr std::uint64_t kCommunityAnchorRole = 4;
inline constexpr const char* kCommunityTaskBottomText = "完成单人任务和多人任务都可以领取活跃值提升活跃等级哦。";

std::string communityText(std::string_view key);
// Fills the format's "%@", "%zd", "%zi", "%lld" and "%0.f" in order with the
// given texts; missing values leave the rest as it is.
std::string communityFormat(std::string_view format, std::initializer_list<std::string> values);
// The colour of a hex text such as "ffd855"; black when it does not read.
gfx::Color communityHexColor(std::string_view hex);
// Below 10000 as digits, whole ten-thousands as "N万", otherwise "N.N万".
std::string communityShortAmount(std::int64_t amount);
// Colours the first occurrence of `part`; nothing when absent or empty.
void communityColorFirst(typeset::AttributedString& text, std::string_view part, const gfx::Color& color);
