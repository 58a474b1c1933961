#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/NetWork/Socket/SocketIO/SocketIOChatRoom.h"
#include "platform/base/Error.h"
#include "platform/base/Object.h"
#include "platform/base/TimePoint.h"
#include "platform/net/SocketIOClient.h"

namespace base {
class Array;
class Dictionary;
struct Notification;
} // namespace base
class BaseRequest;
class QVSocketIOResponse;
class SocketIOCore;
class SocketIOIDTracker;

// The one real-time connection of the process: socket.io to the chat server of
// the room open now. It finds the server through the room's gate, connects
// with the room token as the "cmk" cookie, says "enter", sends events and
// requests (matched to their "<event>_response" by "_sid"), and repairs drops
// by looking the server up again after a pause. Main thread, except where a
// method says otherwise.
class SocketIOCenter : public net::SocketIOClientDelegate, public std::enable_shared_from_this<SocketIOCenter> {
public:
    using ResponseBlock = std::function<void(const std::shared_ptr<QVSocketIOResponse>& response)>;
    using UserListBlock = std::function<void(const std::shared_ptr<base::Array>& users)>;  // null at the time-out
    // The room gate: completes with the chat server's "host:port" text (none
    // when the reply is not an object), or fails.
    using GateLookup = std::function<std::shared_ptr<BaseRequest>(
        const std::string& gate, const std::string& roomId, std::function<void(std::optional<std::string>)> completion,
        std::function<void(const base::Error&)> failed)>;

    struct Settings {
        base::Duration requestTimeout = std::chrono::seconds(20);
        base::Duration retryDelay = std::chrono::seconds(5);
        // A failed handshake is tried again after retryDelay, doubling up to this.
        base::Duration maxHandshakeRetryDelay = std::chrono::seconds(60);
        std::chrono::milliseconds handshakeTimeout{10000};  // real time, run by the client
        std::vector<std::string> transports{"websocket", "xhr-polling"};
        bool verifyPeer = true;  // TLS certificate checks, for chat servers reached over wss
    };

    // Any thread; made on first use and kept for the process.
    static SocketIOCenter& getInstance();

    SocketIOCenter();
    ~SocketIOCenter() override;

    void requestAndConnectChatServer(const std::shared_ptr<SocketIOChatRoom>& room);
    void conectToChat(const std::shared_ptr<SocketIOChatRoom>& room);
    void connect(const std::string& host, std::uint16_t port, bool secure = false);
    void disConnect();
    bool isConnected() const;

    // False when the connection could not take the event (not connected or
    // connecting); the event is then lost.
    bool sendEvent(std::string_view event, const std::shared_ptr<base::Dictionary>& data);
    void sendEnterRoomRequest();
    // The completion runs once on the main queue: with the reply, or with the
    // time-out response (-9999) after requestTimeout or when the event could
    // not be sent.
    void sendEventRequest(std::string_view event, const std::shared_ptr<base::Dictionary>& params,
                          ResponseBlock completion);
    // The completion always runs on the main queue: without a current room at
    // once with null (nothing is sent).
    void getOnlineUserList(std::int64_t batch, UserListBlock completion);
    void getPatronList();
    void getShowLiveOnlineUserListV2(std::int64_t offset);
    void getPeopleLiveOnlineUserListV2(std::int64_t offset);

    // Any thread.
    bool isCurrentLiveHouse(std::string_view roomId) const;
    std::shared_ptr<SocketIOChatRoom> currentLiveHouse() const;
    // The current room as the feature's own model (null for none or another type).
    template <class Room>
    std::shared_ptr<Room> currentLiveHouseAs() const {
        return std::dynamic_pointer_cast<Room>(currentLiveHouse());
    }
    static std::string userListTarckerElementIDCreator(std::int64_t batch, std::string_view roomId);

    SocketIOCore& core() { return *core_; }
    // Requests still waiting for their reply or time-out (any thread).
    std::size_t openRequestCount() const;
    // Handshakes failed in a row for the current room (main thread).
    int handshakeFailureCount() const { return handshakeFailures_; }
    const std::shared_ptr<net::SocketIOClient>& client() const { return client_; }

    Settings settings() const;
    void setSettings(Settings settings);
    // Null: the default lookup, which the room layer installs at start-up
    // (the room API's gate).
    void setGateLookup(GateLookup lookup);
    void setDefaultGateLookup(GateLookup lookup);

    // net::SocketIOClientDelegate, called on the message core's queue.
    void socketIODidConnect(net::SocketIOClient& client) override;
    void socketIODidReceiveEvent(net::SocketIOClient& client, const net::SocketIOEventPacket& packet) override;
    void socketIODidReceiveEvents(net::SocketIOClient& client, std::vector<net::SocketIOEventPacket>& packets) override;
    void socketIOOnError(net::SocketIOClient& client, const base::Error& error) override;
    void socketIODidDisconnect(net::SocketIOClient& client, const std::optional<base::Error>& error) override;

private:
    void start();
    void onSocketIOResponseMessage(const base::Notification& notification);
    void reachabilityChanged(const base::Notification& notification);
    void signOut();
    void connectionDropped(bool dropped);
    void handshakeFailed();
    void setCurrentLiveHouse(std::shared_ptr<SocketIOChatRoom> room);
    void scheduleLookup(base::Duration delay);
    void cancelGateLookup();

    std::shared_ptr<net::SocketIOClient> client_;
    std::unique_ptr<SocketIOCore> core_;
    std::unique_ptr<SocketIOIDTracker> tracker_;

    mutable std::mutex mutex_;  // the current room (read from processor queues) and the settings
    std::shared_ptr<SocketIOChatRoom> currentLiveHouse_;
    Settings settings_;
    GateLookup gateLookup_;
    GateLookup defaultGateLookup_;

    std::shared_ptr<BaseRequest> requestLiveHouseImAddress_;
    bool forceDisConnect_ = false;
    int handshakeFailures_ = 0;
};

// The class-level forwarders most features use.
class SocketIOCenterUtility {
public:
    static bool sendEvent(std::string_view event, const std::shared_ptr<base::Dictionary>& data) {
        return SocketIOCenter::getInstance().sendEvent(event, data);
    }
    static void sendEventRequest(std::string_view event, const std::shared_ptr<base::Dictionary>& params,
                                 SocketIOCenter::ResponseBlock completion) {
        SocketIOCenter::getInstance().sendEventRequest(event, params, std::move(completion));
    }
};
