#include "platform/ui/PhoneNumberDetector.h"

#include <algorithm>
#include <cctype>

namespace ui {
namespace {

constexpr std::size_t kPhoneDigitsLeast = 7;
constexpr std::size_t kPhoneDigitsMost = 15;

bool isPhoneDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isPhoneJoiner(char16_t c) { return c == u' ' || c == u'-' || c == u'(' || c == u')'; }

} // namespace

std::vector<DetectedPhoneNumber> detectPhoneNumbers(std::u16string_view text) {
    std::vector<DetectedPhoneNumber> found;
    std::size_t i = 0;
    while (i < text.size()) {
        char16_t c = text[i];
        bool plus = c == u'+' && i + 1 < text.size() && (isPhoneDigit(text[i + 1]) || text[i + 1] == u'(');
        bool starts = isPhoneDigit(c) || plus || (c == u'(' && i + 1 < text.size() && isPhoneDigit(text[i + 1]));
        // A number does not start in the middle of a word or of a longer number.
        bool glued = i > 0 && (isPhoneDigit(text[i - 1]) || (text[i - 1] < 0x80 && std::isalpha(text[i - 1])));
        if (!starts || glued) {
            ++i;
            continue;
        }
        std::size_t start = i;
        std::size_t end = i + (plus ? 1 : 0);
        std::size_t lastDigitEnd = end;
        std::string digits = plus ? "+" : "";
        std::size_t count = 0;
        for (std::size_t j = end; j < text.size(); ++j) {
            char16_t d = text[j];
            if (isPhoneDigit(d)) {
                digits += static_cast<char>(d);
                ++count;
                lastDigitEnd = j + 1;
            } else if (!isPhoneJoiner(d) || (d == u' ' && j + 1 < text.size() && text[j + 1] == u' ')) {
                break;
            }
        }
        end = lastDigitEnd;
        bool gluedAfter = end < text.size() && text[end] < 0x80 && std::isalpha(text[end]);
        if (count >= kPhoneDigitsLeast && count <= kPhoneDigitsMost && !gluedAfter) {
            found.push_back({{start, end - start}, digits});
        }
        i = std::max(end, start + 1);
    }
    return found;
}

} // namespace ui
