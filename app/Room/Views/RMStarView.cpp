#include "app/Room/Views/RMStarView.h"

#include "app/Room/Controllers/QVStarManager.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessageNames.h"

std::shared_ptr<RMStarView> RMStarView::initWithFrame(const gfx::Rect& frame) {
    auto view = std::make_shared<RMStarView>(frame);
    view->build();
    return view;
}

RMStarView::RMStarView(const gfx::Rect& frame) : RMStarSendView(frame) {}

RMStarView::~RMStarView() {
    removeAllMessages(*this);
    if (starManager_) starManager_->clearMemory();
}

void RMStarView::build() {
    RMStarSendView::build();
    setEnabled(false);
    starManager_ = QVStarManager::create();
    starManager_->setStarDelegate(std::static_pointer_cast<RMStarView>(sharedView()));
    std::weak_ptr<RMStarView> weak = std::static_pointer_cast<RMStarView>(sharedView());
    addMessageName(*this, kRMMessageRoomInfoChanged, [weak](const std::shared_ptr<RMMessage>&) {
        auto view = weak.lock();
        if (!view) return;
        view->isReady_ = true;
        view->setReady();
    });
}

void RMStarView::setReady() { starManager_->reloadStar(); }

void RMStarView::didSendSucWithCount(std::uint64_t count) {
    starManager_->updateStarPresent(static_cast<std::int64_t>(count));
    playAnimation(count);
}

std::int64_t RMStarView::nextStarSeconds() const {
    if (starManager_->getStarPresentTodayPoolSize() < 1) return -1;
    return static_cast<std::int64_t>(starGapDuration_ * (1 - progressOnScreen()));
}

void RMStarView::setStarSendBtnEnabled(bool enabled) { setEnabled(enabled); }

void RMStarView::onFreePresendProgress(double progress, double duration, double gap) {
    starGapDuration_ = gap;
    setProgress(progress, 0.05);
    if (duration > 0) setProgress(1, duration);
}

void RMStarView::onUpdateStarPresentCount(std::int64_t count) { setStarCount(count < 0 ? 0 : count, true); }
