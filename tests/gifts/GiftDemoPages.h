#pragma once

// The gift demo's pages: a room as a viewer meets it, with a "礼物" button
// that opens the portrait gift panel, and errors shown as toasts. "phone"
// and "own" host the panel as the single-anchor room does (RMGiftView);
// "multi" is a live house of several anchors whose host sends the gifts over
// the room's socket itself, as the live-house room does. The phone room's
// bar also carries the star button, as the room's bar does.

#include <memory>
#include <string>

#include "app/Room/Controllers/QVGiftViewManagerDelegate.h"
#include "platform/base/Object.h"
#include "platform/ui/ViewController.h"

class QVGiftViewManager;
class RMGiftView;
class RMStarView;
class RoomObject;

namespace gift_demo {

class GiftDemoPage : public ui::ViewController, public QVGiftViewManagerDelegate {
public:
    // `liveHouse`: the page owns its gift manager; otherwise an RMGiftView does.
    GiftDemoPage(std::string title, bool liveHouse, bool phoneRoom);

    void loadView() override;
    // Binds the room (the adapter binds itself through the room bus).
    void setRoom(const std::shared_ptr<RoomObject>& room);
    void openGifts();
    void toast(const std::string& text);

    bool respondsTo(GiftOwnerCall call) const override;
    void sendGift(const std::string& giftId, const std::string& giftName, std::int64_t count, const std::string& anchorId,
                  bool isPacket, bool isRedPack, Done suc, Done fail) override;
    std::shared_ptr<ui::View> hostView() override { return view(); }

    const std::shared_ptr<RMGiftView>& adapter() const { return adapter_; }
    // The phone room's star button: what it asks for goes out as "SendStar".
    void sendStars(std::uint64_t count);

private:
    std::string title_;
    bool liveHouse_;
    bool phoneRoom_;
    std::shared_ptr<RMGiftView> adapter_;
    std::shared_ptr<QVGiftViewManager> manager_;
    std::shared_ptr<RMStarView> starView_;
};

} // namespace gift_demo
