#pragma once

// Inline pictures of the single-anchor room's chat rows: web images (from
// the image cache when there, else an image view loading them), community
// medals, user level badges and the red-envelope picture, each as a piece of
// attributed text (null when there is nothing to show). Main thread (the
// views they hold are the main thread's).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/gfx/Size.h"

namespace base {
class Array;
}
namespace typeset {
class AttributedString;
class Font;
}

class RMChatTextUtils {
public:
    RMChatTextUtils() = delete;

    static std::shared_ptr<typeset::AttributedString> attachmentWithImageURL(const std::string& url, gfx::Size size,
                                                                            const std::shared_ptr<const typeset::Font>& font);
    // `medalId` and `levelId` are read by their description (text or number).
    static std::shared_ptr<typeset::AttributedString> attachmentMedalID(const base::ObjectPtr& medalId,
                                                                       const std::string& roomId, double size);
    // The last image medal and the last drawn medal of the list.
    static std::shared_ptr<typeset::AttributedString> attachmentMedalIDs(const std::shared_ptr<const base::Array>& medals,
                                                                        const std::string& roomId, double size);
    static std::shared_ptr<typeset::AttributedString> attachmentLevelID(const base::ObjectPtr& levelId,
                                                                       std::int64_t levelType, const std::string& roomId,
                                                                       double size);
    static std::shared_ptr<typeset::AttributedString> attachmentRedEnvelopeWithSize(gfx::Size size);
};
