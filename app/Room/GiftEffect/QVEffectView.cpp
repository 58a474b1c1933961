#include "app/Room/GiftEffect/QVEffectView.h"
#include "app/Room/Views/QVDanmakuController.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/GiftEffect/QVFrameEffect.h"
#include "app/Room/GiftEffect/QVFrameEffectView.h"
#include "app/Room/GiftEffect/QVParticleEffectView.h"
#include "app/Room/GiftEffect/QVPhysicsEffectView.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/DisplayLink.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"

namespace {

void postDisplayGiftEffect(bool showing) {
    postNotificationOnMainThreadWithName(std::string(kDisplayGiftEffectNotification), base::Number::make(showing));
}

} // namespace

std::shared_ptr<QVEffectView> QVEffectView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVEffectView>(frame);
    if (view->phyxView_) view->addSubview(view->phyxView_);
    view->resizeEffectView();
    return view;
}

QVEffectView::QVEffectView(const gfx::Rect& frame, bool withRain) : EffectLayerView(frame) {
    // The rain is made here, so a live-house viewer's own stars show.
    if (withRain) phyxView_ = QVPhysicsEffectView::create(frame);
    giftLookup_ = [](const std::string& giftID) {
        GiftInfo info;
        if (auto gift = GiftCacheManager::shareInstance().getGiftObjectForkey(giftID)) {
            info.type = gift->type;
            if (gift->giftMidImageUrl) info.middleImageURL = gift->giftMidImageUrl->utf8();
        }
        return info;
    };
    imageFetch_ = [](const std::string& url, std::function<void(std::shared_ptr<gfx::Image>)> done) {
        GiftCacheManager::shareInstance().getGiftImageForKey(url, [done](const std::shared_ptr<gfx::Image>& image) {
            if (image) done(image);
        });
    };
}

bool QVEffectView::isLandscape() const { return frame().size.width > frame().size.height; }

void QVEffectView::setEffectFrame(const gfx::Rect& frame) {
    setFrame(frame);
    resizeEffectView();
}

void QVEffectView::layoutSubviews() { resizeEffectView(); }

void QVEffectView::sendGift(const std::string& giftID, std::uint64_t count) {
    if (count == 0 || giftID.empty() || !effectsOn()) return;
    const auto info = giftLookup_(giftID);
    if (info.type == 2) {
        requestFrameEffect(giftID, count, [](EffectLayerView& layer, const std::shared_ptr<QVFrameEffect>& effect) {
            auto task = std::make_shared<QVEffectTask>();
            task->type = 3;
            task->frameEffect = effect;
            task->playDuration = effect->totalTime();
            task->dismissDuration = 0;
            static_cast<QVEffectView&>(layer).serialTaskQueue_.push_back(task);
        });
        return;
    }
    if (info.type != 1 || count < 10 || info.middleImageURL.empty()) return;
    const auto kind = QVParticleEffectView::typeForCount(count);
    if (kind == 0) return;
    std::weak_ptr<QVEffectView> weak = std::static_pointer_cast<QVEffectView>(sharedView());
    imageFetch_(info.middleImageURL, [weak, count, kind](std::shared_ptr<gfx::Image> image) {
        if (!image) return;
        base::DispatchQueue::main().async([weak, count, kind, image] {
            auto self = weak.lock();
            if (!self) return;
            auto task = std::make_shared<QVEffectTask>();
            task->type = kind < 100 ? 1 : 2;
            task->giftImage = image;
            task->giftCount = count;
            task->playDuration = QVParticleEffectView::durationForType(kind);
            task->dismissDuration = kind < 100 ? 1.5 : 2.5;
            (kind < 100 ? self->concurrentTaskQueue_ : self->serialTaskQueue_).push_back(task);
        });
    });
}

void QVEffectView::sendStarsWithCount(std::uint64_t count, bool fromCurrentUser) {
    // A count past a 32-bit one is forged or wrapped: nothing is drawn for it.
    if ((!fromCurrentUser && isLivehouse_) || isEffectDisabled_ || count == 0 || count > std::uint64_t{INT32_MAX})
        return;
    if (!phyxView_) return;
    // No more than could ever wait their turn.
    const auto drawn = std::min(count, QVPhysicsEffectView::kMostStarsPerMessage);
    for (std::uint64_t i = 0; i < drawn; ++i) phyxView_->addStarFromMe(fromCurrentUser);
}

void QVEffectView::clearEffects() {
    std::weak_ptr<QVEffectView> weak = std::static_pointer_cast<QVEffectView>(sharedView());
    base::DispatchQueue::main().async([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (self->phyxView_) self->phyxView_->clearAllGifts();
        self->concurrentTaskQueue_.clear();
        self->serialTaskQueue_.clear();
        for (const auto& task : self->curConcurrentTasks_) {
            if (task->effectView) task->effectView->removeFromSuperview();
        }
        for (const auto& task : self->curSerialTasks_) {
            if (task->effectView) task->effectView->removeFromSuperview();
        }
        self->curConcurrentTasks_.clear();
        self->curSerialTasks_.clear();
        postDisplayGiftEffect(false);
    });
}

void QVEffectView::setIsEffectDisabled(bool disabled) {
    if (disabled == isEffectDisabled_) return;
    isEffectDisabled_ = disabled;
    if (disabled) clearEffects();
}

std::shared_ptr<ui::View> QVEffectView::burstView(const QVEffectTask& task) const {
    return QVParticleEffectView::create(bounds(), task.giftImage, QVParticleEffectView::typeForCount(task.giftCount));
}

void QVEffectView::step(double seconds) {
    // A burst stops emitting when it begins to fade; a frame animation just ends.
    auto stopBurst = [](QVEffectTask& task) {
        if (auto burst = std::dynamic_pointer_cast<QVParticleEffectView>(task.effectView)) burst->stop();
    };
    ageTasks(curConcurrentTasks_, seconds, stopBurst);
    const bool ended = ageTasks(curSerialTasks_, seconds, [&stopBurst](QVEffectTask& task) {
        if (task.type == 2) stopBurst(task);
    });
    bool started = false;
    if (curSerialTasks_.empty()) {
        bool mayStartSmall = true;
        for (const auto& task : curConcurrentTasks_) {
            if (task->curDuration < 0.3) mayStartSmall = false;
        }
        if (mayStartSmall && !concurrentTaskQueue_.empty()) {
            auto task = concurrentTaskQueue_.front();
            concurrentTaskQueue_.pop_front();
            if (auto view = burstView(*task)) {
                addSubview(view);
                std::static_pointer_cast<QVParticleEffectView>(view)->play();
                task->effectView = view;
                curConcurrentTasks_.push_back(task);
            }
        }
        if (!serialTaskQueue_.empty()) {
            auto task = serialTaskQueue_.front();
            serialTaskQueue_.pop_front();
            started = true;
            if (task->type == 2) {
                if (auto view = burstView(*task)) {
                    if (isLandscape()) {
                        auto frame = view->frame();
                        frame.origin.y += 0.15 * bounds().size.height;
                        view->setFrame(frame);
                    }
                    addSubview(view);
                    std::static_pointer_cast<QVParticleEffectView>(view)->play();
                    task->effectView = view;
                }
            } else {
                auto view = QVFrameEffectView::create(bounds());
                addSubview(view);
                view->playEffect(task->frameEffect);
                task->effectView = view;
            }
            curSerialTasks_.push_back(task);
        }
    }
    if (started != ended) {
        base::DispatchQueue::main().async([started] { postDisplayGiftEffect(started); });
    }
}

void QVEffectView::resizeEffectView() {
    const bool landscape = isLandscape();
    if (phyxView_) {
        phyxView_->setRotated(landscape);
        if (landscape) {
            phyxView_->setFrame({{0, 0}, frame().size});
        } else {
            const double width = DeviceQVAdd::screenSize().width;
            phyxView_->setFrame({0, 0, width, width * (isLivehouse_ ? 9.0 / 16 : 3.0 / 4)});
        }
    }
    auto place = [&](const std::shared_ptr<QVEffectTask>& task) {
        if (!task->effectView) return;
        auto frame = bounds();
        if (landscape && task->type != 3) frame.origin.y += 0.15 * bounds().size.height;
        task->effectView->setFrame(frame);
    };
    for (const auto& task : curConcurrentTasks_) place(task);
    for (const auto& task : curSerialTasks_) place(task);
}

void QVEffectView::linkStep(base::DisplayLink& link) { step(std::chrono::duration<double>(link.duration()).count()); }

std::shared_ptr<QVGiftEffectView> QVGiftEffectView::create(const gfx::Rect& frame) {
    return std::make_shared<QVGiftEffectView>(frame);
}

void QVGiftEffectView::setIsEffectEnabled(bool enabled) {
    if (enabled == isEffectEnabled_) return;
    isEffectEnabled_ = enabled;
    if (!enabled) clearEffects();
}
