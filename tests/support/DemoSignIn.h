#pragma once

// The developer hosts' sign-in: a seeded user signs in through the stand-in's
// test door, as the tests' sessions do, and becomes the app's signed-in user.

#include <string>

namespace testing_support {

// `api` is the stand-in's address ending in '/'. False when no token came
// within 20 s.
bool signInSeededUser(const std::string& api, const std::string& user);

}  // namespace testing_support
