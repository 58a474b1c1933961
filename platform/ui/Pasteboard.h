#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gfx {
class Image;
}

namespace ui {

inline constexpr const char* kPasteboardChangedNotification = "UIPasteboardChangedNotification";

// The general pasteboard: items of typed data (type name -> bytes), with
// text and images as the common cases. Each change bumps the change count and
// posts "UIPasteboardChangedNotification" (the pasteboard's address as the
// object is not needed: nil). While a desktop window is open, plain text
// mirrors the desktop's clipboard through the bridge the host installs.
// Main thread only.
class Pasteboard {
public:
    static constexpr const char* kTypeText = "public.utf8-plain-text";
    static constexpr const char* kTypePng = "public.png";
    using Item = std::map<std::string, std::vector<std::uint8_t>>;

    // The desktop clipboard, as a host offers it.
    struct SystemClipboard {
        std::function<std::optional<std::string>()> text;
        std::function<void(const std::string&)> setText;
    };

    static Pasteboard& general();

    std::int64_t changeCount() const { return changeCount_; }

    // The first item's text; the desktop's when it holds newer text.
    std::optional<std::string> string();
    void setString(const std::string& text);
    std::vector<std::string> strings();

    std::shared_ptr<gfx::Image> image();
    void setImage(const std::shared_ptr<gfx::Image>& image);

    std::vector<Item> items();
    void setItems(std::vector<Item> items);
    void addItems(std::vector<Item> items);
    std::int64_t numberOfItems() { return static_cast<std::int64_t>(items().size()); }
    // The bytes of `type` in the first item holding it.
    std::optional<std::vector<std::uint8_t>> dataForType(const std::string& type);
    bool containsType(const std::string& type);

    // Installed by a host with a desktop window; none removes it.
    void setSystemClipboard(std::optional<SystemClipboard> clipboard);

    Pasteboard(const Pasteboard&) = delete;
    Pasteboard& operator=(const Pasteboard&) = delete;

private:
    Pasteboard() = default;
    void changed(bool mirror);
    // Takes the desktop's text when it differs from what we last gave or took.
    void pullSystemText();

    std::vector<Item> items_;
    std::int64_t changeCount_ = 0;
    std::optional<SystemClipboard> system_;
    std::optional<std::string> lastSystemText_;
};

} // namespace ui
