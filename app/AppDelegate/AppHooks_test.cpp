#include "app/AppDelegate/AppHooks.h"

#include <gtest/gtest.h>

#include "app/QVCore/QVApp.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "app/Web/QVSharePanelWebPresenter.h"
#include "app/Web/WebLinkRouter.h"
#include "platform/base/RunLoop.h"

TEST(AppHooks, RoomLinksOfWebPagesReachTheNavigator) {
    auto navigator = std::make_shared<RecordingAppNavigator>();
    QVApp::sharedApp().setNavigator(navigator);
    installAppHooks();
    WebLinkRouter::open("qv://room/123?rt=8");
    base::RunLoop::main().runPending();
    EXPECT_EQ(navigator->calls(), (std::vector<RecordingAppNavigator::Call>{{"navToRoom", {"123", "8", ""}}}));
    QVApp::sharedApp().setNavigator(nullptr);
}

TEST(AppHooks, TheWebScreensShareSeamShowsTheSharePanel) {
    installAppHooks();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVSharePanelWebPresenter>(QVWebSharePresenter::shared()));
    QVWebSharePresenter::install(nullptr);
}
