#pragma once

// Interface images by key from the skin bundle: the app-wide way to get one.

#include <memory>
#include <string_view>

namespace base {
class Bundle;
}
namespace gfx {
class Image;
}

class ImageResource {
public:
    ImageResource() = delete;

    // Decoded and cached by key (ResourceManager); null for an empty key or no file.
    static std::shared_ptr<gfx::Image> imageForKey(std::string_view key);
    static std::shared_ptr<gfx::Image> QVImageNamed(std::string_view name);
    // An emoticon from the skin's "Images/emotions", through the named-image cache.
    static std::shared_ptr<gfx::Image> QVEmotionWithName(std::string_view name);
    // The file lookup, uncached: "Images/<key>" for the screen's scales as
    // PNG then JPEG; "Images/emotions/<key>.png"; "Images/<key>.jpg";
    // "<key>@2x" as PNG then JPEG at the top. Null when none is there.
    static std::shared_ptr<gfx::Image> imageForKeyInBundle(std::string_view key, const base::Bundle& bundle);
    // The main bundle's image at a relative path, scale from its name; cached for the process.
    static std::shared_ptr<gfx::Image> imageNamed(std::string_view path);
};
