#include "app/Room/Controllers/QVStarManager.h"

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/Room/Star/StarInfoObject.h"
#include "app/Tools/QVWeakProxy.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Error.h"
#include "platform/base/Timer.h"

QV_REGISTER_CLASS(QVStarManager)

std::shared_ptr<QVStarManager> QVStarManager::create() { return std::make_shared<QVStarManager>(); }

QVStarManager::QVStarManager() = default;

QVStarManager::~QVStarManager() {
    if (starPresentTimer_) starPresentTimer_->invalidate();
    if (getStarPresentTimer_) getStarPresentTimer_->invalidate();
}

std::shared_ptr<base::Timer> QVStarManager::oneShot(double seconds, void (QVStarManager::*action)()) {
    auto proxy = QVWeakProxy::proxyWithTarget(self());
    return base::Timer::scheduled(
        base::fromSeconds(seconds), false, [proxy, action](base::Timer&) { proxy->forward(action); },
        base::RunLoopMode::Common);
}

void QVStarManager::reloadStar() {
    auto delegate = starDelegate();
    if (delegate && delegate->respondsTo(QVStarDelegate::Call::SetStarSendBtnEnabled))
        delegate->setStarSendBtnEnabled(false);
    onGetStarPresentTimer();
}

void QVStarManager::onGetStarPresentTimer() {
    if (getStarPresentTimer_) getStarPresentTimer_->invalidate();
    getStarPresentTimer_.reset();
    auto manager = std::static_pointer_cast<QVStarManager>(self());
    LiveHouseRequestManager::getStar(
        [manager](const std::shared_ptr<StarInfoObject>& info) { manager->didReceiveStatus(info); },
        [](const base::Error&) {});
}

void QVStarManager::didReceiveStatus(const std::shared_ptr<StarInfoObject>& info) {
    if (!info) return;
    starPresentInfo_ = info;
    if (info->starAvail < 0) {
        // Not worked out yet on the server: ask again, a few times per manager.
        if (getStarPresentRetryTimes_++ <= kMaxRetries - 1) {
            if (getStarPresentTimer_) getStarPresentTimer_->invalidate();
            getStarPresentTimer_ = oneShot(kRetrySeconds, &QVStarManager::onGetStarPresentTimer);
        }
        return;
    }
    auto delegate = starDelegate();
    if (delegate && delegate->respondsTo(QVStarDelegate::Call::SetStarSendBtnEnabled))
        delegate->setStarSendBtnEnabled(true);
    starPresentTodayPoolSize_ = info->starTodayMax - info->todayGain;
    // Stars held past the daily gain cap can still be sent.
    updateStarPresentCount(info->starAvail);
    if (starPresentTodayPoolSize_ >= 1) restartNextStarTimer(static_cast<float>(info->needSeconds));
}

void QVStarManager::restartNextStarTimer(float seconds) {
    if (starPresentTimer_) starPresentTimer_->invalidate();
    starPresentTimer_ = oneShot(seconds, &QVStarManager::onStarPresentTimer);
    auto delegate = starDelegate();
    if (!delegate || !delegate->respondsTo(QVStarDelegate::Call::FreePresendProgress)) return;
    const std::int64_t gap = starPresentInfo_ ? starPresentInfo_->starGap : 0;
    // No gap between stars has no finite progress: show none.
    const float progress = gap > 0 ? 1.0f - seconds / static_cast<float>(gap) : 0.0f;
    delegate->onFreePresendProgress(progress, seconds, static_cast<double>(gap));
}

void QVStarManager::onStarPresentTimer() {
    const std::int64_t totalMax = starPresentInfo_ ? starPresentInfo_->starTotalMax : 0;
    if (starPresentTodayPoolSize_ >= 1 && presentStarCount_ < totalMax) {
        --starPresentTodayPoolSize_;
        updateStarPresentCount(presentStarCount_ + 1);
        restartNextStarTimer(static_cast<float>(starPresentInfo_ ? starPresentInfo_->starGap : 0));
        return;
    }
    if (starPresentTimer_) starPresentTimer_->invalidate();
    starPresentTimer_.reset();
    auto delegate = starDelegate();
    if (delegate && delegate->respondsTo(QVStarDelegate::Call::FreePresendProgress))
        delegate->onFreePresendProgress(0, 0, 0);
}

void QVStarManager::updateStarPresent(std::int64_t sent) {
    const std::int64_t left = presentStarCount_ - sent;
    updateStarPresentCount(left > 0 ? left : 0);
}

void QVStarManager::updateStarPresentCount(std::int64_t count) {
    presentStarCount_ = count < 0 ? 0 : count;
    auto delegate = starDelegate();
    if (delegate && delegate->respondsTo(QVStarDelegate::Call::UpdateStarPresentCount))
        delegate->onUpdateStarPresentCount(count);
}

void QVStarManager::clearMemory() {
    if (starPresentTimer_) starPresentTimer_->invalidate();
    if (getStarPresentTimer_) getStarPresentTimer_->invalidate();
    starPresentTimer_.reset();
    getStarPresentTimer_.reset();
    starDelegate_.reset();
}
