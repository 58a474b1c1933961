#include "app/Room/GiftEffect/RMEffectView.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <random>

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/GiftEffect/QVFrameEffect.h"
#include "app/Room/GiftEffect/QVFrameEffectView.h"
#include "app/Room/GiftEffect/QVPhysicsEffectView.h"
#include "app/Room/GiftEffect/RMFlowingEffectView.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DisplayLink.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/ui/Animation.h"

namespace {

constexpr const char* kOwnHeart = "play_pic_praise_orange";
constexpr const char* kOthersHearts[] = {"play_pic_praise_blue", "play_pic_praise_green", "play_pic_praise_purple",
                                         "play_pic_praise_red"};

std::uint32_t effectLayerRandom() {
    static std::mt19937 engine{std::random_device{}()};
    return static_cast<std::uint32_t>(engine());
}

} // namespace

std::shared_ptr<RMEffectView> RMEffectView::create(const gfx::Rect& frame) {
    return std::make_shared<RMEffectView>(frame);
}

RMEffectView::RMEffectView(const gfx::Rect& frame)
    : EffectLayerView(frame.size.width > 0 && frame.size.height > 0 ? frame
                                                                    : gfx::Rect{{0, 0}, DeviceQVAdd::screenSize()}) {
    enabled_ = !UserGlobalSetting::hadClosedGiftAnimation();
    giftTypeLookup_ = [](const std::string& giftID) -> std::int64_t {
        auto gift = GiftCacheManager::shareInstance().getGiftObjectForkey(giftID);
        return gift ? gift->type : -1;
    };
}

RMEffectView::~RMEffectView() { removeAllMessages(*this); }

std::string RMEffectView::currentUserID() const {
    auto user = QVApp::sharedApp().currentUser();
    auto id = user ? user->userId() : nullptr;
    return id ? id->utf8() : std::string{};
}

void RMEffectView::setEnabledReciveMessage(bool enabled) {
    if (enabled == enabledReciveMessage_) return;
    enabledReciveMessage_ = enabled;
    if (!enabled) {
        removeAllMessages(*this);
        return;
    }
    std::weak_ptr<RMEffectView> weak = std::static_pointer_cast<RMEffectView>(sharedView());
    // Nothing of the room plays before its first user count.
    addMessageName(*this, kRMMessageUserCountChanged, [weak](const std::shared_ptr<RMMessage>&) {
        auto self = weak.lock();
        if (!self) return;
        removeMessageName(*self, kRMMessageUserCountChanged);
        self->addMessages();
    });
}

void RMEffectView::addMessages() {
    std::weak_ptr<RMEffectView> weak = std::static_pointer_cast<RMEffectView>(sharedView());
    addMessageName(*this, kRMMessageSendStar, [weak](const std::shared_ptr<RMMessage>& message) {
        auto self = weak.lock();
        auto object = message ? base::as<RMMessageBaseObject>(message->object) : nullptr;
        if (!self || !object) return;
        const std::uint64_t count = object->giftCount > 0 ? static_cast<std::uint64_t>(object->giftCount) : 1;
        const auto me = self->currentUserID();
        const bool fromMe = object->userID && !me.empty() && object->userID->utf8() == me;
        self->addStar(count, fromMe);
    });
    addMessageName(*this, kRMMessageSendGift, [weak](const std::shared_ptr<RMMessage>& message) {
        auto self = weak.lock();
        auto object = message ? base::as<RMMessageBaseObject>(message->object) : nullptr;
        if (!self || !object) return;
        const std::uint64_t count = object->giftCount > 0 ? static_cast<std::uint64_t>(object->giftCount) : 1;
        self->addGift(count, object->giftID ? object->giftID->utf8() : std::string{});
    });
    addMessageName(*this, kRMMessageSendLike, [weak](const std::shared_ptr<RMMessage>& message) {
        auto self = weak.lock();
        auto object = message ? base::as<RMMessageBaseObject>(message->object) : nullptr;
        if (!self || !object) return;
        std::int64_t count = static_cast<std::int32_t>(object->coinCount);
        if (count == 0) count = 1;
        // The viewer's own likes showed when tapped.
        const auto me = self->currentUserID();
        auto own = object->dic ? object->dic->objectForKeyAs<base::Dictionary>("m") : nullptr;
        if (own && !me.empty()) {
            if (auto mine = own->objectForKeyAs<base::Number>(me); mine && !mine->isBool()) count -= mine->longLongValue();
        }
        if (count >= 1) self->addLike(static_cast<std::uint64_t>(count), false, nullptr);
    });
}

void RMEffectView::addStar(std::uint64_t count, bool fromMe) {
    // A count past a 32-bit one is forged or wrapped: nothing is drawn for it.
    if (!enabled_ || count == 0 || !starEnabled_ || count > std::uint64_t{INT32_MAX}) return;
    if (!phyxView_) return;
    // No more than could ever wait their turn.
    const auto drawn = std::min(count, QVPhysicsEffectView::kMostStarsPerMessage);
    for (std::uint64_t i = 0; i < drawn; ++i) phyxView_->addStarFromMe(fromMe);
}

void RMEffectView::addGift(std::uint64_t count, const std::string& giftID) {
    if (!enabled_ || count == 0 || !giftEnabled_ || giftID.empty()) return;
    if (giftTypeLookup_(giftID) != 2) return;
    requestFrameEffect(giftID, count, [](EffectLayerView& layer, const std::shared_ptr<QVFrameEffect>& effect) {
        auto task = std::make_shared<RMEffectTask>();
        task->frameEffect = effect;
        task->playDuration = effect->totalTime();
        task->dismissDuration = 0;
        static_cast<RMEffectView&>(layer).serialTaskQueue_.push_back(task);
    });
}

void RMEffectView::addLike(std::uint64_t count, bool fromMe, const std::shared_ptr<gfx::Image>& bonus) {
    if (bonus) {
        if (flowingView_) flowingView_->addImage(bonus, {36, 36});
        return;
    }
    if (!enabled_ || count == 0 || !likeEnabled_) return;
    const double now = ui::currentMediaTime();
    const bool quick = now < lastCurLikeTime_ + 0.3;
    if (fromMe) {
        continueLikeCount_ = quick ? continueLikeCount_ + 1 : 0;
        lastCurLikeTime_ = now;
    } else if (quick && continueLikeCount_ > 5) {
        return;  // others' hearts pause while the viewer taps fast
    }
    for (std::uint64_t i = 0; i < count && i <= kMaxLikes; ++i) likeObjects_.push_back(fromMe);
    while (likeObjects_.size() > kMaxLikes) likeObjects_.pop_front();
}

void RMEffectView::clearTasks() {
    for (const auto& task : curSerialTasks_) {
        if (task->effectView) task->effectView->removeFromSuperview();
    }
    curSerialTasks_.clear();
    serialTaskQueue_.clear();
}

void RMEffectView::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        likeObjects_.clear();
        clearTasks();
    }
}

void RMEffectView::setLikeEnabled(bool enabled) {
    if (enabled == likeEnabled_) return;
    likeEnabled_ = enabled;
    loadFlowingView(enabled);
    likeObjects_.clear();
}

void RMEffectView::setStarEnabled(bool enabled) {
    if (enabled == starEnabled_) return;
    starEnabled_ = enabled;
    loadPhyxView(enabled);
}

void RMEffectView::setGiftEnabled(bool enabled) {
    if (enabled == giftEnabled_) return;
    giftEnabled_ = enabled;
    if (!enabled) clearTasks();
}

void RMEffectView::loadFlowingView(bool load) {
    if (load) {
        if (flowingView_) return;
        flowingView_ = RMFlowingEffectView::create();
        const auto screen = DeviceQVAdd::screenSize();
        auto frame = flowingView_->frame();
        frame.origin = {screen.width - 28 - frame.size.width / 2, screen.height - 50 - frame.size.height};
        flowingView_->setFrame(frame);
        addSubview(flowingView_);
    } else if (flowingView_) {
        flowingView_->removeFromSuperview();
        flowingView_.reset();
    }
}

void RMEffectView::loadPhyxView(bool load) {
    if (load) {
        if (phyxView_) return;
        phyxView_ = QVPhysicsEffectView::create(bounds());
        phyxView_->setRotated(false);
        phyxView_->setMotionEnabled(true);
        phyxView_->setClipsToBounds(true);
        addSubview(phyxView_);
    } else if (phyxView_) {
        phyxView_->clearAllGifts();
        phyxView_->removeFromSuperview();
        phyxView_.reset();
    }
}

void RMEffectView::linkStep(base::DisplayLink& link) {
    const double timestamp = std::chrono::duration<double>(link.timestamp().time_since_epoch()).count();
    step(std::chrono::duration<double>(link.duration()).count(), timestamp);
}

void RMEffectView::step(double seconds, double timestamp) {
    ageTasks(curSerialTasks_, seconds, [](RMEffectTask&) {});
    if (curSerialTasks_.empty() && !serialTaskQueue_.empty()) {
        auto task = serialTaskQueue_.front();
        serialTaskQueue_.pop_front();
        auto view = QVFrameEffectView::create(bounds());
        const auto screen = DeviceQVAdd::screenSize();
        const double longer = std::max(screen.width, screen.height);
        auto frame = view->frame();
        frame.origin.x += task->frameEffect->xSplite().value_or(0) * longer;
        frame.origin.y += task->frameEffect->ySplite().value_or(0) * longer;
        view->setFrame(frame);
        addSubview(view);
        view->playEffect(task->frameEffect);
        task->effectView = view;
        curSerialTasks_.push_back(task);
    }
    if (!likeObjects_.empty() && timestamp > lastLikeTime_ + 0.1) {
        lastLikeTime_ = timestamp;
        const bool own = likeObjects_.front();
        likeObjects_.pop_front();
        if (othersHearts_.empty()) {
            for (const char* key : kOthersHearts) othersHearts_.push_back(ImageResource::imageForKey(key));
        }
        const std::size_t pick = own ? 0 : effectLayerRandom() % othersHearts_.size();
        auto image = own ? ImageResource::imageForKey(kOwnHeart) : othersHearts_[pick];
        if (flowingView_) flowingView_->addImage(image, {36, 36});
        if (heartReleased) heartReleased(own ? kOwnHeart : kOthersHearts[pick]);
    }
}
