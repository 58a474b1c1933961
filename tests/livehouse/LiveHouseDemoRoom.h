#pragma once

// The live-house room as the demo hosts it: the stream on top with the
// danmaku layer over it, the chat tab below, the message controller feeding
// both, and the full-screen and danmaku switches on the video.

#include <memory>
#include <string>

#include "app/Room/Views/QVLHChatView.h"
#include "app/Room/Views/QVLHMessageController.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/ViewController.h"

class QVDanmakuController;
class QVFlvPlayer;
class RoomObject;
namespace ui {
class Button;
class Label;
}

namespace livehouse_demo {

class LiveHouseDemoRoom : public ui::ViewController,
                          public QVLHMessageControllerDelegate,
                          public QVLHChatViewDelegate {
public:
    LiveHouseDemoRoom(std::shared_ptr<RoomObject> room, std::string streamUrl);
    ~LiveHouseDemoRoom() override;

    void viewDidLoad() override;

    // The room's answers to its message controller.
    void messageConrollerDidRecieveNewChatMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveNewDanmukuMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveNewHornMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveSendBigGiftMessage(const Body& body, std::uint64_t type) override;
    void messageConrollerDidRecieveEnterRoomMessage() override;

    // The room's answers to its chat tab.
    bool sendMessage(const std::string& text, bool isHorn) override;
    std::optional<bool> shouldInput() override { return true; }
    std::string roomID() override;
    std::uint64_t roomUserRight() override { return 0; }

    void toggleFullScreen();
    void toggleDanmaku();

private:
    void layoutPlayer();
    void showFailure(const std::string& text);

    std::shared_ptr<RoomObject> room_;
    std::string streamUrl_;
    bool fullScreen_ = false;
    bool enteredRoom_ = false;
    std::shared_ptr<QVLHMessageController> messages_;
    std::shared_ptr<QVDanmakuController> danmaku_;
    std::shared_ptr<QVFlvPlayer> player_;
    std::shared_ptr<ui::View> playerView_;
    std::shared_ptr<QVLHChatView> chat_;
    std::shared_ptr<ui::Button> fullScreenButton_;
    std::shared_ptr<ui::Button> danmakuButton_;
    std::shared_ptr<ui::Label> onlineLabel_;
    base::ObserverToken onlineToken_;
};

} // namespace livehouse_demo
