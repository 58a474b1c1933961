#include "app/BaseUI/LoadErrorView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/LoadErrorViewProtocol.h"
#include "app/QVCore/AppConfig.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Application.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using ui::testing::Finger;

class LoadErrorTestOwner : public LoadErrorViewProtocol {
public:
    int reloads = 0;
    void requestToReLoadData() override { ++reloads; }
};

class LoadErrorViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::Application::shared().clearOpenedURLs();
        host = ui::OffscreenHost::create();
        window = ui::Window::create({0, 0, 375, 667});
        panel = LoadErrorView::create({0, 64, 375, 603});
        window->addSubview(panel);
        host->setWindow(window);
        window->makeKeyAndVisible();
        window->layoutTree();
    }
    void TearDown() override { window->setHidden(true); }
    void tap(gfx::Point inWindow) {
        Finger finger(*window, clock);
        finger.down(inWindow);
        finger.hold(2);
        finger.up();
        Finger::wait(clock, 30);
    }
    gfx::Point middleOf(const ui::View& view) const {
        return view.convertPointToView(view.bounds().center(), nullptr);
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<LoadErrorView> panel;
};

TEST_F(LoadErrorViewTest, TheStackIsCentredAndMakesRoomForACodeAboveZeroOnly) {
    const double line = ToolsHelper::calculateSingleLineHeight(16);
    struct Case {
        std::int64_t code;
        const char* codeText;
        double codeHeight;
    };
    for (const Case c : {Case{0, "", 0}, Case{-7, "", 0}, Case{404, "错误404", 40}}) {
        panel->setErrorCode(c.code);
        window->layoutTree();
        const gfx::Rect image = panel->errorImageView()->frame();
        const gfx::Rect title = panel->errorLabel()->frame();
        const gfx::Rect code = panel->errorCodeLabel()->frame();
        const gfx::Rect hint = panel->errorMessageLabel()->frame();
        const gfx::Rect button = panel->reloadButton()->frame();
        EXPECT_EQ(panel->errorCodeLabel()->text(), c.codeText) << c.code;
        const double stack = image.height() + 20 + line + c.codeHeight + 10 + 40 + 20 + 40;
        EXPECT_DOUBLE_EQ(image.minY(), (603 - stack) / 2) << c.code;
        EXPECT_DOUBLE_EQ(title.minY(), image.maxY() + 20) << c.code;
        EXPECT_DOUBLE_EQ(code.minY(), title.maxY()) << c.code;
        EXPECT_DOUBLE_EQ(code.height(), c.codeHeight) << c.code;
        EXPECT_DOUBLE_EQ(hint.minY(), c.code > 0 ? code.maxY() : title.maxY() + 10) << c.code;
        EXPECT_DOUBLE_EQ(button.minY(), hint.maxY() + 20) << c.code;
        EXPECT_DOUBLE_EQ(button.midX(), 375.0 / 2) << c.code;
    }
    EXPECT_GT(panel->errorImageView()->frame().height(), 0);  // the skin's picture
}

TEST_F(LoadErrorViewTest, TheGroupNumberInTheHintOpensATelLink) {
    const auto& hint = panel->errorMessageLabel();
    EXPECT_FALSE(hint->isEditable());
    EXPECT_FALSE(hint->scrollEnabled());
    EXPECT_EQ(hint->text(), LoadErrorView::hintText(AppConfig::customerServiceGroupNumber()));
    ASSERT_EQ(hint->detectedPhoneNumbers().size(), 1u);
    const auto number = hint->detectedPhoneNumbers().front();
    gfx::Rect at = hint->caretRectAt(number.range.location + 2);
    tap(hint->convertPointToView({at.minX() + 2, at.midY()}, nullptr));
    EXPECT_EQ(base::Application::shared().openedURLs(),
              (std::vector<std::string>{"tel:" + AppConfig::customerServiceGroupNumber()}));
    // The first line opens nothing.
    gfx::Rect words = hint->caretRectAt(2);
    tap(hint->convertPointToView({words.minX(), words.midY()}, nullptr));
    EXPECT_EQ(base::Application::shared().openedURLs().size(), 1u);
}

TEST_F(LoadErrorViewTest, TheRefreshButtonAsksTheDelegateAndDoesNothingWithout) {
    tap(middleOf(*panel->reloadButton()));  // no delegate: nothing happens
    auto owner = std::make_shared<LoadErrorTestOwner>();
    panel->setDelegate(owner);
    tap(middleOf(*panel->reloadButton()));
    EXPECT_EQ(owner->reloads, 1);
    EXPECT_EQ(panel->reloadButton()->currentTitle(), "刷新一下");
    owner.reset();
    tap(middleOf(*panel->reloadButton()));  // a freed delegate is not called
}

}  // namespace
