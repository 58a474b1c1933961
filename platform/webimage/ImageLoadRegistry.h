#pragma once

#include <memory>
#include <string_view>

#include "platform/base/Object.h"

namespace webimage {

class ImageLoad;

// The key image views register their load under.
inline constexpr std::string_view kImageViewImageLoadKey = "UIImageViewImageLoad";

// Loads running on behalf of an object, one per key, kept with the object
// (and dropped with it, without cancelling). Safe from any thread.
// Registering cancels the load that was under the key.
void setImageLoad(const base::Object& owner, std::string_view key, std::shared_ptr<ImageLoad> load);
// Cancels and forgets the load under the key, if any.
void cancelImageLoad(const base::Object& owner, std::string_view key);
// Forgets it without cancelling (when it has ended).
void removeImageLoad(const base::Object& owner, std::string_view key);
std::shared_ptr<ImageLoad> imageLoad(const base::Object& owner, std::string_view key);

} // namespace webimage
