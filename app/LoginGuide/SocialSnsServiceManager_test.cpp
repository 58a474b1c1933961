#include "app/LoginGuide/SocialSnsServiceManager.h"

#include <gtest/gtest.h>

#include "platform/outside/Simulator.h"
#include "platform/outside/UMSocialShare.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

TEST(SocialSnsServiceManagerTest, SheetListsItsPlatformsAndFillsTheShareData) {
    outside::Simulator::configure("", "");
    auto window = ui::Window::create(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto manager = SocialSnsServiceManager::shareInstance();
    manager->presentSnsIconSheetView(nullptr, "标题", "正文", nullptr, "https://example.invalid/p");
    auto sheet = manager->sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->superview(), window);

    std::vector<std::string> titles;
    std::shared_ptr<ui::Button> cancel;
    for (const auto& view : sheet->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            titles.push_back(button->titleForState(ui::ControlState::Normal).value_or(""));
            cancel = button;
        }
    }
    std::vector<std::string> expected = SocialSnsServiceManager::sheetPlatforms();
    expected.push_back("取消");
    EXPECT_EQ(titles, expected);

    const auto& data = outside::UMSocialShare::data();
    EXPECT_EQ(data.commonTitle, SocialSnsServiceManager::kShareDataTitle);
    EXPECT_EQ(data.title, "标题");
    EXPECT_EQ(data.shareText, "正文");
    EXPECT_EQ(data.platforms.at("wxtimeline").url, "https://example.invalid/p");
    EXPECT_EQ(data.platforms.at("wxtimeline").messageType, 4);
    EXPECT_EQ(data.platforms.at("qq").url, "https://example.invalid/p");

    cancel->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(sheet->superview());
    window->setHidden(true);
}

} // namespace
