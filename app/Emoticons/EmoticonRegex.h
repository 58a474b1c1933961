#pragma once

// Every match of a compiled expression in a UTF-16 text, found before the
// caller changes anything.

#include <string_view>
#include <vector>

#include "platform/base/Range.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

std::vector<base::Range> emoticonRegexMatches(const icu::RegexPattern& pattern, std::u16string_view text);
