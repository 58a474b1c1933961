// The link an ad carried, opened when the launch screen finishes, against the
// stand-in: a room link asks the room's show status first.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/LaunchScreen/AppDelegateQVLaunchScreen.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "platform/base/URL.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

class LaunchLinksStandIn : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }
    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        window->setRootView(ui::View::create(window->bounds()));
        QVApp::sharedApp().setNavigator(navigator);
        delegate = std::make_shared<AppDelegateQVLaunchScreen>(window);
    }
    void TearDown() override {
        window->setHidden(true);
        QVApp::resetForTesting();
        session_.reset();
    }
    void finishWithLink(const std::string& link) {
        auto options = base::MutableDictionary::make();
        options->setObjectForKey(base::URL::URLWithString(link), kQVLaunchOptionsLinkKey);
        delegate->didFinishLaunchingWithOptions(*controller, options);
    }
    std::string hudTexts() const {
        std::string texts;
        for (const auto& hud : ui::ProgressHUD::allHUDsForView(*window)) {
            if (hud->alpha() <= 0 || hud->hidden()) continue;
            auto custom = std::dynamic_pointer_cast<ui::Label>(hud->customView());
            texts += (custom ? custom->text() : hud->labelText()) + ";";
        }
        return texts;
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<RecordingAppNavigator> navigator = std::make_shared<RecordingAppNavigator>();
    std::shared_ptr<AppDelegateQVLaunchScreen> delegate;
    std::shared_ptr<QVLaunchController> controller = QVLaunchController::make();
};

std::unique_ptr<testing_support::StandIn> LaunchLinksStandIn::standIn_;

TEST_F(LaunchLinksStandIn, ARoomLinkOpensTheRoomWithTheTypeOfItsShowStatus) {
    finishWithLink("qv://room/20003");
    EXPECT_EQ(ui::ProgressHUD::allHUDsForView(*window).size(), 1u) << "a spinner while asking";
    ASSERT_TRUE(testing_support::runUntil([&] { return !navigator->calls().empty(); }));
    EXPECT_EQ(navigator->calls(),
              (std::vector<RecordingAppNavigator::Call>{{"navToRoom", {"20003", "8", ""}}}));
    testing_support::runFor(500ms);
    EXPECT_EQ(hudTexts(), "");
}

TEST_F(LaunchLinksStandIn, AnUnknownRoomShowsTheErrorOnTheWindowAndOpensNothing) {
    finishWithLink("qv://room/99999");
    ASSERT_TRUE(testing_support::runUntil([&] { return hudTexts().find("房间不存在") != std::string::npos; }));
    EXPECT_TRUE(navigator->calls().empty());
}

} // namespace
