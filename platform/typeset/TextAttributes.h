#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Object.h"
#include "platform/gfx/Color.h"

namespace typeset {

class Font;

// The attributes a stretch of text carries: values by name (see AttributeNames.h),
// any object. Values compare with isEqual, so strings, numbers and colours
// compare by value and objects without value semantics (the text kit's
// attribute objects, run delegates) by identity. Copies share the values, and
// the table of them until one side changes it: copying a long text's runs
// costs no allocation per run. Reading copies from several threads is safe.
// Names are kept once for the whole process: an entry views its name (valid
// for as long as the process runs) instead of holding a copy.
//
//   get(name) / get<T>(name)   the value or null
//   set(name, value)           a null value removes the attribute
//   remove(name), has(name), size(), empty(), entries() (sorted by name)
//   font(), setFont()          the font attribute
//   foregroundColor()          the typesetter's colour (CT key), else the interface kit's
//   setForegroundColor()       sets both keys (a colour object under each)
class TextAttributes {
public:
    using Entry = std::pair<std::string_view, base::ConstObjectPtr>;

    TextAttributes() = default;
    TextAttributes(const TextAttributes& other);
    TextAttributes(TextAttributes&& other) noexcept;
    TextAttributes& operator=(const TextAttributes& other);
    TextAttributes& operator=(TextAttributes&& other) noexcept;
    ~TextAttributes() = default;
    // A font and a colour (existing callers' form).
    TextAttributes(std::shared_ptr<const Font> font, std::optional<gfx::Color> color);

    base::ConstObjectPtr get(std::string_view name) const;
    template <class T>
    std::shared_ptr<const T> get(std::string_view name) const {
        return std::dynamic_pointer_cast<const T>(get(name));
    }
    void set(std::string_view name, base::ConstObjectPtr value);
    void remove(std::string_view name) { set(name, nullptr); }
    bool has(std::string_view name) const { return get(name) != nullptr; }
    std::size_t size() const { return entries_ ? entries_->size() : 0; }
    bool empty() const { return size() == 0; }
    const std::vector<Entry>& entries() const;
    // Sets every entry of `other` over these.
    void merge(const TextAttributes& other);

    std::shared_ptr<const Font> font() const;
    void setFont(std::shared_ptr<const Font> font);
    std::optional<gfx::Color> foregroundColor() const;
    void setForegroundColor(std::optional<gfx::Color> color);
    // A number attribute as a double; nothing when absent or not a number.
    std::optional<double> number(std::string_view name) const;

    bool operator==(const TextAttributes& other) const;

private:
    // The table, to be written: this object's own (copied first when shared).
    std::vector<Entry>& writable();
    // set(); `kept` when the name is already the process's kept one.
    void put(std::string_view name, base::ConstObjectPtr value, bool kept);

    std::shared_ptr<std::vector<Entry>> entries_;
    // Set once the table has been handed to a copy: from then on it is only
    // read, and a change goes to a table of this object's own.
    mutable std::atomic<bool> shared_{false};
};

} // namespace typeset
