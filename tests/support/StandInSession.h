#pragma once
// The app's global state pointed at a running stand-in for one test: a fresh
// data folder, the API address and the content host, and no token, profile or user. Everything is
// put back on destruction. Also the stand-in's test hooks a test needs to
// set the scene (raw requests, signing in as a seeded user).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/NetWork/BaseRequest.h"
#include "platform/base/Object.h"

namespace base::testing {
class ScopedDataRoot;
}

namespace testing_support {

class StandIn;

class StandInSession {
public:
    explicit StandInSession(const StandIn& standIn);
    ~StandInSession();
    StandInSession(const StandInSession&) = delete;
    StandInSession& operator=(const StandInSession&) = delete;

    // A raw request to a stand-in path, returning the reply's data (null on failure).
    base::ObjectPtr hook(const std::string& pathAndQuery, std::uint32_t type = kQVRequestTypeGet) const;

    // Signs in as a seeded user: its token and a logged-in profile become current.
    void signInAs(std::string_view userId, bool isAuthor = false) const;

private:
    const StandIn& standIn_;
    std::unique_ptr<base::testing::ScopedDataRoot> root_;
};

}  // namespace testing_support
