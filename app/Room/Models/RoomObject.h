#pragma once

#include <cstdint>
#include <memory>

#include "app/NetWork/Socket/SocketIO/SocketIOChatRoom.h"
#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base
class RoomInfoObject;
class RoomAnchorObject;
class RoomUserObject;
class StreamInfoObject;

// Everything a room screen works on: the room profile turned into its four
// parts plus a few room-wide counters and states, with the most used values
// of the parts answered directly.
class RoomObject : public base::Object, public SocketIOChatRoom {
    QV_CLASS(RoomObject, base::Object)
public:
    std::shared_ptr<RoomInfoObject> roomInfoObject;   // "room"
    std::shared_ptr<RoomAnchorObject> anchorObject;   // "anchor"
    std::shared_ptr<RoomUserObject> userObject;       // "user"
    std::shared_ptr<StreamInfoObject> streamObject;   // "stream"
    bool isRoomBanSpeak = false;                      // "roomUser" -> "roomBanSpeak"
    bool isRoomKickedOut = false;                     // "roomUser" -> "roomKickOut"
    std::shared_ptr<base::String> roomKickOutMsg;     // "roomUser" -> "roomKickOutMsg"
    std::shared_ptr<base::String> screenId;           // "screen" -> "id"
    std::int64_t onlineNum = 0;                       // "screen" -> "onlineNum"
    std::int64_t giftNum = 0;                         // "screen" -> "giftNum"
    std::int64_t hotValue = 0;                        // "screen" -> "hot"
    std::int64_t customGiftNumber = 0;                // "gift" -> "num"

    // Null when `dictionary` is not a dictionary.
    static std::shared_ptr<RoomObject> initWithDic(const base::ObjectPtr& dictionary);
    // Rebuilds the four parts; the "screen", "roomUser" and "gift" blocks
    // replace their fields only when present. Nothing for a non-dictionary.
    void updateWithDic(const base::ObjectPtr& dictionary);
    // Takes over the other room's parts (the same instances) and states; the
    // stream part stays.
    void updateWithAnotherRoomObject(const std::shared_ptr<RoomObject>& other);

    // Forwarding accessors: null, 0 or false when the part is missing.
    std::shared_ptr<base::String> roomID() const override;
    std::shared_ptr<base::String> token() const override;
    std::shared_ptr<base::String> userID() const override;
    std::shared_ptr<base::String> anchorUserID() const;
    std::shared_ptr<base::String> roomImAddress() const override;
    void setRoomImAddress(const std::shared_ptr<base::String>& address) override;
    std::shared_ptr<base::String> roomNotice() const;
    std::shared_ptr<base::String> roomTheme() const;
    bool isCanSpeak() const;
    std::shared_ptr<base::String> showID() const;
    std::int64_t type() const;
    std::int64_t lhType() const;
    std::int64_t coins() const;
    bool isAttention() const;
    std::shared_ptr<base::String> nextShowTime() const;
    std::shared_ptr<base::String> gate() const override;
    bool isPended() const;
    void setPended(bool pended);
    std::int64_t pendPrice() const;
    bool sendGift() const;
};
