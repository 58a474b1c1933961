#pragma once

#include <span>
#include <string_view>

struct EmojiGroupText {
    std::string_view name;
    std::string_view text;
};

// The emoji group texts in the order people, nature, object, places, symbols.
std::span<const EmojiGroupText> emojiGroupTexts();
