#include "platform/typeset/TextAttributes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/base/NoDestructor.h"
#include "platform/base/Number.h"
#include "platform/gfx/ColorObject.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/Font.h"

namespace typeset {

namespace {

// Every attribute name the process has used, each kept once and never let go.
class AttributeNamePool {
public:
    std::string_view keep(std::string_view name) {
        std::lock_guard lock(mutex_);
        if (auto found = names_.find(name); found != names_.end()) return *found;
        std::string_view kept = storage_.emplace_back(name);  // a deque never moves what it holds
        names_.insert(kept);
        return kept;
    }

private:
    std::mutex mutex_;
    std::deque<std::string> storage_;
    std::unordered_set<std::string_view> names_;
};

// The kept form of a name. Names come from a few constants, so a small cache
// per thread, found by where the name lies, spares the pool's lock.
std::string_view keptAttributeName(std::string_view name) {
    struct Slot {
        std::string_view kept;
    };
    thread_local std::array<Slot, 32> slots{};
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(name.data()) >> 3) % slots.size()];
    if (slot.kept.data() && slot.kept == name) return slot.kept;
    static base::NoDestructor<AttributeNamePool> pool;
    slot.kept = pool->keep(name);
    return slot.kept;
}

std::vector<TextAttributes::Entry>::const_iterator entryAt(const std::vector<TextAttributes::Entry>& entries,
                                                           std::string_view name) {
    return std::lower_bound(entries.begin(), entries.end(), name,
                            [](const TextAttributes::Entry& e, std::string_view n) { return e.first < n; });
}

} // namespace

TextAttributes::TextAttributes(std::shared_ptr<const Font> font, std::optional<gfx::Color> color) {
    setFont(std::move(font));
    setForegroundColor(color);
}

TextAttributes::TextAttributes(const TextAttributes& other) : entries_(other.entries_) {
    if (entries_) {
        other.shared_.store(true, std::memory_order_relaxed);
        shared_.store(true, std::memory_order_relaxed);
    }
}

TextAttributes::TextAttributes(TextAttributes&& other) noexcept
    : entries_(std::move(other.entries_)), shared_(other.shared_.load(std::memory_order_relaxed)) {
    other.shared_.store(false, std::memory_order_relaxed);
}

TextAttributes& TextAttributes::operator=(const TextAttributes& other) {
    if (this == &other) return *this;
    entries_ = other.entries_;
    if (entries_) other.shared_.store(true, std::memory_order_relaxed);
    shared_.store(entries_ != nullptr, std::memory_order_relaxed);
    return *this;
}

TextAttributes& TextAttributes::operator=(TextAttributes&& other) noexcept {
    if (this == &other) return *this;
    entries_ = std::move(other.entries_);
    shared_.store(other.shared_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.shared_.store(false, std::memory_order_relaxed);
    return *this;
}

const std::vector<TextAttributes::Entry>& TextAttributes::entries() const {
    static const std::vector<Entry> none;
    return entries_ ? *entries_ : none;
}

std::vector<TextAttributes::Entry>& TextAttributes::writable() {
    if (!entries_) {
        entries_ = std::make_shared<std::vector<Entry>>();
    } else if (shared_.load(std::memory_order_relaxed)) {
        entries_ = std::make_shared<std::vector<Entry>>(*entries_);
    }
    shared_.store(false, std::memory_order_relaxed);
    return *entries_;
}

base::ConstObjectPtr TextAttributes::get(std::string_view name) const {
    const auto& entries = this->entries();
    auto found = entryAt(entries, name);
    if (found == entries.end() || found->first != name) return nullptr;
    return found->second;
}

void TextAttributes::set(std::string_view name, base::ConstObjectPtr value) { put(name, std::move(value), false); }

void TextAttributes::put(std::string_view name, base::ConstObjectPtr value, bool kept) {
    const auto& current = entries();
    auto at = entryAt(current, name);
    const bool present = at != current.end() && at->first == name;
    if (!value && !present) return;
    // Setting the value already there leaves a shared table shared.
    if (present && at->second == value) return;
    const auto index = at - current.begin();
    auto& entries = writable();
    auto found = entries.begin() + index;
    if (!value) {
        entries.erase(found);
        return;
    }
    if (present)
        found->second = std::move(value);
    else
        entries.insert(found, Entry{kept ? name : keptAttributeName(name), std::move(value)});
}

void TextAttributes::merge(const TextAttributes& other) {
    if (other.entries_ == entries_) return;
    // The table grows once, to its final size, rather than doubling on the way.
    std::size_t added = 0;
    bool changes = false;
    for (const Entry& entry : other.entries()) {
        const auto& current = entries();
        auto at = entryAt(current, entry.first);
        const bool present = at != current.end() && at->first == entry.first;
        if (!present && entry.second) ++added;
        if (present ? at->second != entry.second : entry.second != nullptr) changes = true;
    }
    if (!changes) return;
    if (added > 0) {
        auto& table = writable();
        table.reserve(table.size() + added);
    }
    for (const Entry& entry : other.entries()) put(entry.first, entry.second, true);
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
    if (entries_ == other.entries_) return true;
    const auto& mine = entries();
    const auto& theirs = other.entries();
    if (mine.size() != theirs.size()) return false;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (mine[i].first != theirs[i].first) return false;
        if (mine[i].second != theirs[i].second && !base::isEqual(mine[i].second, theirs[i].second)) return false;
    }
    return true;
}

} // namespace typeset
