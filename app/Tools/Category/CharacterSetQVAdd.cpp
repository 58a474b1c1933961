#include "app/Tools/Category/CharacterSetQVAdd.h"

#include "app/Tools/Category/EmojiGroupTexts.h"
#include "app/Tools/Category/EmojiSequences.h"
#include "platform/base/CharacterSet.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Utf8.h"

namespace {

std::shared_ptr<base::MutableCharacterSet> buildEmojiSet() {
    auto set = base::MutableCharacterSet::make();
    for (const auto& group : emojiGroupTexts()) {
        std::size_t at = 0;
        while (at < group.text.size()) {
            char32_t scalar = base::utf8::decode(group.text, at);
            if (!isEmojiSequencePart(scalar)) set->addCharactersInRange({scalar, scalar});
        }
    }
    return set;
}

} // namespace

const std::shared_ptr<const base::CharacterSet>& emojiCharacterSet() {
    static base::NoDestructor<const std::shared_ptr<const base::CharacterSet>> set(buildEmojiSet());
    return *set;
}

const std::shared_ptr<base::MutableCharacterSet>& mutableEmojiCharacterSet() {
    static base::NoDestructor<const std::shared_ptr<base::MutableCharacterSet>> set(
        emojiCharacterSet()->mutableCopy());
    return *set;
}
