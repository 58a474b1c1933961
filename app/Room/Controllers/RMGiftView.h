#pragma once

// The gift panel of the single-anchor room (show rooms, type 0, and phone
// broadcasts, type 8): a plain object that owns the room's QVGiftViewManager,
// binds it when the room bus first announces the room, and performs the
// panel's sends: a gift as the socket's "SendGift" (show room) or
// "PeopleLiveSendGift" (phone broadcast), a packet item through the packet
// request ("v1/pack/use"). Every send ends in exactly one of the panel's
// blocks; the room hears of results through the blocks it sets here. A
// flash-info "stop" closes the panel. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Room/Controllers/QVGiftViewManagerDelegate.h"
#include "platform/base/Error.h"
#include "platform/base/Object.h"
#include "platform/gfx/Size.h"

namespace ui {
class View;
}
class QVGiftViewManager;
class RoomObject;

class RMGiftView : public base::Object, public QVGiftViewManagerDelegate {
    QV_CLASS(RMGiftView, base::Object)
public:
    static constexpr const char* kUnsupportedText = "暂不支持赠送该礼物";
    static constexpr const char* kNoRecipientText = "获取送礼对象失败";

    static std::shared_ptr<RMGiftView> create();
    RMGiftView();
    ~RMGiftView() override;

    const std::shared_ptr<QVGiftViewManager>& giftViewManager() const { return giftViewManager_; }
    bool isReady() const { return ready_; }
    void setHostView(const std::shared_ptr<ui::View>& view) { hostView_ = view; }
    bool isPeople() const { return isPeople_; }
    void setIsPeople(bool people) { isPeople_ = people; }
    bool isShowing() const;

    std::function<void()> didTapRecharge;
    std::function<void(const base::ObjectPtr& gift, std::int64_t count)> didSendGift;
    std::function<void()> didSendRedEnvelope;
    std::function<void()> didSendGiftError;
    std::function<void(const base::Error& error)> didReceiveError;

    void setRoomObject(const std::shared_ptr<RoomObject>& room);
    void show();
    void hide();

    bool respondsTo(GiftOwnerCall) const override { return true; }
    void sendGift(const std::string& giftId, const std::string& giftName, std::int64_t count, const std::string& anchorId,
                  bool isPacket, bool isRedPack, Done suc, Done fail) override;
    void goRechage() override;
    void setSendGiftEnabled(bool) override {}
    std::shared_ptr<ui::View> hostView() override { return hostView_.lock(); }

private:
    void subscribe();
    void sendPacket(const std::string& giftId, std::int64_t count, const std::string& anchorId, Done suc, Done fail);
    void refuse(const base::Error& error, const Done& fail);

    std::shared_ptr<QVGiftViewManager> giftViewManager_;
    bool ready_ = false;
    std::weak_ptr<ui::View> hostView_;
    bool isPeople_ = false;
    std::shared_ptr<RoomObject> room_;
};
