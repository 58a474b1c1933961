#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class StandIn;

// Copies into `home` a data root where `userId` is signed in against the
// stand-in as a launch after signing in finds it: the token kept, the profile
// cached, the guide already seen. For tests and benchmarks that start the app.
bool makeSignedInHome(const StandIn& standIn, const std::string& userId, const std::filesystem::path& home);

} // namespace testing_support
