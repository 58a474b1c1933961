#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace testing_support {

class StandIn;

// Copies into `home` a data root where `userId` is signed in against the
// stand-in as a launch after signing in finds it: the token kept, the profile
// cached, the guide already seen. For tests and benchmarks that start the app.
// A `displayName` goes into the cached profile, as a full sign-in leaves it;
// `coins` (when above 0) the balance the profile knows.
bool makeSignedInHome(const StandIn& standIn, const std::string& userId, const std::filesystem::path& home,
                      const std::string& displayName = {}, std::int64_t coins = 0);

} // namespace testing_support
