#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIOModelParsers.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <spdlog/spdlog.h>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/Reachability.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOHelper.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SockIOResponseMessageProcess.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCore.h"
#include "app/NetWork/Socket/SocketIO/SocketIOIDTracker.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/Category/QVModel.h"
#include "app/Tools/Category/StringURLString.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Array.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableArray.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/RunLoopCore.h"
#include "platform/base/String.h"
#include "platform/net/SocketIOPacket.h"

namespace {

std::string utf8Of(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// Replies slower than this are slept on: watching for them would cost more
// time than a wake-up saves.
constexpr std::chrono::nanoseconds kSocketIOWatchedReplyTime = std::chrono::microseconds(500);

// How long the last request waited for its reply (nanoseconds; 0 for a
// time-out); any thread.
std::atomic<std::int64_t> socketIOLastReplyTime{0};

bool isHandshakeError(const base::Error& error) {
    if (error.domain != net::kSocketIOErrorDomain) return false;
    auto code = static_cast<net::SocketIOErrorCode>(error.code);
    return code == net::SocketIOErrorCode::HandshakeFailed || code == net::SocketIOErrorCode::HandshakeTimedOut ||
           code == net::SocketIOErrorCode::HandshakeRefused || code == net::SocketIOErrorCode::NoUsableTransport;
}

std::string endpointType() {
    auto config = QVApp::sharedApp().config();
    std::string channel = config ? config->channelIDText() : std::string();
    std::string version = config ? utf8Of(config->version) : std::string();
    return "ct_" + channel + ",dt_1_1002%7C" + version + "%7C" + UserGlobalSetting::getAppUUID();
}

} // namespace

SocketIOCenter& SocketIOCenter::getInstance() {
    static base::NoDestructor<std::shared_ptr<SocketIOCenter>> instance([] {
        auto center = std::make_shared<SocketIOCenter>();
        center->start();
        return center;
    }());
    return **instance;
}

SocketIOCenter::SocketIOCenter() : core_(std::make_unique<SocketIOCore>()), tracker_(std::make_unique<SocketIOIDTracker>()) {
    core_->registerProcess();
}

void SocketIOCenter::start() {
    client_ = net::SocketIOClient::create(weak_from_this());
    // Events go straight to the message core's queue; the rest hops to main.
    client_->setDelegateQueue(core_->coreQueue());
    // A request's reply goes from the network thread straight to the main
    // queue, where its sender waits, instead of through the core queue first.
    std::weak_ptr<SockIOResponseMessageProcess> responses = core_->responseProcess();
    client_->setExpressEvents(
        [responses](std::string_view name) {
            auto process = responses.lock();
            return name.ends_with("_response") && process && process->isIncludeType(name);
        },
        base::DispatchQueue::main().shared_from_this(),
        [](net::SocketIOEventPacket packet) {
            if (!packet.args) return;
            for (std::size_t i = 0; i < packet.args->count(); ++i)
                if (auto reply = std::dynamic_pointer_cast<base::Dictionary>(packet.args->objectAtIndex(i)))
                    SockIOResponseMessageProcess::postResponseMessageNotification(reply, packet.name);
        });
    std::weak_ptr<SocketIOCenter> weak = weak_from_this();
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(this, std::string(kSocketIOResponseMessageNotification), nullptr,
                       [weak](const base::Notification& notification) {
                           if (auto self = weak.lock()) self->onSocketIOResponseMessage(notification);
                       });
    center.addObserver(this, std::string(kSocketIONetworkReachabilityChangedNotification), nullptr,
                       [weak](const base::Notification& notification) {
                           if (auto self = weak.lock()) self->reachabilityChanged(notification);
                       });
    center.addObserver(this, std::string(kSocketIOSignOutNotification), nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock()) self->signOut();
    });
}

SocketIOCenter::~SocketIOCenter() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    base::RunLoop::main().cancelPerforms(this);
    if (client_) client_->disconnectForced();
}

SocketIOCenter::Settings SocketIOCenter::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void SocketIOCenter::setSettings(Settings settings) {
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
}

void SocketIOCenter::setGateLookup(GateLookup lookup) {
    std::lock_guard lock(mutex_);
    gateLookup_ = std::move(lookup);
}

void SocketIOCenter::setDefaultGateLookup(GateLookup lookup) {
    std::lock_guard lock(mutex_);
    defaultGateLookup_ = std::move(lookup);
}

// ---- the room and its chat server -------------------------------------------------

void SocketIOCenter::setCurrentLiveHouse(std::shared_ptr<SocketIOChatRoom> room) {
    std::lock_guard lock(mutex_);
    currentLiveHouse_ = std::move(room);
}

std::shared_ptr<SocketIOChatRoom> SocketIOCenter::currentLiveHouse() const {
    std::lock_guard lock(mutex_);
    return currentLiveHouse_;
}

bool SocketIOCenter::isCurrentLiveHouse(std::string_view roomId) const {
    auto room = currentLiveHouse();
    return room && utf8Of(room->roomID()) == roomId;
}

void SocketIOCenter::cancelGateLookup() {
    if (requestLiveHouseImAddress_) requestLiveHouseImAddress_->cancel();
    requestLiveHouseImAddress_.reset();
}

void SocketIOCenter::scheduleLookup(base::Duration delay) {
    std::weak_ptr<SocketIOCenter> weak = weak_from_this();
    base::RunLoop::main().performAfter(this, delay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto room = self->currentLiveHouse()) self->requestAndConnectChatServer(room);
    });
}

void SocketIOCenter::requestAndConnectChatServer(const std::shared_ptr<SocketIOChatRoom>& room) {
    if (!room) return;
    setCurrentLiveHouse(room);
    cancelGateLookup();
    GateLookup lookup;
    base::Duration retryDelay;
    {
        std::lock_guard lock(mutex_);
        lookup = gateLookup_ ? gateLookup_ : defaultGateLookup_;
        retryDelay = settings_.retryDelay;
    }
    if (!lookup) {
        spdlog::error("no chat gate lookup installed; room {} not connected", utf8Of(room->roomID()));
        return;
    }
    std::weak_ptr<SocketIOCenter> weak = weak_from_this();
    std::weak_ptr<SocketIOChatRoom> weakRoom = room;
    requestLiveHouseImAddress_ = lookup(
        utf8Of(room->gate()), utf8Of(room->roomID()),
        [weak, weakRoom](std::optional<std::string> address) {
            auto self = weak.lock();
            auto room = weakRoom.lock();
            if (!self || !room || !address) return;
            self->requestLiveHouseImAddress_.reset();
            room->setRoomImAddress(base::String::make(*address));
            spdlog::info("连接IM服务器, roomid is:{}", utf8Of(room->roomID()));
            self->conectToChat(room);
        },
        [weak, retryDelay](const base::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->requestLiveHouseImAddress_.reset();
            if (self->currentLiveHouse()) self->scheduleLookup(retryDelay);
        });
}

void SocketIOCenter::conectToChat(const std::shared_ptr<SocketIOChatRoom>& room) {
    if (!room) return;
    forceDisConnect_ = false;
    // Nobody signed in: the room profile's user id stands in for the current user.
    if (auto user = QVApp::sharedApp().currentUser(); user && user->userIdText().empty()) {
        std::int64_t userId = 0;
        auto text = utf8Of(room->userID());
        std::from_chars(text.data(), text.data() + text.size(), userId);
        user->setUserId(room->userID());
        UserGlobalSetting::setLastLoginUserID(userId);
        ToolsHelper::setObjectToFile(user, "UserObject", userId);
    }
    // "host:port"; "wss://host:port" or "https://host:port" asks for TLS.
    auto address = utf8Of(room->roomImAddress());
    bool secure = false;
    for (std::string_view scheme : {"wss://", "https://"})
        if (address.rfind(scheme, 0) == 0) {
            address.erase(0, scheme.size());
            secure = true;
        }
    auto colon = address.find(':');
    if (colon == std::string::npos || address.find(':', colon + 1) != std::string::npos) return;
    auto portText = std::string_view(address).substr(colon + 1);
    int port = 0;
    auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (error != std::errc() || end != portText.data() + portText.size() || port <= 0 || port > 65535) {
        spdlog::warn("chat server address without a usable port; not connecting");
        return;
    }
    connect(address.substr(0, colon), static_cast<std::uint16_t>(port), secure);
}

void SocketIOCenter::connect(const std::string& host, std::uint16_t port, bool secure) {
    auto room = currentLiveHouse();
    auto token = room ? utf8Of(room->token()) : std::string();
    client_->setCookies({net::SocketIOCookie{"cmk", urlEncode2(token).value_or(std::string()), "/"}});
    auto current = settings();
    net::SocketIOConnectOptions options;
    options.host = host;
    options.port = port;
    options.secure = secure;
    options.verifyPeer = current.verifyPeer;
    options.handshakeTimeout = current.handshakeTimeout;
    options.transports = current.transports;
    client_->connect(std::move(options));
}

void SocketIOCenter::disConnect() {
    base::RunLoop::main().cancelPerforms(this);
    cancelGateLookup();
    forceDisConnect_ = true;
    handshakeFailures_ = 0;
    setCurrentLiveHouse(nullptr);
    client_->disconnect();
}

std::size_t SocketIOCenter::openRequestCount() const { return tracker_->count(); }

bool SocketIOCenter::isConnected() const { return client_->isConnected(); }

void SocketIOCenter::signOut() { disConnect(); }

// ---- events and requests ----------------------------------------------------------

bool SocketIOCenter::sendEvent(std::string_view event, const std::shared_ptr<base::Dictionary>& data) {
    return client_->sendEvent(event, data);
}

void SocketIOCenter::sendEnterRoomRequest() {
    auto room = currentLiveHouse();
    if (!room) return;
    auto enter = base::Dictionary::make({
        {"roomid", base::String::make(utf8Of(room->roomID()))},
        {"uid", base::String::make(utf8Of(room->userID()))},
        {"isPushHis", base::String::make("0")},
        {"token", base::String::make(utf8Of(room->token()))},
        {"endpointtype", base::String::make(endpointType())},
    });
    sendEvent("enter", enter);
}

void SocketIOCenter::sendEventRequest(std::string_view event, const std::shared_ptr<base::Dictionary>& params,
                                      ResponseBlock completion) {
    core_->registerResponseMessageIfNotContain(event);
    auto request = params ? params->mutableCopy() : base::MutableDictionary::make();
    auto sid = QVSocketIOHelper::getNewSocketIOSid(event);
    request->setObjectForKey(base::String::make(sid), "_sid");
    auto deliver = [completion](std::shared_ptr<QVSocketIOResponse> response) {
        base::DispatchQueue::main().async([completion, response = std::move(response)] {
            if (completion) completion(response);
        });
    };
    // A sid is never reused, so it is registered at once rather than on the
    // tracker's queue: one thread less woken for every request.
    const auto sentAt = std::chrono::steady_clock::now();
    tracker_->addUniqueID(
        sid,
        [sid, deliver, sentAt](const base::ObjectPtr& reply) {
            const auto took =
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - sentAt);
            socketIOLastReplyTime.store(reply ? std::max<std::int64_t>(took.count(), 1) : 0, std::memory_order_relaxed);
            auto response = reply ? modelWithJSON<QVSocketIOResponse>(reply) : nullptr;
            deliver(response ? response : QVSocketIOResponse::timeoutResponse(sid));
        },
        settings().requestTimeout);
    if (!sendEvent(event, request)) {
        // Not connected: the sender hears of it now rather than after the time-out.
        tracker_->removeID(sid);
        deliver(QVSocketIOResponse::timeoutResponse(sid));
        return;
    }
    // A server that answered the last request within half a millisecond has
    // its reply watched for rather than slept on: waking the main thread
    // would add a good part of that again.
    const auto lastReply = std::chrono::nanoseconds(socketIOLastReplyTime.load(std::memory_order_relaxed));
    if (lastReply.count() > 0 && lastReply <= kSocketIOWatchedReplyTime)
        base::RunLoop::main().core().expectWakeWithin(2 * lastReply);
}

std::string SocketIOCenter::userListTarckerElementIDCreator(std::int64_t batch, std::string_view roomId) {
    return "UserList_RoomID:" + std::string(roomId) + "_Times:" + std::to_string(batch);
}

void SocketIOCenter::getOnlineUserList(std::int64_t batch, UserListBlock completion) {
    auto deliver = [completion](std::shared_ptr<base::Array> users) {
        base::DispatchQueue::main().async([completion, users = std::move(users)] {
            if (completion) completion(users);
        });
    };
    auto room = currentLiveHouse();
    // Without a room the asker still hears back, or its refresh never ends.
    if (!room) return deliver(nullptr);
    auto roomId = utf8Of(room->roomID());
    auto id = userListTarckerElementIDCreator(batch, roomId);
    tracker_->addID(
        id,
        [deliver](const base::ObjectPtr& reply) {
            if (!reply) return deliver(nullptr);
            auto dictionary = std::dynamic_pointer_cast<base::Dictionary>(reply);
            auto list = dictionary ? std::dynamic_pointer_cast<base::Array>(dictionary->objectForKey("data")) : nullptr;
            // The room layer's parser makes its user models of the entries.
            deliver(std::dynamic_pointer_cast<base::Array>(
                SocketIOModelParsers::modelOf("userlist", list ? list : base::Array::make())));
        },
        settings().requestTimeout);
    auto request = base::Dictionary::make({{"batch", base::Number::make(batch)}, {"roomid", base::String::make(roomId)}});
    if (!sendEvent("userlist", request)) {
        tracker_->removeID(id);
        deliver(nullptr);
    }
}

void SocketIOCenter::getPatronList() {
    auto room = currentLiveHouse();
    if (!room) return;
    sendEvent("PatronSaint", base::Dictionary::make({{"rid", base::String::make(utf8Of(room->roomID()))}}));
}

void SocketIOCenter::getShowLiveOnlineUserListV2(std::int64_t offset) {
    if (!currentLiveHouse()) return;
    sendEvent("ZamLiveUserList", base::Dictionary::make({{"o", base::Number::make(offset)}, {"l", base::Number::make(10)}}));
}

void SocketIOCenter::getPeopleLiveOnlineUserListV2(std::int64_t offset) {
    if (!currentLiveHouse()) return;
    sendEvent("PeopleLiveUserList",
              base::Dictionary::make({{"o", base::Number::make(offset)}, {"l", base::Number::make(10)}}));
}

void SocketIOCenter::onSocketIOResponseMessage(const base::Notification& notification) {
    auto info = notification.userInfo;
    auto data = info ? std::dynamic_pointer_cast<base::Dictionary>(info->objectForKey("data")) : nullptr;
    if (!data) return;
    auto type = utf8Of(stringForKey(info, "type"));
    if (type == "userlist") {
        tracker_->invokeForID(userListTarckerElementIDCreator(integerForKey(data, "batch"), utf8Of(stringForKey(data, "roomid"))),
                              data);
        return;
    }
    auto body = data->objectForKeyAs<base::Dictionary>("body");
    auto sid = stringForKey(body, "_sid");
    if (sid) tracker_->invokeForID(sid->utf8(), data);
}

// ---- the client's reports -----------------------------------------------------------

void SocketIOCenter::socketIODidConnect(net::SocketIOClient&) {
    std::weak_ptr<SocketIOCenter> weak = weak_from_this();
    base::DispatchQueue::main().async([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->handshakeFailures_ = 0;
        if (self->currentLiveHouse()) self->sendEnterRoomRequest();
    });
}

void SocketIOCenter::socketIODidReceiveEvent(net::SocketIOClient&, const net::SocketIOEventPacket& packet) {
    core_->processPacket(packet);
}

void SocketIOCenter::socketIODidReceiveEvents(net::SocketIOClient&, std::vector<net::SocketIOEventPacket>& packets) {
    core_->processPackets(packets);
}

void SocketIOCenter::socketIOOnError(net::SocketIOClient&, const base::Error& error) {
    if (!isHandshakeError(error)) {
        spdlog::warn("socket frame dropped: {}", error.description());
        return;
    }
    std::weak_ptr<SocketIOCenter> weak = weak_from_this();
    base::DispatchQueue::main().async([weak] {
        if (auto self = weak.lock()) self->handshakeFailed();
    });
}

void SocketIOCenter::handshakeFailed() {
    if (forceDisConnect_ || !currentLiveHouse()) return;
    auto current = settings();
    auto delay = current.retryDelay;
    for (int i = 0; i < handshakeFailures_ && delay < current.maxHandshakeRetryDelay; ++i) delay *= 2;
    delay = std::min(delay, current.maxHandshakeRetryDelay);
    ++handshakeFailures_;
    spdlog::info("chat handshake failed; trying again in {} ms",
                 std::chrono::duration_cast<std::chrono::milliseconds>(delay).count());
    scheduleLookup(delay);
}

void SocketIOCenter::socketIODidDisconnect(net::SocketIOClient&, const std::optional<base::Error>& error) {
    std::weak_ptr<SocketIOCenter> weak = weak_from_this();
    base::DispatchQueue::main().async([weak, dropped = error.has_value()] {
        if (auto self = weak.lock()) self->connectionDropped(dropped);
    });
}

void SocketIOCenter::connectionDropped(bool dropped) {
    postNotificationOnMainThreadWithName(std::string(kSocketIODidDisconnectNotification));
    // Without an error it is the end disConnect() asked for, which did the rest
    // already: by now a room entered again may have begun its new connection.
    if (!dropped || forceDisConnect_) return;
    forceDisConnect_ = true;
    client_->disconnectForced();
    if (!currentLiveHouse()) return;
    postNotificationOnMainThreadWithName(std::string(kSocketIOExitRoomNotification));
    scheduleLookup(settings().retryDelay);
}

void SocketIOCenter::reachabilityChanged(const base::Notification& notification) {
    std::int64_t status = -1;
    auto object = notification.object;
    if (auto number = std::dynamic_pointer_cast<base::Number>(object)) {
        status = number->longLongValue();
    } else if (auto reachability = std::dynamic_pointer_cast<Reachability>(object)) {
        status = reachability->currentReachabilityStatus();
    }
    std::weak_ptr<SocketIOCenter> weak = weak_from_this();
    base::DispatchQueue::main().async([weak, status] {
        auto self = weak.lock();
        if (!self || status == 1) return;
        auto room = self->currentLiveHouse();
        if (room && !self->client_->isConnected()) self->conectToChat(room);
    });
}
