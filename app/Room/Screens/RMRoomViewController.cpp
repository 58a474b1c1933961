#include "app/Room/Screens/RMRoomViewController.h"

#include <algorithm>
#include <charconv>
#include <map>

#include <spdlog/spdlog.h>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/QVNotificationDisplayManager.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/Reachability.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/UIKitQVAdd.h"
#include "platform/base/AppEvent.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"

namespace {

// Filled while the program loads (static registration objects), read after.
std::map<std::uint64_t, RMRoomViewController::Factory>& roomRegistryFactories() {
    static std::map<std::uint64_t, RMRoomViewController::Factory> factories;
    return factories;
}

// The rooms the registry made; weak, so a room freed by its stack leaves by itself.
std::vector<std::weak_ptr<RMRoomViewController>>& roomRegistryOpenRooms() {
    static std::vector<std::weak_ptr<RMRoomViewController>> rooms;
    return rooms;
}

// The network status the rooms last acted on; a room that goes back forgets it.
std::optional<std::int64_t>& roomLastNetworkStatus() {
    static std::optional<std::int64_t> status;
    return status;
}

void roomRegistryTakeOutOfStack(const std::shared_ptr<RMRoomViewController>& room) {
    auto nav = room->navigationController();
    if (!nav) return;
    auto stack = nav->viewControllers();
    if (stack.empty()) return;
    if (stack.back() == room && stack.size() > 1) {
        nav->popViewController(false);
        return;
    }
    std::erase(stack, std::static_pointer_cast<ui::ViewController>(room));
    if (!stack.empty()) nav->setViewControllers(std::move(stack), false);
}

// Room ids travel into request paths: only decimal 64-bit integers open.
bool roomIdIsDecimal(const std::string& roomId) {
    if (roomId.empty() || !std::all_of(roomId.begin(), roomId.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(roomId.data(), roomId.data() + roomId.size(), value);
    return error == std::errc() && end == roomId.data() + roomId.size();
}

bool roomStatusIsMobile(std::int64_t status) {
    return status == ReachableViaWWAN || status == ReachableVia2G || status == ReachableVia3G ||
           status == ReachableVia4G;
}

} // namespace

RMRoomViewController::Registration::Registration(std::vector<std::uint64_t> types, Factory factory) {
    if (!factory) return;
    for (auto type : types) roomRegistryFactories()[type] = factory;
}

RMRoomViewController::RMRoomViewController() = default;

RMRoomViewController::~RMRoomViewController() {
    // Subclasses had their destroyRoom from whoever dropped the room; here
    // only what the base holds goes.
    destroyed_ = true;
    opened_ = false;
    if (wifiReachability_) wifiReachability_->stopNotifier();
}

void RMRoomViewController::setCoverURL(const std::optional<std::string>& cover) { coverURL_ = cover; }

std::vector<std::string> RMRoomViewController::summaryLines() const {
    return {"房间 " + roomID_, "类型 " + std::to_string(roomType_), "封面 " + coverURL_.value_or("")};
}

void RMRoomViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(gfx::Color::whiteColor());
    root->setClipsToBounds(true);
    setStatusBarHidden(true);
    observeApplication();

    auto lines = summaryLines();
    if (lines.empty()) return;
    root->setBackgroundColor(gfx::Color::fromRgb(0x241828));
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    summaryLabel_ = ui::Label::create(gfx::Rect{16, 120, root->bounds().size.width - 32, 200});
    summaryLabel_->setNumberOfLines(0);
    summaryLabel_->setTextColor(gfx::Color::whiteColor());
    summaryLabel_->setFont(typeset::Font::systemFont(16));
    summaryLabel_->setText(std::move(text));
    root->addSubview(summaryLabel_);
}

void RMRoomViewController::observeApplication() {
    if (!observers_.empty()) return;
    if (auto config = QVApp::sharedApp().config()) {
        wifiReachability_ = Reachability::reachabilityWithHostName(config->webHostName());
        if (wifiReachability_) wifiReachability_->startNotifier();
    }
    std::weak_ptr<RMRoomViewController> weak = std::static_pointer_cast<RMRoomViewController>(self());
    auto& center = base::NotificationCenter::defaultCenter();
    auto on = [&](std::string name, std::function<void(RMRoomViewController&, const base::Notification&)> act) {
        observers_.push_back(center.addObserver(std::move(name), nullptr,
                                                [weak, act = std::move(act)](const base::Notification& n) {
                                                    if (auto self = weak.lock()) act(*self, n);
                                                }));
    };
    on(base::ApplicationWillResignActiveNotification,
       [](RMRoomViewController& room, const base::Notification&) { room.appWillEnterBackground(); });
    on(base::ApplicationDidBecomeActiveNotification, [](RMRoomViewController& room, const base::Notification&) {
        room.appWillEnterForeground();
        room.appDidEnterForeground();
    });
    on(base::ApplicationDidEnterBackgroundNotification,
       [](RMRoomViewController& room, const base::Notification&) { room.appDidEnterBackground(); });
    on(std::string(kNetworkReachabilityChangedNotification), [](RMRoomViewController& room, const base::Notification& n) {
        if (!room.wifiReachability_ || n.object != room.wifiReachability_) return;
        room.onNetworkChanged(room.wifiReachability_->currentReachabilityStatus());
    });
    on(std::string(kSocketIOEnterRoomNotification),
       [](RMRoomViewController& room, const base::Notification&) { room.removeAllHUDViews(true); });
    on(std::string(kSocketIOExitRoomNotification), [](RMRoomViewController& room, const base::Notification&) {
        if (!room.opened_ || room.reconnectingHUD_.lock()) return;
        auto hud = room.showTimedHUD(true, kRMRoomReconnectingText, 0);
        if (hud) hud->setBlocksTouches(true);
        room.reconnectingHUD_ = hud;
    });
}

void RMRoomViewController::appDidEnterBackground() { inBackground_ = true; }

void RMRoomViewController::appDidEnterForeground() { inBackground_ = false; }

void RMRoomViewController::onNetworkChanged(std::int64_t status) {
    auto& last = roomLastNetworkStatus();
    if (last == status) return;
    last = status;
    auto& bars = QVNotificationDisplayManager::sharedManager();
    bars.hideSystemNotifications();
    if (!roomStatusIsMobile(status)) return;
    bars.setBackgroundColor(gfx::Color::fromRgb(0xFFD862, 0.9));
    bars.setCloseButtonImageFile("fgpromt_delete");
    bars.showNotificationWithContentDisplayLevel("正在使用移动网络,可能会产生网络流量",
                                                 QVNotificationDisplayManager::kDisplayLevelSystem);
}

void RMRoomViewController::openRoom() {
    if (!isDecimalRoomID(roomID_) || opened_ || destroyed_ || inBackground_) return;
    spdlog::info("room {} (type {}): opening", roomID_, roomType_);
    if (sendsVisitReport()) LiveHouseRequestManager::sendTj_aRequest(roomID_, nullptr, nullptr);
    onOpenRoom();
    opened_ = true;
}

void RMRoomViewController::closeRoom() {
    if (!opened_ || destroyed_) return;
    spdlog::info("room {} (type {}): closing", roomID_, roomType_);
    onCloseRoom();
    opened_ = false;
}

void RMRoomViewController::destroyRoom() {
    if (destroyed_) return;
    // The hooks may drop the last owner of the room.
    auto keep = self();
    closeRoom();
    onDestroyRoom();
    if (wifiReachability_) wifiReachability_->stopNotifier();
    destroyed_ = true;
    removeAllHUDViews(false);
    spdlog::info("room {} (type {}): destroyed", roomID_, roomType_);
    if (auto hook = std::move(destroyHook_)) hook(*this);
}

void RMRoomViewController::goBack() {
    auto keep = self();
    QVNotificationDisplayManager::sharedManager().hideSystemNotifications();
    roomLastNetworkStatus().reset();
    destroyRoom();
    auto nav = navigationController();
    std::vector<std::shared_ptr<ui::ViewController>> stack;
    if (nav) stack = nav->viewControllers();
    auto at = std::find(stack.begin(), stack.end(), std::static_pointer_cast<ui::ViewController>(keep));
    if (nav && at == stack.begin() && nav->presentingViewController()) {
        // The room is the root of a presented stack (the go-live screen):
        // dismissing the stack takes whatever it presents with it.
        nav->presentingViewController()->dismissViewController(true);
        return;
    }
    // What the room shows over itself is presented by the root of its family.
    std::shared_ptr<ui::ViewController> familyRoot = sharedController();
    while (auto parent = familyRoot->parentViewController()) familyRoot = parent;
    if (familyRoot->presentedViewController()) familyRoot->dismissViewController(true);
    if (at != stack.end() && at != stack.begin()) nav->popToViewController(*(at - 1), true);
}

std::vector<std::shared_ptr<RMRoomViewController>> RMRoomViewController::allRoom() {
    auto& weakRooms = roomRegistryOpenRooms();
    std::erase_if(weakRooms, [](const auto& weak) {
        auto room = weak.lock();
        return !room || room->isRoomDestroyed();
    });
    std::vector<std::shared_ptr<RMRoomViewController>> rooms;
    for (const auto& weak : weakRooms)
        if (auto room = weak.lock()) rooms.push_back(std::move(room));
    return rooms;
}

void RMRoomViewController::destoryAllRoomWithout(const std::shared_ptr<RMRoomViewController>& keep) {
    for (const auto& room : allRoom()) {
        if (room == keep) continue;
        room->destroyRoom();
        roomRegistryTakeOutOfStack(room);
    }
    allRoom();
}

bool RMRoomViewController::isDecimalRoomID(const std::string& roomId) { return roomIdIsDecimal(roomId); }

std::shared_ptr<RMRoomViewController> RMRoomViewController::controllerWithRoomID(const std::string& roomId,
                                                                                 std::uint64_t type) {
    return controllerWithRoomID(roomId, type, nullptr);
}

std::shared_ptr<RMRoomViewController> RMRoomViewController::controllerWithRoomID(
    const std::optional<std::string>& roomId, std::uint64_t type, const std::shared_ptr<base::Dictionary>& context) {
    const auto& factories = roomRegistryFactories();
    auto found = factories.find(type);
    if (found == factories.end()) {
        spdlog::info("room registry: no screen for room type {}", type);
        return nullptr;
    }
    auto room = found->second();
    if (!room) return nullptr;
    room->roomID_ = roomId.value_or(std::string());
    room->roomType_ = type;
    room->context_ = context;
    setHidesNavigationBarWhenPushed(*room, true);
    // Signing out leaves no room behind.
    room->signOutObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        std::string(QVAppPersistence::kSignOutNotification), nullptr,
        [](const base::Notification&) { destoryAllRoomWithout(nullptr); });
    roomRegistryOpenRooms().push_back(room);
    return room;
}
