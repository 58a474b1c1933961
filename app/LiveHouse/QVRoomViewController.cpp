#include "app/LiveHouse/QVRoomViewController.h"

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"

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
    if (!isLiveHouse_ && tabContainerView() && tabContainerView()->communityView()) SocketIOCenter::getInstance().getPatronList();
}
