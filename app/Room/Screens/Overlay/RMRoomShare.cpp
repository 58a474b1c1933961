#include "app/Room/Screens/Overlay/RMRoomShare.h"

#include "app/LoginGuide/QVShareView.h"
#include "app/LoginGuide/UMShareManager.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "platform/base/String.h"
#include "platform/ui/Pasteboard.h"

namespace {

std::string roomShareText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// Server texts are never format strings: each "%@" becomes the value as it stands.
std::string roomShareSubstitute(std::string text, const std::string& value) {
    for (std::size_t at = text.find("%@"); at != std::string::npos; at = text.find("%@", at + value.size()))
        text.replace(at, 2, value);
    return text;
}

} // namespace

RMRoomShare::Content RMRoomShare::contentForRoom(const RoomObject& room, bool isRecord) {
    const std::string theme = roomShareText(room.roomTheme());
    const std::string topic = roomShareText(isRecord ? UserGlobalSetting::getLiveTopic() : UserGlobalSetting::getUserShareTopic());
    const std::string themed = roomShareText(isRecord ? UserGlobalSetting::getLiveTopicWithTheme()
                                                      : UserGlobalSetting::getUserShareTopicWithTheme());
    const std::string anchor = room.anchorObject ? roomShareText(room.anchorObject->nickName) : std::string();
    Content content;
    content.text = !theme.empty() && !themed.empty() ? roomShareSubstitute(themed, theme) : topic;
    if (content.text.empty()) content.text = anchor;
    content.title = anchor.empty() ? content.text : anchor;
    content.url = roomUrl(roomShareText(room.roomID()));
    return content;
}

std::string RMRoomShare::roomUrl(const std::string& roomId) {
    auto config = QVApp::sharedApp().config();
    const std::string host = config ? config->webHostName() : std::string();
    return "http://" + host + "/room/" + roomId;
}

std::shared_ptr<QVShareView> RMRoomShare::showPanel(const std::shared_ptr<ui::ViewController>& presenting,
                                                    const std::shared_ptr<RoomObject>& room, const std::string& roomId,
                                                    std::uint64_t roomType, bool isRecord) {
    if (roomId.empty()) return nullptr;
    Content content;
    if (room) content = contentForRoom(*room, isRecord);
    if (content.url.empty() || !room) content.url = roomUrl(roomId);
    auto panel = QVShareView::create();
    panel->setTextAndTitleAndUrlAndImageAndVC(content.text, content.title, content.url, nullptr, presenting);
    std::weak_ptr<QVShareView> weakPanel = panel;
    if (!isRecord) {
        // Room mode: the panel hands the share to the share manager with the
        // room, which reports it once the platform says it was shared.
        panel->setIsRoom(true);
        panel->setRoomId(roomId);
        panel->setRmType(roomType);
        panel->setCloseBlock([weakPanel] {
            if (auto strong = weakPanel.lock()) strong->dismiss();
        });
        panel->setShareTypeBlock([weakPanel](std::int64_t) {
            if (auto strong = weakPanel.lock()) strong->dismiss();
        });
    } else {
        std::weak_ptr<ui::ViewController> weakPresenting = presenting;
        panel->setShareTypeBlock([weakPanel, weakPresenting, content](std::int64_t tag) {
            auto strong = weakPanel.lock();
            if (!strong) return;
            strong->dismiss();
            if (tag == QVShareView::CopyLink) {
                ui::Pasteboard::general().setString(content.url);
                return;
            }
            const std::string sns = QVShareView::snsNameForTag(tag);
            if (sns.empty()) return;
            // A share made while on the air is never reported to the room.
            UMShareManager::shareManager()->umShare(weakPresenting.lock(), content.title, content.text, nullptr, sns,
                                                    content.url, true);
        });
    }
    panel->show();
    return panel;
}
