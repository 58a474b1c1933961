#include "app/Room/GiftEffect/RMFlowingGiftDropManager.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "app/Room/GiftEffect/RMGiftDropInfo.h"
#include "app/Room/GiftEffect/RMGiftDropObject.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/webimage/ImageManager.h"

namespace {

// The picture of a URL: from memory at once, else from the disk cache or a
// download (retrying failed URLs), on the main queue; null when none came.
void dropPicture(const std::shared_ptr<base::String>& url, std::function<void(std::shared_ptr<gfx::Image>)> done) {
    auto& images = webimage::ImageManager::shared();
    const std::string text = url ? url->utf8() : std::string{};
    if (auto cached = images.imageFromMemoryCache(images.cacheKey(text))) return done(cached);
    images.loadImage(text, webimage::ImageManager::RetryFailed,
                     [done](std::shared_ptr<gfx::Image> image, std::optional<base::Error>, webimage::CacheKind,
                            const std::string&) { done(std::move(image)); });
}

} // namespace

RMFlowingGiftDropManager& RMFlowingGiftDropManager::sharedManager() {
    static const std::shared_ptr<RMFlowingGiftDropManager> manager = create();
    return *manager;
}

std::shared_ptr<RMFlowingGiftDropManager> RMFlowingGiftDropManager::create() {
    auto manager = std::make_shared<RMFlowingGiftDropManager>();
    manager->subscribe();
    return manager;
}

RMFlowingGiftDropManager::~RMFlowingGiftDropManager() { removeAllMessages(*this); }

void RMFlowingGiftDropManager::subscribe() {
    std::weak_ptr<RMFlowingGiftDropManager> weak = std::static_pointer_cast<RMFlowingGiftDropManager>(shared_from_this());
    addMessageName(*this, kRMMessageGiftDrop, [weak](const std::shared_ptr<RMMessage>& message) {
        auto self = weak.lock();
        auto drop = message ? base::as<RMGiftDropInfo>(message->object) : nullptr;
        if (self && drop) self->takeDrop(drop);
    });
}

void RMFlowingGiftDropManager::takeDrop(const std::shared_ptr<RMGiftDropInfo>& drop) {
    if (!drop) return;
    std::weak_ptr<RMFlowingGiftDropManager> weak = std::static_pointer_cast<RMFlowingGiftDropManager>(shared_from_this());
    dropPicture(drop->flowingImageURL, [weak, drop](std::shared_ptr<gfx::Image> image) {
        if (auto self = weak.lock()) self->ready(drop, image ? image : ImageResource::imageForKey("icon_dezizirudora@3x"));
    });
}

void RMFlowingGiftDropManager::ready(const std::shared_ptr<RMGiftDropInfo>& drop, std::shared_ptr<gfx::Image> image) {
    giftDroped_ = true;
    giftDropInfo_ = drop;
    giftFlowingImage_ = std::move(image);
}

std::shared_ptr<RMGiftDropObject> RMFlowingGiftDropManager::fireFlowingIsFropGift() {
    if (!giftDroped_) return nullptr;
    spdlog::info("gift drop: collected drop {}", giftDropInfo_ && giftDropInfo_->giftID ? giftDropInfo_->giftID->longLongValue() : 0);
    downloadAndShowGiftImage();
    auto object = std::make_shared<RMGiftDropObject>();
    if (giftDropInfo_) {
        object->giftID = giftDropInfo_->giftID;
        object->giftType = giftDropInfo_->giftType;
    }
    object->giftFlowingImage = giftFlowingImage_;
    giftDroped_ = false;
    return object;
}

void RMFlowingGiftDropManager::downloadAndShowGiftImage() {
    if (!popup_ || !giftDropInfo_) return;
    std::weak_ptr<RMFlowingGiftDropManager> weak = std::static_pointer_cast<RMFlowingGiftDropManager>(shared_from_this());
    dropPicture(giftDropInfo_->giftImageURL, [weak](std::shared_ptr<gfx::Image> image) {
        if (auto self = weak.lock()) self->showLater(image ? image : ImageResource::imageForKey("pop_dezizirudora@3x"));
    });
}

void RMFlowingGiftDropManager::showLater(std::shared_ptr<gfx::Image> image) {
    spdlog::info("gift drop: the popup shows in 2 s");
    std::weak_ptr<RMFlowingGiftDropManager> weak = std::static_pointer_cast<RMFlowingGiftDropManager>(shared_from_this());
    base::DispatchQueue::main().after(std::chrono::seconds(2), [weak, image] {
        auto self = weak.lock();
        if (!self || !self->popup_) return;
        // The texts of the drop current at this moment.
        auto object = std::make_shared<RMGiftDropObject>();
        if (auto info = self->giftDropInfo_) {
            object->giftID = info->giftID;
            object->giftType = info->giftType;
            object->title = info->title;
            object->message = info->message;
        }
        object->giftFlowingImage = self->giftFlowingImage_;
        object->giftImage = image;
        self->popup_(object);
    });
}
