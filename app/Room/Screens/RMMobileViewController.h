#pragma once

// The single-anchor room: show rooms (type 0) and phone broadcasts (type 8).
// A viewer's opening sends the visit notice and the type's room profile,
// points the room bus at the room (the chat connection follows), resolves
// the stream and plays it in the play core; every completion checks the
// room is still open. Closing detaches the bus, stops the player and
// cancels the requests; the background closes the room and the foreground
// opens it from scratch. Given "liveStream" in its context it is the
// anchor's go-live screen. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Room/Player/RMPlayerContentView.h"
#include "app/Room/Screens/GoLive/QVLiveOverDisplayView.h"
#include "app/Room/Screens/Overlay/RMItemsLiveFunctionDelegate.h"
#include "app/Room/Screens/RMRoomViewController.h"

class BaseRequest;
namespace ui {
class AlertView;
}
class QVLiveStream;
class RMItemsViewController;
class RMLiveBroadcast;
class RMLivePreviewViewController;
class RMMessage;

class RMMobileViewController : public RMRoomViewController,
                               public RMPlayerContentViewDelegate,
                               public RMItemsLiveFunctionDelegate,
                               public QVLiveOverDisplayViewDelegate {
public:
    RMMobileViewController();
    ~RMMobileViewController() override;

    bool isLiveStream() const;
    // The go-live screen's inner context values (false and 0 when absent).
    bool editPhoto() const;
    std::int64_t streamType() const;

    std::vector<std::string> summaryLines() const override { return {}; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<RMPlayerContentView>& playerContentView() const { return playerContentView_; }
    // The overlay over the video.
    const std::shared_ptr<RMItemsViewController>& itemsViewController() const { return items_; }
    // The anchor's parts (a go-live screen only) and the live-over page while it shows.
    const std::shared_ptr<RMLiveBroadcast>& broadcast() const { return broadcast_; }
    const std::shared_ptr<RMLivePreviewViewController>& preview() const { return preview_; }
    const std::shared_ptr<QVLiveOverDisplayView>& liveOverView() const { return liveOverView_; }
    // Whether the anchor is off the air for this viewer (not showing, or a "stop").
    bool isShowingLiveOver() const { return liveOver_; }

    // RMPlayerContentViewDelegate
    void playerContentViewDidStartPlay(RMPlayerContentView& view) override;
    // RMItemsLiveFunctionDelegate
    void rmItemsDidTapClose(RMItemsViewController& items) override;
    void rmItemsExchangeRoom(RMItemsViewController& items, const std::string& roomId) override;
    void rmItemsEndLive(RMItemsViewController& items) override;
    void rmItemsFlipCamera(RMItemsViewController& items) override;
    void rmItemsSwitchBeauty(RMItemsViewController& items) override;
    // QVLiveOverDisplayViewDelegate
    void liveOverDisplayViewDidTapBack(QVLiveOverDisplayView& view) override;
    void liveOverDisplayViewDidTapFollow(QVLiveOverDisplayView& view) override;

protected:
    void onOpenRoom() override;
    void onCloseRoom() override;
    void onDestroyRoom() override;
    void appDidEnterBackground() override;
    void appDidEnterForeground() override;

private:
    void openRoomFinished(const std::shared_ptr<RoomObject>& room);
    void subscribeRoomMessages();
    void onFlashInfo(const std::shared_ptr<RMMessage>& message);
    void onKickOut(const std::shared_ptr<RMMessage>& message, bool siteWide);
    void onForceStop(const std::shared_ptr<RMMessage>& message);
    // Whether a kick or stop names the open room and the current user.
    bool namesOpenRoomAndMe(const std::shared_ptr<RMMessage>& message) const;
    void showNotice(const std::string& text);
    void play();
    void setLiveOver(bool over);
    void buildGoLive();
    void previewFinished(const std::shared_ptr<QVLiveStream>& stream);
    // The anchor's show ended: the camera is off and the page shows the
    // statistics, and why the show ended when nobody asked for it.
    void showAnchorLiveOver(const std::string& reason = {});

    std::shared_ptr<RMPlayerContentView> playerContentView_;
    std::shared_ptr<RMItemsViewController> items_;
    std::shared_ptr<RMLiveBroadcast> broadcast_;
    std::shared_ptr<RMLivePreviewViewController> preview_;
    std::shared_ptr<QVLiveOverDisplayView> liveOverView_;
    std::shared_ptr<ui::AlertView> kickOutAlert_;
    std::shared_ptr<BaseRequest> enterNoticeRequest_;
    std::shared_ptr<BaseRequest> profileRequest_;
    bool liveOver_ = false;
};
