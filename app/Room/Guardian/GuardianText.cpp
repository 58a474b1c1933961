#include "app/Room/Guardian/GuardianText.h"

#include "platform/base/Bundle.h"
#include "platform/base/Range.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"

std::string guardianText(std::string_view key) {
    if (auto bundle = base::Bundle::main()) return bundle->localizedString(key, "", "QuenVar");
    return std::string(key);
}

std::string guardianFormat(std::string_view key, long long value) {
    std::string format = guardianText(key);
    for (std::string_view placeholder : {"%zi", "%zd", "%@"}) {
        auto at = format.find(placeholder);
        if (at != std::string::npos) return format.replace(at, placeholder.size(), std::to_string(value));
    }
    return format;
}

void colorFirstOccurrence(typeset::AttributedString& text, std::string_view part, const gfx::Color& color) {
    if (part.empty()) return;
    auto needle = typeset::AttributedString::make(part)->utf16();
    auto at = text.utf16().find(needle);
    if (at == std::u16string::npos) return;
    text.setForegroundColor(base::Range{at, needle.size()}, color);
}
