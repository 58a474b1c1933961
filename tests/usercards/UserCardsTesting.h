#pragma once
// What the user-card tests read from the stand-in.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {
class StandIn;
class StandInSession;
} // namespace testing_support

namespace usercards_testing {

// How many times clients sent the event to the chat server.
int sentCount(const testing_support::StandIn& standIn, const std::string& event);
// A user's status flag in a room ("ban", "kickout", "gkickout"); -1 when unknown.
std::int64_t status(const testing_support::StandInSession& session, const std::string& uid, const std::string& rid,
                    const std::string& key);
// The administration actions the stand-in recorded, as "event ti dt".
std::vector<std::string> actions(const testing_support::StandInSession& session);
// Whom a user follows and blocks.
std::vector<std::int64_t> follows(const testing_support::StandInSession& session, const std::string& uid);
std::vector<std::int64_t> blocks(const testing_support::StandInSession& session, const std::string& uid);

} // namespace usercards_testing
