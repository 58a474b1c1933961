#include "platform/ui/DataDetector.h"

#include <algorithm>

#include "platform/typeset/AttributedString.h"
#include "platform/ui/PhoneNumberDetector.h"

namespace ui {

namespace {

bool dataDetectorStartsWith(std::u16string_view text, std::size_t at, std::u16string_view prefix) {
    if (at + prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[at + i];
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Characters a link may hold: printable ASCII other than spaces, quotes and angle brackets.
bool dataDetectorLinkCharacter(char16_t c) {
    return c > 0x20 && c < 0x7F && c != u'"' && c != u'<' && c != u'>' && c != u'`';
}

std::vector<DataDetectorMatch> dataDetectorLinks(std::u16string_view text) {
    std::vector<DataDetectorMatch> found;
    std::size_t at = 0;
    while (at < text.size()) {
        bool boundary = at == 0 || !dataDetectorLinkCharacter(text[at - 1]);
        std::size_t head = 0;
        if (boundary) {
            for (std::u16string_view prefix : {u"https://", u"http://", u"www."})
                if (dataDetectorStartsWith(text, at, prefix)) {
                    head = prefix.size();
                    break;
                }
        }
        if (head == 0) {
            ++at;
            continue;
        }
        std::size_t end = at + head;
        while (end < text.size() && dataDetectorLinkCharacter(text[end])) ++end;
        // Closing punctuation belongs to the sentence, not the link.
        while (end > at + head && std::u16string_view(u".,;:!?)]'").find(text[end - 1]) != std::u16string_view::npos) --end;
        if (end > at + head) {
            auto url = typeset::toUtf8(text.substr(at, end - at));
            if (url.rfind("www.", 0) == 0 || url.rfind("WWW.", 0) == 0) url = "http://" + url;
            found.push_back({kTextCheckingTypeLink, base::Range{at, end - at}, url});
        }
        at = std::max(end, at + 1);
    }
    return found;
}

} // namespace

std::vector<DataDetectorMatch> DataDetector::matches(std::u16string_view text) const {
    std::vector<DataDetectorMatch> found;
    if (types_ & kTextCheckingTypeLink) found = dataDetectorLinks(text);
    if (types_ & kTextCheckingTypePhoneNumber) {
        for (const auto& phone : detectPhoneNumbers(text)) {
            bool inLink = std::any_of(found.begin(), found.end(), [&phone](const DataDetectorMatch& m) {
                return phone.range.location < m.range.location + m.range.length &&
                       m.range.location < phone.range.location + phone.range.length;
            });
            if (!inLink) found.push_back({kTextCheckingTypePhoneNumber, phone.range, phone.url()});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const DataDetectorMatch& a, const DataDetectorMatch& b) { return a.range.location < b.range.location; });
    return found;
}

} // namespace ui
