// Requests to other apps count as app switches (a scripted run waits for the
// app to come back); queries of the platform's own services do not, so the
// store asking for pending transactions at launch leaves nothing to wait for.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/base/AppEvent.h"
#include "platform/base/NotificationCenter.h"
#include "platform/outside/Simulator.h"

namespace outside {
namespace {

struct Case {
    const char* name;
    bool switchesApp;
};

TEST(Simulator, OnlyRequestsToOtherAppsCountAsAppSwitches) {
    Simulator::configure("", "");  // nothing answers: the reply is none at once
    for (const Case& c : {Case{"request", true}, Case{"query", false}}) {
        int activations = 0;
        auto token = base::NotificationCenter::defaultCenter().addObserver(
            base::ApplicationDidBecomeActiveNotification, nullptr, [&](const base::Notification&) { ++activations; });
        const auto sentBefore = Simulator::requestsSent();
        int replies = 0;
        auto reply = [&](std::optional<std::string> body) {
            EXPECT_FALSE(body) << c.name;
            ++replies;
        };
        if (c.switchesApp)
            Simulator::request("share", {}, reply);
        else
            Simulator::query("store/pending", {}, reply);
        EXPECT_EQ(replies, 1) << c.name;
        EXPECT_EQ(Simulator::requestsSent() - sentBefore, c.switchesApp ? 1u : 0u) << c.name;
        EXPECT_EQ(activations, c.switchesApp ? 1 : 0) << c.name << ": a failed switch comes back by itself";
    }
}

} // namespace
} // namespace outside
