#pragma once

// Puts a red packet in front of the viewer of a single-anchor room: the
// envelope pop-up (a pond packet's RMDefaultEnvelopeView or a gift-item
// packet's RMPLUEnvelopView) over a dimming layer, counted down once a second
// on a common-mode timer, and the grab detail panel with the viewer's result
// and the grabbers. It makes no request: grabs and lists are its delegate's
// (the room overlay), whose results come back through
// displayRedPackGrabDetailViewWithObject.
//
// Envelopes show only while enableDisplay is YES and finishDisplay NO (the
// room is connected). The panel reports its packet finished when it slides
// out, naming the packet it showed, and only when it was on screen.
//
// Main thread. Made by create(); the overlay owns it; the delegate, the view
// shown in and every block are held weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Room/RedPacket/Views/RMRedEnvelopeDetailView.h"
#include "platform/base/Object.h"

namespace base {
class Timer;
}
namespace ui {
class Button;
class View;
}
class RMGrabResponseModel;
class RMMessage;
class RMPLURedPackModel;
class RMPondDataModel;
class RMRedEnvelopeDisplayManager;
class RoomObject;

// What the display manager tells the overlay. Every method defaults to
// nothing (a delegate that does not answer it).
class RMRedEnvelopeDisplayDelegate {
public:
    using GrabReply = std::function<void(const std::shared_ptr<RMGrabResponseModel>& result)>;

    virtual ~RMRedEnvelopeDisplayDelegate() = default;
    virtual void redEnvelopeDisplayManagerDidStartHandleRedEnvelope(RMRedEnvelopeDisplayManager& manager,
                                                                     const base::ObjectPtr& redPack) {
        (void)manager, (void)redPack;
    }
    virtual void redEnvelopeDisplayManagerDidFinishHandleRedEnvelope(RMRedEnvelopeDisplayManager& manager,
                                                                      const base::ObjectPtr& redPack) {
        (void)manager, (void)redPack;
    }
    virtual void redEnvelopeDisplayManagerDidSelectedDetailGrab(RMRedEnvelopeDisplayManager& manager,
                                                                const std::string& rid) {
        (void)manager, (void)rid;
    }
    virtual void redEnvelopeDisplayManagerDidAchoRedEnvelopeOverDue(RMRedEnvelopeDisplayManager& manager, bool overDue,
                                                                    bool pickedUp) {
        (void)manager, (void)overDue, (void)pickedUp;
    }
    virtual void redEnvelopeDisplayManagerDidGrabAchoRedEnvelope(RMRedEnvelopeDisplayManager& manager,
                                                                 const std::shared_ptr<RMPondDataModel>& pond) {
        (void)manager, (void)pond;
    }
    virtual void redEnvelopeDisplayManagerDidGrabPLURedEnvelope(RMRedEnvelopeDisplayManager& manager,
                                                                const std::shared_ptr<RMPLURedPackModel>& packet) {
        (void)manager, (void)packet;
    }
    // Grab the pond (share to grab) and answer with the reply, or null.
    virtual void requestForGrabPondData(const std::shared_ptr<RMPondDataModel>& pond, GrabReply reply) {
        (void)pond, (void)reply;
    }
};

class RMRedEnvelopeDisplayManager : public base::Object, public RMRedEnvelopeDetailProtocol {
public:
    enum DisplayType : std::int64_t { kDisplayNone = 0, kDisplayPond = 1, kDisplayPLU = 2 };
    static constexpr double kPopDuration = 0.4;
    static constexpr double kHideDuration = 0.2;
    static constexpr double kPopScale = 0.7;

    static std::shared_ptr<RMRedEnvelopeDisplayManager> create();
    RMRedEnvelopeDisplayManager();
    ~RMRedEnvelopeDisplayManager() override;

    const std::shared_ptr<RoomObject>& room() const { return room_; }
    void setRoom(std::shared_ptr<RoomObject> room) { room_ = std::move(room); }
    std::shared_ptr<RMRedEnvelopeDisplayDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RMRedEnvelopeDisplayDelegate> delegate) { delegate_ = std::move(delegate); }

    bool enableDisplay() const { return enableDisplay_; }
    void setEnableDisplay(bool enable);
    bool finishDisplay() const { return finishDisplay_; }
    void setFinishDisplay(bool finish);
    bool animating() const { return animating_; }
    void setAnimating(bool animating) { animating_ = animating; }
    bool isDisplaying() const { return displaying_; }

    std::int64_t currentDisplayType() const { return currentDisplayType_; }
    const base::ObjectPtr& currentData() const { return currentData_; }
    const std::string& currentDataId() const { return currentDataId_; }
    const std::shared_ptr<RMPondDataModel>& displayedPond() const { return displayedPond_; }
    std::shared_ptr<ui::View> displayedInView() const { return displayedInView_.lock(); }
    const std::shared_ptr<ui::View>& envelopeView() const { return envelopeView_; }
    const std::shared_ptr<RMRedEnvelopeDetailView>& detailView() const { return detailView_; }
    const std::shared_ptr<ui::Button>& backgroundButton();
    double countDownTime() const { return countDownTime_; }
    double time2Expired() const { return time2Expired_; }

    void displayAchoRedEnvelopeWithObject(const std::shared_ptr<RMPondDataModel>& pond,
                                          const std::shared_ptr<ui::View>& view, const std::shared_ptr<ui::View>& behind);
    void displayPLURedEnvelopeWithObject(const std::shared_ptr<RMPLURedPackModel>& packet,
                                         const std::shared_ptr<ui::View>& view, const std::shared_ptr<ui::View>& behind);
    // Hides the envelope, then reports the packet finished.
    void closeCurrentRedEnvelopeWithAnimation(bool animated);
    void closeCurrentRedEnvelope() { closeCurrentRedEnvelopeWithAnimation(true); }
    // Hides the envelope without a report, then slides the panel out.
    void justCloseCurrentRedEnvelopeWithAnimation(bool animated);
    void displayRedPackGrabDetailViewWithObject(const std::shared_ptr<RMGrabResponseModel>& result);
    // Share to grab: the delegate grabs the pond and the panel shows the reply.
    void displayRedPackGrabDetailViewWithPond(const std::shared_ptr<RMPondDataModel>& pond, std::function<void()> success);
    void resumeTimer();
    void pauseTimer();

    // RMRedEnvelopeDetailProtocol
    void didHongbaoDetailGrabBtnClick() override;

protected:
    void subscribeMessages();

private:
    void displayRedEnvelope(std::int64_t type, const base::ObjectPtr& data, const std::string& dataId,
                            const std::shared_ptr<ui::View>& view, const std::shared_ptr<ui::View>& behind);
    std::shared_ptr<ui::View> createDefaultEnvelopeViewWithObject(const std::shared_ptr<RMPondDataModel>& pond);
    std::shared_ptr<ui::View> createPLUEnvelopeViewWithObject(const std::shared_ptr<RMPLURedPackModel>& packet);
    void hideCurrentRedEnvelopeWithAnimation(bool animated, std::function<void()> complete);
    void timerFireMethod(base::Timer& timer);
    void finishRedEnvelopeWithMessage(const std::shared_ptr<RMMessage>& message, bool overDue, bool pickedUp);
    // Makes the panel on first need and shows it when it is not on screen.
    void showPanel(const std::shared_ptr<RMGrabResponseModel>& result, const base::ObjectPtr& packet);
    bool showsEnvelopes() const { return enableDisplay_ && !finishDisplay_; }
    std::weak_ptr<RMRedEnvelopeDisplayManager> weakSelf();

    bool animating_ = false;
    bool finishDisplay_ = false;
    bool displaying_ = false;
    bool enableDisplay_ = false;
    std::shared_ptr<RoomObject> room_;
    std::int64_t currentDisplayType_ = kDisplayNone;
    std::weak_ptr<RMRedEnvelopeDisplayDelegate> delegate_;
    base::ObjectPtr currentData_;
    std::weak_ptr<ui::View> displayedInView_;
    std::shared_ptr<ui::Button> backgroundButton_;
    std::shared_ptr<ui::View> envelopeView_;
    std::shared_ptr<RMRedEnvelopeDetailView> detailView_;
    std::shared_ptr<base::Timer> timer_;
    double countDownTime_ = 0;
    double time2Expired_ = 0;
    double fourceCountDownTime_ = 0;
    std::shared_ptr<RMPondDataModel> displayedPond_;
    std::string currentDataId_;
    // What the panel shows now: its dismissal reports this packet.
    base::ObjectPtr panelPacket_;
};

// The phone broadcasts' name for the same display; nothing creates it.
using RMPeopleLiveRedPackDisplayManagerDelegate = RMRedEnvelopeDisplayDelegate;
class RMPeopleLiveRedPackDisplayManager : public RMRedEnvelopeDisplayManager {
public:
    static std::shared_ptr<RMPeopleLiveRedPackDisplayManager> create();
};
