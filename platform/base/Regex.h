#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Range.h"
#include "platform/base/Result.h"

namespace base {

struct RegexOptions {
    bool caseInsensitive = false;
    bool anchorsMatchLines = false; // "^" and "$" also match at line ends
};

struct RegexMatch {
    Range range;               // of the whole match
    std::string text;          // the matched text
    std::vector<Range> groups; // capture groups 1..n; {kNotFound, 0} for a group that took no part
};

// A compiled regular expression in ICU syntax. Texts go in as UTF-8 (invalid
// sequences read as U+FFFD); positions come out in UTF-16 code units, as
// String counts them. A Regex is immutable and may be shared between threads.
class Regex {
public:
    static constexpr std::string_view kErrorDomain = "base.regex";
    enum ErrorCode : std::int64_t {
        kInvalidPattern = 1,
        kInvalidTemplate = 2,
        kMatchFailed = 3, // the engine gave up (stack or time limit)
    };

    // The error names the pattern's line and offset when it does not compile.
    static Result<Regex> compile(std::string_view pattern, RegexOptions options = {});

    // True when the pattern matches anywhere in the text.
    bool search(std::string_view text) const;
    // Every match, in text order, without overlaps.
    std::vector<RegexMatch> matches(std::string_view text) const;
    // The text with every match replaced by the template, where "$n" stands for
    // group n and "\$" for a dollar sign.
    Result<std::string> replaceAll(std::string_view text, std::string_view replacementTemplate) const;

    std::size_t captureGroupCount() const;

private:
    struct Compiled;
    explicit Regex(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}

    std::shared_ptr<const Compiled> compiled_;
};

} // namespace base
