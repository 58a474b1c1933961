#pragma once
// Texts of the guardian screens: keys of the table "QuenVar", the Chinese
// text itself shown when the table has no entry.

#include <string>
#include <string_view>

std::string guardianText(std::string_view key);
// "%zi" or "%zd" in a localized format filled with a number.
std::string guardianFormat(std::string_view key, long long value);

#include <memory>

namespace gfx {
struct Color;
}
namespace typeset {
class AttributedString;
}

// Colours the first occurrence of `part` in `text`; nothing when absent or empty.
void colorFirstOccurrence(typeset::AttributedString& text, std::string_view part, const gfx::Color& color);
