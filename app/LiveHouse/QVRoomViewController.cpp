#include "app/LiveHouse/QVRoomViewController.h"

#include "app/FansGroup/Community/QVCommunityView.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Views/QVInformationView.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "platform/base/Array.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/UserCards/QVImpressionObject.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/UserCards/QVUserReviewPopoverView.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

std::shared_ptr<QVRoomViewController> QVRoomViewController::initWithRoomID(const std::string& roomId, bool isLiveHouse,
                                                                           std::uint64_t enterTab) {
    if (roomId.empty()) return nullptr;
    auto room = std::make_shared<QVRoomViewController>();
    room->setRoomID(roomId);
    room->isLiveHouse_ = isLiveHouse;
    room->enterTabType_ = enterTab;
    return room;
}

QVRoomViewController::QVRoomViewController() = default;

QVRoomViewController::~QVRoomViewController() = default;

void QVRoomViewController::viewDidLoad() {
    RMLivehouseViewController::viewDidLoad();
    // A type that is not among the tabs leaves the default one.
    if (tabContainerView()) tabContainerView()->setCurrentTab(enterTabType_);
    wireInformationView();
}

std::shared_ptr<QVInformationView> QVRoomViewController::informationView() const {
    if (isLiveHouse_ || !tabContainerView()) return nullptr;
    return std::dynamic_pointer_cast<QVInformationView>(tabContainerView()->informationView());
}

// The show room's information page: seat taps open the user card, the empty
// seat and the join button the guardian purchase; the socket's guardian lists
// feed it, and the list that follows a purchase plays the arrival.
void QVRoomViewController::wireInformationView() {
    auto page = informationView();
    if (!page) return;
    std::weak_ptr<QVRoomViewController> weak = std::static_pointer_cast<QVRoomViewController>(selfPtr());
    page->currentFansTapAction = [weak](const std::string& userId) {
        auto self = weak.lock();
        if (self && !userId.empty()) self->showNormalUserCardsWithUserID(userId, self->roomID());
    };
    page->placeholderTapAction = [weak] {
        if (auto self = weak.lock()) self->buyPatronus();
    };
    page->becomeFansTapAction = page->placeholderTapAction;
    patronListObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIOPatronListUpdateNotification), nullptr, [weak](const base::Notification& notification) {
            auto self = weak.lock();
            auto page = self ? self->informationView() : nullptr;
            auto array = std::dynamic_pointer_cast<base::Array>(notification.object);
            // A list that is not one changes nothing.
            if (!page || !array) return;
            std::vector<std::shared_ptr<QVPatronusDetailObj>> list;
            for (std::size_t i = 0; i < array->count(); ++i) {
                auto entry = std::dynamic_pointer_cast<QVPatronusDetailObj>(array->objectAtIndex(i));
                if (!entry) return;
                list.push_back(std::move(entry));
            }
            // The user's purchase shows as the user newly among the guardians,
            // whether this screen or another device made it.
            const bool hadList = page->patronusArray().has_value();
            const bool wasGuardian = hadList && QVInformationLayout::isPatronusForSelf(*page->patronusArray());
            const bool isGuardian = QVInformationLayout::isPatronusForSelf(list);
            page->setPatronusArray(std::move(list));
            const bool purchased = self->awaitsPurchasedList_ || (hadList && !wasGuardian && isGuardian);
            self->awaitsPurchasedList_ = false;
            if (!purchased || !isGuardian) return;
            base::DispatchQueue::main().async([weak] {
                auto self = weak.lock();
                if (auto page = self ? self->informationView() : nullptr) page->buySuccess();
            });
        });
}

// Coming back from an interruption plays on (the app only resigned active).
void QVRoomViewController::appWillEnterForeground() { RMLivehouseViewController::appWillEnterForeground(); }

void QVRoomViewController::appDidReceiveSocketEnterRoom() {
    auto user = QVApp::sharedApp().currentUser();
    if (!isLiveHouse_ && user && user->isLogined() && !isSentEnterRoomNotice_) {
        isSentEnterRoomNotice_ = true;
        LiveHouseRequestManager::sendGetEnterRoomNotice(roomID(), nullptr, nullptr);
    }
    RMLivehouseViewController::appDidReceiveSocketEnterRoom();
    if (!isLiveHouse_ && tabContainerView() && (tabContainerView()->communityView() || tabContainerView()->informationView()))
        SocketIOCenter::getInstance().getPatronList();
    if (auto community = isLiveHouse_ ? nullptr : communityView()) community->loadData();
}

// ---- the impression prompt (a show room only)

void QVRoomViewController::onOpenRoom() {
    RMLivehouseViewController::onOpenRoom();
    // A viewer kicked out opens nothing.
    if (!isKickedOut()) startImpressionTimer();
}

void QVRoomViewController::onCloseRoom() {
    if (impressionTimer_) impressionTimer_->invalidate();
    impressionTimer_ = nullptr;
    RMLivehouseViewController::onCloseRoom();
}

void QVRoomViewController::startImpressionTimer() {
    if (isLiveHouse_) return;
    if (impressionTimer_) impressionTimer_->invalidate();
    std::weak_ptr<QVRoomViewController> weak = std::static_pointer_cast<QVRoomViewController>(selfPtr());
    impressionTimer_ = base::Timer::scheduled(base::fromSeconds(kImpressionSeconds), false, [weak](base::Timer&) {
        if (auto self = weak.lock()) self->requestToGetImpression();
    });
}

// Asked once per opening: a viewer who is not watching then is not asked again until the room reopens.
void QVRoomViewController::requestToGetImpression() {
    impressionTimer_ = nullptr;
    if (!room() || isLiveHouse_) return;
    if (!playerView() || !playerView()->playing() || currentUserIsRoomAnchor()) return;
    auto anchor = room()->anchorUserID();
    if (!anchor || anchor->utf8().empty()) return;
    std::weak_ptr<QVRoomViewController> weak = std::static_pointer_cast<QVRoomViewController>(selfPtr());
    LiveHouseRequestManager::sendGetImpression(
        anchor->utf8(),
        [weak](const std::shared_ptr<QVImpressionObject>& impression) {
            auto self = weak.lock();
            if (!self || !impression) return;
            auto house = self->room();
            impression->anchorHeadUrl = house && house->anchorObject ? house->anchorObject->headUrl : nullptr;
            if (!impression->needed || !self->isViewAppear()) return;
            self->showImpression(impression);
        },
        nullptr);
}

void QVRoomViewController::showImpression(const std::shared_ptr<QVImpressionObject>& impression) {
    const bool full = isFullScreen();
    const auto screen = ui::Screen::main().bounds().size;
    const gfx::Rect frame = full ? gfx::Rect{0, 0, screen.height, screen.width} : gfx::Rect{0, 0, screen.width, screen.height};
    auto popover = QVUserReviewPopoverView::create(frame);
    popover->setIsFollowed(playerView() && playerView()->isFollowed());
    const std::string anchor = room() && room()->anchorUserID() ? room()->anchorUserID()->utf8() : std::string();
    popover->impressionTapAction = [anchor](const std::string& impressionId) {
        LiveHouseRequestManager::sendUserImpression(impressionId, anchor, nullptr, nullptr);
    };
    std::weak_ptr<QVRoomViewController> weak = std::static_pointer_cast<QVRoomViewController>(selfPtr());
    std::weak_ptr<QVUserReviewPopoverView> weakPopover = popover;
    popover->attentionBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak, weakPopover](ui::Control&) {
        auto self = weak.lock();
        if (!self) return;
        if (!self->isLogin()) {
            self->goLogin();
            return;
        }
        const std::string anchorId = self->anchorID();
        if (anchorId.empty()) return;
        auto window = self->view()->window();
        auto user = QVApp::sharedApp().currentUser();
        if (user && user->userId() && user->userId()->utf8() == anchorId) {
            ::showTimedHUD(window, true, "不能关注自己");
            return;
        }
        std::weak_ptr<ui::View> weakWindow = window;
        LiveHouseRequestManager::sendAttention(
            anchorId,
            [weakPopover, weakWindow] {
                if (auto popover = weakPopover.lock()) popover->setIsFollowed(true);
                if (auto window = weakWindow.lock()) ::showTimedHUD(window, true, "添加关注成功");
            },
            [weakWindow](const base::Error& error) {
                if (auto window = weakWindow.lock()) ::showTimedHUD(window, true, titleForError(error));
            });
    });
    popover->setObject(impression);
    view()->endEditing(true);
    popover->popFromView(view(), full);
}
