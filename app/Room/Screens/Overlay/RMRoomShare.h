#pragma once

// The share of a single-anchor room from its overlay. A viewer's share uses
// the "userShareTopic" texts and a room-mode share panel, so a finished share
// is reported to the room ("ZamLiveShare", or "PeopleLiveShare" in a phone
// broadcast). The anchor's own share uses the "liveTopic" texts and, like
// every share made while going live, is never reported. Main thread.

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}
class QVShareView;
class RoomObject;

class RMRoomShare {
public:
    RMRoomShare() = delete;

    struct Content {
        std::string title;
        std::string text;
        std::string url;
    };
    // The share texts for the room: the theme goes into the "…WithTheme"
    // text by plain substitution of "%@" when the room has one.
    static Content contentForRoom(const RoomObject& room, bool isRecord);
    // The room's page on the platform's web host.
    static std::string roomUrl(const std::string& roomId);

    // Makes the panel for the room, shows it over the last window and
    // returns it (null without a room id).
    static std::shared_ptr<QVShareView> showPanel(const std::shared_ptr<ui::ViewController>& presenting,
                                                  const std::shared_ptr<RoomObject>& room, const std::string& roomId,
                                                  std::uint64_t roomType, bool isRecord);
};
