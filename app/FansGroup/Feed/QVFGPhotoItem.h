#pragma once

// One picture of a feed post: its thumbnail and large image with the pixel
// sizes the server reports. Parsed with its post, or made by the publish
// queue for a post still being sent.

#include <memory>

#include "platform/base/Object.h"
#include "platform/gfx/Size.h"

namespace base {
class String;
}

class QVFGPhotoItem : public base::Object {
    QV_CLASS(QVFGPhotoItem, base::Object)
public:
    // Null for null or a non-dictionary; a picture without images keeps
    // zero sizes and null addresses.
    static std::shared_ptr<QVFGPhotoItem> itemWithDic(const base::ObjectPtr& dic);

    std::shared_ptr<base::String> pid; // "id"
    gfx::Size thumbSize;
    std::shared_ptr<base::String> thumbURL;
    gfx::Size largeSize;
    std::shared_ptr<base::String> largeURL;
};
