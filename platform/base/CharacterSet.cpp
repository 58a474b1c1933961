#include "platform/base/CharacterSet.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Utf8.h"

namespace base {
namespace {

constexpr char32_t kLastScalar = 0x10FFFF;

std::string hexScalar(char32_t scalar) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(scalar));
    return text;
}

} // namespace

std::shared_ptr<CharacterSet> CharacterSet::make(std::vector<ScalarRange> ranges) {
    return std::make_shared<CharacterSet>(std::move(ranges));
}

std::shared_ptr<CharacterSet> CharacterSet::withCharactersInString(std::string_view utf8) {
    auto set = std::make_shared<CharacterSet>();
    std::size_t at = 0;
    while (at < utf8.size()) {
        char32_t scalar = utf8::decode(utf8, at);
        set->insert({scalar, scalar});
    }
    return set;
}

CharacterSet::CharacterSet(std::vector<ScalarRange> ranges) {
    for (const auto& range : ranges) insert(range);
}

// Adds a run, merging it with the runs it overlaps or touches. Runs past the
// last scalar are cut; a reversed run adds nothing.
void CharacterSet::insert(ScalarRange range) {
    if (range.first > range.last || range.first > kLastScalar) return;
    range.last = std::min(range.last, kLastScalar);
    auto first = std::lower_bound(ranges_.begin(), ranges_.end(), range.first,
                                  [](const ScalarRange& run, char32_t scalar) { return run.last + 1 < scalar; });
    auto last = first;
    while (last != ranges_.end() && last->first <= range.last + 1) {
        range.first = std::min(range.first, last->first);
        range.last = std::max(range.last, last->last);
        ++last;
    }
    first = ranges_.erase(first, last);
    ranges_.insert(first, range);
}

bool CharacterSet::longCharacterIsMember(char32_t scalar) const {
    auto run = std::lower_bound(ranges_.begin(), ranges_.end(), scalar,
                                [](const ScalarRange& range, char32_t value) { return range.last < value; });
    return run != ranges_.end() && run->first <= scalar;
}

bool CharacterSet::intersectsText(std::string_view utf8) const {
    std::size_t at = 0;
    while (at < utf8.size()) {
        if (longCharacterIsMember(utf8::decode(utf8, at))) return true;
    }
    return false;
}

std::size_t CharacterSet::count() const {
    std::size_t total = 0;
    for (const auto& range : ranges_) total += static_cast<std::size_t>(range.last - range.first) + 1;
    return total;
}

std::shared_ptr<MutableCharacterSet> CharacterSet::mutableCopy() const {
    return std::make_shared<MutableCharacterSet>(ranges_);
}

bool CharacterSet::isEqual(const Object& other) const {
    auto set = dynamic_cast<const CharacterSet*>(&other);
    return set && set->ranges_ == ranges_;
}

std::size_t CharacterSet::hash() const {
    std::size_t value = ranges_.size();
    for (const auto& range : ranges_) value = value * 31 + range.first * 7 + range.last;
    return value;
}

std::string CharacterSet::description() const {
    std::string text = "<CharacterSet";
    for (const auto& range : ranges_) {
        text += ' ' + hexScalar(range.first);
        if (range.last != range.first) text += '-' + hexScalar(range.last);
    }
    return text + '>';
}

ObjectPtr CharacterSet::copy() const {
    if (auto me = self()) return me;
    return CharacterSet::make(ranges_);
}

std::shared_ptr<MutableCharacterSet> MutableCharacterSet::make(std::vector<ScalarRange> ranges) {
    return std::make_shared<MutableCharacterSet>(std::move(ranges));
}

void MutableCharacterSet::addCharactersInRange(ScalarRange range) { insert(range); }

void MutableCharacterSet::addCharactersInString(std::string_view utf8) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        char32_t scalar = utf8::decode(utf8, at);
        insert({scalar, scalar});
    }
}

void MutableCharacterSet::formUnionWithCharacterSet(const CharacterSet& other) {
    for (const auto& range : other.ranges()) insert(range);
}

ObjectPtr MutableCharacterSet::copy() const { return CharacterSet::make(ranges_); }

} // namespace base
