#include "app/Room/RedPacket/RMRedEnvelopeDisplayManager.h"

#include <chrono>
#include <cmath>

#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/RedPacket/RMGrabResponseModel.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "app/Room/RedPacket/Views/RMDefaultEnvelopeView.h"
#include "app/Room/RedPacket/Views/RMPLUEnvelopView.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kForceCountDown = 5;
// A paused timer waits this long: until it is resumed, in practice.
constexpr auto kPausedFor = std::chrono::hours(24 * 365);

std::string displayText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// Into `view`, below `behind` when that lies in it.
void displayInsert(const std::shared_ptr<ui::View>& view, const std::shared_ptr<ui::View>& subview,
                   const std::shared_ptr<ui::View>& behind) {
    if (behind && behind->superview() == view) view->insertSubviewBelow(subview, behind);
    else view->addSubview(subview);
}

} // namespace

std::shared_ptr<RMRedEnvelopeDisplayManager> RMRedEnvelopeDisplayManager::create() {
    auto manager = std::make_shared<RMRedEnvelopeDisplayManager>();
    manager->subscribeMessages();
    return manager;
}

std::shared_ptr<RMPeopleLiveRedPackDisplayManager> RMPeopleLiveRedPackDisplayManager::create() {
    auto manager = std::make_shared<RMPeopleLiveRedPackDisplayManager>();
    manager->subscribeMessages();
    return manager;
}

RMRedEnvelopeDisplayManager::RMRedEnvelopeDisplayManager() = default;

RMRedEnvelopeDisplayManager::~RMRedEnvelopeDisplayManager() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
    removeAllMessages(*this);
}

std::weak_ptr<RMRedEnvelopeDisplayManager> RMRedEnvelopeDisplayManager::weakSelf() {
    return std::static_pointer_cast<RMRedEnvelopeDisplayManager>(self());
}

void RMRedEnvelopeDisplayManager::subscribeMessages() {
    auto weak = weakSelf();
    addMessageName(*this, kRMMessageRedpackOverDue, [weak](const std::shared_ptr<RMMessage>& message) {
        if (auto strong = weak.lock()) strong->finishRedEnvelopeWithMessage(message, true, false);
    });
    addMessageName(*this, kRMMessageRedpackPickedUp, [weak](const std::shared_ptr<RMMessage>& message) {
        if (auto strong = weak.lock()) strong->finishRedEnvelopeWithMessage(message, false, true);
    });
}

const std::shared_ptr<ui::Button>& RMRedEnvelopeDisplayManager::backgroundButton() {
    if (!backgroundButton_) {
        // No action: it only keeps taps from the room behind the envelope.
        backgroundButton_ = ui::Button::create(ui::ButtonType::Custom);
        backgroundButton_->setBackgroundColor(gfx::Color{0, 0, 0, 0.3});
    }
    return backgroundButton_;
}

void RMRedEnvelopeDisplayManager::setEnableDisplay(bool enable) {
    // Leaving the room takes the envelope on screen away, reported once.
    if (enableDisplay_ && !enable && envelopeView_ && envelopeView_->superview()) closeCurrentRedEnvelopeWithAnimation(false);
    enableDisplay_ = enable;
}

void RMRedEnvelopeDisplayManager::setFinishDisplay(bool finish) {
    if (finish == finishDisplay_) return;
    finishDisplay_ = finish;
    if (finish) closeCurrentRedEnvelopeWithAnimation(true);
}

// ---- envelopes

void RMRedEnvelopeDisplayManager::displayAchoRedEnvelopeWithObject(const std::shared_ptr<RMPondDataModel>& pond,
                                                                   const std::shared_ptr<ui::View>& view,
                                                                   const std::shared_ptr<ui::View>& behind) {
    if (!showsEnvelopes() || !pond || !view) return;
    displayedPond_ = pond;
    envelopeView_ = createDefaultEnvelopeViewWithObject(pond);
    displayRedEnvelope(kDisplayPond, pond, displayText(pond->rid), view, behind);
}

void RMRedEnvelopeDisplayManager::displayPLURedEnvelopeWithObject(const std::shared_ptr<RMPLURedPackModel>& packet,
                                                                  const std::shared_ptr<ui::View>& view,
                                                                  const std::shared_ptr<ui::View>& behind) {
    if (!showsEnvelopes() || !packet || !view) return;
    envelopeView_ = createPLUEnvelopeViewWithObject(packet);
    displayRedEnvelope(kDisplayPLU, packet, displayText(packet->rid), view, behind);
}

void RMRedEnvelopeDisplayManager::displayRedEnvelope(std::int64_t type, const base::ObjectPtr& data,
                                                     const std::string& dataId, const std::shared_ptr<ui::View>& view,
                                                     const std::shared_ptr<ui::View>& behind) {
    auto envelope = envelopeView_;
    if (!envelope) return;
    if (auto strong = delegate_.lock()) strong->redEnvelopeDisplayManagerDidStartHandleRedEnvelope(*this, data);
    displayedInView_ = view;
    currentData_ = data;
    currentDataId_ = dataId;
    currentDisplayType_ = type;
    auto dim = backgroundButton();
    if (dim->superview() && dim->superview() != view) dim->removeFromSuperview();
    if (!dim->superview()) {
        dim->setAlpha(0);
        dim->setFrame(view->bounds());
        displayInsert(view, dim, behind);
    }
    displayInsert(view, envelope, behind);
    displaying_ = true;
    const gfx::Rect bounds = view->bounds();
    envelope->setCenter({bounds.midX(), bounds.midY()});
    envelope->setAlpha(0);
    envelope->setTransform(gfx::AffineTransform::scale(kPopScale, kPopScale));
    resumeTimer();
    auto shown = [envelope, dim] {
        envelope->setAlpha(1);
        envelope->setTransform(gfx::AffineTransform());
        dim->setAlpha(1);
    };
    ui::View::animate(kPopDuration, 0, ui::AnimationOptions{}, shown, [shown](bool) { shown(); });
}

std::shared_ptr<ui::View> RMRedEnvelopeDisplayManager::createDefaultEnvelopeViewWithObject(
    const std::shared_ptr<RMPondDataModel>& pond) {
    auto envelope = RMDefaultEnvelopeView::create();
    envelope->titleLabel()->setText(displayText(pond->currentSlogan));
    envelope->setGrabbed(pond->isGrabed);
    time2Expired_ = pond->time2Expired;
    countDownTime_ = pond->countDownTime + 1;
    if (time2Expired_ <= 0) {
        // An expired pond is never shown.
        if (std::dynamic_pointer_cast<RMPondDataModel>(currentData_)) {
            displayedPond_ = nullptr;
            if (auto strong = delegate_.lock()) strong->redEnvelopeDisplayManagerDidAchoRedEnvelopeOverDue(*this, true, false);
        }
        return nullptr;
    }
    auto weak = weakSelf();
    envelope->closeBlock = [weak](ui::Button&) {
        auto strong = weak.lock();
        if (!strong) return;
        strong->pauseTimer();
        strong->closeCurrentRedEnvelopeWithAnimation(true);
    };
    std::weak_ptr<RMDefaultEnvelopeView> weakEnvelope = envelope;
    envelope->grabBlock = [weak, weakEnvelope, pond](ui::Button&) {
        auto strong = weak.lock();
        if (!strong || !weakEnvelope.lock()) return;
        strong->pauseTimer();
        if (auto delegate = strong->delegate_.lock()) delegate->redEnvelopeDisplayManagerDidGrabAchoRedEnvelope(*strong, pond);
    };
    envelope->detailBlock = [weak, pond](ui::Button&) {
        auto strong = weak.lock();
        if (!strong) return;
        pond->isGrabed = true;
        strong->pauseTimer();
        if (auto delegate = strong->delegate_.lock())
            delegate->redEnvelopeDisplayManagerDidSelectedDetailGrab(*strong, displayText(pond->rid));
    };
    return envelope;
}

std::shared_ptr<ui::View> RMRedEnvelopeDisplayManager::createPLUEnvelopeViewWithObject(
    const std::shared_ptr<RMPLURedPackModel>& packet) {
    auto envelope = RMPLUEnvelopView::create();
    const std::string avatar = displayText(packet->userAvatar);
    if (!avatar.empty()) envelope->avatarImageView()->setImageWithURL(avatar);
    envelope->nameLabel()->setText(displayText(packet->userNick));
    envelope->descLabel()->setText(displayText(packet->slogan));
    envelope->setGrabbed(packet->isGrab);
    time2Expired_ = packet->time2Expired;
    countDownTime_ = packet->countDownTime + 1;
    auto weak = weakSelf();
    envelope->closeBlock = [weak](ui::Button&) {
        auto strong = weak.lock();
        if (!strong) return;
        strong->pauseTimer();
        strong->closeCurrentRedEnvelopeWithAnimation(true);
    };
    envelope->grabBlock = [weak, packet](ui::Button&) {
        auto strong = weak.lock();
        if (!strong) return;
        strong->pauseTimer();
        if (auto delegate = strong->delegate_.lock()) delegate->redEnvelopeDisplayManagerDidGrabPLURedEnvelope(*strong, packet);
    };
    envelope->detailBlock = [weak, packet](ui::Button&) {
        auto strong = weak.lock();
        if (!strong) return;
        strong->pauseTimer();
        if (auto delegate = strong->delegate_.lock())
            delegate->redEnvelopeDisplayManagerDidSelectedDetailGrab(*strong, displayText(packet->rid));
    };
    return envelope;
}

// ---- the countdown

void RMRedEnvelopeDisplayManager::resumeTimer() {
    fourceCountDownTime_ = kForceCountDown;
    if (!timer_) {
        auto weak = weakSelf();
        timer_ = base::Timer::create(std::chrono::seconds(1), true, [weak](base::Timer& timer) {
            if (auto strong = weak.lock()) strong->timerFireMethod(timer);
            else timer.invalidate();
        });
        timer_->setFireDate(base::Clock::now() + kPausedFor);
        base::RunLoop::current().addTimer(timer_, base::RunLoopMode::Common);
    }
    // The first tick comes at once.
    timer_->setFireDate(base::Clock::now());
}

void RMRedEnvelopeDisplayManager::pauseTimer() {
    fourceCountDownTime_ = kForceCountDown;
    if (timer_) timer_->setFireDate(base::Clock::now() + kPausedFor);
}

void RMRedEnvelopeDisplayManager::timerFireMethod(base::Timer&) {
    if (currentDisplayType_ == kDisplayNone) {
        pauseTimer();
        return;
    }
    if (fourceCountDownTime_ < 0) return;
    const auto countDown = static_cast<std::int64_t>(std::trunc(countDownTime_));
    const auto expiry = static_cast<std::int64_t>(std::trunc(time2Expired_));
    if (auto pond = std::dynamic_pointer_cast<RMDefaultEnvelopeView>(envelopeView_))
        pond->updateGrabHongbaoValidTime(countDown, expiry);
    else if (auto packet = std::dynamic_pointer_cast<RMPLUEnvelopView>(envelopeView_))
        packet->updateGrabHongbaoValidTime(countDown, expiry);
    if (time2Expired_ >= 0) {
        time2Expired_ -= 1;
        countDownTime_ -= 1;
    }
}

// ---- hiding

void RMRedEnvelopeDisplayManager::hideCurrentRedEnvelopeWithAnimation(bool animated, std::function<void()> complete) {
    auto envelope = envelopeView_;
    auto dim = backgroundButton();
    if (!animated) {
        if (envelope) envelope->removeFromSuperview();
        dim->removeFromSuperview();
        displaying_ = false;
        if (complete) complete();
        return;
    }
    displaying_ = false;
    auto weak = weakSelf();
    ui::View::animate(
        kHideDuration, 0, ui::AnimationOptions{},
        [envelope, dim] {
            if (envelope) {
                envelope->setAlpha(0);
                envelope->setTransform(gfx::AffineTransform::scale(kPopScale, kPopScale));
            }
            dim->setAlpha(0);
        },
        [weak, envelope, dim, complete](bool) {
            if (envelope) {
                envelope->removeFromSuperview();
                envelope->setTransform(gfx::AffineTransform());
            }
            // A new pop-up may have taken the dimming layer meanwhile.
            auto strong = weak.lock();
            if (strong && (!strong->envelopeView_ || strong->envelopeView_ == envelope)) dim->removeFromSuperview();
            if (strong && strong->envelopeView_ == envelope) strong->envelopeView_ = nullptr;
            if (complete) complete();
        });
}

void RMRedEnvelopeDisplayManager::closeCurrentRedEnvelopeWithAnimation(bool animated) {
    auto weak = weakSelf();
    hideCurrentRedEnvelopeWithAnimation(animated, [weak] {
        auto strong = weak.lock();
        if (!strong) return;
        if (auto delegate = strong->delegate_.lock())
            delegate->redEnvelopeDisplayManagerDidFinishHandleRedEnvelope(*strong, strong->currentData_);
    });
}

void RMRedEnvelopeDisplayManager::justCloseCurrentRedEnvelopeWithAnimation(bool animated) {
    hideCurrentRedEnvelopeWithAnimation(animated, nullptr);
    if (detailView_) detailView_->hideDetailView();
}

// ---- the panel

void RMRedEnvelopeDisplayManager::showPanel(const std::shared_ptr<RMGrabResponseModel>& result,
                                            const base::ObjectPtr& packet) {
    auto view = displayedInView_.lock();
    if (!view) return;
    if (!detailView_) {
        detailView_ = RMRedEnvelopeDetailView::create();
        detailView_->setDelegate(std::static_pointer_cast<RMRedEnvelopeDetailProtocol>(
            std::static_pointer_cast<RMRedEnvelopeDisplayManager>(self())));
        auto weak = weakSelf();
        detailView_->detailDismissBlock = [weak] {
            auto strong = weak.lock();
            if (!strong) return;
            strong->displaying_ = false;
            auto shown = strong->panelPacket_;
            strong->panelPacket_ = nullptr;
            strong->currentData_ = nullptr;
            if (auto delegate = strong->delegate_.lock())
                delegate->redEnvelopeDisplayManagerDidFinishHandleRedEnvelope(*strong, shown);
        };
    }
    panelPacket_ = packet;
    if (!detailView_->isShowing()) {
        detailView_->setDetailViewHeight(ui::Screen::main().bounds().height() * 3 / 5);
        detailView_->showDetailInView(view);
    }
    detailView_->updateUI(result);
}

void RMRedEnvelopeDisplayManager::displayRedPackGrabDetailViewWithObject(const std::shared_ptr<RMGrabResponseModel>& result) {
    if (!displayedInView_.lock()) return;
    currentData_ = result;
    if (envelopeView_) hideCurrentRedEnvelopeWithAnimation(true, nullptr);
    displaying_ = true;
    showPanel(result, result);
}

void RMRedEnvelopeDisplayManager::displayRedPackGrabDetailViewWithPond(const std::shared_ptr<RMPondDataModel>& pond,
                                                                       std::function<void()> success) {
    if (!displayedInView_.lock() || !pond) return;
    currentData_ = pond;
    auto delegate = delegate_.lock();
    if (!delegate) return;
    auto weak = weakSelf();
    delegate->requestForGrabPondData(pond, [weak, pond, success](const std::shared_ptr<RMGrabResponseModel>& result) {
        auto strong = weak.lock();
        if (!strong) return;
        if (strong->envelopeView_) strong->hideCurrentRedEnvelopeWithAnimation(true, nullptr);
        strong->displaying_ = true;
        // The panel showed this pond, whatever the reply.
        strong->showPanel(result, result ? base::ObjectPtr(result) : base::ObjectPtr(pond));
        if (success) success();
    });
}

void RMRedEnvelopeDisplayManager::didHongbaoDetailGrabBtnClick() {
    pauseTimer();
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (auto pond = std::dynamic_pointer_cast<RMPondDataModel>(currentData_)) {
        delegate->redEnvelopeDisplayManagerDidGrabAchoRedEnvelope(*this, pond);
    } else if (auto packet = std::dynamic_pointer_cast<RMPLURedPackModel>(currentData_)) {
        delegate->redEnvelopeDisplayManagerDidGrabPLURedEnvelope(*this, packet);
    } else if (std::dynamic_pointer_cast<RMGrabResponseModel>(currentData_) && displayedPond_) {
        delegate->redEnvelopeDisplayManagerDidGrabAchoRedEnvelope(*this, displayedPond_);
    }
}

// ---- room messages

void RMRedEnvelopeDisplayManager::finishRedEnvelopeWithMessage(const std::shared_ptr<RMMessage>& message, bool overDue,
                                                               bool pickedUp) {
    if (!message || !message->data) return;
    const ModelValueDictionary data(message->data);
    const std::int64_t roomId = longLongForKey(data, "roomid", 0);
    const std::int64_t rid = longLongForKey(ModelValueDictionary(message->data->objectForKey("body")), "r", 0);
    auto ownRoom = room_ ? room_->roomID() : nullptr;
    if (!ownRoom || std::to_string(roomId) != ownRoom->utf8()) return;
    if (!displayedPond_ || displayText(displayedPond_->rid) != std::to_string(rid)) return;
    if (pickedUp) {
        if (auto pond = std::dynamic_pointer_cast<RMDefaultEnvelopeView>(envelopeView_)) pond->setGrabOver(true);
        else if (auto packet = std::dynamic_pointer_cast<RMPLUEnvelopView>(envelopeView_)) packet->setGrabOver(true);
    }
    if (overDue) {
        if (auto pond = std::dynamic_pointer_cast<RMDefaultEnvelopeView>(envelopeView_)) pond->setOverDue(true);
    }
    pauseTimer();
    if (auto delegate = delegate_.lock()) delegate->redEnvelopeDisplayManagerDidAchoRedEnvelopeOverDue(*this, overDue, pickedUp);
}
