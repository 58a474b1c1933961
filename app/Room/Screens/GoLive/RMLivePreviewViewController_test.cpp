#include "app/Room/Screens/GoLive/RMLivePreviewViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Broadcast/QVLiveStreamingSession.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/Room/Screens/GoLive/RMLiveBroadcast.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"

namespace {

struct PreviewTokenReset {
    ~PreviewTokenReset() { QVAccessToken::resetCurrentForTesting(); }
};

TEST(RMLivePreviewViewController, TheSignInPlatformChoosesTheShareTarget) {
    PreviewTokenReset reset;
    const std::pair<std::string_view, const char*> cases[] = {{kQVAccessTokenPlatformWechat, "wxtimeline"},
                                                              {kQVAccessTokenPlatformTencentQQ, "qzone"},
                                                              {kQVAccessTokenPlatformSinaWeibo, "sina"},
                                                              {kQVAccessTokenPlatformQuenVarSignIn, ""},
                                                              {kQVAccessTokenPlatformTourist, ""}};
    for (const auto& [platform, target] : cases) {
        QVAccessToken::setCurrentAccessToken(QVAccessToken::make("10003", platform, "token-text", "secret-text"), false);
        EXPECT_EQ(RMLivePreviewViewController::preselectedShareTarget(), target) << platform;
    }
    QVAccessToken::resetCurrentForTesting();
    EXPECT_EQ(RMLivePreviewViewController::preselectedShareTarget(), "") << "nobody signed in";
}

TEST(RMLivePreviewViewController, OneShareTargetAtMostAndATapOnTheChosenOneClearsIt) {
    PreviewTokenReset reset;
    QVAccessToken::setCurrentAccessToken(
        QVAccessToken::make("10003", kQVAccessTokenPlatformTencentQQ, "token-text", "secret-text"), false);
    auto preview = RMLivePreviewViewController::create(nullptr, false, 8);
    preview->loadViewIfNeeded();
    EXPECT_EQ(preview->selectedShareTarget(), "qzone");
    const auto& targets = RMLivePreviewViewController::shareTargets();
    ASSERT_EQ(preview->shareButtons().size(), targets.size());
    auto chosen = [&] {
        std::string shown;
        for (std::size_t i = 0; i < targets.size(); ++i)
            if (preview->shareButtons()[i]->selected()) shown += (shown.empty() ? "" : ",") + targets[i];
        return shown;
    };
    EXPECT_EQ(chosen(), "qzone");
    const auto sina = std::find(targets.begin(), targets.end(), "sina") - targets.begin();
    preview->shareButtons()[sina]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(preview->selectedShareTarget(), "sina");
    EXPECT_EQ(chosen(), "sina");
    preview->shareButtons()[sina]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(preview->selectedShareTarget(), "");
    EXPECT_EQ(chosen(), "");
    preview->toggleShareTarget("facebook");
    EXPECT_EQ(preview->selectedShareTarget(), "") << "not a target";
}

TEST(RMLivePreviewViewController, TheCameraShowsBehindTheControlsAndTheButtonsReachTheBroadcast) {
    auto broadcast = RMLiveBroadcast::create({0, 0, 375, 667});
    auto preview = RMLivePreviewViewController::create(broadcast, false, 8);
    int closed = 0;
    preview->setCloseBlock([&] { ++closed; });
    preview->loadViewIfNeeded();
    EXPECT_EQ(preview->view()->subviews().front(), broadcast->cameraView());
    EXPECT_TRUE(broadcast->isCapturing());
    EXPECT_EQ(preview->startButton()->displayedText(), "开始直播");

    const bool beauty = broadcast->isBeautyOn();
    preview->beautyButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_NE(broadcast->isBeautyOn(), beauty);
    const auto position = broadcast->session()->captureDevicePosition();
    preview->flipButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_NE(broadcast->session()->captureDevicePosition(), position);
    preview->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(closed, 1);

    broadcast->endLive();
    EXPECT_FALSE(broadcast->isCapturing());
    EXPECT_TRUE(broadcast->isEnded());
    broadcast->startCapture();
    EXPECT_FALSE(broadcast->isCapturing()) << "an ended broadcast starts nothing again";
}

} // namespace
