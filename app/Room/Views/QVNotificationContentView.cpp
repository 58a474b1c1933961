#include "app/Room/Views/QVNotificationContentView.h"

#include <algorithm>

#include "app/Room/Gift/QVBigGiftNotifyInfo.h"
#include "app/Room/Views/DanmakuRandom.h"
#include "app/Room/Views/QVNotifyDanmukuInfo.h"
#include "app/Room/Views/QVNotifyDanmukuView.h"

std::shared_ptr<QVNotificationContentView> QVNotificationContentView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVNotificationContentView>(frame);
    view->resetDanmukuInfoArray();
    return view;
}

QVNotificationContentView::QVNotificationContentView(const gfx::Rect& frame) : BaseDanmukuView(frame) {
    maxcount_ = 3;
    pathWayHeight_ = 30;
    setUserInteractionEnabled(false);
}

void QVNotificationContentView::setFrame(const gfx::Rect& frame) {
    ui::View::setFrame(frame);
    resetDanmukuInfoArray();
}

void QVNotificationContentView::resetDanmukuInfoArray() { makeFreshLaneRecords(); }

void QVNotificationContentView::setIsFullScreen(bool fullScreen) {
    isFullScreen_ = fullScreen;
    pathWayHeight_ = fullScreen ? 46 : 30;
    danmukuViewHeight_ = fullScreen ? 35 : 25;
    maxcount_ = static_cast<std::int64_t>(bounds().height() / pathWayHeight_);
    inuseArray_.clear();
    unuseArray_.clear();
    resetDanmukuInfoArray();
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(subviews())) view->removeFromSuperview();
    // Paid banners outlive a rotation: they wait on, sized for the new mode.
    for (const auto& info : waitArray_) {
        if (maxcount_ > 0) info->danmakuPos %= maxcount_;
        measure(*info, info->speed);
    }
}

void QVNotificationContentView::measure(QVNotifyDanmukuInfo& info, double speed) const {
    const double w = info.isHorn ? QVNotifyDanmukuView::calculateHornWidth(info.hornMessage, isFullScreen_)
                                 : (info.bigGiftNotifyInfo
                                        ? QVNotifyDanmukuView::calculateWidth(*info.bigGiftNotifyInfo, isFullScreen_)
                                        : QVNotifyDanmukuView::calculateHornWidth({}, isFullScreen_));
    const double distance = w + bounds().width();
    info.danmakuWidth = w;
    info.animationTime = distance / speed;
    info.speed = distance / info.animationTime;
}

void QVNotificationContentView::queue(const std::shared_ptr<QVNotifyDanmukuInfo>& info) {
    const double speed = 50 + DanmakuRandom::next() % 50;
    measure(*info, speed);
    info->startTime = danmakuMediaTime();
    info->danmakuPos = maxcount_ > 0 ? static_cast<std::int64_t>(DanmakuRandom::next() % maxcount_) : 0;
    waitArray_.push_back(info);
}

void QVNotificationContentView::addMessage(const std::shared_ptr<QVBigGiftNotifyInfo>& info) {
    auto item = std::make_shared<QVNotifyDanmukuInfo>();
    item->bigGiftNotifyInfo = info;
    item->isHorn = false;
    queue(item);
}

void QVNotificationContentView::addHornMessage(const std::string& message) {
    auto item = std::make_shared<QVNotifyDanmukuInfo>();
    item->hornMessage = message;
    item->isHorn = true;
    queue(item);
}

void QVNotificationContentView::check() {
    // A band without lanes keeps its banners waiting.
    if (waitArray_.empty() || maxcount_ < 1 || danmukuInfoArray_.empty()) return;
    auto info = waitArray_.front();
    info->startTime = danmakuMediaTime();
    const std::int64_t lane = findPos(info->danmakuPos, *info);
    const double distance = findConflictOffsetX(*info, *danmukuInfoArray_[static_cast<std::size_t>(lane)]);
    const double width = bounds().width();
    if (distance < width) return;

    std::shared_ptr<QVNotifyDanmukuView> view;
    if (!unuseArray_.empty()) {
        view = std::static_pointer_cast<QVNotifyDanmukuView>(unuseArray_.front());
    } else {
        view = QVNotifyDanmukuView::create({0, 0, 100, danmukuViewHeight_}, isFullScreen_);
        view->reset(info->isHorn);
        addSubview(view);
        ++viewsCreated_;
    }
    gfx::Rect frame = view->frame();
    frame.size.width = info->danmakuWidth;
    view->setFrame(frame);
    if (info->isHorn)
        view->setHornMessage(info->hornMessage);
    else if (info->bigGiftNotifyInfo)
        view->setBigGiftNotifyInfo(*info->bigGiftNotifyInfo);
    frame.origin = {width + frame.width(),
                    static_cast<double>(lane) * pathWayHeight_ + (pathWayHeight_ - danmukuViewHeight_) / 2};
    view->setFrame(frame);
    updateLaneRecord(lane, *info);
    moveView(unuseArray_, inuseArray_, view);

    std::weak_ptr<QVNotificationContentView> weakSelf =
        std::static_pointer_cast<QVNotificationContentView>(sharedView());
    std::weak_ptr<QVNotifyDanmukuView> weakView = view;
    const double endX = -frame.width();
    ui::View::animate(
        info->animationTime, 0, ui::AnimationOptions::CurveLinear | ui::AnimationOptions::AllowUserInteraction,
        [view, endX] {
            gfx::Rect f = view->frame();
            f.origin.x = endX;
            view->setFrame(f);
        },
        [weakSelf, weakView](bool) {
            auto self = weakSelf.lock();
            auto done = weakView.lock();
            // A mode switch removed it: it is no band's any more.
            if (!self || !done || done->superview().get() != self.get()) return;
            moveView(self->inuseArray_, self->unuseArray_, done);
        });
    waitArray_.erase(waitArray_.begin());
}
