#include "platform/base/Regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace base {
namespace {

// ICU lengths are 32-bit; a text beyond that is read up to the limit.
icu::UnicodeString toUnicode(std::string_view utf8) {
    auto length = static_cast<std::int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX));
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), length));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

Range rangeOf(std::int32_t start, std::int32_t end) {
    if (start < 0 || end < start) return {kNotFound, 0};
    return {static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
}

} // namespace

struct Regex::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;

    // Matchers keep per-search state, so each search makes its own.
    std::unique_ptr<icu::RegexMatcher> matcher(const icu::UnicodeString& text) const {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> made(pattern->matcher(text, status));
        if (U_FAILURE(status)) return nullptr;
        return made;
    }
};

Result<Regex> Regex::compile(std::string_view pattern, RegexOptions options) {
    if (pattern.size() > static_cast<std::size_t>(INT32_MAX)) {
        return Error(std::string(kErrorDomain), kInvalidPattern, "pattern too long");
    }
    std::uint32_t flags = 0;
    if (options.caseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options.anchorsMatchLines) flags |= UREGEX_MULTILINE;
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    auto compiled = std::make_shared<Compiled>();
    compiled->pattern.reset(icu::RegexPattern::compile(toUnicode(pattern), flags, where, status));
    if (U_FAILURE(status) || !compiled->pattern) {
        return Error(std::string(kErrorDomain), kInvalidPattern,
                     std::string("invalid pattern: ") + u_errorName(status) + " at line " +
                         std::to_string(where.line) + ", offset " + std::to_string(where.offset));
    }
    return Regex(std::move(compiled));
}

bool Regex::search(std::string_view text) const {
    icu::UnicodeString input = toUnicode(text);
    auto matcher = compiled_->matcher(input);
    return matcher && matcher->find();
}

std::vector<RegexMatch> Regex::matches(std::string_view text) const {
    std::vector<RegexMatch> found;
    icu::UnicodeString input = toUnicode(text);
    auto matcher = compiled_->matcher(input);
    if (!matcher) return found;
    const std::int32_t groupCount = matcher->groupCount();
    // find() reports an engine failure as "no more matches"; what was found stays.
    while (matcher->find()) {
        UErrorCode status = U_ZERO_ERROR;
        RegexMatch match;
        std::int32_t start = matcher->start(status);
        std::int32_t end = matcher->end(status);
        if (U_FAILURE(status)) break;
        match.range = rangeOf(start, end);
        match.text = toUtf8(input.tempSubStringBetween(start, end));
        match.groups.reserve(static_cast<std::size_t>(groupCount));
        for (std::int32_t group = 1; group <= groupCount; ++group) {
            UErrorCode groupStatus = U_ZERO_ERROR;
            std::int32_t groupStart = matcher->start(group, groupStatus);
            std::int32_t groupEnd = matcher->end(group, groupStatus);
            match.groups.push_back(U_FAILURE(groupStatus) ? Range{kNotFound, 0} : rangeOf(groupStart, groupEnd));
        }
        found.push_back(std::move(match));
    }
    return found;
}

Result<std::string> Regex::replaceAll(std::string_view text, std::string_view replacementTemplate) const {
    icu::UnicodeString input = toUnicode(text);
    auto matcher = compiled_->matcher(input);
    if (!matcher) return Error(std::string(kErrorDomain), kMatchFailed, "could not start matching");
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString replaced = matcher->replaceAll(toUnicode(replacementTemplate), status);
    if (status == U_INDEX_OUTOFBOUNDS_ERROR || status == U_REGEX_INVALID_CAPTURE_GROUP_NAME ||
        status == U_REGEX_PATTERN_TOO_BIG) {
        return Error(std::string(kErrorDomain), kInvalidTemplate,
                     std::string("invalid template: ") + u_errorName(status));
    }
    if (U_FAILURE(status)) {
        return Error(std::string(kErrorDomain), kMatchFailed, std::string("matching failed: ") + u_errorName(status));
    }
    return toUtf8(replaced);
}

std::size_t Regex::captureGroupCount() const {
    icu::UnicodeString empty;
    auto matcher = compiled_->matcher(empty);
    return matcher ? static_cast<std::size_t>(matcher->groupCount()) : 0;
}

} // namespace base
