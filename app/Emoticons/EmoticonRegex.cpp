#include "app/Emoticons/EmoticonRegex.h"

#include <memory>
#include <unicode/regex.h>

std::vector<base::Range> emoticonRegexMatches(const icu::RegexPattern& pattern, std::u16string_view text) {
    std::vector<base::Range> matches;
    if (text.empty()) return matches;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString subject(false, text.data(), static_cast<int32_t>(text.size()));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(subject, status));
    if (U_FAILURE(status) || !matcher) return matches;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const auto start = static_cast<std::size_t>(matcher->start(status));
        const auto end = static_cast<std::size_t>(matcher->end(status));
        if (U_FAILURE(status)) break;
        matches.push_back({start, end - start});
    }
    return matches;
}
