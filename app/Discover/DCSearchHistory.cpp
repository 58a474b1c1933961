#include "app/Discover/DCSearchHistory.h"

#include <algorithm>

#include <unicode/utf16.h>

#include "app/NetWork/UserGlobalSetting.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"

std::vector<std::string> DCSearchHistory::texts() {
    std::vector<std::string> list;
    auto stored = UserGlobalSetting::searchHistory();
    if (!stored) return list;
    for (const auto& entry : *stored) {
        auto text = base::as<base::String>(entry);
        if (!text) return {};
        std::string cut = limited(text->utf8());
        if (std::find(list.begin(), list.end(), cut) == list.end()) list.push_back(std::move(cut));
    }
    return list;
}

void DCSearchHistory::addText(std::string_view text) {
    const std::string entry = searchText(text);
    if (entry.empty()) return;
    auto list = texts();
    std::vector<std::string> kept{entry};
    for (auto& old : list) {
        if (kept.size() >= kMaxCount) break;
        if (old != entry && !trimmed(old).empty()) kept.push_back(std::move(old));
    }
    std::vector<base::ObjectPtr> values;
    for (const auto& t : kept) values.push_back(base::String::make(t));
    UserGlobalSetting::setSearchHistoryTexts(base::Array::make(std::move(values)));
}

void DCSearchHistory::clear() { UserGlobalSetting::setSearchHistoryTexts(nullptr); }

std::string DCSearchHistory::trimmed(std::string_view text) {
    static constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
    auto blankAtFront = [&](std::string_view t) -> std::size_t {
        if (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r')) return 1;
        if (t.substr(0, 3) == kIdeographicSpace) return 3;
        return 0;
    };
    auto blankAtBack = [&](std::string_view t) -> std::size_t {
        if (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r')) return 1;
        if (t.size() >= 3 && t.substr(t.size() - 3) == kIdeographicSpace) return 3;
        return 0;
    };
    while (auto n = blankAtFront(text)) text.remove_prefix(n);
    while (auto n = blankAtBack(text)) text.remove_suffix(n);
    return std::string(text);
}

std::string DCSearchHistory::searchText(std::string_view text) { return trimmed(limited(trimmed(text))); }

std::string DCSearchHistory::limited(std::string_view text) {
    auto whole = base::String::make(text);
    if (whole->length() <= kMaxTextLength) return whole->utf8();
    std::size_t end = kMaxTextLength;
    if (U16_IS_LEAD(whole->characterAtIndex(end - 1))) --end;
    return whole->substringToIndex(end)->utf8();
}
