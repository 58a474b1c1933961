#include "platform/base/MutableString.h"

#include <algorithm>
#include <limits>

namespace base {
namespace {

std::string validated(std::string_view utf8) { return isValidUtf8(utf8) ? std::string(utf8) : sanitizeUtf8(utf8); }

} // namespace

std::shared_ptr<MutableString> MutableString::make(std::string_view utf8) {
    return std::make_shared<MutableString>(validated(utf8));
}

void MutableString::setString(std::string_view utf8) { text_ = validated(utf8); }

void MutableString::appendString(std::string_view utf8) {
    if (isValidUtf8(utf8)) {
        text_.append(utf8);
    } else {
        text_ += sanitizeUtf8(utf8);
    }
}

void MutableString::insertString(std::string_view utf8, std::size_t atIndex) {
    replaceCharactersInRange({atIndex, 0}, utf8);
}

void MutableString::deleteCharactersInRange(Range range) { replaceCharactersInRange(range, {}); }

void MutableString::replaceCharactersInRange(Range range, std::string_view utf8) {
    // Work on UTF-16 boundaries so a cut through a surrogate pair behaves as
    // it would in UTF-16 text: the orphaned half becomes U+FFFD.
    std::size_t total = length();
    std::size_t start = std::min(range.location, total);
    std::size_t end = start + std::min(range.length, total - start);
    auto head = substring({0, start});
    auto tail = substring({end, total - end});
    std::string out = head->utf8();
    out += validated(utf8);
    out += tail->utf8();
    text_ = std::move(out);
}

std::size_t MutableString::replaceOccurrencesOfString(std::string_view target, std::string_view replacement) {
    if (target.empty()) return 0;
    std::string safeReplacement = validated(replacement);
    std::string out;
    std::size_t count = 0;
    std::size_t from = 0;
    while (true) {
        std::size_t at = text_.find(target, from);
        if (at == std::string::npos) break;
        out.append(text_, from, at - from);
        out += safeReplacement;
        from = at + target.size();
        ++count;
    }
    if (count == 0) return 0;
    out.append(text_, from, std::string::npos);
    text_ = std::move(out);
    return count;
}

ObjectPtr MutableString::copy() const { return String::adopt(text_); }

} // namespace base
