#include "app/Room/RedPacket/Hongbao/QVHongbaoController.h"

#include "app/LoginGuide/UMShareManager.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/RedPacket/Hongbao/QVGrabHongbaoResultObj.h"
#include "app/Room/RedPacket/Hongbao/QVHongBaoDescObj.h"
#include "app/Room/RedPacket/Hongbao/QVHongBaoPopoverView.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

bool hongbaoSignedIn() {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined();
}

std::string hongbaoMessage(const std::shared_ptr<QVSocketIOResponse>& response) {
    return response && response->message ? response->message->utf8() : std::string();
}

} // namespace

std::shared_ptr<QVHongbaoController> QVHongbaoController::initWithRoomID(const std::string& roomId) {
    auto controller = std::make_shared<QVHongbaoController>();
    controller->roomID_ = roomId;
    controller->build();
    return controller;
}

QVHongbaoController::QVHongbaoController() = default;

QVHongbaoController::~QVHongbaoController() { cancelTimer(); }

void QVHongbaoController::build() {
    std::weak_ptr<QVHongbaoController> weak = shared_from_this();
    communityToken_ = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIONewCommunityMessageNotification), nullptr, [weak](const base::Notification& notification) {
            if (auto self = weak.lock()) self->hongbaoComming(notification);
        });
    shareToken_ = base::NotificationCenter::defaultCenter().addObserver(
        kGrabHongBaoAfterShareNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock()) self->tapGrabHongBao();
        });
    hongBaoDetailView_ = QVHongbaoDispatchDetailView::create();
    hongBaoDetailView_->setDelegate(std::static_pointer_cast<QVHongBaoDetailProtocol>(shared_from_this()));
    hongBaoPopView_ = QVHongBaoPopoverView::create();
    addAction4PopView();
}

void QVHongbaoController::setHasHongbaoInGrabing(bool grabbing) {
    hasHongbaoInGrabing_ = grabbing;
    if (auto d = delegate()) d->hongBaoStatusChanges(!grabbing);
}

void QVHongbaoController::hongbaoComming(const base::Notification& notification) {
    auto info = notification.userInfo;
    if (!info) return;
    auto type = stringForKey(info, "type");
    auto data = std::dynamic_pointer_cast<const base::Dictionary>(info->objectForKey("data"));
    if (!type || !data) return;
    if (std::to_string(longForKey(data, "roomid")) != roomID_) return;
    const std::string name = type->utf8();
    if (name == "pond_remain_change") {
        if (updateQMWealthBlock_) updateQMWealthBlock_(data);
        return;
    }
    if (name == "assign_redpack") {
        hongbaoInit(data);
        return;
    }
    if (name != "redpack_overdue" && name != "redpack_picked_up") return;
    auto body = std::dynamic_pointer_cast<const base::Dictionary>(data->objectForKey("body"));
    if (!hongBaoDescObj_ || std::to_string(longForKey(body, "r")) != hongBaoDescObj_->hongBaoId) return;
    setHasHongbaoInGrabing(false);
    if (name == "redpack_overdue") {
        if (auto d = delegate()) d->hongBaoMiniBtnHidden(true);
        hongBaoDescObj_->time2Expired = 0;
    } else {
        hongBaoPopView_->setIsGrabOver(true);
    }
}

void QVHongbaoController::hongbaoInit(const std::shared_ptr<const base::Dictionary>& data) {
    auto body = data ? std::dynamic_pointer_cast<const base::Dictionary>(data->objectForKey("body")) : nullptr;
    auto packet = QVHongBaoDescObj::modelWithJSON(std::const_pointer_cast<base::Dictionary>(body));
    if (!packet) return;
    if (body->objectForKey("ca") && longLongForKey(body, "ca") != 0) return;
    if (packet->time2Expired < 1) return;
    auto d = delegate();
    if ((hongBaoDescObj_ && packet->hongBaoId == hongBaoDescObj_->hongBaoId) || packet->isGrabed) {
        hongBaoPopView_->updateGrabHongbaoValidTime(packet->time2Grab, packet->time2Expired);
        if (d) d->hongBaoMiniBtnHidden(hongBaoPopView_->superview() != nullptr);
    } else {
        resultObj_ = nullptr;
        hongBaoPopView_->setIsGrabOver(false);
        if (hongBaoPopView_->superview()) hongBaoPopView_->close(false);
        hongBaoDescObj_ = packet;
        if (d) d->hongBaoMiniBtnHidden(true);
        popEnvelope();
    }
    hongBaoDescObj_ = packet;
    setHasHongbaoInGrabing(true);
    startTimer();
}

void QVHongbaoController::popEnvelope() {
    auto d = delegate();
    if (!d || !hongBaoDescObj_) return;
    hongBaoPopView_->popFromView(d->hongBaoDidPopFromView(), *hongBaoDescObj_, false, d->hongBaoShouldPopOriginal());
}

void QVHongbaoController::startTimer() {
    cancelTimer();
    std::weak_ptr<QVHongbaoController> weak = shared_from_this();
    timer_ = base::Timer::scheduled(std::chrono::seconds(1), true, [weak](base::Timer&) {
        if (auto self = weak.lock()) self->timerFireMethod();
    });
}

void QVHongbaoController::cancelTimer() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
}

void QVHongbaoController::timerFireMethod() {
    if (!hongBaoDescObj_) return;
    hongBaoDescObj_->time2Expired -= 1;
    hongBaoDescObj_->time2Grab -= 1;
    if (hongBaoDescObj_->time2Expired < 1) {
        cancelTimer();
        setHasHongbaoInGrabing(false);
        if (auto d = delegate()) d->hongBaoMiniBtnHidden(true);
    }
    hongBaoPopView_->updateGrabHongbaoValidTime(hongBaoDescObj_->time2Grab, hongBaoDescObj_->time2Expired);
}

std::shared_ptr<QVGrabHongbaoResultObj> QVHongbaoController::resultOf(const std::shared_ptr<QVSocketIOResponse>& response) {
    if (!response || !response->data) return nullptr;
    auto data = std::dynamic_pointer_cast<const base::Dictionary>(response->data->objectForKey("data"));
    return QVGrabHongbaoResultObj::modelWithJSON(data ? data->objectForKey("body") : response->data->objectForKey("body"));
}

void QVHongbaoController::sendGrab(std::function<void(const std::shared_ptr<QVSocketIOResponse>&)> reply) {
    if (!hongBaoDescObj_) return;
    auto params = base::MutableDictionary::make();
    params->setObjectForKey(base::String::make(hongBaoDescObj_->hongBaoId), "r");
    SocketIOCenter::getInstance().sendEventRequest("GrabRedpack", params, std::move(reply));
}

void QVHongbaoController::sendList(std::function<void(const std::shared_ptr<QVSocketIOResponse>&)> reply) {
    if (!hongBaoDescObj_) return;
    auto params = base::MutableDictionary::make();
    params->setObjectForKey(base::String::make(hongBaoDescObj_->hongBaoId), "r");
    SocketIOCenter::getInstance().sendEventRequest("GrabedRedpackUserList", params, std::move(reply));
}

void QVHongbaoController::tapGrabHongBao() {
    if (!hongBaoDescObj_ || hongBaoDescObj_->time2Grab > 0 || hongBaoDescObj_->time2Expired < 1) return;
    if (!hongbaoSignedIn()) return;
    hongBaoPopView_->startGrabAnimation();
    auto self = shared_from_this();
    sendGrab([self](const std::shared_ptr<QVSocketIOResponse>& response) {
        self->hongBaoPopView_->endGrabAnimation();
        const auto status = response ? response->status : QVSocketIOResponse::kTimeoutStatus;
        auto result = resultOf(response);
        if (status == 0) {
            self->resultObj_ = result;
            self->hongBaoPopView_->close(true);
            self->showHongbaoDetail();
        } else if (status == -1) {
            const auto type = result ? result->type : 0;
            if (type == 2 || type == 3 || type == 4 || type == 5) {
                self->resultObj_ = result;
                self->hongBaoPopView_->close(true);
                self->showHongbaoDetail();
            } else {
                showTimedHUD(self->hongBaoPopView_, true, hongbaoMessage(response));
            }
        }
    });
}

void QVHongbaoController::addAction4PopView() {
    std::weak_ptr<QVHongbaoController> weak = shared_from_this();
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapGrabHongBao();
    });
    hongBaoPopView_->hongbaoContentView()->addGestureRecognizer(tap);
    hongBaoPopView_->hongbaoCloseBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto self = weak.lock();
        if (!self) return;
        self->hongBaoPopView_->close(true);
        if (self->hongBaoDescObj_ && self->hongBaoDescObj_->time2Expired > 0)
            if (auto d = self->delegate()) d->hongBaoMiniBtnHidden(false);
    });
    hongBaoPopView_->hongbaoDetailBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto self = weak.lock();
        if (!self) return;
        showChrysanthemumHUD(self->hongBaoPopView_, true);
        self->sendList([weak](const std::shared_ptr<QVSocketIOResponse>& response) {
            auto self = weak.lock();
            if (!self) return;
            removeAllHUDViews(*self->hongBaoPopView_, true);
            if (!response || response->status != 0) {
                showTimedHUD(self->hongBaoPopView_, true, hongbaoMessage(response));
                return;
            }
            auto result = resultOf(response);
            if (result) result->fixTypeWithGrabedRedpackUserList();
            self->resultObj_ = result;
            self->hongBaoPopView_->close(true);
            self->showHongbaoDetail();
        });
    });
}

void QVHongbaoController::hongBaoMiniBtnTaped() {
    auto d = delegate();
    if (!resultObj_ && !(hongBaoDescObj_ && hongBaoDescObj_->isGrabed)) {
        if (!hongBaoDescObj_ || hongBaoDescObj_->time2Expired < 1) return;
        if (d) d->hongBaoMiniBtnHidden(true);
        popEnvelope();
        return;
    }
    auto host = d ? d->hongBaoDidPopFromView() : nullptr;
    if (host) showChrysanthemumHUD(host, true);
    std::weak_ptr<QVHongbaoController> weak = shared_from_this();
    sendList([weak, host](const std::shared_ptr<QVSocketIOResponse>& response) {
        auto self = weak.lock();
        if (!self) return;
        if (host) removeAllHUDViews(*host, true);
        if (!response || response->status != 0) {
            if (host) showTimedHUD(host, true, hongbaoMessage(response));
            return;
        }
        auto result = resultOf(response);
        if (!result) return;
        result->fixTypeWithGrabedRedpackUserList();
        if (result->type == 11) {
            result->type = self->resultObj_ ? self->resultObj_->type : 11;
            result->statusName = self->resultObj_ ? self->resultObj_->statusName : std::string();
        }
        self->resultObj_ = result;
        self->showHongbaoDetail();
    });
}

void QVHongbaoController::showHongbaoDetail() {
    auto d = delegate();
    if (!d) return;
    if (hongBaoDescObj_ && hongBaoDescObj_->time2Expired > 0) d->hongBaoMiniBtnHidden(false);
    hongBaoDetailView_->setDetailViewHeight(d->hongBaoDetailShouldPopHeight());
    hongBaoDetailView_->updateUI(resultObj_);
    hongBaoDetailView_->showDetailInView(d->hongBaoDidPopFromView());
}

void QVHongbaoController::didHongbaoDetailGrabBtnClick() {
    if (!hongbaoSignedIn() || !hongBaoDescObj_) return;
    showChrysanthemumHUD(hongBaoDetailView_, true);
    auto self = shared_from_this();
    sendGrab([self](const std::shared_ptr<QVSocketIOResponse>& response) {
        removeAllHUDViews(*self->hongBaoDetailView_, true);
        auto result = resultOf(response);
        const auto status = response ? response->status : QVSocketIOResponse::kTimeoutStatus;
        if (status == 0) {
            self->resultObj_ = result;
            self->hongBaoPopView_->close(true);
            if (auto d = self->delegate()) d->willDisplayHongbaoDetail();
            self->showHongbaoDetail();
        } else if (status == -1) {
            const auto type = result ? result->type : 0;
            if (type == 2 || type == 3 || type == 5) {
                self->resultObj_ = result;
                self->hongBaoDetailView_->updateUI(result);
            } else {
                showTimedHUD(self->hongBaoDetailView_, true, hongbaoMessage(response));
            }
        }
    });
}

void QVHongbaoController::close() {
    hongBaoPopView_->close(false);
    hongBaoDetailView_->hideDetailView();
}
