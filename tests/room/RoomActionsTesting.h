#pragma once
// Shared scene-setting for the room API tests: a signed-in seeded user, the
// stand-in's room controls, and a blocking wait for one request's outcome.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

class RoomObject;
namespace testing_support {
class StandInSession;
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

} // namespace room_actions_testing
