#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/ObserverToken.h"
#include "platform/net/MulticastDelegate.h"

namespace base {
class Dictionary;
struct Notification;
} // namespace base

// What the live-house room hears from its message controller; every method
// is optional (the defaults do nothing). Each takes the message body and its
// kind number (QVLHMessageTypes.h).
class QVLHMessageControllerDelegate {
public:
    using Body = std::shared_ptr<const base::Dictionary>;
    virtual ~QVLHMessageControllerDelegate() = default;
    virtual void messageConrollerDidRecieveNewChatMessage(const Body&, std::uint64_t) {}
    virtual void messageConrollerDidRecieveNewHornMessage(const Body&, std::uint64_t) {}
    virtual void messageConrollerDidRecieveUserManagerMessage(const Body&, std::uint64_t) {}
    virtual void messageConrollerDidRecieveGrabedRedpackMessage(const Body&, std::uint64_t) {}
    virtual void messageConrollerDidRecieveNewDanmukuMessage(const Body&, std::uint64_t) {}
    virtual void messageConrollerDidRecieveSendStarMessage(const Body&, std::uint64_t) {}
    virtual void messageConrollerDidRecieveSendGiftMessage(const Body&, std::uint64_t) {}
    virtual void messageConrollerDidRecieveAttentionMessage(const Body&, std::uint64_t) {}
    virtual void messageConrollerDidRecieveSendBigGiftMessage(const Body&, std::uint64_t) {}
    virtual void messageConrollerDidRecieveFlashInfoMessage(const Body&, std::uint64_t) {}
    virtual void messageConrollerDidRecieveKickoutMessage(const Body&, std::uint64_t) {}
    // Declared for delegates; the controller never sends it.
    virtual void messageConrollerDidRecieveAllSiteKickoutMessage(const Body&, std::uint64_t) {}
    virtual void messageConrollerDidRecieveAnchorLevelMessage(const Body&, std::uint64_t) {}
    virtual void messageConrollerDidRecieveEnterRoomMessage() {}
};

// The live-house room's dispatcher: turns the open room's socket messages
// into delegate calls, one method per kind, and sends the viewer's lines
// ("Chat") and paid horns ("GoldHorn"). A message naming another room is
// dropped, except the platform-wide announcements (big gifts, horns, lucky
// prizes). Main thread; each delegate is called later on its own queue, held
// weakly. Nothing is called after the controller is gone but the blocks of
// requests already sent, which run once.
class QVLHMessageController {
public:
    using Completion = std::function<void(const base::ObjectPtr& result)>;
    using Failed = std::function<void(const base::Error& error)>;

    static constexpr std::int64_t kMaxTextLength = 30;

    static std::shared_ptr<QVLHMessageController> create();
    QVLHMessageController();
    ~QVLHMessageController();
    QVLHMessageController(const QVLHMessageController&) = delete;
    QVLHMessageController& operator=(const QVLHMessageController&) = delete;

    static std::uint64_t messageTypeWithSocketIOMessageType(std::string_view type);

    net::MulticastDelegate<QVLHMessageControllerDelegate>& multicastDelegate() { return multicastDelegate_; }
    const std::string& roomid() const { return roomid_; }
    void setRoomid(std::string roomid) { roomid_ = std::move(roomid); }

    void onSocketRecvData(const base::Notification& notification);
    void onSocketRecievedEnterRoom(const base::Notification& notification);

    // True when an event went out. An empty or too long text fails at once
    // (the code ""); a line without an anchor id sends nothing and calls nothing.
    bool sendMessage(const std::string& text, const std::optional<std::string>& anchorId, bool isHorn,
                     Completion completion, Failed failed);

private:
    net::MulticastDelegate<QVLHMessageControllerDelegate> multicastDelegate_;
    std::string roomid_;
    base::ObserverToken messageToken_;
    base::ObserverToken enterToken_;
};
