#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"

namespace base {

class MutableCharacterSet;

// An inclusive run of Unicode scalar values.
struct ScalarRange {
    char32_t first = 0;
    char32_t last = 0;
    bool operator==(const ScalarRange&) const = default;
};

// A set of Unicode scalar values, kept as sorted runs.
class CharacterSet : public Object {
public:
    static std::shared_ptr<CharacterSet> make(std::vector<ScalarRange> ranges = {});
    // Every scalar of a UTF-8 text (invalid sequences add U+FFFD).
    static std::shared_ptr<CharacterSet> withCharactersInString(std::string_view utf8);

    CharacterSet() = default;
    explicit CharacterSet(std::vector<ScalarRange> ranges);

    bool longCharacterIsMember(char32_t scalar) const;
    // True when any scalar of the UTF-8 text is in the set.
    bool intersectsText(std::string_view utf8) const;
    // Number of scalars in the set.
    std::size_t count() const;
    bool empty() const { return ranges_.empty(); }
    // Sorted, disjoint and never touching.
    const std::vector<ScalarRange>& ranges() const { return ranges_; }

    std::shared_ptr<MutableCharacterSet> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    ObjectPtr copy() const override;

protected:
    void insert(ScalarRange range);

    std::vector<ScalarRange> ranges_;
};

// A character set that can grow. Not locked: share it only once it stops changing.
class MutableCharacterSet : public CharacterSet {
public:
    static std::shared_ptr<MutableCharacterSet> make(std::vector<ScalarRange> ranges = {});

    using CharacterSet::CharacterSet;

    void addCharactersInRange(ScalarRange range);
    void addCharactersInString(std::string_view utf8);
    void formUnionWithCharacterSet(const CharacterSet& other);

    ObjectPtr copy() const override;
};

using CharacterSetPtr = std::shared_ptr<CharacterSet>;
using MutableCharacterSetPtr = std::shared_ptr<MutableCharacterSet>;

} // namespace base
