#include "app/Room/Views/QVGiftNumberView.h"

#include <gtest/gtest.h>

#include "app/Room/Views/QVPresentTextField.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

class GiftNumberBar : public ::testing::Test {
protected:
    GiftNumberBar() {
        window = ui::Window::create({0, 0, 667, 375});
        window->makeKeyAndVisible();
        root = ui::View::create(window->bounds());
        window->setRootView(root);
        bar = QVGiftNumberView::initWithFrame({0, 375, 667, 45});
        root->addSubview(bar);
        bar->saveActionBlock = [this](std::int64_t count) { saved.push_back(count); };
    }
    ~GiftNumberBar() override {
        window->endEditing(true);
        ui::testing::Finger::wait(clock, 30);
        window->setHidden(true);
    }
    // Typing at the end of the field, as the keys do.
    void type(const std::string& digits) {
        for (char c : digits) bar->countTextFiled()->insertText(std::string(1, c));
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> root;
    std::shared_ptr<QVGiftNumberView> bar;
    std::vector<std::int64_t> saved;
};

TEST_F(GiftNumberBar, TypingStaysAboveZeroAndWithinTheLimit) {
    const struct {
        std::int64_t limit;
        const char* typed;
        const char* shown;
    } cases[] = {{99999, "1999999", "99999"}, {30, "45", "30"}, {99999, "0", ""}, {99999, "10", "10"}, {99999, "05", "5"}};
    ASSERT_TRUE(bar->countTextFiled()->becomeFirstResponder());
    for (const auto& c : cases) {
        bar->countTextFiled()->setText("");
        bar->setMaxInputNumber(c.limit);
        type(c.typed);
        EXPECT_EQ(bar->countTextFiled()->text(), c.shown) << c.typed;
    }
    EXPECT_EQ(bar->countTextFiled()->placeholder(), "最多可赠送99999");
}

TEST_F(GiftNumberBar, DoneHandsOverATypedCountOnceAndTheKeyboardGoingEmptiesTheField) {
    ASSERT_TRUE(bar->countTextFiled()->becomeFirstResponder());
    ui::testing::Finger::wait(clock, 30);
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), ui::Keyboard::shared().frame().minY());
    bar->okButtonClicked();
    EXPECT_TRUE(saved.empty());
    ui::testing::Finger::wait(clock, 30);
    EXPECT_FALSE(bar->countTextFiled()->isFirstResponder());
    EXPECT_DOUBLE_EQ(bar->frame().minY(), root->bounds().height());

    ASSERT_TRUE(bar->countTextFiled()->becomeFirstResponder());
    type("12");
    bar->okButtonClicked();
    ui::testing::Finger::wait(clock, 30);
    EXPECT_EQ(saved, (std::vector<std::int64_t>{12}));
    EXPECT_EQ(bar->countTextFiled()->text(), "");
}

TEST(QVPresentTextField, TheTextKeepsFivePointsFromEitherEdge) {
    auto field = QVPresentTextField::create({0, 0, 100, 30});
    field->layoutIfNeeded();
    EXPECT_EQ(field->textRect(), (gfx::Rect{5, 0, 90, 30}));
    EXPECT_EQ(field->textRectForBounds(field->bounds()), (gfx::Rect{5, 0, 90, 30}));
}

} // namespace
