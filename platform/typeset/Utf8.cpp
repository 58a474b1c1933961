#include "platform/typeset/Utf8.h"

#include "platform/base/Utf8.h"

namespace typeset {

std::vector<DecodedCharacter> decodeUtf8(std::string_view text) {
    std::vector<DecodedCharacter> characters;
    characters.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t start = at;
        if (base::utf8::sequenceLength(text, at) == 0) {
            characters.push_back({kReplacementCharacter, start, 1});
            ++at;
            continue;
        }
        char32_t codepoint = base::utf8::decode(text, at);
        characters.push_back({codepoint, start, at - start});
    }
    return characters;
}

} // namespace typeset
