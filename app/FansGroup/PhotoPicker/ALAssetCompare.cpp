#include "app/FansGroup/PhotoPicker/ALAssetCompare.h"

#include <cstdio>

#include "platform/base/Date.h"
#include "platform/media/PhotoAsset.h"

std::string uniqueFileName(const media::PhotoAsset& asset) {
    const std::string url = asset.url();
    const auto slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

double timeIntervalSince1970(const media::PhotoAsset& asset) { return asset.date(); }

std::shared_ptr<base::Date> propertyDate(const media::PhotoAsset& asset) { return base::Date::make(asset.date()); }

std::string uniqueId(const media::PhotoAsset& asset) {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%f", timeIntervalSince1970(asset));
    return uniqueFileName(asset) + seconds;
}

bool isEqual(const media::PhotoAsset* asset, const media::PhotoAsset* other) {
    if (!asset || !other) return false;
    if (asset == other) return true;
    return timeIntervalSince1970(*asset) == timeIntervalSince1970(*other) &&
           uniqueFileName(*asset) == uniqueFileName(*other);
}
