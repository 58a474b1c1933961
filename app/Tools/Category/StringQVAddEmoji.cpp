#include <map>

#include "app/Tools/Category/CharacterSetQVAdd.h"
#include "app/Tools/Category/EmojiGroupTexts.h"
#include "app/Tools/Category/EmojiSequences.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/CharacterSet.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Utf8.h"

namespace {

// Splits a group text into its emoji: a flag's two regional indicators stay
// together, and U+FE0F and U+20E3 stay with the character before them.
std::vector<std::string> splitIntoEmoji(std::string_view text) {
    std::vector<std::string> items;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t start = at;
        char32_t first = base::utf8::decode(text, at);
        if (isRegionalIndicator(first) && at < text.size()) {
            std::size_t next = at;
            if (isRegionalIndicator(base::utf8::decode(text, next))) at = next;
        }
        while (at < text.size()) {
            std::size_t next = at;
            char32_t mark = base::utf8::decode(text, next);
            if (mark != kVariationSelector16 && mark != kCombiningKeycap) break;
            at = next;
        }
        items.emplace_back(text.substr(start, at - start));
    }
    return items;
}

struct EmojiTables {
    std::string all;
    std::map<std::string, std::string, std::less<>> groupTexts;
    std::vector<std::string> allItems;
    std::map<std::string, std::vector<std::string>, std::less<>> groupItems;

    EmojiTables() {
        for (const auto& group : emojiGroupTexts()) {
            all += group.text;
            groupTexts.emplace(group.name, group.text);
            auto items = splitIntoEmoji(group.text);
            allItems.insert(allItems.end(), items.begin(), items.end());
            groupItems.emplace(group.name, std::move(items));
        }
    }
};

const EmojiTables& emojiTables() {
    static base::NoDestructor<EmojiTables> tables;
    return *tables;
}

} // namespace

bool containsEmoji(std::string_view text) {
    const base::CharacterSet& emoji = *emojiCharacterSet();
    // The last two scalars seen, to recognise "digit (U+FE0F) U+20E3".
    char32_t previous = 0;
    char32_t beforePrevious = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t scalar = base::utf8::decode(text, at);
        if (emoji.longCharacterIsMember(scalar)) return true;
        if (scalar == kCombiningKeycap &&
            (isKeycapBase(previous) || (previous == kVariationSelector16 && isKeycapBase(beforePrevious)))) {
            return true;
        }
        beforePrevious = previous;
        previous = scalar;
    }
    return false;
}

std::string_view allEmoji() { return emojiTables().all; }

std::optional<std::string_view> allEmojiByGroup(std::string_view group) {
    const auto& texts = emojiTables().groupTexts;
    auto found = texts.find(group);
    if (found == texts.end()) return std::nullopt;
    return std::string_view(found->second);
}

const std::vector<std::string>& allEmojiArray() { return emojiTables().allItems; }

const std::vector<std::string>* allEmojiArrayByGroup(std::string_view group) {
    const auto& items = emojiTables().groupItems;
    auto found = items.find(group);
    return found == items.end() ? nullptr : &found->second;
}
