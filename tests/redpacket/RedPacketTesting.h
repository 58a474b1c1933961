#pragma once
// What the red-packet tests share: a stand-in per suite and a fresh session
// per test (from the room tests), the stand-in's red-packet and chat
// controls, what the client sent the chat server, and an offscreen window
// on a virtual clock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/ScopedVirtualClock.h"
#include "tests/room/RoomActionsTesting.h"

namespace base {
class Dictionary;
}
namespace ui {
class View;
class Window;
}
class RoomObject;

namespace redpacket_testing {

// POST a JSON body to a stand-in path; the reply's data, parsed (null on failure).
base::ObjectPtr post(const testing_support::StandIn& standIn, const std::string& path, const std::string& json);
base::ObjectPtr get(const testing_support::StandIn& standIn, const std::string& path);

// One record of what a client sent the chat server.
struct Sent {
    std::string event;
    std::shared_ptr<base::Dictionary> data;
    std::string from;
};
std::vector<Sent> sentEvents(const testing_support::StandIn& standIn, const std::string& event = "");

class RedPacketTest : public room_actions_testing::StandInRoomTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs in as the viewer with pond access and enters the room.
    std::shared_ptr<RoomObject> enter(const std::string& roomId, std::int64_t type, const std::string& userId = "10101");
    base::ObjectPtr redpack(const std::string& what, const std::string& json = "{}");
    void moveRedPackClock(std::int64_t ms);
    // Runs the main loop (real time) until the check holds.
    bool until(const std::function<bool()>& check, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    std::string roomId_;
};

// An offscreen window on the virtual clock.
class OffscreenWindow {
public:
    OffscreenWindow();
    ~OffscreenWindow();
    const std::shared_ptr<ui::Window>& window() const { return window_; }
    base::ScopedVirtualClock& clock() { return clock_; }
    // Frames of 16 ms for `time`.
    void run(std::chrono::milliseconds time);

private:
    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
};

// Whether a view under `root` that shows (none of its parents hidden or
// transparent) displays exactly `text`.
bool showsText(const std::shared_ptr<ui::View>& root, const std::string& text);
// The first such view.
std::shared_ptr<ui::View> viewShowing(const std::shared_ptr<ui::View>& root, const std::string& text);

} // namespace redpacket_testing
