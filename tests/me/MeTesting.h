#pragma once
// The Me tab's screens in this process against the stand-in: one stand-in
// for the suite, a fresh data root and sign-in per test, a window with a
// navigation stack, the recording navigator, and the stand-in's records.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "platform/base/Dictionary.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace ui {
class NavigationController;
class TableView;
class View;
class ViewController;
class Window;
}

namespace me_testing {

// Waits that cross to the stand-in: room for a loaded machine.
inline constexpr auto kLongWait = std::chrono::seconds(90);

class MeScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A JSON body to a stand-in test hook; the reply's data.
    base::ObjectPtr post(const std::string& path, const std::string& json) const;
    base::ObjectPtr get(const std::string& pathAndQuery) const;
    // Answers the next `count` requests under `path` with `mode` (and "data" as JSON text).
    void fault(const std::string& path, const std::string& mode, int count = 1, const std::string& data = "") const;
    // The queries of the recorded actions of `action` by `uid`, in order.
    std::vector<std::shared_ptr<base::Dictionary>> actions(const std::string& action, const std::string& uid) const;
    // The ids `uid` follows / blocks at the stand-in.
    std::vector<std::string> relations(const std::string& uid, const std::string& kind) const;

    // How many requests the stand-in took under `path` since the log was last cleared.
    std::size_t requests(const std::string& path) const;
    // The text of a HUD message on the view ("" when none shows).
    static std::string hudText(const ui::View& view);

    void signInAs(const std::string& uid) const { session_->signInAs(uid); }
    void push(const std::shared_ptr<ui::ViewController>& screen);
    // Scrolls the table to its end and lays it out (the last row shows).
    void scrollToEnd(ui::TableView& table);
    // Every visible label text under `view`, HUD texts included.
    static std::vector<std::string> texts(const ui::View& view);
    static bool shows(const ui::View& view, const std::string& text);
    // Makes the screen's network monitor say there is no network (true) or there is (false).
    static void setOffline(bool offline);

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::shared_ptr<RecordingAppNavigator> navigator_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

} // namespace me_testing
