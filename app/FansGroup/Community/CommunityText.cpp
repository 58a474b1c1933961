#include "app/FansGroup/Community/CommunityText.h"

#include "app/Tools/ToolsHelper.h"
#include "platform/base/Bundle.h"
#include "platform/base/Range.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"

std::string communityText(std::string_view key) {
    if (auto bundle = base::Bundle::main()) return bundle->localizedString(key, "", "QuenVar");
    return std::string(key);
}

std::string communityFormat(std::string_view format, std::initializer_list<std::string> values) {
    static constexpr std::string_view kTokens[] = {"%lld", "%0.f", "%zd", "%zi", "%@"};
    std::string out;
    auto next = values.begin();
    std::size_t at = 0;
    while (at < format.size()) {
        bool replaced = false;
        if (format[at] == '%' && next != values.end()) {
            for (auto token : kTokens) {
                if (format.substr(at, token.size()) == token) {
                    out += *next++;
                    at += token.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += format[at++];
    }
    return out;
}

gfx::Color communityHexColor(std::string_view hex) {
    return gfx::Color::fromHex(hex).value_or(gfx::Color::blackColor());
}

std::string communityShortAmount(std::int64_t amount) { return ToolsHelper::shortPrice(amount); }

void communityColorFirst(typeset::AttributedString& text, std::string_view part, const gfx::Color& color) {
    if (part.empty()) return;
    auto needle = typeset::AttributedString::make(part)->utf16();
    auto at = text.utf16().find(needle);
    if (at == std::u16string::npos) return;
    text.setForegroundColor(base::Range{at, needle.size()}, color);
}
