#include "platform/base/StringCompare.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>

namespace base {
namespace {

// ICU lengths are 32-bit; a text beyond that is read up to the limit.
icu::UnicodeString toUnicodeString(std::string_view utf8) {
    auto length = static_cast<std::int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX));
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), length));
}

} // namespace

int caseInsensitiveCompare(std::string_view a, std::string_view b) {
    std::int8_t order = toUnicodeString(a).caseCompare(toUnicodeString(b), U_FOLD_CASE_DEFAULT);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace base
