#pragma once

// More pages of the gift demo. "landscape": the live house's landscape gift
// panel in the bottom pop-up container, the device turned to landscape, its
// gifts sent over the room's socket as the live house sends them. "lh-stars":
// the live house's star button in a toolbar with its 1/10/50 pop-out, driven
// by a star manager as the live house drives it. Every page shows the room's
// online count ("在线 N"), which tests move to pace a script; "lh-stars"
// loads its stars again at each such step and shows the count once they are in.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Room/Controllers/QVGiftViewManagerDelegate.h"
#include "app/Room/Controllers/QVStarDelegate.h"
#include "app/Room/Views/QVSendStarView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Label;
}
class QVGiftViewManager;
class QVLHStarSendView;
class QVPopContainerView;
class QVStarManager;
class RoomObject;

namespace gift_demo {

// A label showing "在线 N" as the room's online count changes; with `onStep`
// the page shows the text itself, when it is ready.
std::shared_ptr<ui::Label> onlineLabel(const std::shared_ptr<ui::View>& root, const base::Object& owner,
                                       const gfx::Rect& frame,
                                       std::function<void(const std::string& text)> onStep = {});

class LandscapeGiftPage : public ui::ViewController, public QVGiftViewManagerDelegate {
public:
    void loadView() override;
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    void setRoom(const std::shared_ptr<RoomObject>& room);
    void openGifts();
    void toast(const std::string& text);

    bool respondsTo(GiftOwnerCall call) const override;
    void sendGift(const std::string& giftId, const std::string& giftName, std::int64_t count, const std::string& anchorId,
                  bool isPacket, bool isRedPack, Done suc, Done fail) override;
    std::shared_ptr<ui::View> hostView() override { return view(); }

private:
    std::shared_ptr<QVGiftViewManager> manager_;
    std::shared_ptr<QVPopContainerView> popContainer_;
};

class LiveHouseStarsPage : public ui::ViewController, public QVStarDelegate, public QVSendStarViewDelegate {
public:
    ~LiveHouseStarsPage() override;
    void loadView() override;
    void setRoom(const std::shared_ptr<RoomObject>& room);
    void toast(const std::string& text);
    void tapStar();
    void handleWithoutStar();

    // QVStarDelegate
    void setStarSendBtnEnabled(bool enabled) override;
    void onFreePresendProgress(double progress, double duration, double gap) override;
    void onUpdateStarPresentCount(std::int64_t count) override;
    // QVSendStarViewDelegate
    void requestToSendStarWithCount(std::int64_t count, std::function<void()> suc,
                                    std::function<void()> fail) override;

private:
    std::shared_ptr<QVStarManager> starManager_;
    std::shared_ptr<QVLHStarSendView> starButton_;
    std::shared_ptr<QVSendStarView> popOut_;
    std::shared_ptr<ui::Label> online_;
    std::string pendingStep_;
    double starGapDuration_ = 0;
};

} // namespace gift_demo
