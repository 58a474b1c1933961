#pragma once
// Shared scene-setting for the room tests: a stand-in per suite with a fresh
// session per test, the stand-in's room controls, a blocking wait for one
// request's outcome, and driving the administration menus by taps.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/Object.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

class RoomObject;
namespace base {
class ScopedVirtualClock;
}
namespace ui {
class View;
}

namespace room_actions_testing {

// The data of a stand-in control or state reply (null on failure).
base::ObjectPtr control(const testing_support::StandInSession& session, const std::string& pathAndQuery);
base::ObjectPtr state(const testing_support::StandInSession& session, const std::string& uid,
                      const std::string& rid = "");
std::int64_t standInCoins(const testing_support::StandInSession& session, const std::string& uid);
// The balance the client holds for the current user.
std::int64_t localCoins();
// Opens a room through its profile request (the room token is bound to the
// signed-in user) and makes it the room of the message bus; waits for "enter".
std::shared_ptr<RoomObject> enterRoom(const std::string& roomId, std::int64_t type);
void leaveRoom();

// What a request ended with.
struct Outcome {
    bool done = false;
    bool succeeded = false;
    std::optional<base::Error> error;
    std::string message() const;  // the error's display text
};

// A suite against one stand-in started for it; each test gets a fresh
// session (data folder, no user) and the settings' test state reset.
class StandInRoomTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs an action that calls one of its two blocks; `send` answers whether
    // it sent anything, and only then is its outcome waited for.
    template <class Send>
    Outcome run(Send send) {
        auto outcome = std::make_shared<Outcome>();
        bool sent = send([outcome] { outcome->done = true, outcome->succeeded = true; },
                         [outcome](const base::Error& e) { outcome->done = true, outcome->error = e; });
        if (sent) {
            EXPECT_TRUE(testing_support::runUntil([&] { return outcome->done; }));
        }
        return *outcome;
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
};

// ---- the administration menus, offscreen, on the virtual clock ----
// Runs the clock in 16 ms frames for `time`.
void runFrames(base::ScopedVirtualClock& clock, std::chrono::milliseconds time);
// The titles of the buttons the alert window shows, in view order.
std::vector<std::string> alertButtonTitles();
// Whether a visible view under `root` shows `text`.
bool showsText(const std::shared_ptr<ui::View>& root, const std::string& text);
// Taps the alert window's button titled `text` and lets 400 ms of frames run.
void tapAlertButton(base::ScopedVirtualClock& clock, const std::string& text);

} // namespace room_actions_testing
