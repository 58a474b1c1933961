#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The text benchmark's corpus, generated from a fixed seed so every run and
// both sides of the comparison see the same strings.
namespace text_corpus {

inline constexpr unsigned kSeed = 20261213;
inline constexpr double kChatWidth = 280, kChatFontSize = 15, kChatPitch = 1.25, kEmoticonBox = 22;
inline constexpr double kFeedWidth = 335, kFeedFontSize = 15;
inline constexpr int kFeedRows = 3;
inline constexpr double kDanmakuFontSize = 18, kDanmakuStroke = 3;

struct Item {
    std::u16string text;
    std::vector<std::size_t> emoticons;  // UTF-16 offsets of U+FFFC boxes
    std::size_t nameLength = 0;          // chat rows: the name before "："
};

struct Corpus {
    std::vector<Item> chat;     // 2,000 room chat rows
    std::vector<Item> feed;     // 1,000 feed posts
    std::vector<Item> danmaku;  // 1,000 one-line danmaku
};

Corpus makeCorpus(unsigned seed = kSeed);

std::string utf8(const std::u16string& text);

} // namespace text_corpus
