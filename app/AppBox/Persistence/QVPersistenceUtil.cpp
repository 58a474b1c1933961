#include "app/AppBox/Persistence/QVPersistenceUtil.h"

#include <algorithm>

#include "platform/base/Ascii.h"

namespace {

// Length of the UTF-8 sequence starting with `lead` (1 for stray bytes, so
// nothing is ever skipped past the end).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

} // namespace

std::string QVPersistenceUtil::convert2DatabaseNameFrom(std::string_view name) {
    if (name.starts_with("QV")) name.remove_prefix(2);
    std::string out;
    out.reserve(name.size() + name.size() / 2);
    bool first = true;
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const std::size_t length = std::min(sequenceLength(lead), name.size() - i);
        // Only ASCII letters have a lower-case form here; every other
        // character is its own upper-case form, so it counts as a capital.
        const bool lowerLetter = length == 1 && lead >= 'a' && lead <= 'z';
        if (!lowerLetter && !first) out.push_back('_');
        if (length == 1)
            out.push_back(base::asciiLower(name[i]));
        else
            out.append(name.substr(i, length));
        first = false;
        i += length;
    }
    return out;
}
