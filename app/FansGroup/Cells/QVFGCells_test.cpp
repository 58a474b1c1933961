// The feed row cells on a 320-point phone: the registry, the edit menu, the
// post, comment, sponsor, toolbar, notice, retry and load-more rows, and the
// picture-mode grid, driven by touches on the virtual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextParser.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Cells/QVFGCommentCell.h"
#include "app/FansGroup/Cells/QVFGFeedAvatarInfoView.h"
#include "app/FansGroup/Cells/QVFGFeedModeCell.h"
#include "app/FansGroup/Cells/QVFGFeedNormalCell.h"
#include "app/FansGroup/Cells/QVFGLoadmoreCell.h"
#include "app/FansGroup/Cells/QVFGNoticeCell.h"
#include "app/FansGroup/Cells/QVFGRetryCell.h"
#include "app/FansGroup/Cells/QVFGRewardLabelCell.h"
#include "app/FansGroup/Cells/QVFGSinglePicCell.h"
#include "app/FansGroup/Cells/QVFGToolbarCell.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/Feed/QVFGSinglePicItem.h"
#include "app/FansGroup/Views/QVFGFeedActionView.h"
#include "app/FansGroup/Views/QVLollipopSendControl.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextAttributes.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/gfx/Image.h"
#include "app/Emoticons/QVRichTextFrame.h"
#include "platform/typeset/TypesetLine.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Window.h"

namespace {

using Kind = ui::PointerEvent::Kind;
using namespace std::chrono_literals;

constexpr double kWidth = 320;
constexpr double kHeight = 568;

std::shared_ptr<base::String> text(std::string_view value) { return base::String::make(value); }

// What a screen hears from its rows, one line per call.
class Screen : public QVFGCellDelegate, public QVFGSinglePicCellDelegate {
public:
    void cellDidClickImage(QVFGCell&, const std::shared_ptr<ui::View>& image, std::size_t index) override {
        log.push_back("image " + std::to_string(index));
        lastImage = image;
    }
    void cellDidClickLink(QVFGCell&, const std::string& link) override { log.push_back("link " + link); }
    void cellDidClickSeeMore(QVFGCell&, bool fromSeeAll) override {
        log.push_back(fromSeeAll ? "seeMore yes" : "seeMore no");
    }
    void cellDidClickLike(QVFGCell&) override { log.push_back("like"); }
    void cellDidClickComment(QVFGCell&) override { log.push_back("comment"); }
    void cellDidClickRewards(QVFGCell&, std::size_t count, bool isBreak) override {
        log.push_back("rewards " + std::to_string(count) + (isBreak ? " break" : ""));
    }
    void cellDidClickDelete(QVFGCell&) override { log.push_back("delete"); }
    void cellDidClickReport(QVFGCell&) override { log.push_back("report"); }
    void cellDidClickKickout(QVFGCell&) override { log.push_back("kickout"); }
    void cellDidClickRetry(QVFGCell& cell) override {
        log.push_back("retry");
        retried = cell.layout() ? cell.layout()->item() : nullptr;
    }
    void cellDidClickNotice(QVFGCell&) override { log.push_back("notice"); }
    void cellDidClickUser(const std::string& userId) override { log.push_back("user " + userId); }
    void cellDidClickSinglePicItem(const std::shared_ptr<QVFGSinglePicItem>& item) override {
        log.push_back("picture");
        picked = item;
    }

    std::vector<std::string> log;
    std::shared_ptr<ui::View> lastImage;
    base::ObjectPtr retried;
    std::shared_ptr<QVFGSinglePicItem> picked;
};

class FGCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& device = base::DeviceSettings::shared();
        oldWidth_ = device.screenWidth();
        oldHeight_ = device.screenHeight();
        device.setScreenSize(kWidth, kHeight);
        host = ui::OffscreenHost::create();
        window = ui::Window::create({0, 0, kWidth, kHeight});
        host->setWindow(window);
        window->makeKeyAndVisible();
        screen = std::make_shared<Screen>();
    }
    void TearDown() override {
        ui::EditMenu::shared().setMenuVisible(false, false);
        ui::EditMenu::shared().setMenuItems({});
        window->setHidden(true);
        base::DeviceSettings::shared().setScreenSize(oldWidth_, oldHeight_);
    }

    // A layout made by hand, so the rows are checked against known heights and texts.
    static std::shared_ptr<QVFGLayout> layout(std::uint64_t type, std::uint64_t style, base::ObjectPtr item,
                                              double height, std::uint64_t actions = 0) {
        auto made = std::make_shared<QVFGLayout>();
        made->setType(type);
        made->setStyle(style);
        made->setItem(std::move(item));
        made->setHeight(height);
        made->setActions(actions);
        return made;
    }
    static std::shared_ptr<QVRichTextLayout> richText(std::string_view value, double width) {
        QVRichTextParser parser;
        parser.linkType = QVRichTextParser::kLinkWeb;
        auto parsed = parser.parse(value);
        auto styled = std::make_shared<typeset::AttributedString>(*parsed);
        styled->setFont({0, styled->length()}, typeset::Font::systemFont(14));
        return QVRichTextLayout::layoutWithText(styled, {width, 9999});
    }
    static std::shared_ptr<QVFGFeedNormalItem> post(std::size_t pictures, std::string_view words = {}) {
        auto item = std::make_shared<QVFGFeedNormalItem>();
        item->type = QVFGFeedItem::kTypeNormal;
        item->fid = text("f1");
        item->postUid = text("10231");
        item->name = text("观众甲");
        item->avatarURL = text("http://127.0.0.1:1/a.png");
        item->timestamp = 1700000000000;
        if (!words.empty()) item->text = text(words);
        for (std::size_t i = 0; i < pictures; ++i) {
            auto photo = std::make_shared<QVFGPhotoItem>();
            photo->thumbSize = {150, 200};
            photo->thumbURL = text("http://127.0.0.1:1/p" + std::to_string(i) + ".png");
            item->photos.push_back(photo);
        }
        return item;
    }

    // Puts the cell into the window at the top, as a table would.
    template <class Cell>
    std::shared_ptr<Cell> show(const std::shared_ptr<QVFGLayout>& rowLayout) {
        auto cell = std::dynamic_pointer_cast<Cell>(QVFGCell::cellWithLayout(rowLayout, screen));
        EXPECT_TRUE(cell) << "row type " << rowLayout->type();
        if (!cell) return nullptr;
        cell->setLayout(rowLayout);
        cell->setFrame({0, 0, kWidth, std::max(rowLayout->height(), 1.0)});
        window->addSubview(cell);
        window->layoutIfNeeded();
        return cell;
    }
    void send(Kind kind, gfx::Point at, std::chrono::milliseconds after = 16ms) {
        clock.advance(after);
        window->handlePointerEvent({kind, at, base::Clock::now()});
    }
    void tap(gfx::Point at) {
        send(Kind::Down, at);
        send(Kind::Up, at, 50ms);
        clock.advance(400ms);
    }
    void press(gfx::Point at) {
        send(Kind::Down, at);
        clock.advance(800ms);
        send(Kind::Up, at);
    }
    // A point of `view` (its bounds' coordinates) in the window.
    static gfx::Point in(const ui::View& view, gfx::Point point) { return view.convertPointToView(point, nullptr); }
    static gfx::Point centre(const ui::View& view) {
        return in(view, {view.bounds().width() / 2, view.bounds().height() / 2});
    }
    static std::vector<std::string> menuTitles() {
        std::vector<std::string> titles;
        if (!ui::EditMenu::shared().isMenuVisible()) return titles;
        for (const auto& item : ui::EditMenu::shared().shownMenuItems()) titles.push_back(item.title);
        return titles;
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Screen> screen;

private:
    double oldWidth_ = 0;
    double oldHeight_ = 0;
};

// ---- The registry

using FGCellRegistry = FGCellsTest;

TEST_F(FGCellRegistry, EachRowTypeGetsItsClassAndTheRestTheBlankBase) {
    const struct {
        std::uint64_t type;
        const char* className;
    } cases[] = {{1, "QVFGFeedNormalCell"}, {2, "QVFGFeedModeCell"}, {5, "QVFGCommentCell"},
                 {6, "QVFGRewardLabelCell"}, {8, "QVFGToolbarCell"},  {10, "QVFGNoticeCell"},
                 {12, "QVFGRetryCell"},     {13, "QVFGLoadmoreCell"}, {42, "QVFGCell"},
                 {3, "QVFGCheckinCell"},    {7, "QVFGRewardRankCell"},
                 {9, "QVFGDetailUserCell"},  {4, "QVFGCheckinRankCell"},
                 {11, "QVFGCheckinSingleCell"}};
    for (const auto& c : cases) {
        auto cell = QVFGCell::cellWithLayout(layout(c.type, 0, nullptr, 0), screen);
        ASSERT_TRUE(cell) << c.type;
        EXPECT_EQ(cell->className(), c.className) << c.type;
        EXPECT_EQ(cell->reuseIdentifier(), std::to_string(c.type));
        EXPECT_EQ(cell->delegate(), screen);
        EXPECT_EQ(QVFGCell::isKnownType(c.type), std::string(c.className) != "QVFGCell") << c.type;
    }
    auto blank = QVFGCell::cellWithLayout(layout(42, 0, nullptr, 80), screen);
    EXPECT_EQ(blank->innerView()->frame().height(), 0);
    EXPECT_EQ(QVFGCell::classForType(42), nullptr);
    EXPECT_EQ(QVFGCell::cellWithLayout(nullptr, screen), nullptr);
}

TEST_F(FGCellRegistry, ALaterRegistrationReplacesTheEarlierOne) {
    const auto* before = QVFGCell::classForType(13);
    QVFGCell::registClass<QVFGRetryCell>(13);
    EXPECT_EQ(QVFGCell::cellWithLayout(layout(13, 0, nullptr, 50), screen)->className(), "QVFGRetryCell");
    EXPECT_EQ(QVFGCell::classDic().at("13"), &QVFGRetryCell::classObject());
    QVFGCell::registClass<QVFGLoadmoreCell>(13);
    EXPECT_EQ(QVFGCell::classForType(13), before);
}

// ---- The edit menu

using FGCellMenu = FGCellsTest;

TEST_F(FGCellMenu, TheActionBitsChooseTheEntriesInTheirOrder) {
    const struct {
        std::uint64_t actions;
        std::vector<std::string> titles;
    } cases[] = {{6, {"删除", "举报"}},
                 {15, {"复制文字", "删除", "举报", "踢出"}},
                 {9, {"复制文字", "踢出"}},
                 {0, {}}};
    for (const auto& c : cases) {
        auto comment = std::make_shared<QVFGCommentItem>();
        comment->text = text("你好");
        auto rowLayout = layout(5, 0, comment, 40, c.actions);
        rowLayout->setRichText(richText("甲：你好", kWidth - 24));
        auto cell = show<QVFGCommentCell>(rowLayout);
        ASSERT_TRUE(cell);
        // Beside the text: the row's own long press.
        press(in(*cell->innerView(), {kWidth - 5, 20}));
        EXPECT_EQ(menuTitles(), c.titles) << c.actions;
        ui::EditMenu::shared().setMenuVisible(false, false);
        cell->removeFromSuperview();
    }
}

TEST_F(FGCellMenu, OnlyThePressBeginningOpensIt) {
    auto comment = std::make_shared<QVFGCommentItem>();
    comment->text = text("你好");
    auto rowLayout = layout(5, 0, comment, 40, 1);
    rowLayout->setRichText(richText("甲：你好", kWidth - 24));
    auto cell = show<QVFGCommentCell>(rowLayout);
    ASSERT_TRUE(cell);
    const gfx::Point at = in(*cell->innerView(), {kWidth - 5, 20});
    send(Kind::Down, at);
    clock.advance(800ms);
    ASSERT_EQ(menuTitles(), std::vector<std::string>{"复制文字"});
    ui::EditMenu::shared().setMenuVisible(false, false);
    send(Kind::Move, {at.x - 3, at.y});
    send(Kind::Up, {at.x - 3, at.y});
    EXPECT_FALSE(ui::EditMenu::shared().isMenuVisible());
}

TEST_F(FGCellMenu, OnTheTextTheLabelsOwnPressOpensItFiveInside) {
    auto comment = std::make_shared<QVFGCommentItem>();
    comment->text = text("你好");
    auto rowLayout = layout(5, 0, comment, 40, 1);
    rowLayout->setRichText(richText("甲：你好", kWidth - 24));
    auto cell = show<QVFGCommentCell>(rowLayout);
    ASSERT_TRUE(cell);
    press(in(*cell->richLabel(), {10, cell->richLabel()->bounds().height() / 2}));
    EXPECT_EQ(menuTitles(), std::vector<std::string>{"复制文字"});
    EXPECT_EQ(ui::EditMenu::shared().targetView(), cell->richLabel());
    const auto bounds = cell->richLabel()->bounds();
    EXPECT_EQ(ui::EditMenu::shared().targetRect(),
              (gfx::Rect{5, 5, bounds.width() - 10, bounds.height() - 10}));
    // The row's recogniser did not begin on the text.
    EXPECT_EQ(cell->longPressGesture()->state(), ui::GestureRecognizerState::Possible);
}

TEST_F(FGCellMenu, CopyPutsAStringTextOnThePasteboardAndNothingElse) {
    auto comment = std::make_shared<QVFGCommentItem>();
    comment->text = text("周末现场见");
    auto rowLayout = layout(5, 0, comment, 40, 15);
    rowLayout->setRichText(richText("甲：周末现场见", kWidth - 24));
    auto cell = show<QVFGCommentCell>(rowLayout);
    ASSERT_TRUE(cell);
    press(in(*cell->innerView(), {kWidth - 5, 20}));
    ASSERT_TRUE(ui::EditMenu::shared().performMenuAction(QVFGCell::kCopyAction));
    EXPECT_EQ(ui::Pasteboard::general().string(), "周末现场见");

    // A notice's item is the text itself, not an item with a text: nothing is copied.
    const auto changes = ui::Pasteboard::general().changeCount();
    auto notice = show<QVFGNoticeCell>(layout(10, 0, text("公告"), 44, 1));
    ASSERT_TRUE(notice);
    notice->doCopy();
    EXPECT_EQ(ui::Pasteboard::general().changeCount(), changes);
}

TEST_F(FGCellMenu, DeleteReportAndKickOutGoToTheScreen) {
    auto comment = std::make_shared<QVFGCommentItem>();
    comment->text = text("x");
    auto rowLayout = layout(5, 0, comment, 40, 14);
    rowLayout->setRichText(richText("甲：x", kWidth - 24));
    auto cell = show<QVFGCommentCell>(rowLayout);
    ASSERT_TRUE(cell);
    for (auto action : {QVFGCell::kDeleteAction, QVFGCell::kReportAction, QVFGCell::kKickoutAction}) {
        press(in(*cell->innerView(), {kWidth - 5, 20}));
        EXPECT_TRUE(ui::EditMenu::shared().performMenuAction(action)) << action;
    }
    EXPECT_EQ(screen->log, (std::vector<std::string>{"delete", "report", "kickout"}));
}

// ---- Post rows

using FGPostRows = FGCellsTest;

TEST_F(FGPostRows, PicturesFormOneRowOrAGridOfTwoOrThreeColumns) {
    const double side = QVFGLayout::imageSizeForMulti().width;
    const struct {
        std::size_t pictures;
        std::size_t columns;
    } cases[] = {{3, 3}, {4, 2}, {5, 3}, {9, 3}};
    for (const auto& c : cases) {
        auto cell = show<QVFGFeedNormalCell>(layout(1, 0, post(c.pictures), 400));
        ASSERT_TRUE(cell);
        const double top = cell->avatarInfo()->frame().maxY();
        for (std::size_t i = 0; i < QVFGFeedNormalCell::kMaxPictures; ++i) {
            const auto& image = *cell->images()[i];
            EXPECT_EQ(image.hidden(), i >= c.pictures) << c.pictures << " pictures, view " << i;
            if (i >= c.pictures) continue;
            const double column = static_cast<double>(i % c.columns), row = static_cast<double>(i / c.columns);
            EXPECT_DOUBLE_EQ(image.frame().minX(), 12 + column * (side + 3)) << c.pictures << " / " << i;
            EXPECT_DOUBLE_EQ(image.frame().minY(), top + row * (side + 3)) << c.pictures << " / " << i;
            EXPECT_DOUBLE_EQ(image.frame().width(), side);
            EXPECT_EQ(cell->imageButtons()[i]->frame(), image.bounds());
        }
        cell->removeFromSuperview();
    }
    // One picture takes the single size.
    auto single = show<QVFGFeedNormalCell>(layout(1, 0, post(1), 300));
    ASSERT_TRUE(single);
    const auto size = QVFGLayout::imageSizeForSingle({150, 200});
    EXPECT_EQ(single->images()[0]->frame().size, size);
}

TEST_F(FGPostRows, AFiveLineTextFoldsToThreeWithSeeAllInListsOnly) {
    std::string words = "一行\n二行\n三行\n四行\n五行";
    auto full = richText(words, kWidth - 24);
    ASSERT_EQ(full->lineCount(), 5u);
    auto item = post(0, words);

    auto listLayout = layout(1, 0, item, 200);
    listLayout->setRichText(full);
    auto list = show<QVFGFeedNormalCell>(listLayout);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->richLabel()->hidden());
    EXPECT_EQ(list->richLabel()->maxLineCount(), 3u);
    EXPECT_DOUBLE_EQ(list->richLabel()->frame().height(), full->heightForLineCount(3) + 5);
    EXPECT_FALSE(list->seeMoreButton()->hidden());
    EXPECT_DOUBLE_EQ(list->seeMoreButton()->frame().minY(), list->richLabel()->frame().maxY() - 5 + 1);
    list->removeFromSuperview();

    auto detailLayout = layout(1, 1, item, 200);
    detailLayout->setRichText(full);
    auto detail = show<QVFGFeedNormalCell>(detailLayout);
    ASSERT_TRUE(detail);
    EXPECT_DOUBLE_EQ(detail->richLabel()->frame().height(), full->heightForLineCount(0) + 5);
    EXPECT_TRUE(detail->seeMoreButton()->hidden());
}

TEST_F(FGPostRows, AFailedLocalPostShowsTheMarkerByStyleAndRow) {
    const struct {
        std::uint64_t type;
        std::uint64_t style;
        bool marker;
    } cases[] = {{1, 0, true}, {1, 1, false}, {2, 0, true}, {2, 1, true}};
    for (const auto& c : cases) {
        base::ObjectPtr item;
        if (c.type == 1) {
            auto failed = post(0, "失败的动态");
            failed->isFake = true;
            failed->sendStatus = QVFGFeedItem::kSendFailed;
            item = failed;
        } else {
            auto mood = std::make_shared<QVFGFeedMoodItem>();
            mood->avatarURL = text("http://127.0.0.1:1/a.png");
            mood->isFake = true;
            mood->sendStatus = QVFGFeedItem::kSendFailed;
            item = mood;
        }
        auto cell = QVFGCell::cellWithLayout(layout(c.type, c.style, item, 150), screen);
        ASSERT_TRUE(cell);
        std::shared_ptr<QVFGFeedAvatarInfoView> header;
        if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalCell>(cell)) header = normal->avatarInfo();
        if (auto mood = std::dynamic_pointer_cast<QVFGFeedModeCell>(cell)) header = mood->avatarInfo();
        ASSERT_TRUE(header);
        const auto where = "type " + std::to_string(c.type) + " style " + std::to_string(c.style);
        EXPECT_EQ(header->showRetry(), c.marker) << where;
        EXPECT_EQ(header->retryButton()->hidden(), !c.marker) << where;
        EXPECT_EQ(header->retryLabel()->hidden(), !c.marker) << where;
        EXPECT_EQ(header->nameLabel()->hidden(), c.marker) << where;
        EXPECT_EQ(header->timeLabel()->hidden(), c.marker) << where;
        EXPECT_EQ(header->retryLabel()->currentTitle(), "内容发送失败");
    }
}

TEST_F(FGPostRows, APostWithoutAvatarGetsTheCompactHeader) {
    auto item = post(0, "无头像");
    item->avatarURL = nullptr;
    auto cell = show<QVFGFeedNormalCell>(layout(1, 0, item, 100));
    ASSERT_TRUE(cell);
    const auto& header = *cell->avatarInfo();
    EXPECT_DOUBLE_EQ(header.frame().height(), QVFGFeedAvatarInfoView::kSmallHeight);
    EXPECT_TRUE(header.avatarView()->hidden());
    EXPECT_DOUBLE_EQ(header.nameLabel()->frame().minX(), 12);
    EXPECT_DOUBLE_EQ(header.timeLabel()->frame().maxX(), kWidth - 12);
    // Reused for a post with an avatar, the full header comes back.
    cell->setLayout(layout(1, 0, post(0, "有头像"), 100));
    EXPECT_DOUBLE_EQ(header.frame().height(), QVFGFeedAvatarInfoView::kNormalHeight);
    EXPECT_FALSE(header.avatarView()->hidden());
}

TEST_F(FGPostRows, TapsReportThePictureIndexAndThePoster) {
    auto rowLayout = layout(1, 0, post(4), 300);
    rowLayout->setRichName(richText("观众甲", 200));
    auto cell = show<QVFGFeedNormalCell>(rowLayout);
    ASSERT_TRUE(cell);
    tap(centre(*cell->images()[2]));
    tap(centre(*cell->images()[0]));
    tap(centre(*cell->avatarInfo()->avatarView()));
    tap(in(*cell->avatarInfo()->nameLabel(), {8, 10}));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"image 2", "image 0", "user 10231", "user 10231"}));
    EXPECT_EQ(screen->lastImage, cell->images()[0]);

    // Nobody to report without a poster id; a tap elsewhere on the row opens the post.
    screen->log.clear();
    auto anonymous = post(0, "匿名");
    anonymous->postUid = text("");
    cell->setLayout(layout(1, 0, anonymous, 300));
    tap(centre(*cell->avatarInfo()->avatarView()));
    cell->didTapAvatar();
    tap(in(*cell->innerView(), {kWidth - 20, 250}));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"seeMore no"}));
}

TEST_F(FGPostRows, OnlyWebLinksReachTheScreen) {
    const struct {
        const char* link;
        bool reported;
    } cases[] = {{"http://qv.example.com/a", true},
                 {"https://qv.example.com/b", true},
                 {"HTTPS://qv.example.com/c", true},
                 {"javascript:alert(1)", false},
                 {"javascript://qv.example.com/%0aalert(1)", false},
                 {"file:///etc/passwd", false},
                 {"data:text/html,<b>x</b>", false},
                 {"quenvar://room/20001", false},
                 {"qv://someonepage/10201", false},
                 {"weixin://dl/business", false},
                 {"http://", false},
                 {"www.example.com", false}};
    auto normal = show<QVFGFeedNormalCell>(layout(1, 0, post(0, "x"), 120));
    auto moodItem = std::make_shared<QVFGFeedMoodItem>();
    auto mood = QVFGCell::cellWithLayout(layout(2, 0, moodItem, 120), screen);
    ASSERT_TRUE(normal && mood);
    for (const auto& c : cases) {
        for (const auto& label : {normal->richLabel(), mood->richLabel()}) {
            screen->log.clear();
            label->linkTapAction(*label, c.link);
            EXPECT_EQ(screen->log.size(), c.reported ? 1u : 0u) << c.link;
            EXPECT_EQ(QVFGCell::isWebLink(c.link), c.reported) << c.link;
        }
    }
    // A real tap on a web link of the text.
    screen->log.clear();
    auto linked = layout(1, 0, post(0, "看 http://qv.example.com/x 吧"), 120);
    linked->setRichText(richText("看 http://qv.example.com/x 吧", kWidth - 24));
    normal->setLayout(linked);
    const auto& frame = *linked->richText()->frame();
    const auto& line = frame.lines[0];
    const double x = line.line->offsetForStringIndex(6);
    tap(in(*normal->richLabel(), {x + 2, line.rect.midY()}));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"link http://qv.example.com/x"}));
}

TEST_F(FGPostRows, TheMoodRowNamesItsSourceOnlyInTheDetail) {
    auto mood = std::make_shared<QVFGFeedMoodItem>();
    mood->text = text("开心");
    mood->anchorName = text("乐队主唱阿木");
    mood->avatarURL = text("http://127.0.0.1:1/a.png");
    auto list = QVFGCell::cellWithLayout(layout(2, 0, mood, 120), screen);
    auto listRow = std::dynamic_pointer_cast<QVFGFeedModeCell>(list);
    ASSERT_TRUE(listRow);
    EXPECT_TRUE(listRow->fromButton()->hidden());
    EXPECT_DOUBLE_EQ(listRow->innerView()->frame().height(), 120);
    // The grey panel under the header, at least 70 high, the mood icon over the avatar.
    const auto panel = listRow->containerView()->frame();
    EXPECT_DOUBLE_EQ(panel.minY(), listRow->avatarInfo()->frame().maxY());
    EXPECT_DOUBLE_EQ(panel.height(), 70);
    EXPECT_EQ(listRow->moodView()->center(), (gfx::Point{35, 35}));
    EXPECT_EQ(listRow->avatarView()->center(), (gfx::Point{35, 30}));
    auto tall = layout(2, 0, mood, 200);
    tall->setRichText(richText("一\n二\n三\n四\n五\n六", kWidth - 109));
    listRow->setLayout(tall);
    const double textHeight = tall->richText()->size().height;
    ASSERT_GT(textHeight, 60);
    EXPECT_DOUBLE_EQ(listRow->containerView()->frame().height(), textHeight + 10);
    EXPECT_DOUBLE_EQ(listRow->richLabel()->frame().minY(), (textHeight + 10) / 2 - textHeight / 2);
    EXPECT_DOUBLE_EQ(listRow->richLabel()->frame().height(), textHeight + 4);

    auto detail = std::dynamic_pointer_cast<QVFGFeedModeCell>(QVFGCell::cellWithLayout(layout(2, 1, mood, 152), screen));
    ASSERT_TRUE(detail);
    EXPECT_DOUBLE_EQ(detail->innerView()->frame().height(), 152 - QVFGFeedModeCell::kDetailShorter);
    const auto& from = *detail->fromButton();
    EXPECT_FALSE(from.hidden());
    ASSERT_TRUE(from.currentImage());
    EXPECT_DOUBLE_EQ(from.frame().width(), from.currentImage()->size().width);
    EXPECT_DOUBLE_EQ(from.frame().maxY(), detail->innerView()->frame().height() - 2);
    EXPECT_EQ(QVFGFeedModeCell::sourceLineText("乐队主唱阿木"), "来自乐队主唱阿木的动态");
}

// ---- Comment, sponsor-label and toolbar rows

using FGCommentRows = FGCellsTest;

TEST_F(FGCommentRows, TheSeeAllRowReactsToItsButtonOnly) {
    auto item = post(0, "x");
    item->commentCount = 12;
    auto seeAll = std::make_shared<QVFGCommentItem>();
    seeAll->isSeeMore = true;
    seeAll->item = item;
    auto cell = show<QVFGCommentCell>(layout(5, 0, seeAll, 31));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->seeMoreButton()->currentTitle(), "查看全部12条评论");
    EXPECT_TRUE(cell->richLabel()->hidden());
    EXPECT_FALSE(cell->seeMoreArrow()->hidden());
    EXPECT_DOUBLE_EQ(cell->seeMoreArrow()->frame().minX(), cell->seeMoreButton()->frame().maxX() - 2);

    const auto before = QVAnalytics::shared().countOfEvent("v30_click_userpage_checkcomment");
    tap(in(*cell->innerView(), {kWidth - 4, 10}));
    EXPECT_TRUE(screen->log.empty());
    tap(centre(*cell->seeMoreButton()));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"seeMore yes"}));
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("v30_click_userpage_checkcomment"), before + 1);
}

TEST_F(FGCommentRows, ATapOnACommentRepliesOnceOnTheTextOrBesideIt) {
    auto comment = std::make_shared<QVFGCommentItem>();
    comment->text = text("好听");
    auto rowLayout = layout(5, 0, comment, 40);
    rowLayout->setRichText(richText("甲 回复 乙：好听", kWidth - 24));
    auto cell = show<QVFGCommentCell>(rowLayout);
    ASSERT_TRUE(cell);
    EXPECT_DOUBLE_EQ(cell->richLabel()->frame().height(), std::ceil(rowLayout->richText()->size().height + 6));
    tap(in(*cell->richLabel(), {15, cell->richLabel()->bounds().height() / 2}));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"comment"}));
    tap(in(*cell->innerView(), {kWidth - 5, 20}));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"comment", "comment"}));
}

TEST_F(FGCommentRows, TheSponsorLineNamesTheFirstFourNamedSponsors) {
    auto sponsor = [](const char* name, std::int32_t count, std::uint64_t time) {
        auto reward = std::make_shared<QVFGRewardItem>();
        if (name) reward->userName = text(name);
        reward->count = count;
        reward->timestamp = time;
        return reward;
    };
    const struct {
        std::vector<std::shared_ptr<QVFGRewardItem>> rank;
        std::string line;
    } cases[] = {
        {{sponsor("A", 5, 1), sponsor("B", 3, 1), sponsor("C", 1, 1)}, "A\xEF\xBF\xBCX5，B\xEF\xBF\xBCX3，C\xEF\xBF\xBCX1"},
        {{sponsor("A", 9, 1), sponsor("B", 8, 1), sponsor("C", 7, 1), sponsor("D", 6, 1), sponsor("E", 5, 1)},
         "A\xEF\xBF\xBCX9，B\xEF\xBF\xBCX8，C\xEF\xBF\xBCX7，D\xEF\xBF\xBCX6"},
        {{sponsor(nullptr, 9, 1), sponsor("B", 8, 1)}, "，B\xEF\xBF\xBCX8"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        auto item = post(0, "x");
        item->rewardCount = 9;
        item->setRewardRank(c.rank);
        auto cell = show<QVFGRewardLabelCell>(layout(6, 1, item, 20));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->labelTitle()->text(), "赞助榜");
        EXPECT_EQ(cell->labelCount()->text(), "(9): ");
        EXPECT_EQ(cell->displayedText(), "赞助榜(9)");
        ASSERT_TRUE(cell->labelRank()->layout());
        EXPECT_EQ(cell->labelRank()->layout()->text()->string(), c.line);
        EXPECT_DOUBLE_EQ(cell->labelRank()->frame().minX(), cell->labelCount()->frame().maxX());
        EXPECT_DOUBLE_EQ(cell->labelRank()->frame().maxX(), std::ceil(kWidth - 12 - cell->labelCount()->frame().maxX()) +
                                                                cell->labelCount()->frame().maxX());
        cell->removeFromSuperview();
    }
}

TEST_F(FGCommentRows, TheSponsorLineOpensThePost) {
    auto item = post(0, "x");
    item->rewardCount = 1;
    auto cell = show<QVFGRewardLabelCell>(layout(6, 1, item, 25));
    ASSERT_TRUE(cell);
    const auto before = QVAnalytics::shared().countOfEvent("v30_click_userpage_checkinfo");
    tap(in(*cell->innerView(), {kWidth / 2, 12}));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"seeMore no"}));
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("v30_click_userpage_checkinfo"), before + 1);
}

TEST_F(FGCommentRows, TheToolbarFillsTheBarAndOpensNoMenu) {
    auto item = post(0, "x");
    item->role = 4;
    item->isLiked = true;
    item->likeCount = 12000;
    item->commentCount = 3;
    item->rewardCount = 7;
    auto cell = show<QVFGToolbarCell>(layout(8, 0, item, 49, 15));
    ASSERT_TRUE(cell);
    const auto& bar = *cell->actionView();
    EXPECT_TRUE(bar.isLike());
    EXPECT_EQ(bar.likeCount(), 12000u);
    EXPECT_EQ(bar.commentCount(), 3u);
    EXPECT_EQ(bar.rewardCount(), 7u);
    EXPECT_TRUE(bar.allowReward());
    EXPECT_DOUBLE_EQ(cell->contentView()->frame().height(), bar.frame().height());

    tap(centre(*bar.likeButton()));
    tap(centre(*bar.commentButton()));
    // The sponsor control's choice goes on with its count and flag.
    ASSERT_TRUE(bar.rewardControl()->didChoice());
    bar.rewardControl()->didChoice()(50, false);
    EXPECT_EQ(screen->log, (std::vector<std::string>{"like", "comment", "rewards 50"}));
    press(centre(*bar.commentButton()));
    EXPECT_TRUE(menuTitles().empty());

    // A fan's post cannot be sponsored; a mood item answers for itself.
    item->role = 0;
    cell->setLayout(layout(8, 0, item, 49));
    EXPECT_FALSE(bar.allowReward());
    // The bar keeps its height half a second later, whatever the table did.
    cell->contentView()->setFrame({0, 0, kWidth, 80});
    clock.advance(600ms);
    base::RunLoop::main().runPending();
    EXPECT_DOUBLE_EQ(cell->contentView()->frame().height(), bar.frame().height());
}

// ---- Notice, retry and load-more rows

using FGServiceRows = FGCellsTest;

TEST_F(FGServiceRows, TheLoadMoreRowShowsItsState) {
    const struct {
        std::uint64_t style;
        std::uint64_t state;
        bool spinning;
        const char* text;
    } cases[] = {{0, 1, true, "正在加载中..."}, {0, 2, false, "上拉加载更多"}, {0, 0, false, "木有更多内容了"},
                 {1, 0, false, ""},             {1, 1, true, "正在加载中..."}};
    for (const auto& c : cases) {
        auto cell = show<QVFGLoadmoreCell>(layout(13, c.style, base::Number::make(c.state), 50));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->state(), c.state);
        EXPECT_EQ(cell->indicator()->isAnimating(), c.spinning) << c.style << "/" << c.state;
        EXPECT_EQ(cell->indicator()->hidden(), !c.spinning) << c.style << "/" << c.state;
        EXPECT_EQ(cell->label()->text(), c.text) << c.style << "/" << c.state;
        cell->removeFromSuperview();
    }
    // Loading, then more to load; an unknown state changes nothing on screen.
    auto cell = show<QVFGLoadmoreCell>(layout(13, 0, base::Number::make(1), 50));
    cell->setState(2);
    EXPECT_FALSE(cell->indicator()->isAnimating());
    EXPECT_EQ(cell->label()->text(), "上拉加载更多");
    cell->setState(7);
    EXPECT_EQ(cell->state(), 7u);
    EXPECT_EQ(cell->label()->text(), "上拉加载更多");
    // Made without a layout (picture mode) it counts as a list.
    auto bare = QVFGCell::create<QVFGLoadmoreCell>();
    bare->setState(0);
    EXPECT_EQ(bare->label()->text(), "木有更多内容了");
}

TEST_F(FGServiceRows, TheNoticeRowCentresItsCloseButtonAndReportsIt) {
    // A notice of two lines, laid out as the feed screens lay it out.
    const std::string notice = "周末现场欢迎你，周末现场欢迎你，周末现场欢迎你，周末现场欢迎你";
    auto rowLayout = QVFGLayout::layoutWithType(10, 0, text(notice));
    const double height = rowLayout->height();
    ASSERT_GT(height, 44);
    auto cell = show<QVFGNoticeCell>(rowLayout);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->noticeLabel()->text(), notice);
    EXPECT_DOUBLE_EQ(cell->backView()->frame().height(), height);
    EXPECT_DOUBLE_EQ(cell->noticeLabel()->frame().height(), height);
    EXPECT_DOUBLE_EQ(cell->closeButton()->center().y, height / 2);
    EXPECT_DOUBLE_EQ(cell->closeButton()->frame().maxX(), kWidth - 3);
    EXPECT_DOUBLE_EQ(cell->separatorLine()->frame().maxY(), cell->contentView()->bounds().height());
    tap(centre(*cell->closeButton()));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"notice"}));
}

TEST_F(FGServiceRows, TheRetryButtonHandsOverTheFailedPost) {
    auto failed = post(0, "没发出去");
    failed->isFake = true;
    failed->sendStatus = QVFGFeedItem::kSendFailed;
    auto cell = show<QVFGRetryCell>(layout(12, 0, failed, 50));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->retryButton()->currentTitle(), "内容发送失败");
    EXPECT_DOUBLE_EQ(cell->retryButton()->center().y, 25);
    tap(centre(*cell->retryButton()));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"retry"}));
    EXPECT_EQ(screen->retried, failed);
}

// ---- Picture mode

using FGPictureRows = FGCellsTest;

TEST_F(FGPictureRows, SevenPicturesMakeThreeRowsOfThirds) {
    std::vector<std::shared_ptr<QVFGSinglePicItem>> pictures;
    for (int i = 0; i < 7; ++i) {
        auto item = std::make_shared<QVFGSinglePicItem>();
        item->picURL = base::URL::URLWithString("http://127.0.0.1:1/pic" + std::to_string(i) + ".png");
        pictures.push_back(item);
    }
    std::vector<std::shared_ptr<QVFGSinglePicCell>> rows;
    for (std::size_t start = 0; start < pictures.size(); start += 3) {
        auto row = QVFGSinglePicCell::create();
        row->setDelegate(screen);
        row->setItems({pictures.begin() + static_cast<std::ptrdiff_t>(start),
                       pictures.begin() + static_cast<std::ptrdiff_t>(std::min(start + 3, pictures.size()))});
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 3u);
    const double xs[] = {0, 320.0 / 3, 640.0 / 3};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto frame = rows[0]->tiles()[i]->frame();
        EXPECT_NEAR(frame.minX(), xs[i], 1e-9);
        EXPECT_NEAR(frame.width(), 106.67, 0.005);
        EXPECT_DOUBLE_EQ(frame.height(), 107);
        EXPECT_FALSE(rows[1]->tiles()[i]->hidden());
        EXPECT_EQ(rows[2]->tiles()[i]->hidden(), i > 0);
    }
    EXPECT_NEAR(rows[0]->tiles()[1]->frame().minX(), 106.67, 0.005);
    EXPECT_DOUBLE_EQ(rows[0]->frame().height(), 107);

    rows[0]->setFrame({0, 0, kWidth, 107});
    window->addSubview(rows[0]);
    const auto before = QVAnalytics::shared().countOfEvent("v30_click_userpage_picmodeclickpic");
    tap(centre(*rows[0]->tiles()[2]));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"picture"}));
    EXPECT_EQ(screen->picked, pictures[2]);
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("v30_click_userpage_picmodeclickpic"), before + 1);
    // An empty tile does nothing; a reused row clears what it does not fill.
    rows[2]->didTapTile(1);
    rows[0]->setItems({pictures[6]});
    EXPECT_TRUE(rows[0]->tiles()[1]->hidden());
    EXPECT_EQ(rows[0]->tiles()[1]->image(), nullptr);
    EXPECT_EQ(screen->log.size(), 1u);
}

TEST_F(FGPictureRows, AnEmptyWallSaysSo) {
    auto cell = QVFGSinglePicEmptyCell::create();
    EXPECT_DOUBLE_EQ(cell->frame().height(), kHeight - 100);
    EXPECT_EQ(cell->textView()->displayedText(), "播客还没发图片动态哦，看看其他的吧！");
    EXPECT_DOUBLE_EQ(cell->imageView()->frame().minY(), 60);
    EXPECT_DOUBLE_EQ(cell->imageView()->center().x, kWidth / 2);
    EXPECT_DOUBLE_EQ(cell->textView()->center().y, cell->imageView()->frame().maxY() + 15);
}

} // namespace
