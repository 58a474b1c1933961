#include "app/Room/Views/QVDanmakuController.h"

#include <charconv>
#include <optional>
#include <vector>
#include <string_view>
#include <utility>

#include "app/Room/Views/QVDanmakuContentView.h"
#include "app/Room/Views/QVNotificationContentView.h"
#include "app/Tools/LUtility.h"
#include "platform/base/DisplayLink.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/View.h"

std::shared_ptr<QVDanmakuController> QVDanmakuController::create() { return std::make_shared<QVDanmakuController>(); }

QVDanmakuController::QVDanmakuController() {
    view_ = ui::View::create();
    view_->setUserInteractionEnabled(false);
    view_->setBackgroundColor(gfx::Color::clearColor());
    danmukuContentView_ = QVDanmakuContentView::create();
    bigGiftContentView_ = QVNotificationContentView::create();
    hornContentView_ = QVNotificationContentView::create();
    view_->addSubview(danmukuContentView_);
    view_->addSubview(bigGiftContentView_);
    view_->addSubview(hornContentView_);
}

QVDanmakuController::~QVDanmakuController() { stopDisplayLink(); }

void QVDanmakuController::setViewFrame(const gfx::Rect& frame, bool isFullScreen) {
    view_->setFrame(frame);
    const double W = frame.width();
    const double H = frame.height();
    danmukuContentView_->setFrame({0, 46, W, H - 46});
    const double band = isFullScreen ? 46 : 30;
    bigGiftContentView_->setFrame({0, 0, W, band});
    hornContentView_->setFrame({0, H - 2 * band, W, 2 * band});
    setFullScreen(isFullScreen);
}

void QVDanmakuController::setFullScreen(bool isFullScreen) {
    isFullScreen_ = isFullScreen;
    stopDisplayLink();
    bigGiftContentView_->setIsFullScreen(isFullScreen);
    hornContentView_->setIsFullScreen(isFullScreen);
    danmukuContentView_->setPathWayHeight(QVDanmakuContentView::kLaneHeight);
    danmukuContentView_->setMaxDanmukuCount(getMaxDanmukuCount());
    startDisplayLink();
}

void QVDanmakuController::setOpenDanmuku(bool open) { danmukuContentView_->setHidden(!open); }

void QVDanmakuController::addCommonMessage(const std::shared_ptr<QVCommenDanmukuInfo>& info) {
    danmukuContentView_->addCommonDanmukuInfo(info);
}

void QVDanmakuController::addBigGiftMessage(const std::shared_ptr<QVBigGiftNotifyInfo>& info) {
    bigGiftContentView_->addMessage(info);
}

void QVDanmakuController::addHornMessage(const std::string& message) { hornContentView_->addHornMessage(message); }

void QVDanmakuController::addMessage(const std::string& message) { danmukuContentView_->addMessage(message); }

void QVDanmakuController::startNotificationCheck() {
    if (isNotificationCheckStarted_) return;
    isNotificationCheckStarted_ = true;
    startDisplayLink();
    std::weak_ptr<QVDanmakuController> weak = weak_from_this();
    giftEffectToken_ = base::NotificationCenter::defaultCenter().addObserver(
        kDisplayGiftEffectNotification, nullptr, [weak](const base::Notification& notification) {
            if (auto self = weak.lock()) self->disPlayGiftEffect(notification);
        });
}

void QVDanmakuController::stopNotificationCheck() {
    if (!isNotificationCheckStarted_) return;
    isNotificationCheckStarted_ = false;
    stopDisplayLink();
    giftEffectToken_ = {};
}

void QVDanmakuController::disPlayGiftEffect(const base::Notification& notification) {
    auto flag = std::dynamic_pointer_cast<base::Number>(notification.object);
    const double alpha = flag && flag->boolValue() ? 0.5 : 1.0;
    auto lanes = danmukuContentView_;
    auto big = bigGiftContentView_;
    auto horn = hornContentView_;
    ui::View::animate(0.2, [lanes, big, horn, alpha] {
        lanes->setAlpha(alpha);
        big->setAlpha(alpha);
        horn->setAlpha(alpha);
    });
}

void QVDanmakuController::startDisplayLink() {
    stopDisplayLink();
    auto self = weak_from_this().lock();
    if (!self) return;
    displayLink_ = base::DisplayLink::create(self, &QVDanmakuController::handleDisplayLink);
    // The default mode only: the banners stand still while a list is dragged.
    displayLink_->add(base::RunLoop::main(), base::RunLoopMode::Default);
}

void QVDanmakuController::handleDisplayLink(base::DisplayLink&) {
    danmukuContentView_->check();
    bigGiftContentView_->check();
    hornContentView_->check();
}

void QVDanmakuController::stopDisplayLink() {
    if (displayLink_) displayLink_->invalidate();
    displayLink_.reset();
}

std::int64_t QVDanmakuController::getMaxDanmukuCount() { return maxDanmukuCountForModel(LUtility::machineModel()); }

namespace {

// "iPhone7,2" -> (7, 2) after the prefix; nothing when the rest is not "N,M".
std::optional<std::pair<int, int>> danmakuModelNumbers(std::string_view rest) {
    int major = 0;
    int minor = 0;
    auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), major);
    if (ec != std::errc() || p == rest.data() + rest.size() || *p != ',') return std::nullopt;
    ++p;
    auto [q, ec2] = std::from_chars(p, rest.data() + rest.size(), minor);
    if (ec2 != std::errc()) return std::nullopt;
    return std::make_pair(major, minor);
}

} // namespace

std::int64_t QVDanmakuController::maxDanmukuCountForModel(const std::string& model) {
    struct Threshold {
        std::string_view model;
        std::int64_t value;  // for a model below it
    };
    struct Family {
        std::string_view prefix;
        std::vector<Threshold> below;
    };
    static const Family families[] = {
        {"iPhone", {{"iPhone4,1", 100}, {"iPhone5,1", 300}, {"iPhone6,1", 500}}},
        {"iPod", {{"iPod2,1", 100}, {"iPod4,1", 300}}},
        {"iPad", {{"iPad2,1", 100}, {"iPad3,1", 300}}},
    };
    for (const auto& family : families) {
        if (!std::string_view(model).starts_with(family.prefix)) continue;
        // Numbers compare as numbers: "iPhone10,1" is newer than "iPhone4,1".
        auto numbers = danmakuModelNumbers(std::string_view(model).substr(family.prefix.size()));
        for (const auto& threshold : family.below) {
            auto limit = danmakuModelNumbers(threshold.model.substr(family.prefix.size()));
            const bool below = numbers ? *numbers < *limit : std::string_view(model) < threshold.model;
            if (below) return threshold.value;
        }
        return 800;
    }
    return 200;
}
