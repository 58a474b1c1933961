#include "app/HomeSource/QVFollowLivingView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {

std::shared_ptr<ui::Label> labelWithText(const ui::View& content, const std::string& text) {
    for (const auto& view : content.subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->text() == text) return label;
    return nullptr;
}

// The box follows the wider label, whether that is a long name or "开播啦".
TEST(QVFollowLivingPopTipTest, TheBoxIsTheWiderLabelPlusTwenty) {
    for (const std::string name : {"甲", "一位名字很长很长的主播大人"}) {
        SCOPED_TRACE(name);
        auto content = QVFollowLivingPopTip::contentForName(name);
        ASSERT_TRUE(content);
        auto nameLabel = labelWithText(*content, name);
        auto live = labelWithText(*content, "开播啦");
        ASSERT_TRUE(nameLabel && live);
        const double wider = std::max(nameLabel->frame().width(), live->frame().width());
        EXPECT_DOUBLE_EQ(content->frame().width(), wider + 20);
        EXPECT_DOUBLE_EQ(content->frame().height(), 46);
        EXPECT_DOUBLE_EQ(nameLabel->frame().height(), 16);
        EXPECT_DOUBLE_EQ(nameLabel->center().x, content->frame().width() / 2);
        EXPECT_DOUBLE_EQ(nameLabel->center().y, 16);
        EXPECT_DOUBLE_EQ(live->frame().maxX(), content->frame().width() - 10);
        EXPECT_DOUBLE_EQ(live->center().y, 32);
        EXPECT_GE(nameLabel->frame().minX(), 0);
    }
}

} // namespace
