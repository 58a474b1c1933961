#include "app/LaunchScreen/QVLAdAsset.h"

#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/Date.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include <spdlog/spdlog.h>
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/base/UserDefaults.h"

QV_REGISTER_CLASS(QVLAdAsset)

std::shared_ptr<QVLAdAsset> QVLAdAsset::initWithName(std::shared_ptr<base::String> name,
                                                     std::shared_ptr<base::URL> thumbnailURL,
                                                     std::shared_ptr<base::URL> fullscreenURL,
                                                     std::shared_ptr<base::URL> link,
                                                     std::shared_ptr<base::Date> startTime,
                                                     std::shared_ptr<base::Date> endTime) {
    auto asset = std::make_shared<QVLAdAsset>();
    asset->name_ = name ? std::static_pointer_cast<base::String>(name->copy()) : nullptr;
    asset->thumbnailURL_ = std::move(thumbnailURL);
    asset->fullscreenURL_ = std::move(fullscreenURL);
    asset->link_ = std::move(link);
    asset->startTime_ = std::move(startTime);
    asset->endTime_ = std::move(endTime);
    return asset;
}

bool QVLAdAsset::isValid() const {
    if (!startTime_ || !endTime_) return false;
    return endTime_->timeIntervalSince1970() > base::Date::now()->timeIntervalSince1970();
}

int QVLAdAsset::compare(const QVLAdAsset& other) const {
    double mine = startTime_ ? startTime_->timeIntervalSince1970() : 0;
    double theirs = other.startTime_ ? other.startTime_->timeIntervalSince1970() : 0;
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

void QVLAdAsset::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(name_, "name");
    coder.encodeObject(thumbnailURL_, "thumbnailURL");
    coder.encodeObject(fullscreenURL_, "fullscreenURL");
    coder.encodeObject(link_, "link");
    coder.encodeObject(startTime_, "startTime");
    coder.encodeObject(endTime_, "endTime");
}

bool QVLAdAsset::initWithCoder(base::KeyedUnarchiver& coder) {
    name_ = coder.decodeObjectOfClass<base::String>("name");
    thumbnailURL_ = coder.decodeObjectOfClass<base::URL>("thumbnailURL");
    fullscreenURL_ = coder.decodeObjectOfClass<base::URL>("fullscreenURL");
    link_ = coder.decodeObjectOfClass<base::URL>("link");
    startTime_ = coder.decodeObjectOfClass<base::Date>("startTime");
    endTime_ = coder.decodeObjectOfClass<base::Date>("endTime");
    return !coder.hasFailed();
}

void QVLAdAsset::cacheAdAssets(const std::vector<std::shared_ptr<QVLAdAsset>>* assets) {
    auto& defaults = base::UserDefaults::standard();
    if (!assets) {
        defaults.removeObjectForKey(kCachedAdAssetsKey);
        defaults.synchronize();
        return;
    }
    std::vector<base::ObjectPtr> objects(assets->begin(), assets->end());
    auto archived = base::KeyedArchiver::archivedDataWithRootObject(base::Array::make(std::move(objects)));
    if (!archived) {
        spdlog::warn("launch ads: the list could not be archived: {}", archived.error().description());
        return;
    }
    defaults.setObject(*archived, kCachedAdAssetsKey);
    defaults.synchronize();
}

std::optional<std::vector<std::shared_ptr<QVLAdAsset>>> QVLAdAsset::fetchAdAssets() {
    auto data = base::UserDefaults::standard().dataForKey(kCachedAdAssetsKey);
    if (!data) return std::nullopt;
    auto root = base::KeyedUnarchiver::unarchivedObjectFromData(*data, {"QVLAdAsset"});
    if (!root) return std::nullopt;  // damaged: as if nothing were stored
    auto array = std::dynamic_pointer_cast<base::Array>(*root);
    if (!array) return std::nullopt;
    std::vector<std::shared_ptr<QVLAdAsset>> assets;
    for (std::size_t i = 0; i < array->count(); ++i) {
        auto asset = std::dynamic_pointer_cast<QVLAdAsset>(array->objectAtIndex(i));
        if (!asset) return std::nullopt;
        assets.push_back(std::move(asset));
    }
    return assets;
}
