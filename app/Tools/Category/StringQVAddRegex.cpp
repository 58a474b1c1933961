#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/Regex.h"

namespace {

base::Result<base::Regex> compileLineAnchored(std::string_view pattern, bool caseInsensitive) {
    return base::Regex::compile(pattern, {.caseInsensitive = caseInsensitive, .anchorsMatchLines = true});
}

} // namespace

bool matchesRegex(std::string_view text, std::string_view pattern) {
    auto regex = compileLineAnchored(pattern, false);
    return regex.ok() && regex->search(text);
}

void enumerateRegexMatches(std::string_view text, std::string_view pattern, const RegexMatchBlock& block) {
    enumerateRegexMatches(text, pattern, false, block);
}

void enumerateRegexMatches(std::string_view text, std::string_view pattern, bool caseInsensitive,
                           const RegexMatchBlock& block) {
    auto regex = compileLineAnchored(pattern, caseInsensitive);
    if (!regex.ok() || !block) return;
    // All matches are collected first, so the block may do anything with the text.
    auto matches = regex->matches(text);
    bool stop = false;
    for (std::size_t index = 0; index < matches.size() && !stop; ++index) {
        block(matches[index].text, index, matches[index].range, stop);
    }
}

std::optional<std::string> stringByReplacingRegex(std::string_view text, std::string_view pattern,
                                                  std::string_view replacementTemplate) {
    auto regex = compileLineAnchored(pattern, false);
    if (!regex.ok()) return std::nullopt;
    auto replaced = regex->replaceAll(text, replacementTemplate);
    if (!replaced.ok()) return std::nullopt;
    return std::move(replaced).value();
}
