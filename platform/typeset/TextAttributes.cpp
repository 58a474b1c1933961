#include "platform/typeset/TextAttributes.h"

#include <algorithm>

#include "platform/base/Number.h"
#include "platform/gfx/ColorObject.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/Font.h"

namespace typeset {

TextAttributes::TextAttributes(std::shared_ptr<const Font> font, std::optional<gfx::Color> color) {
    setFont(std::move(font));
    setForegroundColor(color);
}

base::ConstObjectPtr TextAttributes::get(std::string_view name) const {
    auto found = std::lower_bound(entries_.begin(), entries_.end(), name,
                                  [](const Entry& e, std::string_view n) { return e.first < n; });
    if (found == entries_.end() || found->first != name) return nullptr;
    return found->second;
}

void TextAttributes::set(std::string_view name, base::ConstObjectPtr value) {
    auto found = std::lower_bound(entries_.begin(), entries_.end(), name,
                                  [](const Entry& e, std::string_view n) { return e.first < n; });
    bool present = found != entries_.end() && found->first == name;
    if (!value) {
        if (present) entries_.erase(found);
        return;
    }
    if (present)
        found->second = std::move(value);
    else
        entries_.insert(found, Entry{std::string(name), std::move(value)});
}

void TextAttributes::merge(const TextAttributes& other) {
    for (const Entry& entry : other.entries_) set(entry.first, entry.second);
}

std::shared_ptr<const Font> TextAttributes::font() const { return get<Font>(attr::kFont); }

void TextAttributes::setFont(std::shared_ptr<const Font> font) { set(attr::kFont, std::move(font)); }

std::optional<gfx::Color> TextAttributes::foregroundColor() const {
    if (auto color = get<gfx::ColorObject>(attr::kTypesetForegroundColor)) return color->color();
    if (auto color = get<gfx::ColorObject>(attr::kForegroundColor)) return color->color();
    return std::nullopt;
}

void TextAttributes::setForegroundColor(std::optional<gfx::Color> color) {
    base::ConstObjectPtr value = color ? gfx::ColorObject::make(*color) : nullptr;
    set(attr::kForegroundColor, value);
    set(attr::kTypesetForegroundColor, value);
}

std::optional<double> TextAttributes::number(std::string_view name) const {
    if (auto value = get<base::Number>(name)) return value->doubleValue();
    return std::nullopt;
}

bool TextAttributes::operator==(const TextAttributes& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first != other.entries_[i].first) return false;
        if (entries_[i].second != other.entries_[i].second && !base::isEqual(entries_[i].second, other.entries_[i].second))
            return false;
    }
    return true;
}

} // namespace typeset
