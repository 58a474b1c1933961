#pragma once
// What the guardian tests share: a stand-in per suite with a fresh session
// per test (from the room tests), the stand-in's controls, a user signed in
// without the stand-in, and rooms made from a few keys.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "tests/room/RoomActionsTesting.h"

namespace base::testing {
class ScopedDataRoot;
}
class AppUser;
class RoomObject;

namespace guardian_testing {

// POST a JSON body to a stand-in path, or GET one; the reply's data (null on failure).
base::ObjectPtr post(const testing_support::StandIn& standIn, const std::string& path, const std::string& json);
base::ObjectPtr get(const testing_support::StandIn& standIn, const std::string& path);
// How many requests the stand-in took under a path since it started.
std::int64_t requestsUnder(const testing_support::StandIn& standIn, const std::string& path);

class GuardianTest : public room_actions_testing::StandInRoomTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Signs in as the user and enters the show room.
    std::shared_ptr<RoomObject> enter(const std::string& roomId, const std::string& userId);
    // Runs the main loop (real time) until the check holds.
    bool until(const std::function<bool()>& check, std::chrono::milliseconds timeout = std::chrono::seconds(15));
};

// A signed-in user in a data folder of its own, for tests without the stand-in.
class SignedIn {
public:
    explicit SignedIn(const std::string& userId, std::int64_t coins = 0);
    ~SignedIn();
    std::shared_ptr<AppUser> user() const;

private:
    std::unique_ptr<base::testing::ScopedDataRoot> root_;
};

// A show room with its id, its anchor's id and name.
std::shared_ptr<RoomObject> roomObject(const std::string& roomId, const std::string& anchorId,
                                       const std::string& anchorName = "星光小鹿", std::int64_t userRole = 0);

} // namespace guardian_testing
