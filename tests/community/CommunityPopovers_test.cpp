// The community popovers' contents: their sizes around the measured texts,
// the link view's two styles and its button, the toast's width.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/FansGroup/Community/QVCommunityPopoverContents.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/LineBreakMode.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

namespace {

TEST(CommunityPopovers, MessageSizesAroundItsText) {
    auto message = QVCommunityHotCirclePopoverContentView::create();
    const auto label = message->label()->frame();
    EXPECT_EQ(message->label()->text(), "热情环没有了\n多积攒些吧");
    EXPECT_EQ(label.origin, (gfx::Point{20, 20}));
    EXPECT_EQ(message->frame().size, (gfx::Size{label.width() + 40, label.height() + 40}));
    const double lineHeight = sizeForFont("热", message->label()->font(), {1e6, 1e6}, typeset::LineBreakMode::WordWrap).height;
    EXPECT_NEAR(label.height(), 2 * lineHeight, 2);

    message->setText("今日已送出\n100个热情环\n不能再送啦");
    EXPECT_EQ(message->label()->text(), "今日已送出\n100个热情环\n不能再送啦");
    EXPECT_NEAR(message->label()->frame().height(), 3 * lineHeight, 3);
    EXPECT_EQ(message->frame().height(), message->label()->frame().height() + 40);
    EXPECT_LE(message->label()->frame().width(), label.width());
}

TEST(CommunityPopovers, LinkViewStylesAndButton) {
    auto link = QVCommunityLinkHotCirclePopContentView::create();
    const auto size = link->frame().size;
    const auto label = link->label()->frame();
    EXPECT_EQ(link->btn()->frame(), (gfx::Rect{label.minX(), label.maxY(), label.width(), label.height()}));
    EXPECT_EQ(size, (gfx::Size{label.width() + 40, 2 * label.height() + 40}));
    struct Case {
        std::uint64_t style;
        const char* text;
        const char* button;
    } cases[] = {{1, "请先登录", "去登录>"}, {7, "请先登录", "去登录>"}, {0, "余额不足", "去充值>"}};
    for (const auto& c : cases) {
        link->setStyle(c.style);
        EXPECT_EQ(link->style(), c.style);
        EXPECT_EQ(link->label()->text(), c.text);
        EXPECT_EQ(link->btn()->currentTitle(), c.button);
        EXPECT_EQ(link->frame().size, size);
    }
    link->btn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);  // no block: nothing
    int taps = 0;
    link->btnAction = [&] { ++taps; };
    link->btn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);
}

TEST(CommunityPopovers, ToastIsTwentyWiderThanItsText) {
    auto title = typeset::AttributedString::make("还需1.2万星币升级消费LV3");
    auto toast = QVCommunityToastContentView::create({0, 0, 10, 30}, title);
    ASSERT_TRUE(toast);
    const double width = widthForFont(title->string(), typeset::Font::systemFont(12));
    EXPECT_EQ(toast->frame().size, (gfx::Size{width + 20, 30}));
    EXPECT_EQ(toast->contentLabel()->frame(), (gfx::Rect{10, 0, width + 20, 30}));
    EXPECT_FALSE(QVCommunityToastContentView::create({0, 0, 10, 30}, nullptr));
    EXPECT_FALSE(QVCommunityToastContentView::create({0, 0, 10, 30}, typeset::AttributedString::make("")));
    auto empty = QVCommunityToastContentView::create({0, 0, 10, 30});
    EXPECT_EQ(empty->attributedTitle()->length(), 0u);
    EXPECT_EQ(empty->frame().width(), 20);
}

} // namespace
