// The new-post menu: which cells the kinds give and where they stand, what a
// tap reports, and the strips' heights by the screen's height.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/FansGroup/Publish/QVReleaseContainerView.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Label.h"

namespace {

TEST(ReleaseMenu, KindsGiveTheirCellsCentredInTheStrip) {
    struct Case {
        std::uint64_t types;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {6, {"相册", "拍摄"}}, {14, {"相册", "拍摄", "心情"}}, {2, {"相册"}}, {4, {"拍摄"}}, {8, {"心情"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.types);
        auto menu = QVReleaseContainerView::initWithFrame({0, 0, 320, 180}, 480);
        menu->setTypes(c.types);
        std::vector<std::string> labels;
        for (const auto& cell : menu->cells()) labels.push_back(cell->label()->text());
        EXPECT_EQ(labels, c.labels);
        // The row is centred: equal margins left and right, gaps of 30 between cells.
        const auto& cells = menu->cells();
        const double leftMargin = cells.front()->frame().minX();
        const double rightMargin = 320 - cells.back()->frame().maxX();
        EXPECT_NEAR(leftMargin, rightMargin, 1e-9);
        for (std::size_t i = 1; i < cells.size(); ++i)
            EXPECT_NEAR(cells[i]->frame().minX() - cells[i - 1]->frame().maxX(), 30, 1e-9);
        for (const auto& cell : cells) {
            EXPECT_NEAR(cell->frame().midY(), menu->componentBgView()->bounds().midY(), 1e-9);
            std::uint64_t bit = cell->label()->text() == "相册" ? 2 : cell->label()->text() == "拍摄" ? 4 : 8;
            EXPECT_EQ(cell->button()->tag(), static_cast<std::int64_t>(bit));
            // The kind's own picture from the skin, as the menu names it.
            const char* key = bit == 2 ? "dynamic_new_photograph" : bit == 4 ? "dynamic_new_shoot" : "dynamic_new_mood";
            auto image = cell->button()->imageForState(ui::ControlState::Normal);
            ASSERT_TRUE(image) << key;
            EXPECT_EQ(image, ImageResource::imageForKey(key));
        }
    }
}

TEST(ReleaseMenu, ATapReportsItsKindAndLaterKindsChangeNoCell) {
    auto menu = QVReleaseContainerView::initWithFrame({0, 0, 320, 180}, 480);
    std::vector<std::uint64_t> chosen;
    menu->setPostAction([&](std::uint64_t kind) { chosen.push_back(kind); });
    menu->setTypes(6);
    for (const auto& cell : menu->cells()) cell->button()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(chosen, (std::vector<std::uint64_t>{2, 4}));
    menu->setTypes(8);
    EXPECT_EQ(menu->types(), 8u);
    ASSERT_EQ(menu->cells().size(), 2u);
    EXPECT_EQ(menu->cells()[0]->label()->text(), "相册");
}

TEST(ReleaseMenu, StripsScaleWithTheScreenHeight) {
    struct Case {
        double screenHeight;
        double strip;
        double cancel;
    };
    const Case cases[] = {{480, 140, 40}, {568, 165.7, 47.3}};
    for (const auto& c : cases) {
        auto menu = QVReleaseContainerView::initWithFrame({0, 0, 320, 180}, c.screenHeight);
        menu->setTypes(14);
        EXPECT_NEAR(menu->componentBgView()->frame().height(), c.strip, 0.05) << c.screenHeight;
        EXPECT_NEAR(menu->cancelView()->frame().height(), c.cancel, 0.05) << c.screenHeight;
        EXPECT_NEAR(menu->cancelView()->frame().minY(), menu->componentBgView()->frame().maxY(), 1e-9);
        menu->layoutSubviews();
        EXPECT_EQ(menu->cancelBtn()->frame(), menu->cancelView()->bounds());
    }
}

} // namespace
