#pragma once

// The red-packet feature in the single-anchor room's overlay: it owns the
// room's red-packet manager and envelope display and answers both for the
// overlay (RMItemsViewController), fills the bottom toolbar's red-packet
// slot with the button that opens the composer and the information bar's
// slot with the room's red-packet button (the pond's current packet: its
// envelope, or who grabbed it). Envelopes show while the room connection has
// entered the room; each entry refreshes the pond and the queue. A grab in a
// phone broadcast that asks for a share opens the share panel and grabs again
// once the room took the share ("GrabHongBaoAfterShare").
//
// Main thread. Made by create() for an overlay, held by it; it holds the
// overlay weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Room/RedPacket/RMRedEnvelopeDisplayManager.h"
#include "app/Room/RedPacket/RMRedPackManager.h"
#include "app/Room/Screens/Overlay/RMItemsRedPackHost.h"
#include "platform/base/ObserverToken.h"
#include "platform/base/String.h"

namespace ui {
class Button;
}
class QVRedEnvelopesSendView;
class RMGrabResponseModel;
class RMItemsViewController;

class RMRedPackOverlayHost : public RMItemsRedPackHost,
                             public RMRedPackManagerDelegate,
                             public RMRedEnvelopeDisplayDelegate {
public:
    static constexpr const char* kStillHandlingText = "红包未抢完，不能再发红包哦~";

    static std::shared_ptr<RMRedPackOverlayHost> create(const std::shared_ptr<RMItemsViewController>& items);
    explicit RMRedPackOverlayHost(const std::shared_ptr<RMItemsViewController>& items);
    ~RMRedPackOverlayHost() override;

    // RMItemsRedPackHost
    bool isDisplayingRedEnvelope() const override;
    void setRoom(const std::shared_ptr<RoomObject>& room) override;
    // An envelope tapped in the chat: its gift-item packet to the queue.
    void insertRedPackWithObject(const std::shared_ptr<RMPLURedPackModel>& redPack) override;

    const std::shared_ptr<RMRedPackManager>& redPackManager() const { return manager_; }
    const std::shared_ptr<RMRedEnvelopeDisplayManager>& displayManager() const { return display_; }
    // The button that opens the composer, and the room's red-packet button.
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Button>& roomRedPackButton() const { return roomButton_; }
    std::shared_ptr<QVRedEnvelopesSendView> composer() const { return composer_.lock(); }
    const std::shared_ptr<RMPondDataModel>& pondKeptForShare() const { return sharePond_; }

    // The composer, or "红包未抢完，不能再发红包哦~" while a packet is handled.
    void openComposer();
    // The room's red-packet button: the pond's packet to the front.
    void tapRoomRedPackButton();
    // The connection entered the room, or left it.
    void roomDidEnter();
    void roomDidLeave();

    // RMRedPackManagerDelegate
    void redPackManagerDidCommingPondModel(RMRedPackManager& manager, const std::shared_ptr<RMPondDataModel>& pond,
                                           bool force) override;
    void redPackManagerDidCommingPLURedPack(RMRedPackManager& manager, const std::shared_ptr<RMPLURedPackModel>& packet,
                                            bool force) override;
    void redPackManagerDidAddingOneMessage(RMRedPackManager& manager, const std::shared_ptr<RMMessage>& message) override;
    std::optional<bool> checkCurrentRedpackStatus() override;
    void requestForFinishCurrentRedPack() override;
    void pondDataUpdateWithCoins(std::int64_t coins) override;

    // RMRedEnvelopeDisplayDelegate
    void redEnvelopeDisplayManagerDidStartHandleRedEnvelope(RMRedEnvelopeDisplayManager& manager,
                                                            const base::ObjectPtr& redPack) override;
    void redEnvelopeDisplayManagerDidFinishHandleRedEnvelope(RMRedEnvelopeDisplayManager& manager,
                                                             const base::ObjectPtr& redPack) override;
    void redEnvelopeDisplayManagerDidSelectedDetailGrab(RMRedEnvelopeDisplayManager& manager,
                                                        const std::string& rid) override;
    void redEnvelopeDisplayManagerDidAchoRedEnvelopeOverDue(RMRedEnvelopeDisplayManager& manager, bool overDue,
                                                           bool pickedUp) override;
    void redEnvelopeDisplayManagerDidGrabAchoRedEnvelope(RMRedEnvelopeDisplayManager& manager,
                                                        const std::shared_ptr<RMPondDataModel>& pond) override;
    void redEnvelopeDisplayManagerDidGrabPLURedEnvelope(RMRedEnvelopeDisplayManager& manager,
                                                       const std::shared_ptr<RMPLURedPackModel>& packet) override;
    void requestForGrabPondData(const std::shared_ptr<RMPondDataModel>& pond, GrabReply reply) override;

private:
    void attach();
    void observe();
    bool isPhoneBroadcast() const;
    void setRoomButtonShown(bool shown);
    bool roomButtonOnScreen() const;
    void showLoading();
    void hideLoading();
    void showError(const base::Error& error);
    // Shows the list of who grabbed a finished packet, or lets it go.
    void showFinishedPacket(const base::ObjectPtr& redPack, const std::string& rid, bool plu);
    void showResult(const std::shared_ptr<RMGrabResponseModel>& result, const base::ObjectPtr& packet);
    // A show room's list carries a level refusal over from the grab.
    void carryGrabStatus(const std::shared_ptr<RMGrabResponseModel>& list);
    // The display took nothing on screen: the packet waits in the queue.
    void declineIfNotShown();
    void markGrabbed(const std::shared_ptr<RMPondDataModel>& pond);
    void shareToGrab(const std::shared_ptr<RMPondDataModel>& pond);
    void grabAfterShare();
    void shareFailed();
    std::weak_ptr<RMRedPackOverlayHost> weakSelf();

    std::weak_ptr<RMItemsViewController> items_;
    std::uint64_t roomType_ = 0;
    std::shared_ptr<RoomObject> room_;
    std::shared_ptr<RMRedPackManager> manager_;
    std::shared_ptr<RMRedEnvelopeDisplayManager> display_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Button> roomButton_;
    std::weak_ptr<QVRedEnvelopesSendView> composer_;
    std::shared_ptr<RMPondDataModel> sharePond_;
    // The last grab of a show room that needed a condition (status 2).
    std::int64_t lastGrabStatus_ = 0;
    std::shared_ptr<base::String> lastStatusName_;
    base::ObserverToken enterObserver_;
    base::ObserverToken exitObserver_;
    base::ObserverToken shareDoneObserver_;
    base::ObserverToken shareFailedObserver_;
};
