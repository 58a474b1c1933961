#pragma once

#include <memory>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
struct Notification;
}
class RMMessage;
class RoomObject;

// The open room's message bus. Pointed at a room, it keeps the room's socket
// connection and turns the message processors' notifications into room
// messages, each posted on the main thread under "kRMMessageName" and then
// under its own name. Main thread.
class RMMessageManager : public base::Object {
    QV_CLASS(RMMessageManager, base::Object)
public:
    static RMMessageManager& sharedManager();

    RMMessageManager();
    ~RMMessageManager() override;

    // A room: (re)connects unless already connected to the same room id,
    // subscribes, posts "kRMMessageRoomInfoChanged", then keeps the room.
    // Null: closes the connection and unsubscribes.
    void setRoom(const std::shared_ptr<RoomObject>& room);
    std::shared_ptr<RoomObject> room() const { return room_; }
    bool isSubscribed() const { return subscribed_; }

    // Posts the message under "kRMMessageName", then under its own name;
    // nothing for a message without a name.
    static void sendMessage(const std::shared_ptr<RMMessage>& message);

private:
    void didConnect();
    void didDisconnect();
    void onNewMessage(const base::Notification& notification);
    void onNewCommunityMessage(const base::Notification& notification);
    // A message of the bus's room; nothing while the bus has no room.
    void post(std::string_view name, const base::ObjectPtr& object);
    // The event's room id, when it names one, must be the bus room's.
    bool isForThisRoom(const std::shared_ptr<base::Dictionary>& data) const;

    std::shared_ptr<RoomObject> room_;
    bool subscribed_ = false;
};
