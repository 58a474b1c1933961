#include "app/Discover/DCBannerObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"

std::vector<std::shared_ptr<DCBannerObject>> DCBannerObject::listWithJson(const base::ObjectPtr& list) {
    std::vector<std::shared_ptr<DCBannerObject>> banners;
    auto entries = base::as<base::Array>(list);
    if (!entries) return banners;
    for (const auto& entry : *entries) {
        auto image = stringForKey(entry, "image");
        if (!image || image->utf8().empty()) continue;
        auto banner = std::make_shared<DCBannerObject>();
        banner->image = image->utf8();
        if (auto link = stringForKey(entry, "link")) banner->link = link->utf8();
        if (auto title = stringForKey(entry, "title")) banner->title = title->utf8();
        banners.push_back(std::move(banner));
    }
    return banners;
}
