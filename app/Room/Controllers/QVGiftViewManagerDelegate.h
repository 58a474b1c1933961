#pragma once

// What a room gives the gift panel owner: it performs the sends (over the
// room's socket), opens recharge, enables the room's gift buttons and names
// the view that holds the portrait panel. The owner asks respondsTo() before
// each call; a delegate that performs no sends makes the send buttons do
// nothing. A send calls exactly one of the given blocks (either may be null).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class View;
}

enum class GiftOwnerCall { SendGift, GoRecharge, SetSendGiftEnabled, HostView };

class QVGiftViewManagerDelegate {
public:
    using Done = std::function<void()>;
    virtual ~QVGiftViewManagerDelegate() = default;

    virtual bool respondsTo(GiftOwnerCall) const { return false; }
    virtual void sendGift(const std::string& /*giftId*/, const std::string& /*giftName*/, std::int64_t /*count*/,
                          const std::string& /*anchorId*/, bool /*isPacket*/, bool /*isRedPack*/, Done /*suc*/,
                          Done /*fail*/) {}
    virtual void goRechage() {}
    virtual void setSendGiftEnabled(bool) {}
    virtual std::shared_ptr<ui::View> hostView() { return nullptr; }
};
