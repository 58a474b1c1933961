#include "app/FansGroup/Feed/QVFGPhotoItem.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGPhotoItem, QV_PROPERTY(pid), QV_PROPERTY(thumbURL), QV_PROPERTY(largeURL))

namespace {
constexpr std::int32_t kImageLarge = 1;
constexpr std::int32_t kImageThumb = 2;
} // namespace

std::shared_ptr<QVFGPhotoItem> QVFGPhotoItem::itemWithDic(const base::ObjectPtr& dic) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    auto photo = std::make_shared<QVFGPhotoItem>();
    photo->pid = stringForKey(*dictionary, "id");
    auto images = dictionary->objectForKeyAs<base::Array>("images");
    if (!images) return photo;
    for (std::size_t i = 0; i < images->count(); ++i) {
        auto image = base::as<base::Dictionary>(images->objectAtIndex(i));
        if (!image) continue;
        auto kind = intForKey(*image, "type");
        gfx::Size size(floatForKey(*image, "width"), floatForKey(*image, "height"));
        auto url = stringForKey(*image, "url");
        if (kind == kImageLarge) {
            photo->largeSize = size;
            photo->largeURL = std::move(url);
        } else if (kind == kImageThumb) {
            photo->thumbSize = size;
            photo->thumbURL = std::move(url);
        }
    }
    return photo;
}
