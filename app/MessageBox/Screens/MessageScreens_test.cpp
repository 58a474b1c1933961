// The message list's items read from stored notices: what is shown, which
// links and pictures are kept, the time line and the row heights.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/MessageBox/QVMsgBoxViewController.h"
#include "app/MessageBox/Screens/QVMsgBoxListController.h"
#include "app/MessageBox/Screens/QVMsgBoxListItem.h"
#include "app/MessageBox/Screens/QVMsgBoxTableViewCell.h"
#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "platform/ui/Label.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "app/BaseUI/QVTableView.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/ui/TabBarItem.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

std::shared_ptr<QVMsgBoxListItem> itemOf(const std::string& json) {
    auto stored = std::make_shared<QVSystemNotifyMessagePObject>();
    stored->messageId = 9;
    stored->content = base::String::make(json);
    return QVMsgBoxListItem::itemWithObject(stored);
}

double titleHeight(const std::string& text, double width) {
    return heightForFont(text, typeset::Font::systemFont(16), width);
}

TEST(MessageTab, ItsTabItemTitleIsWhiteAndItsSelectedPictureKeepsItsColours) {
    auto tab = std::make_shared<QVMsgBoxViewController>();
    const auto& item = tab->tabBarItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title(), "消息");
    ASSERT_TRUE(item->selectedImage());
    EXPECT_EQ(item->selectedImage()->renderingMode(), gfx::ImageRenderingMode::AlwaysOriginal);
    struct Case {
        ui::ControlStates state;
        double alpha;
    };
    for (const Case& c : {Case{ui::ControlState::Normal, 0.5}, Case{ui::ControlState::Selected, 1.0}}) {
        const auto attributes = item->titleTextAttributes(c.state);
        ASSERT_TRUE(attributes.font);
        EXPECT_EQ(attributes.font->pointSize(), 10);
        ASSERT_TRUE(attributes.color);
        EXPECT_EQ(attributes.color->red, 1);
        EXPECT_EQ(attributes.color->green, 1);
        EXPECT_EQ(attributes.color->blue, 1);
        EXPECT_DOUBLE_EQ(attributes.color->alpha, c.alpha);
    }
}

TEST(MessageListItem, OnlyStoredNoticesMakeItems) {
    EXPECT_FALSE(QVMsgBoxListItem::itemWithObject(base::String::make("{}")));
    EXPECT_FALSE(QVMsgBoxListItem::itemWithObject(nullptr));
    EXPECT_TRUE(QVMsgBoxListItem::itemWithObject(std::make_shared<QVGiftRemindMessagePObject>()));
}

TEST(MessageListItem, PicturesAndLinksKeepOnlyTheirSchemes) {
    struct Case {
        const char* content;
        const char* picture;
        const char* link;
    };
    const std::vector<Case> cases = {
        {R"({"pu":"  http://img.example/a.png","hu":"qv://activity/home","ht":"去看看"})", "http://img.example/a.png",
         "qv://activity/home"},
        {R"({"pu":"ftp://img.example/a.png","hu":"itms-apps://itunes.apple.com/app/id1"})", "", ""},
        {R"({"pu":"https://img.example/b.png","hu":" quenvar://room/20001 "})", "https://img.example/b.png",
         "quenvar://room/20001"},
        {R"({"hu":"https://example.com/p"})", "", "https://example.com/p"},
    };
    for (const auto& c : cases) {
        auto item = itemOf(std::string(R"({"id":9,"template":2,"ct":0,"content":)") + c.content + "}");
        ASSERT_TRUE(item);
        EXPECT_EQ(item->picURL, c.picture) << c.content;
        EXPECT_EQ(item->linkURL, c.link) << c.content;
    }
}

TEST(MessageListItem, OnlyTheNestedTextShowsAndOldTimesReadLongAgo) {
    auto item = itemOf(R"({"id":9,"template":1,"ct":1262275199999,"c":"外层","content":{"tt":"标题"}})");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->msgTitle, "标题");
    EXPECT_EQ(item->msgContent, "");
    EXPECT_EQ(item->timeDesc(), "很久以前");
    EXPECT_EQ(itemOf(R"({"id":9,"template":1,"content":{"c":"x"}})")->timeDesc(), "很久以前");
    EXPECT_NE(itemOf(R"({"id":9,"template":1,"ct":1700000000000,"content":{"c":"x"}})")->timeDesc(), "很久以前");
}

TEST(MessageListItem, RowHeightsFollowTheLayout) {
    const double w = DeviceQVAdd::screenSize().width;
    const double picture = std::round((w - 40) * 9 / 16);
    const double title = titleHeight("通知标题", w - 40);
    const double text = heightForFont("正文", typeset::Font::systemFont(14), w - 40);
    struct Case {
        const char* json;
        double height;
    };
    const std::vector<Case> cases = {
        // No template, or one this version does not know: the fixed row.
        {R"({"id":9,"content":{"c":"x"}})", 81},
        {R"({"id":9,"template":3,"content":{"c":"x"}})", 81},
        // A card with only a title: its card is the title + 26 high (43 around it).
        {R"({"id":9,"template":2,"content":{"tt":"通知标题"}})", title + 26 + 43},
        // A link text without a link URL has no link row: 40 shorter than with one.
        {R"({"id":9,"template":2,"content":{"tt":"通知标题","c":"正文","pu":"http://a/b.png","ht":"去看看"}})",
         title + 45 + text + picture + 14 + 12 + 12},
        {R"({"id":9,"template":2,"content":{"tt":"通知标题","c":"正文","pu":"http://a/b.png","ht":"去看看","hu":"qv://home"}})",
         title + 45 + text + picture + 14 + 12 + 40 + 12},
        // Icon and text with a short title keeps the 60-point card.
        {R"({"id":9,"template":1,"content":{"tt":"短"}})", 60 + 33 + 10},
    };
    for (const auto& c : cases) {
        auto item = itemOf(c.json);
        ASSERT_TRUE(item);
        EXPECT_DOUBLE_EQ(item->height(), c.height) << c.json;
    }
}

TEST(MessageTypes, TitlesAndIconsCoverTheSevenSessionsAndNothingElse) {
    const std::vector<std::uint64_t> known = {1, 2, 3, 4, 5, 7, 99999};
    for (auto type : known) {
        EXPECT_FALSE(QVMsgBoxListController::titleForType(type).empty()) << type;
        EXPECT_FALSE(QVMsgBoxTableViewCell::iconForSessionType(type).empty()) << type;
    }
    for (std::uint64_t type : {0, 6, 8, 100000}) {
        EXPECT_TRUE(QVMsgBoxListController::titleForType(type).empty()) << type;
        EXPECT_TRUE(QVMsgBoxTableViewCell::iconForSessionType(type).empty()) << type;
        EXPECT_FALSE(QVMsgBoxListController::initWithType(type)) << type;
    }
}

// The strip behind a swiped row takes its taps.
class StripListener : public QVMsgBoxTableViewCellDelegate {
public:
    std::vector<std::string> heard;
    void msgBoxTableViewCellDidMarkRead(QVMsgBoxTableViewCell& cell) override {
        heard.push_back("read " + cell.titleLabel()->text());
    }
    void msgBoxTableViewCellDidDelete(QVMsgBoxTableViewCell& cell) override {
        heard.push_back("delete " + cell.titleLabel()->text());
    }
};

TEST(MessageTabRows, ASwipedRowsStripButtonsTakeTaps) {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto source = std::make_shared<QVMsgBoxDataSource>();
    auto listener = std::make_shared<StripListener>();
    source->msgBoxDelegate = listener;
    for (std::uint64_t type : {1, 3}) {
        auto session = std::make_shared<QVMessageSessionPersistenceObject>();
        session->setSessionType(type);
        session->unReadCount = 2;
        source->sectionObject()->items().push_back(session);
    }
    auto table = QVTableView::create({0, 0, 375, 667});
    table->setRowHeight(QVMsgBoxTableViewCell::kRowHeight);
    table->setDataSource(source);
    window->addSubview(table);
    table->reloadData();
    window->layoutTree();
    ui::testing::Finger finger(*window, clock);
    auto swipeOpen = [&](double y) {
        finger.down({300, y});
        finger.moveTo({100, y}, 12);
        finger.hold(4);
        finger.up();
        ui::testing::Finger::wait(clock, 40);
    };
    auto tap = [&](double x, double y) {
        finger.down({x, y});
        finger.hold(12);
        finger.up();
        ui::testing::Finger::wait(clock, 40);
    };
    swipeOpen(97);
    tap(342, 97);
    swipeOpen(32);
    tap(257, 32);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"delete 系统通知", "read 礼物通知"}));
    window->setHidden(true);
}

}  // namespace
