#pragma once
// Scene-setting for the room chat's tests: rooms as their profiles give
// them, bus messages built from bodies as the chat server sends them, the
// medal table, a signed-in viewer, a gift catalogue, and an offscreen
// window on the virtual clock.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "platform/base/Object.h"
#include "platform/base/ScopedVirtualClock.h"

namespace ui {
class OffscreenHost;
class View;
class Window;
}
class RMMessage;
class RoomObject;

namespace room_chat_testing {

// A room of `type` with its anchor, the viewer's rights and system notices (a JSON array).
std::shared_ptr<RoomObject> room(const std::string& roomId, std::uint64_t type, const std::string& anchorId,
                                 std::uint64_t rights = 0, const std::string& rollMsg = "[]");
// A bus message made as the bus makes it from a socket event's body (JSON);
// `data` (JSON) is the event's whole argument, with the body put in.
std::shared_ptr<RMMessage> message(std::string_view name, const std::shared_ptr<RoomObject>& room,
                                   const std::string& body, const std::string& data = "{}");
// Posts a message on the bus, as a socket event would reach it.
void post(const std::shared_ptr<RMMessage>& message);
// The room's first user count.
void postUserCount(const std::shared_ptr<RoomObject>& room, long long count = 1520);
// The medal table: (id, url, raw type).
void storeMedals(const std::vector<std::tuple<std::string, std::string, long long>>& medals);
void signInAs(const std::string& userId);
// Gifts "1".."20" named "礼物N" with a picture address each.
void storeGiftCatalogue();
// Points the bus at a room without connecting it anywhere.
void pointBusAt(const std::shared_ptr<RoomObject>& room);

// A fresh home, the virtual clock and a 375 × 667 key window drawn offscreen.
class RoomChatTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs 60 Hz frames for `time`.
    void run(std::chrono::milliseconds time);

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;
};

} // namespace room_chat_testing
