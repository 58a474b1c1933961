#include "app/Emoticons/EmotionSelectView.h"

#include <gtest/gtest.h>

#include "app/Emoticons/EmotionCell.h"
#include "app/Emoticons/EmotionCellDelegate.h"
#include "app/Emoticons/EmotionSelectPageView.h"
#include "app/Emoticons/EmotionTabView.h"
#include "app/Emoticons/EmotionTool.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

class EmotionSelectRecorder : public EmotionCellDelegate {
public:
    void didSelectedEmotion(const std::string& code) override { log.push_back("select " + code); }
    void deleteBack() override { log.push_back("delete"); }
    void sentEmotion() override { log.push_back("send"); }
    std::vector<std::string> log;
};

std::shared_ptr<std::vector<EmoticonEntry>> emotionSelectTable(std::size_t count) {
    auto table = std::make_shared<std::vector<EmoticonEntry>>();
    for (std::size_t i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "e%03zu", i);
        table->push_back({name, std::string("[") + name + "]"});
    }
    return table;
}

// Screen, row and column of a cell of a page w wide with cells cw × ch.
struct EmotionSelectSpot {
    int page, row, column;
    bool operator==(const EmotionSelectSpot&) const = default;
};

EmotionSelectSpot emotionSelectSpotOf(const EmotionCell& cell, double w, double cw, double ch) {
    const gfx::Rect frame = cell.frame();
    const int page = static_cast<int>(frame.minX() / w);
    return {page, static_cast<int>(std::lround(frame.minY() / ch)),
            static_cast<int>(std::lround((frame.minX() - page * w) / cw))};
}

TEST(EmotionSelectViewTest, DeleteKeyAlwaysHasACellOfItsOwn) {
    struct Case {
        std::size_t entries;
        int pages;
        EmotionSelectSpot deleteKey;
    };
    const std::vector<Case> cases = {
        {30, 2, {1, 0, 2}},  // third cell of the second screen's first row
        {27, 1, {0, 3, 6}},  // the 28th cell, last of the only screen
        {7, 1, {0, 1, 0}},   // a full row: the first cell of the next row
        {28, 2, {1, 0, 0}},  // a full screen: the first cell of the next screen
        {0, 1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto page = EmotionSelectPageView::create({0, 0, 320, 175}, emotionSelectTable(c.entries));
        EXPECT_EQ(page->layoutEmotions(), c.pages) << c.entries;
        EXPECT_EQ(page->contentSize().width, 320.0 * c.pages) << c.entries;
        ASSERT_EQ(page->cells().size(), c.entries + 1);
        const auto& last = *page->cells().back();
        EXPECT_EQ(last.emotionString(), EmoticonTables::kDeleteCode);
        EXPECT_EQ(emotionSelectSpotOf(last, 320, 320.0 / 7, 43.75), c.deleteKey) << c.entries;
        // The delete key lies inside the content, where it can be reached.
        EXPECT_LE(last.frame().maxX(), page->contentSize().width + 1e-3);
    }
}

TEST(EmotionSelectViewTest, NamesSortWithoutRegardToCaseAndLayingOutAgainReplacesCells) {
    auto table = std::make_shared<std::vector<EmoticonEntry>>(
        std::vector<EmoticonEntry>{{"banana", "[b]"}, {"Apple", "[A]"}, {"cherry", "[c]"}});
    auto page = EmotionSelectPageView::create({0, 0, 320, 175}, table);
    page->layoutEmotions();
    page->layoutEmotions();
    ASSERT_EQ(page->cells().size(), 4u);
    EXPECT_EQ(page->cells()[0]->emotionString(), "[A]");
    EXPECT_EQ(page->cells()[1]->emotionString(), "[b]");
    std::size_t cellViews = 0;
    for (const auto& view : page->subviews()) cellViews += dynamic_cast<EmotionCell*>(view.get()) ? 1 : 0;
    EXPECT_EQ(cellViews, 4u);
}

TEST(EmotionSelectViewTest, KeyboardGeometryAt320By216) {
    auto keyboard = EmotionSelectView::create({0, 0, 320, 216});
    keyboard->layoutEmotions();
    auto page = keyboard->emotionSelectPageView();
    EXPECT_EQ(page->frame(), (gfx::Rect{0, 1, 320, 175}));
    EXPECT_EQ(keyboard->emotionExSelectPageView()->frame(), (gfx::Rect{320, 1, 320, 175}));
    const auto& cell = *page->cells().front();
    EXPECT_NEAR(cell.frame().width(), 320.0 / 7, 1e-4);
    EXPECT_DOUBLE_EQ(cell.frame().height(), 43.75);
    const_cast<EmotionCell&>(cell).layoutIfNeeded();
    EXPECT_EQ(cell.icon()->frame().size, (gfx::Size{33, 33}));
    EXPECT_NEAR(cell.icon()->frame().center().x, cell.bounds().width() / 2, 1e-4);
    EXPECT_NEAR(cell.icon()->frame().center().y, cell.bounds().height() / 2, 1e-4);
    EXPECT_EQ(keyboard->tabsBgView()->frame(), (gfx::Rect{0, 176, 320, 40}));
    EXPECT_EQ(keyboard->sendButton()->frame(), (gfx::Rect{255, 1, 65, 39}));
    EXPECT_EQ(keyboard->sendButton()->currentTitle(), "发送");
    EXPECT_EQ(keyboard->tabTitleViews()[0]->text(), "普通表情");
    EXPECT_EQ(keyboard->tabTitleViews()[1]->text(), "贵族专属");
    EXPECT_EQ(keyboard->disabledGuiZuLabel()->text(), "升级到男爵才可使用贵族表情");
    EXPECT_TRUE(keyboard->tabs()[1]->hidden());
    EXPECT_EQ(keyboard->contentView()->contentSize().width, 320);
}

TEST(EmotionSelectViewTest, TheLockCoversEveryScreenOfTheNoblePage) {
    auto keyboard = EmotionSelectView::create({0, 0, 320, 216});
    keyboard->enabledGuizuEmotion(false);
    keyboard->layoutEmotions();
    keyboard->hideGuizuEmotion(false);
    const auto& noble = keyboard->emotionExSelectPageView();
    ASSERT_GT(noble->contentSize().width, 320);  // more than a screen of noble emoticons
    const gfx::Rect panel = keyboard->disabledGuiZuPanel()->frame();
    EXPECT_GE(panel.width(), noble->contentSize().width);
    EXPECT_FALSE(keyboard->disabledGuiZuPanel()->hidden());
    EXPECT_EQ(noble->subviews().back(), keyboard->disabledGuiZuPanel());
    keyboard->enabledGuizuEmotion(true);
    EXPECT_TRUE(keyboard->disabledGuiZuPanel()->hidden());
}

TEST(EmotionSelectViewTest, ScrollingToTheNoblePageActivatesItsTab) {
    base::ScopedVirtualClock clock;
    auto keyboard = EmotionSelectView::create({0, 0, 320, 216});
    keyboard->layoutEmotions();
    keyboard->hideGuizuEmotion(false);
    EXPECT_EQ(keyboard->contentView()->contentSize().width, 640);
    keyboard->contentView()->setContentOffset({320, 0});
    EXPECT_EQ(keyboard->activeTabIndex(), 1u);
    EXPECT_TRUE(keyboard->tabs()[1]->isSelected());
    EXPECT_FALSE(keyboard->tabs()[0]->isSelected());
    EXPECT_EQ(keyboard->tabTitleViews()[1]->textColor(), gfx::Color::fromRgb(0xFFD805));
    EXPECT_EQ(keyboard->tabTitleViews()[0]->textColor(), gfx::Color::fromRgb(0x414141));
    const gfx::Rect tab = keyboard->tabs()[1]->frame();
    const gfx::Rect target{tab.minX(), 37, tab.width(), 3};
    clock.advance(std::chrono::milliseconds(150));
    EXPECT_NE(keyboard->tabBottomBarView()->presentationState().position.x, target.midX());  // still moving
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(keyboard->tabBottomBarView()->frame(), target);
}

TEST(EmotionSelectViewTest, KeysAndSendReachTheDelegate) {
    auto keyboard = EmotionSelectView::create({0, 0, 320, 216});
    auto recorder = std::make_shared<EmotionSelectRecorder>();
    keyboard->setEmotionCellDelegate(recorder);
    keyboard->layoutEmotions();
    const auto& cells = keyboard->emotionSelectPageView()->cells();
    cells.front()->handleTap();
    cells.back()->handleTap();
    keyboard->tapSendButton();
    ASSERT_EQ(recorder->log.size(), 3u);
    EXPECT_EQ(recorder->log[0], "select " + keyboard->emotionSelectPageView()->emotions().front().code);
    EXPECT_EQ(recorder->log[1], "delete");
    EXPECT_EQ(recorder->log[2], "send");
    recorder.reset();
    cells.front()->handleTap();  // a freed delegate is not called
}

TEST(EmotionSelectViewTest, EmotionToolWithoutABlockIgnoresTaps) {
    auto tool = EmotionTool::create({0, 0, 320, 44});
    auto image = tool->emotionBtn()->imageForState(ui::ControlState::Normal);
    tool->handleEmotionBtnClick();
    EXPECT_FALSE(tool->isSelectEmotion());
    EXPECT_EQ(tool->emotionBtn()->imageForState(ui::ControlState::Normal), image);
    std::vector<bool> states;
    tool->emotionBtnClick = [&](bool select) { states.push_back(select); };
    tool->handleEmotionBtnClick();
    tool->handleEmotionBtnClick();
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    tool->setIsSelectEmotion(true);
    EXPECT_EQ(states.size(), 2u);
    EXPECT_NE(tool->emotionBtn()->imageForState(ui::ControlState::Normal), image);
}

} // namespace
