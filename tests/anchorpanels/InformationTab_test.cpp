// The room's information page: row heights, the guardian row, the page's
// slots and setters, the cells and the podium.

#include <gtest/gtest.h>

#include <numbers>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/LiveHouse/Views/GiftPodium.h"
#include "app/LiveHouse/Views/NoticeBoardView.h"
#include "app/LiveHouse/Views/PatronusView.h"
#include "app/LiveHouse/Views/QVInformationDetailCell.h"
#include "app/LiveHouse/Views/QVInformationLayout.h"
#include "app/LiveHouse/Views/QVInformationNormalCell.h"
#include "app/LiveHouse/Views/QVInformationPatronusCell.h"
#include "app/LiveHouse/Views/QVInformationRankCell.h"
#include "app/LiveHouse/Views/QVInformationView.h"
#include "app/LiveHouse/Views/TopThreeView.h"
#include "app/BaseUI/QVTableView.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/LayerQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/base/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Pasteboard.h"
#include "tests/anchorpanels/AnchorPanelsTesting.h"

using namespace std::chrono_literals;
using anchor_testing::givers;
using anchor_testing::guardians;

namespace {

using anchor_testing::kMe;

class RecordingDelegate : public QVInformationCellDelegate {
public:
    void clickPatronusAction(const std::string& userId) override { clicked.push_back(userId); }
    void xuWeiYiDaiTapAction() override { ++placeholders; }
    void joinPatronusAction() override { ++joins; }
    void cellDidCLickShowMorPatronusBtn(QVInformationPatronusCell&) override { ++toggles; }
    std::vector<std::string> clicked;
    int placeholders = 0, joins = 0, toggles = 0;
};

std::shared_ptr<QVInformationPatronusCell> patronusCell(const std::shared_ptr<QVInformationLayout>& layout,
                                                        const std::shared_ptr<RecordingDelegate>& delegate = nullptr) {
    return std::dynamic_pointer_cast<QVInformationPatronusCell>(QVBaseInformationCell::cellWithLayout(layout, delegate));
}

std::shared_ptr<QVInformationLayout> guardianLayout(std::size_t n, bool own, bool expanded) {
    auto layout = QVInformationLayout::layoutWithPatronus(guardians(n, own ? kMe : "", n ? n - 1 : 0));
    layout->setPLoadType(expanded ? 1 : 0);
    layout->doLayout();
    return layout;
}

} // namespace

// ---- heights

TEST(InformationLayout, HeightsOfEveryKind) {
    anchor_testing::SignedIn me(kMe);
    EXPECT_EQ(QVInformationLayout::layoutWithRoom(nullptr)->height(), 0);
    EXPECT_FALSE(QVInformationLayout::layoutWithRoom(nullptr)->richText());

    auto placeholder = QVInformationLayout::layoutWithRoom(anchor_testing::room(nullptr));
    ASSERT_TRUE(placeholder->richText());
    EXPECT_EQ(placeholder->richText()->text()->string(), "频道暂无公告");
    EXPECT_EQ(placeholder->richText()->lineCount(), 1u);
    EXPECT_GT(placeholder->richText()->size().height, 0);
    EXPECT_DOUBLE_EQ(placeholder->height(), 131 + placeholder->richText()->size().height);
    const std::string blank = "  \n \n ";
    EXPECT_DOUBLE_EQ(QVInformationLayout::layoutWithRoom(anchor_testing::room(&blank))->height(), 131);

    struct Case {
        std::size_t n;
        bool own, expanded;
        double height;
    } cases[] = {
        {0, false, false, 193}, {3, false, false, 193}, {4, false, false, 271}, {5, false, false, 271},
        {8, true, false, 271},  {8, false, false, 347}, {20, false, false, 298}, {20, false, true, 610},
        {20, true, true, 532},  {32, false, false, 298}, {32, false, true, 766}, {32, true, true, 766},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guardianLayout(c.n, c.own, c.expanded)->height(), c.height)
            << c.n << (c.own ? " own" : "") << (c.expanded ? " expanded" : "");
    EXPECT_EQ(QVInformationLayout::layoutWithPatronus(std::nullopt)->height(), 193);

    auto three = QVInformationLayout::layoutWithRank(givers(3));
    EXPECT_EQ(three->height(), 180);
    EXPECT_TRUE(three->subLayouts().empty());
    auto users = givers(4);
    auto four = QVInformationLayout::layoutWithRank(users);
    EXPECT_EQ(four->height(), 170);
    ASSERT_EQ(four->subLayouts().size(), 1u);
    EXPECT_EQ(four->subLayouts()[0]->rankUser(), users[3]);
    EXPECT_EQ(users[3]->rankNum, 4);
    EXPECT_TRUE(users[3]->isLastObj);
    EXPECT_EQ(four->subLayouts()[0]->height(), 44);
    EXPECT_EQ(users[0]->rankNum, 0);
    EXPECT_EQ(QVInformationLayout::layoutWithType(7)->height(), 0);
}

// ---- the guardian row

TEST(GuardianRow, SeatsTitlesAndButtons) {
    anchor_testing::SignedIn me(kMe);
    struct Case {
        std::size_t n;
        bool own, expanded;
        std::size_t seats;
        int emptySeat;  // -1: none
        const char* title;
        const char* line;  // null: hidden
        const char* button;
    } cases[] = {
        {0, false, false, 1, 0, "TA的守护神(0/32)", nullptr, "成为TA的守护神"},
        {5, false, false, 6, 5, "TA的守护神(5/32)", nullptr, "成为TA的守护神"},
        {8, true, false, 8, -1, "TA的守护神(8/32)", nullptr, "延长我的守护"},
        {8, false, false, 9, 8, "TA的守护神(8/32)", nullptr, "成为TA的守护神"},
        {20, false, false, 8, -1, "TA的守护神(20/32)", "查看全部20位守护神", "成为TA的守护神"},
        {20, false, true, 21, 20, "TA的守护神(20/32)", "收起守护列表", "成为TA的守护神"},
        {20, true, true, 20, -1, "TA的守护神(20/32)", "收起守护列表", "延长我的守护"},
        {32, false, true, 32, -1, "TA的守护神(32/32)", "收起守护列表", "成为TA的守护神"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + (c.own ? " own" : "") + (c.expanded ? " expanded" : ""));
        auto cell = patronusCell(guardianLayout(c.n, c.own, c.expanded));
        ASSERT_TRUE(cell);
        const auto& seats = cell->allPatronusArray();
        ASSERT_EQ(seats.size(), c.seats);
        const double G = PatronusView::gap();
        for (std::size_t i = 0; i < seats.size(); ++i) {
            EXPECT_EQ(seats[i]->superview(), cell->innerView());
            EXPECT_DOUBLE_EQ(left(*seats[i]), 20 + static_cast<double>(i % 4) * (53 + G));
            EXPECT_DOUBLE_EQ(top(*seats[i]), bottom(*cell->blockImView()) + 15 + 78.0 * static_cast<double>(i / 4));
            EXPECT_EQ(seats[i]->type(), static_cast<int>(i) == c.emptySeat ? 1 : 0);
        }
        if (c.emptySeat >= 0) {
            EXPECT_EQ(seats[static_cast<std::size_t>(c.emptySeat)]->nameLabel()->text(), "虚位以待");
        }
        EXPECT_EQ(cell->cribeLabel()->text(), c.title);
        EXPECT_EQ(cell->joinBtn()->titleForState(ui::ControlState::Normal).value_or(""), c.button);
        if (c.line) {
            EXPECT_FALSE(cell->moreBtnLabel()->hidden());
            EXPECT_EQ(cell->moreBtnLabel()->text(), c.line);
            EXPECT_DOUBLE_EQ(top(*cell->moreBtnLabel()), bottom(*seats.back()));
            EXPECT_DOUBLE_EQ(top(*cell->joinBtn()), bottom(*cell->moreBtnLabel()));
            const bool turned = !cell->arrowsView()->transform().isIdentity();
            EXPECT_EQ(turned, c.expanded);
        } else {
            EXPECT_TRUE(cell->moreBtnLabel()->hidden());
            EXPECT_DOUBLE_EQ(top(*cell->joinBtn()), bottom(*seats.back()) + 13);
        }
    }
}

TEST(GuardianRow, OfflineSeatsDimAndSuperGuardiansWearTheBadge) {
    anchor_testing::SignedIn me(kMe);
    auto list = guardians(3);
    list[1]->isOnline = false;
    list[2]->isSuper = true;
    auto cell = patronusCell(QVInformationLayout::layoutWithPatronus(list));
    const auto& seats = cell->allPatronusArray();
    EXPECT_DOUBLE_EQ(seats[0]->avataView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(seats[1]->avataView()->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(seats[1]->levelView()->alpha(), 0.6);
    EXPECT_TRUE(seats[1]->levelView()->hidden());
    EXPECT_FALSE(seats[2]->levelView()->hidden());
    EXPECT_NE(seats[0]->nameLabel()->textColor(), seats[1]->nameLabel()->textColor());
}

TEST(GuardianRow, ShrinkingListLeavesNoStaleSeatAndReusedEmptySeatIsClean) {
    anchor_testing::SignedIn me(kMe);
    auto cell = patronusCell(guardianLayout(20, false, true));
    ASSERT_EQ(cell->allPatronusArray().size(), 21u);
    auto list = guardians(5);
    list[4]->isOnline = false;
    list[4]->isSuper = true;
    cell->setLayout(QVInformationLayout::layoutWithPatronus(list));
    ASSERT_EQ(cell->allPatronusArray().size(), 6u);
    // The fifth seat was dimmed and badged; the list of four reuses it as the empty seat.
    cell->setLayout(QVInformationLayout::layoutWithPatronus(guardians(4)));
    ASSERT_EQ(cell->allPatronusArray().size(), 5u);
    const auto& empty = cell->allPatronusArray()[4];
    EXPECT_EQ(empty->type(), 1);
    EXPECT_DOUBLE_EQ(empty->avataView()->alpha(), 1);
    EXPECT_TRUE(empty->levelView()->hidden());
    std::size_t onCard = 0;
    for (const auto& view : cell->innerView()->subviews())
        if (std::dynamic_pointer_cast<PatronusView>(view)) ++onCard;
    EXPECT_EQ(onCard, 5u);
    // A guardian's own list of four drops the empty seat.
    cell->setLayout(QVInformationLayout::layoutWithPatronus(guardians(4, kMe, 2)));
    EXPECT_EQ(cell->allPatronusArray().size(), 4u);
}

TEST(GuardianRow, TapsReachTheDelegate) {
    anchor_testing::SignedIn me(kMe);
    auto delegate = std::make_shared<RecordingDelegate>();
    auto cell = patronusCell(QVInformationLayout::layoutWithPatronus(guardians(2)), delegate);
    cell->allPatronusArray()[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    cell->allPatronusArray()[2]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    cell->joinBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(delegate->clicked, std::vector<std::string>{"1002"});
    EXPECT_EQ(delegate->placeholders, 1);
    EXPECT_EQ(delegate->joins, 1);
}

class GuardianArrival : public anchor_testing::WindowTest {};

TEST_F(GuardianArrival, PlaysOnTheUsersSeatOnlyWhenItIsShown) {
    anchor_testing::SignedIn me(kMe);
    for (bool expanded : {true, false}) {
        SCOPED_TRACE(expanded ? "expanded" : "collapsed");
        auto cell = patronusCell(guardianLayout(0, false, expanded));
        auto layout = QVInformationLayout::layoutWithPatronus(guardians(20, kMe, 11));
        layout->setPLoadType(expanded ? 1 : 0);
        cell->setLayout(layout);
        window_->addSubview(cell);
        cell->buySuccessAnimate();
        const auto& seats = cell->allPatronusArray();
        if (!expanded) {
            ASSERT_EQ(seats.size(), 8u);
            for (const auto& seat : seats) EXPECT_DOUBLE_EQ(seat->alpha(), 1);
        } else {
            ASSERT_GT(seats.size(), 11u);
            EXPECT_DOUBLE_EQ(seats[11]->alpha(), 1);  // the model value; the layer starts from 0 at 5×
            const auto* running = seats[11]->animationForKey("opacity").get();
            EXPECT_TRUE(running || seats[11]->hasAnimations());
            frames(400ms);
            EXPECT_FALSE(seats[11]->hasAnimations());
            EXPECT_DOUBLE_EQ(seats[11]->alpha(), 1);
            EXPECT_DOUBLE_EQ(LayerQVAdd::transformScale(*seats[11]), 1);
            EXPECT_FALSE(seats[10]->hasAnimations());
        }
        cell->removeFromSuperview();
    }
}

// ---- the page

class InformationPage : public anchor_testing::WindowTest {
protected:
    std::shared_ptr<QVInformationView> page(double height = 500, bool liveHouse = false) {
        auto made = QVInformationView::initWithFrame({0, 0, 375, height}, liveHouse);
        window_->addSubview(made);
        frames();
        return made;
    }
    static int rows(QVInformationView& view, int section) {
        return view.numberOfRowsInSection(*view.tableView(), section);
    }
};

TEST_F(InformationPage, NewPagesShowTheirSlots) {
    anchor_testing::SignedIn me(kMe);
    auto ordinary = page();
    EXPECT_EQ(rows(*ordinary, 0), 0);
    EXPECT_EQ(rows(*ordinary, 1), 1);
    EXPECT_EQ(rows(*ordinary, 2), 0);
    // Row 0 fills the page less the inset.
    EXPECT_EQ(ordinary->heightForRowAtIndexPath(*ordinary->tableView(), {1, 0}), 465);
    auto cell = std::dynamic_pointer_cast<QVInformationPatronusCell>(ordinary->visibleCell(1, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->cribeLabel()->text(), "TA的守护神(0/32)");
    ASSERT_EQ(cell->allPatronusArray().size(), 1u);
    EXPECT_EQ(cell->allPatronusArray()[0]->type(), 1);

    auto house = page(500, true);
    for (int section = 0; section < 3; ++section) EXPECT_EQ(rows(*house, section), 0);
    house->setPatronusArray(guardians(3));
    EXPECT_EQ(rows(*house, 1), 0);
}

TEST_F(InformationPage, LaterListsKeepTheExpandedState) {
    anchor_testing::SignedIn me(kMe);
    auto view = page();
    const auto listless = view->layoutAt(1);
    view->setPatronusArray(std::nullopt);
    EXPECT_EQ(view->layoutAt(1), listless);
    view->setPatronusArray(guardians(20));
    const auto first = view->layoutAt(1);
    EXPECT_NE(first, listless);
    frames();
    auto cell = std::dynamic_pointer_cast<QVInformationPatronusCell>(view->visibleCell(1, 0));
    ASSERT_TRUE(cell);
    cell->toggleShowMore();
    frames();
    EXPECT_EQ(first->pLoadType(), 1);
    EXPECT_EQ(first->height(), 610);
    view->setPatronusArray(guardians(24));
    EXPECT_EQ(view->layoutAt(1), first);
    EXPECT_EQ(first->pLoadType(), 1);
    frames();
    cell = std::dynamic_pointer_cast<QVInformationPatronusCell>(view->visibleCell(1, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->allPatronusArray().size(), 25u);
    EXPECT_EQ(cell->moreBtnLabel()->text(), "收起守护列表");
    cell->toggleShowMore();
    frames();
    EXPECT_EQ(first->pLoadType(), 2);
    EXPECT_EQ(first->height(), 298);
}

TEST_F(InformationPage, StarsFansAndLevelsReachTheVisibleCard) {
    anchor_testing::SignedIn me(kMe);
    auto view = page(600);
    // Without a detail card the values are only kept.
    view->setStars(5);
    view->setFans("99");
    EXPECT_EQ(view->stars(), 5);
    auto room = anchor_testing::room(nullptr, 1200, 0, 0);
    view->setLiveObj(room);
    frames();
    auto cell = std::dynamic_pointer_cast<QVInformationDetailCell>(view->visibleCell(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->coinLabel()->text(), "1200");
    view->setStars(5);
    EXPECT_EQ(cell->coinLabel()->text(), "1205");
    EXPECT_EQ(room->anchorObject->starNum, 1205);
    EXPECT_GT(left(*cell->segmentLine()), left(*cell->coinLabel()) + 10);
    view->setFans("4321");
    EXPECT_EQ(cell->attentLabel()->text(), "4321");
    EXPECT_EQ(room->anchorObject->fansNum, 4321);

    cell->progressView()->setProgress(0.25);
    view->setLevelDic(QVInformationView::LevelDic{{"hb", 0}, {"nb", 0}, {"cl", 7}});
    frames();
    EXPECT_DOUBLE_EQ(cell->progressView()->progress(), 0.25);
    EXPECT_EQ(cell->upgradeLabel()->text(), "差0星豆升级");
    EXPECT_EQ(room->anchorObject->anchorlevel, 7);
    view->setLevelDic(QVInformationView::LevelDic{{"hb", 300}, {"nb", 1234567}, {"cl", 7}});
    frames();
    EXPECT_EQ(cell->upgradeLabel()->text(), "差1,234,567星豆升级");
    EXPECT_NEAR(cell->progressView()->progress(), 300.0 / 1234867, 1e-9);
}

TEST_F(InformationPage, RankingRowsFollowThePodium) {
    anchor_testing::SignedIn me(kMe);
    auto view = page(400, true);
    auto users = givers(5);
    users[4] = LivingRankUserObject::initWithDic(base::Json::parse(R"({"userId":"2005","nickName":"没有星币"})").valueOr(nullptr));
    ASSERT_TRUE(users[4]);
    view->setRankUsers(users);
    frames();
    EXPECT_EQ(rows(*view, 2), 3);
    auto podium = std::dynamic_pointer_cast<QVInformationRankCell>(view->visibleCell(2, 0));
    ASSERT_TRUE(podium);
    EXPECT_EQ(height(*podium->topThreeView()), 155);
    EXPECT_EQ(podium->topThreeView()->podium().placeLabels()[0]->text(), "第1名");
    // Row 0 fills the page: the entries are further down.
    view->tableView()->scrollToRowAtIndexPath({2, 2}, ui::TableViewScrollPosition::Bottom, false);
    frames();
    auto fourth = std::dynamic_pointer_cast<QVInformationNormalCell>(view->visibleCell(2, 1));
    auto last = std::dynamic_pointer_cast<QVInformationNormalCell>(view->visibleCell(2, 2));
    ASSERT_TRUE(fourth && last);
    EXPECT_EQ(fourth->rankLabel()->text(), "4.");
    EXPECT_FALSE(fourth->bottomLine()->hidden());
    EXPECT_EQ(last->rankLabel()->text(), "5.");
    EXPECT_EQ(last->coinLabel()->text(), "0");
    EXPECT_TRUE(last->bottomLine()->hidden());
}

// ---- cells

TEST(InformationCells, FactoryByKind) {
    EXPECT_FALSE(QVBaseInformationCell::cellWithLayout(nullptr, {}));
    auto other = QVBaseInformationCell::cellWithLayout(QVInformationLayout::layoutWithType(7), {});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->dumpClassName(), "QVBaseInformationCell");
    EXPECT_EQ(other->reuseIdentifier(), "7");
    EXPECT_TRUE(other->innerView()->subviews().empty());
}

TEST(InformationCells, EntryNamesCutAtDisplayLengthSeven) {
    struct Case {
        std::string name, shown;
    } cases[] = {
        {"一二三四五六七八九十", "一二三四五六..."},
        {"一二三四五六七", "一二三四五六七"},
        {"abcdefghijklmn", "abcdefghijklmn"},
        {"abcdefghijklmno", "abcdefghijklm..."},
    };
    for (const auto& c : cases) {
        auto entry = anchor_testing::giver("1", 1234567, c.name);
        entry->rankNum = 4;
        auto cell = std::dynamic_pointer_cast<QVInformationNormalCell>(
            QVBaseInformationCell::cellWithLayout(QVInformationLayout::layoutWithRankUser(entry), {}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nameLabel()->text(), c.shown) << c.name;
        EXPECT_EQ(cell->coinLabel()->text(), "1234567");
        EXPECT_GT(left(*cell->levelImageView()), left(*cell->nameLabel()));
    }
}

class CopyMenu : public anchor_testing::WindowTest {};

TEST_F(CopyMenu, OnlyABeganLongPressCopiesTheNotice) {
    anchor_testing::SignedIn me(kMe);
    const std::string notice = "今晚八点见";
    auto cell = std::dynamic_pointer_cast<QVInformationDetailCell>(QVBaseInformationCell::cellWithLayout(
        QVInformationLayout::layoutWithRoom(anchor_testing::room(&notice)), {}));
    ASSERT_TRUE(cell);
    window_->addSubview(cell);
    frames();
    auto& menu = ui::EditMenu::shared();
    menu.setMenuVisible(false, false);
    ui::Pasteboard::general().setString("before");
    ASSERT_FALSE(cell->longGestureView()->gestureRecognizers().empty());
    auto press = cell->longGestureView()->gestureRecognizers().front();
    cell->doShowMenu(press);  // still possible: nothing
    EXPECT_FALSE(menu.isMenuVisible());
    // A plain view as the sender points the menu but copies nothing.
    cell->doShowMenu(cell->noBoardView());
    EXPECT_TRUE(menu.isMenuVisible());
    EXPECT_TRUE(menu.performMenuAction(QVBaseInformationCell::kCopyAction));
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), "before");

    press->setState(ui::GestureRecognizerState::Began);
    ASSERT_TRUE(menu.isMenuVisible());
    std::vector<std::string> titles;
    for (const auto& item : menu.shownMenuItems()) titles.push_back(item.title);
    EXPECT_EQ(titles, std::vector<std::string>{"复制文字"});
    EXPECT_TRUE(menu.performMenuAction(QVBaseInformationCell::kCopyAction));
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), notice);
    cell->removeFromSuperview();
}

// ---- the podium

class Podium : public anchor_testing::WindowTest {};

TEST_F(Podium, TwoGiversLeaveThirdPlaceEmptyAndTapsNeedAnOccupiedAvatar) {
    auto podium = TopThreeView::create({10, 15, 355, 155});
    window_->addSubview(podium);
    std::vector<std::string> tapped;
    podium->setTapAction([&](const std::shared_ptr<ui::View>&, const std::shared_ptr<LivingRankUserObject>& user) {
        tapped.push_back(user->userId->utf8());
    });
    podium->setRankUsers(givers(2));
    frames();
    const auto& parts = podium->podium();
    EXPECT_EQ(parts.nameLabels()[2]->text(), "------");
    EXPECT_EQ(parts.coinLabels()[2]->text(), "------");
    EXPECT_TRUE(parts.coinIcons()[2]->hidden());
    EXPECT_FALSE(parts.coinIcons()[1]->hidden());
    // The coin icon starts where the centred number ends.
    const auto& coins = parts.coinLabels()[0];
    const double numberRight = (width(*coins) + widthForFont(coins->text(), coins->font())) / 2;
    EXPECT_DOUBLE_EQ(left(*parts.coinIcons()[0]), numberRight);

    const auto centre = [&](int place) {
        const auto& frame = parts.avatarFrames()[static_cast<std::size_t>(place)];
        return frame->center();
    };
    podium->avatarTap(0, {2, 2});       // the column beside the frame
    podium->avatarTap(2, centre(2));    // an empty place
    EXPECT_TRUE(tapped.empty());
    podium->avatarTap(1, centre(1));
    EXPECT_EQ(tapped, std::vector<std::string>{"2002"});
}

TEST_F(Podium, EveryPodiumKeepsItsOwnViews) {
    auto first = TopThreeView::create({0, 0, 355, 155});
    auto second = TopThreeView::create({0, 200, 355, 155});
    window_->addSubview(first);
    window_->addSubview(second);
    first->setRankUsers(givers(3));
    second->setRankUsers({});
    frames();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(first->podium().columns()[static_cast<std::size_t>(k)]->superview(), first->contentView());
        EXPECT_EQ(second->podium().columns()[static_cast<std::size_t>(k)]->superview(), second->contentView());
        EXPECT_NE(first->podium().nameLabels()[static_cast<std::size_t>(k)]->text(), "------");
        EXPECT_EQ(second->podium().nameLabels()[static_cast<std::size_t>(k)]->text(), "------");
    }
}
