// The check-in rank rows and the tab strip on a 320-point phone, on the
// virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/FansGroup/Checkin/QVCheckInCalendarView.h"
#include "app/FansGroup/Checkin/QVFGCheckinCell.h"
#include "app/FansGroup/Checkin/QVFGCheckinRankCell.h"
#include "app/FansGroup/Checkin/QVFGCheckinRankView.h"
#include "app/FansGroup/Checkin/QVFGCheckinSingleCell.h"
#include "app/FansGroup/Checkin/QVFGCheckinViewer.h"
#include "app/FansGroup/Checkin/QVFGFdCheckinRankItem.h"
#include "app/FansGroup/Checkin/QVFGCheckinRankCells.h"
#include "app/FansGroup/Feed/QVFGCheckinUser.h"
#include "app/FansGroup/Feed/QVFGFeedCheckinItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "platform/base/Json.h"
#include "app/FansGroup/Checkin/QVFGCheckinUserRank.h"
#include "app/FansGroup/Checkin/QVPresentTabView.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/BaseUI/BaseTableViewCellClass.h"
#include "app/BaseUI/QVScrollView.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

constexpr double kRowsWidth = 320;
constexpr double kRowsHeight = 568;

class CheckinRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& device = base::DeviceSettings::shared();
        oldWidth_ = device.screenWidth();
        oldHeight_ = device.screenHeight();
        device.setScreenSize(kRowsWidth, kRowsHeight);
        host = ui::OffscreenHost::create();
        window = ui::Window::create({0, 0, kRowsWidth, kRowsHeight});
        host->setWindow(window);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window->setHidden(true);
        base::DeviceSettings::shared().setScreenSize(oldWidth_, oldHeight_);
    }

    template <class Cell>
    std::shared_ptr<Cell> row(int index, base::ObjectPtr object) {
        auto cell = std::static_pointer_cast<Cell>(
            BaseTableViewCellClass::of<Cell>().create(ui::TableViewCellStyle::Default, Cell::classObject().name()));
        cell->setIndexPath(ui::IndexPath(0, index));
        cell->setObject(std::move(object));
        cell->setFrame({0, 0, kRowsWidth, Cell::tableViewRowHeightForObject(nullptr, nullptr)});
        window->addSubview(cell);
        return cell;
    }
    static std::shared_ptr<QVFGCheckinUserRank> record(std::string_view name, std::int64_t sType, std::uint64_t rank) {
        auto made = std::make_shared<QVFGCheckinUserRank>();
        made->name = base::String::make(name);
        made->avatarURL = base::String::make("http://127.0.0.1:1/a.png");
        made->sType = sType;
        made->rank = rank;
        made->lastTime = 1700000000000;
        made->checkCount = 3;
        return made;
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;

private:
    double oldWidth_ = 0;
    double oldHeight_ = 0;
};

// ---- rank rows ---------------------------------------------------------------

using FGCheckinRankRows = CheckinRowsTest;

TEST_F(FGCheckinRankRows, HeightsByRowClass) {
    auto filler = std::make_shared<QVUserProfilePlaceholderItem>();
    filler->height = 171.5;
    auto rank = record("a", 0, 1);
    for (const base::ObjectPtr& object : {base::ObjectPtr(), base::ObjectPtr(rank), base::ObjectPtr(filler)}) {
        EXPECT_EQ(BaseTableViewCellClass::of<QVFGCheckinRankTallCell>().tableViewRowHeightForObject(nullptr, object), 54);
        EXPECT_EQ(BaseTableViewCellClass::of<QVFGCheckinRankShortCell>().tableViewRowHeightForObject(nullptr, object), 26);
        EXPECT_EQ(BaseTableViewCellClass::of<QVFGCheckinRankDotCell>().tableViewRowHeightForObject(nullptr, object), 26);
    }
    const auto& fillerClass = BaseTableViewCellClass::of<QVUserProfilePlaceholderCell>();
    EXPECT_EQ(fillerClass.tableViewRowHeightForObject(nullptr, filler), 171.5);
    EXPECT_EQ(fillerClass.tableViewRowHeightForObject(nullptr, rank), 0);
}

// An empty record shows the placeholder look; a reused row forgets the
// earlier record; the medal follows the index path, not the rank.
TEST_F(FGCheckinRankRows, TallRowShowsAndForgetsARecord) {
    auto filled = record("星光小鹿", 0, 12);
    filled->isInRank = true;
    auto cell = row<QVFGCheckinRankTallCell>(1, filled);
    EXPECT_EQ(cell->nameLabel()->text(), "星光小鹿");
    EXPECT_EQ(cell->nameLabel()->textColor(), gfx::Color::fromRgb(0xf59198));
    EXPECT_EQ(cell->timeLabel()->text(), QVFGCheckinRankRow::timeText(*filled));
    EXPECT_NE(cell->timeLabel()->text(), "快去签到");
    EXPECT_EQ(cell->avatarView()->imageURL(), "http://127.0.0.1:1/a.png");
    auto medal = ImageResource::imageForKey("checkinRank_2");
    ASSERT_TRUE(medal);
    EXPECT_EQ(cell->gradeView()->image(), medal);
    EXPECT_EQ(cell->gradeView()->frame().size, medal->size());

    cell->setObject(std::make_shared<QVFGCheckinUserRank>());
    clock.advance(16ms);
    EXPECT_EQ(cell->nameLabel()->text(), "虚位以待");
    EXPECT_EQ(cell->nameLabel()->textColor(), gfx::Color::fromRgb(0x2d2d2d));
    EXPECT_EQ(cell->timeLabel()->text(), "快去签到");
    EXPECT_EQ(cell->avatarView()->imageURL(), "");
    EXPECT_EQ(cell->avatarView()->image(), ImageResource::imageForKey("avatar_placeholder_gray"));
}

TEST_F(FGCheckinRankRows, TimeOrDayCount) {
    // 08:05:09 on the device's clock zone, as the row formats it.
    base::DateFormatter parse("yyyy-MM-dd HH:mm:ss");
    auto morning = parse.dateFromString("2026-12-16 08:05:09");
    ASSERT_TRUE(morning);
    const auto ms = static_cast<std::uint64_t>(morning->timeIntervalSince1970() * 1000);
    struct Case {
        std::int64_t sType;
        std::uint64_t lastTime;
        std::int64_t checkCount;
        const char* text;
    } cases[] = {
        {1, ms, 5, "签到5天"}, {1, ms, 0, "快去签到"}, {0, 0, 5, "快去签到"}, {0, ms, 0, "08:05:09 签到"},
    };
    for (const auto& c : cases) {
        QVFGCheckinUserRank rank;
        rank.sType = c.sType;
        rank.lastTime = c.lastTime;
        rank.checkCount = c.checkCount;
        EXPECT_EQ(QVFGCheckinRankRow::timeText(rank), c.text) << c.sType << " " << c.checkCount;
    }
}

// The short row puts the name 8 points after the number's text, and the
// badges 3 points after the name's text.
TEST_F(FGCheckinRankRows, ShortRowPlacesNameAndBadges) {
    auto rank = record("观众乙", 1, 123);
    rank->role = 8;
    rank->level = 5;
    auto cell = row<QVFGCheckinRankShortCell>(5, rank);
    EXPECT_EQ(cell->numLabel()->text(), "123");
    const double numberWidth = sizeForFont("123", cell->numLabel()->font(), cell->numLabel()->frame().size,
                                           typeset::LineBreakMode::TruncateTail)
                                   .width;
    EXPECT_GT(numberWidth, 0);
    EXPECT_DOUBLE_EQ(cell->nameLabel()->frame().minX(), 10 + numberWidth + 8);
    EXPECT_EQ(cell->timeLabel()->text(), "签到3天");
    const double nameEnd = cell->nameLabel()->frame().minX() +
                           sizeForFont("观众乙", cell->nameLabel()->font(), cell->nameLabel()->frame().size,
                                       typeset::LineBreakMode::TruncateTail)
                               .width;
    auto role = QVFGLayout::imageForRole(8);
    auto level = LevelImageManager::getLevelImage(5, 1);
    ASSERT_TRUE(role);
    EXPECT_FALSE(cell->roleView()->hidden());
    EXPECT_DOUBLE_EQ(cell->roleView()->frame().minX(), nameEnd + 3);
    EXPECT_DOUBLE_EQ(cell->roleView()->frame().midY(), cell->nameLabel()->frame().midY());
    if (level) {
        EXPECT_FALSE(cell->levelView()->hidden());
        EXPECT_DOUBLE_EQ(cell->levelView()->frame().minX(), cell->roleView()->frame().maxX() + 3);
    }
    // Without a role the level badge follows the name.
    rank->role = 0;
    cell->setObject(rank);
    EXPECT_TRUE(cell->roleView()->hidden());
    if (level) {
        EXPECT_DOUBLE_EQ(cell->levelView()->frame().minX(), nameEnd + 3);
    }
}

TEST_F(FGCheckinRankRows, DotRowShowsFiveStops) {
    auto cell = row<QVFGCheckinRankDotCell>(5, record("x", 0, 6));
    ASSERT_TRUE(cell->dotLabel());
    EXPECT_EQ(cell->dotLabel()->text(), ".....");
    EXPECT_EQ(cell->dotLabel()->frame(), (gfx::Rect{10, 11, 25, 15}));
}

// ---- tab strip -----------------------------------------------------------------

using FGPresentTab = CheckinRowsTest;

TEST_F(FGPresentTab, TwoTitlesShareTheWidth) {
    auto strip = QVPresentTabView::create({0, 0, kRowsWidth, 40});
    strip->setTitleArray({"今日榜单", "本月榜单"});
    strip->resetTab();
    ASSERT_EQ(strip->buttonArray().size(), 2u);
    EXPECT_EQ(strip->buttonArray()[0]->frame(), (gfx::Rect{0, 0, 160, 40}));
    EXPECT_EQ(strip->buttonArray()[1]->frame(), (gfx::Rect{160, 0, 160, 40}));
    EXPECT_FALSE(strip->lineArray()[0]->hidden());
    EXPECT_TRUE(strip->lineArray()[1]->hidden());
    EXPECT_EQ(strip->buttonArray()[0]->currentTitleColor(), QVPresentTabView::selectedColor());
    EXPECT_EQ(strip->buttonArray()[1]->currentTitleColor(), QVPresentTabView::normalColor());
    EXPECT_EQ(strip->indicatorImView()->frame(), (gfx::Rect{0, 37, 160, 3}));
    ASSERT_TRUE(strip->tabRankToast());
    EXPECT_EQ(strip->tabRankToast()->superview(), strip->buttonArray()[1]);
    EXPECT_EQ(strip->tabRankToast()->frame().size, (gfx::Size{44, 14}));
}

TEST_F(FGPresentTab, FiveTitlesShareTheWidthLessTwo) {
    auto strip = QVPresentTabView::create({0, 0, kRowsWidth, 40});
    strip->type = 1;
    strip->setTitleArray({"a", "b", "c", "d", "e"});
    EXPECT_FALSE(strip->tabRankToast());
    for (const auto& button : strip->buttonArray()) EXPECT_DOUBLE_EQ(button->frame().width(), (kRowsWidth - 2) / 5);
    EXPECT_DOUBLE_EQ(strip->scrollView()->contentSize().width, kRowsWidth - 2);
}

// A long title widens its tab; selecting a far tab scrolls it toward the
// middle without passing either end.
TEST_F(FGPresentTab, LongTitleWidensAndSelectionScrollsWithinTheEnds) {
    auto strip = QVPresentTabView::create({0, 0, kRowsWidth, 40});
    const std::string longTitle = "一个很长很长很长很长很长的标题";
    strip->setTitleArray({"甲", longTitle, "乙", "丙"});
    const double longWidth = widthForFont(longTitle, typeset::Font::systemFont(15)) + 20;
    ASSERT_GT(longWidth, kRowsWidth / 4);
    EXPECT_DOUBLE_EQ(strip->buttonArray()[1]->frame().width(), longWidth);
    const double content = strip->scrollView()->contentSize().width;
    ASSERT_GT(content, kRowsWidth);
    std::vector<std::int64_t> clicks;
    strip->tabClickBlock = [&](std::int64_t index) { clicks.push_back(index); };
    strip->tabButtonClick(3);
    clock.advance(1s);
    EXPECT_EQ(clicks, (std::vector<std::int64_t>{3}));
    EXPECT_DOUBLE_EQ(strip->scrollView()->contentOffset().x, content - kRowsWidth);
    strip->tabButtonClick(0);
    clock.advance(1s);
    EXPECT_DOUBLE_EQ(strip->scrollView()->contentOffset().x, 0);
}

TEST_F(FGPresentTab, ClicksWhileMovingAndSameIndexSwitchesDoNothing) {
    auto strip = QVPresentTabView::create({0, 0, kRowsWidth, 40});
    strip->setTitleArray({"今日榜单", "本月榜单"});
    strip->resetTab();
    int clicks = 0;
    strip->tabClickBlock = [&](std::int64_t) { ++clicks; };
    strip->isMoving = true;
    strip->tabButtonClick(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(strip->selectedIndex(), 0);
    strip->isMoving = false;
    strip->isRefreshing = [] { return true; };
    strip->tabButtonClick(1);
    EXPECT_EQ(clicks, 0);
    strip->isRefreshing = nullptr;

    int finished = 0;
    strip->switchTabIndex(0, [&] { ++finished; });
    clock.advance(1s);
    EXPECT_EQ(finished, 0);
    strip->isMoving = true;
    strip->tabRankToast()->setHidden(false);
    strip->switchTabIndex(1, [&] { ++finished; });
    EXPECT_EQ(finished, 0);
    clock.advance(1s);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(strip->selectedIndex(), 1);
    EXPECT_FALSE(strip->isMoving);
    EXPECT_TRUE(strip->tabRankToast()->hidden());
    EXPECT_EQ(strip->buttonArray()[1]->currentTitleColor(), QVPresentTabView::selectedColor());
    EXPECT_EQ(strip->buttonArray()[0]->currentTitleColor(), QVPresentTabView::normalColor());
}

TEST_F(FGPresentTab, ProgressModeBlendsAlphasAndBar) {
    auto strip = QVPresentTabView::create({0, 0, kRowsWidth, 40});
    strip->type = 1;
    strip->setTitleArray({"a", "b", "c", "d"});
    strip->beginUpdates();
    EXPECT_TRUE(strip->isUpdating());
    EXPECT_FALSE(strip->userInteractionEnabled());
    strip->setIndexProgress(1.25);
    const auto& buttons = strip->buttonArray();
    EXPECT_DOUBLE_EQ(buttons[0]->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(buttons[1]->alpha(), 0.875);
    EXPECT_DOUBLE_EQ(buttons[2]->alpha(), 0.625);
    EXPECT_DOUBLE_EQ(buttons[3]->alpha(), 0.5);
    const auto a = buttons[1]->frame();
    const auto b = buttons[2]->frame();
    const double width = 0.75 * a.width() + 0.25 * b.width() - 12;
    EXPECT_DOUBLE_EQ(strip->indicatorImView()->frame().width(), width);
    EXPECT_DOUBLE_EQ(strip->indicatorImView()->frame().midX(), 0.75 * a.midX() + 0.25 * b.midX());
    strip->endUpdates();
    EXPECT_FALSE(strip->isUpdating());
    EXPECT_TRUE(strip->userInteractionEnabled());
    EXPECT_EQ(strip->selectedIndex(), 1);
}

// ---- feed row 3 ------------------------------------------------------------------

using FGCheckinFeedRows = CheckinRowsTest;

// A type-6 board of n fans f1.. (checked in at `at`), the viewer's rank and time.
std::shared_ptr<QVFGFeedCheckinItem> board(int n, std::int64_t at, int rank, bool nameless = false) {
    std::string list = "[";
    for (int i = 1; i <= n; ++i) {
        if (i > 1) list += ",";
        const auto k = std::to_string(i);
        list += R"({"uid":"u)" + k + R"(","nn":")" + (nameless ? std::string() : "f" + k) +
                R"(","ul":2,"fu":"http://127.0.0.1:1/)" + k + R"(.png","tt":)" + std::to_string(at) + "}";
    }
    list += "]";
    const std::string json = R"({"type":6,"count":)" + std::to_string(n + 5) + R"(,"rank":)" + std::to_string(rank) +
                             R"(,"uct":)" + std::to_string(at) + R"(,"tt":)" + std::to_string(at) + R"(,"cis":)" + list +
                             "}";
    base::JsonReadingOptions options;
    auto parsed = base::Json::parse(json, options);
    EXPECT_TRUE(parsed);
    return std::dynamic_pointer_cast<QVFGFeedCheckinItem>(QVFGFeedItem::itemWithDic(parsed ? *parsed : nullptr));
}

std::vector<bool> shown(const QVFGCheckinCell& cell) {
    std::vector<bool> flags;
    for (const auto& entry : cell.userViews()) flags.push_back(!entry->hidden());
    return flags;
}

std::shared_ptr<QVFGCheckinCell> boardRow(const std::shared_ptr<QVFGFeedCheckinItem>& item, double height) {
    auto layout = QVFGLayout::layoutWithType(3, 0, item);
    EXPECT_EQ(layout->height(), height);
    auto cell = std::dynamic_pointer_cast<QVFGCheckinCell>(QVFGCell::cellWithLayout(layout, {}));
    EXPECT_TRUE(cell);
    if (cell) cell->setLayout(layout);
    return cell;
}

std::int64_t nowMs() { return static_cast<std::int64_t>(base::Date::now()->timeIntervalSince1970() * 1000); }

TEST_F(FGCheckinFeedRows, TodayWithTwoFans) {
    auto item = board(2, nowMs(), 1);
    ASSERT_TRUE(item && item->isToday);
    auto cell = boardRow(item, 165);
    ASSERT_TRUE(cell);
    std::vector<bool> expected(12, false);
    expected[0] = expected[1] = true;
    EXPECT_EQ(shown(*cell), expected);
    EXPECT_TRUE(cell->boardView()->hidden());
    EXPECT_EQ(cell->topLeftLabel()->text(), "粉丝签到");
    EXPECT_EQ(cell->topRightLabel()->text(), "7人已签到");
    auto big = std::static_pointer_cast<QVFGCheckinBigEntry>(cell->userViews()[1]);
    EXPECT_EQ(big->rankView->image(), ImageResource::imageForKey("sign_no2"));
    EXPECT_EQ(big->timeLabel->text(), QVFGCheckinCell::checkTime(item->users[1]->timestamp));
    EXPECT_TRUE(big->nameLabel->layout());
}

TEST_F(FGCheckinFeedRows, TodayFullBoardAppendsTheViewer) {
    const auto at = nowMs();
    auto item = board(10, at, 15);
    ASSERT_TRUE(item && item->isToday);
    auto cell = boardRow(item, 446);
    ASSERT_TRUE(cell);
    EXPECT_EQ(shown(*cell), std::vector<bool>(12, true));
    auto dots = std::static_pointer_cast<QVFGCheckinSmallEntry>(cell->userViews()[10]);
    EXPECT_EQ(dots->rankLabel->text(), "...");
    EXPECT_FALSE(dots->nameLabel->layout());
    EXPECT_EQ(dots->timeLabel->text(), "");
    auto own = std::static_pointer_cast<QVFGCheckinSmallEntry>(cell->userViews()[11]);
    EXPECT_EQ(own->rankLabel->text(), "15.");
    ASSERT_TRUE(own->nameLabel->layout());
    EXPECT_EQ(own->timeLabel->text(), QVFGCheckinCell::checkTime(at));
    EXPECT_DOUBLE_EQ(own->nameLabel->frame().minX(), widthForFont("15.", own->rankLabel->font()) + 2);
    // A reused row shows only the new board's entries.
    cell->setLayout(QVFGLayout::layoutWithType(3, 0, board(2, at, 1)));
    const auto after = shown(*cell);
    EXPECT_EQ(std::count(after.begin(), after.end(), true), 2);
}

TEST_F(FGCheckinFeedRows, EarlierDayShowsThePodium) {
    const auto at = nowMs() - 3LL * 86400 * 1000;
    auto item = board(1, at, 1, true);
    ASSERT_TRUE(item);
    ASSERT_FALSE(item->isToday);
    auto cell = boardRow(item, 171);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->boardView()->hidden());
    EXPECT_EQ(shown(*cell), std::vector<bool>(12, false));
    EXPECT_EQ(cell->borderNameLabels()[0]->text(), "...\n" + QVFGCheckinCell::checkTime(at));
    EXPECT_EQ(cell->borderNameLabels()[1]->text(), "------\n------");
    EXPECT_EQ(cell->borderNameLabels()[2]->text(), "------\n------");
    auto placeholder = ImageResource::imageForKey("avatar_placeholder_gray");
    clock.advance(16ms);
    EXPECT_EQ(cell->borderHeaderViews()[1]->image(), placeholder);
    EXPECT_EQ(cell->borderHeaderViews()[2]->image(), placeholder);
    EXPECT_EQ(cell->topLeftLabel()->text(), "6人已签到");
    EXPECT_EQ(cell->topRightLabel()->text(), DateNSDateExt::stringForFeed(*base::Date::make(static_cast<double>(at) / 1000)));
    auto background = QVFGCheckinCell::borderBackgroundImage();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->size(), (gfx::Size{kRowsWidth - 24, 110}));
}

// ---- feed rows 4 and 11 ----------------------------------------------------------

// What a feed screen hears from the check-in rows: the list a rank row asks
// for, and the check-in button's taps.
class CheckinRowScreen : public QVFGCellDelegate {
public:
    void cellDidClickGoCheckinList(QVFGCell& cell) override {
        if (auto* rank = dynamic_cast<QVFGCheckinRankCell*>(&cell)) lists.push_back(rank->cIndex);
    }
    void cellDidClickCheckin(QVFGCell&) override { ++checkins; }
    std::vector<std::int64_t> lists;
    int checkins = 0;
};

// A type-11 item with seven-row lists, 13 fans today, the viewer 13th today
// and `monthRank` in the month.
std::shared_ptr<QVFGFdCheckinRankItem> rankItem(std::int64_t monthRank) {
    std::string list = "[";
    for (int i = 1; i <= 7; ++i) {
        if (i > 1) list += ",";
        const auto k = std::to_string(i);
        list += R"({"userId":"u)" + k + R"(","userName":"f)" + k + R"(","level":2,"lastTime":1700000000000,"checkCount":)" +
                k + "}";
    }
    list += "]";
    const std::string json = R"({"type":11,"dr":13,"dc":13,"cd":1700000000000,"mcc":2,"mr":)" + std::to_string(monthRank) +
                             R"(,"tt":1700000000000,"day":)" + list + R"(,"month":)" + list + "}";
    base::JsonReadingOptions options;
    auto parsed = base::Json::parse(json, options);
    EXPECT_TRUE(parsed);
    QVFGCheckinViewer viewer;
    viewer.uid = base::String::make("10232");
    viewer.name = base::String::make("观众乙");
    return QVFGFdCheckinRankItem::itemWithViewer(parsed ? *parsed : nullptr, viewer);
}

class CheckinFeedRowsTest : public CheckinRowsTest {
protected:
    void SetUp() override {
        CheckinRowsTest::SetUp();
        screen = std::make_shared<CheckinRowScreen>();
    }
    std::shared_ptr<QVFGCheckinRankCell> rankRow(std::int64_t monthRank) {
        auto layout = QVFGLayout::layoutWithType(QVFGLayout::kTypeCheckinRank, 0, rankItem(monthRank));
        auto cell = std::dynamic_pointer_cast<QVFGCheckinRankCell>(QVFGCell::cellWithLayout(layout, screen));
        EXPECT_TRUE(cell);
        if (cell) window->addSubview(cell);
        return cell;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(16ms);
            base::RunLoop::main().runPending();
        }
    }
    void tap(gfx::Point at) {
        window->handlePointerEvent({ui::PointerEvent::Kind::Down, at, base::Clock::now()});
        clock.advance(50ms);
        window->handlePointerEvent({ui::PointerEvent::Kind::Up, at, base::Clock::now()});
        frames(30);
    }
    std::shared_ptr<CheckinRowScreen> screen;
};

using FGCheckinFeedRankRows = CheckinFeedRowsTest;

TEST_F(FGCheckinFeedRankRows, ShowsTheItemInThePreview) {
    auto cell = rankRow(3);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->frame().height(), 379);
    EXPECT_EQ(cell->innerView()->frame(), (gfx::Rect{0, 10, kRowsWidth, 379 - 21}));
    EXPECT_TRUE(cell->innerView()->clipsToBounds());
    const auto& rank = *cell->checkRank();
    EXPECT_EQ(rank.type, 0);
    EXPECT_EQ(rank.frame(), (gfx::Rect{0, 0, kRowsWidth, 379 - 11}));
    ASSERT_EQ(rank.dSource.size(), 7u);
    ASSERT_EQ(rank.mSource.size(), 7u);
    EXPECT_EQ(rank.dayList->numberOfRowsInSection(0), 7);
    // The viewer, 13th, is appended as the seventh row under the dots.
    auto own = base::as<QVFGCheckinUserRank>(rank.dSource[6]);
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isInRank);
    EXPECT_EQ(own->rank, 13u);
    EXPECT_EQ(own->name->utf8(), "观众乙");
    EXPECT_EQ(rank.dStatus->cribe->text(), "今日13人已签到");
    EXPECT_EQ(rank.mStatus->cribe->text(), "本月排名第3");
}

// The month status and the tab's bubble over the rows a reused row shows in
// turn: a new rank shows the bubble once, the same rank again leaves it as
// the user last saw it (here hidden by a page change), no rank hides it.
TEST_F(FGCheckinFeedRankRows, MonthRankAndItsBubble) {
    const struct {
        std::vector<std::int64_t> ranks;
        bool hideBetween;
        std::string status;
        bool bubbleShown;
        std::string bubble;
    } cases[] = {
        {{0}, false, "本月暂无排名", false, ""},
        {{1500}, false, "本月排名第1500", true, "999+"},
        {{999}, false, "本月排名第999", true, "第999名"},
        {{3}, false, "本月排名第3", true, "第3名"},
        {{3, 3}, false, "本月排名第3", true, "第3名"},
        {{3, 3}, true, "本月排名第3", false, ""},
        {{3, 5}, true, "本月排名第5", true, "第5名"},
        {{3, 0}, false, "本月暂无排名", false, ""},
    };
    for (const auto& c : cases) {
        auto cell = rankRow(c.ranks.front());
        ASSERT_TRUE(cell);
        const auto& bubble = cell->checkRank()->tab->tabRankToast();
        ASSERT_TRUE(bubble);
        for (std::size_t i = 1; i < c.ranks.size(); ++i) {
            if (c.hideBetween) bubble->setHidden(true);
            cell->setLayout(QVFGLayout::layoutWithType(QVFGLayout::kTypeCheckinRank, 0, rankItem(c.ranks[i])));
        }
        const auto last = c.ranks.back();
        EXPECT_EQ(cell->checkRank()->mStatus->cribe->text(), c.status) << last;
        EXPECT_EQ(!bubble->hidden(), c.bubbleShown) << last << (c.hideBetween ? " hidden between" : "");
        if (c.bubbleShown) {
            EXPECT_EQ(bubble->text(), c.bubble) << last;
        }
        EXPECT_EQ(cell->checkRank()->tab->toastNum, last);
        cell->removeFromSuperview();
    }
}

// A tap on the month page, after its tab was chosen, asks for the month list;
// one on the day page for the day list.
TEST_F(FGCheckinFeedRankRows, ATapOnAPageAsksForItsList) {
    auto cell = rankRow(3);
    ASSERT_TRUE(cell);
    frames(2);
    tap({80, 200});
    EXPECT_EQ(screen->lists, std::vector<std::int64_t>{0});
    EXPECT_EQ(cell->cIndex, 0);
    tap({kRowsWidth * 0.75, 30});
    frames(40);
    EXPECT_EQ(cell->checkRank()->bScroll->contentOffset().x, kRowsWidth);
    tap({kRowsWidth * 0.5, 200});
    EXPECT_EQ(screen->lists, (std::vector<std::int64_t>{0, 1}));
    EXPECT_EQ(cell->cIndex, 1);
}

using FGCheckinFeedSingleRows = CheckinFeedRowsTest;

// The older wall's button, checked or not, centred in the 62-point row.
TEST_F(FGCheckinFeedSingleRows, TheButtonShowsTheDayAndTheMonthCount) {
    const struct {
        const char* item;
        bool checked;
        std::string title;
    } cases[] = {
        {R"({"isChecked":true,"checkedCount":"5"})", true, "今日已签到,本月已签到5天"},
        {R"({"isChecked":true,"checkedCount":5})", true, "今日已签到,本月已签到5天"},
        {R"({"isChecked":false,"checkedCount":"5"})", false, "我要签到"},
        {R"({})", false, "我要签到"},
    };
    std::shared_ptr<QVFGCheckinSingleCell> cell;
    for (const auto& c : cases) {
        base::JsonReadingOptions options;
        auto parsed = base::Json::parse(c.item, options);
        ASSERT_TRUE(parsed) << c.item;
        auto layout = QVFGLayout::layoutWithType(QVFGLayout::kTypeCheckinSingle, 0, *parsed);
        // The first case makes the row, the others reuse it.
        if (!cell) {
            cell = std::dynamic_pointer_cast<QVFGCheckinSingleCell>(QVFGCell::cellWithLayout(layout, screen));
            ASSERT_TRUE(cell);
            window->addSubview(cell);
        } else {
            cell->setLayout(layout);
        }
        cell->layoutIfNeeded();
        cell->button()->layoutIfNeeded();
        EXPECT_EQ(cell->isChecked(), c.checked) << c.item;
        EXPECT_EQ(cell->button()->isChecked(), c.checked) << c.item;
        EXPECT_EQ(cell->button()->currentTitle(), c.title) << c.item;
        EXPECT_EQ(cell->innerView()->frame().height(), 62);
        EXPECT_EQ(cell->button()->frame(), (gfx::Rect{12, 12, kRowsWidth - 24, 38}));
    }
    frames(2);
    tap({kRowsWidth / 2, 31});
    EXPECT_EQ(screen->checkins, 1);
}

} // namespace
