// The honor roll, its rows, the purchase sheet and the older panel,
// offscreen on the virtual clock, against the stand-in and its chat server
// where they talk to it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/QVLoadMore.h"
#include "app/BaseUI/QVTableView.h"
#include "app/BaseUI/VUNRefreshTableHeaderView.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Guardian/HRHonorsViewModel.h"
#include "app/Room/Guardian/HRPatronusListViewModel.h"
#include "app/Room/Guardian/HRUserInfoObject.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Guardian/QVPatronusProduct.h"
#include "app/Room/Guardian/QVPatronusView.h"
#include "app/Room/Guardian/RMHonorRollViewController.h"
#include "app/Room/Guardian/RMPatronusViewController.h"
#include "app/Room/Guardian/RMPatronusViewModel.h"
#include "app/Room/Guardian/Views/HRCategoryTableCell.h"
#include "app/Room/Guardian/Views/HRCollectionTableCell.h"
#include "app/Room/Guardian/Views/HRHonorUserTableCell.h"
#include "app/Room/Guardian/Views/HRTitleTableCell.h"
#include "app/Room/Guardian/Views/HonorProductView.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/FansGroup/QVActiveMedalImageView.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Text/QVLabel.h"
#include "app/Tools/Views/QVBlockAlertView.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "tests/guardian/GuardianTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using guardian_testing::post;
using guardian_testing::requestsUnder;

std::string shownText(const std::shared_ptr<ui::View>& view) {
    if (!view || view->hidden()) return {};
    if (!view->displayedText().empty()) return view->displayedText();
    for (const auto& child : view->subviews())
        if (auto text = shownText(child); !text.empty()) return text;
    return {};
}

std::string hudText(const ui::View& view) {
    for (const auto& hud : ui::ProgressHUD::allHUDsForView(view))
        if (auto text = shownText(hud); !text.empty()) return text;
    return {};
}

void tap(const std::shared_ptr<ui::Button>& button) {
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

class HonorScreensTest : public guardian_testing::GuardianTest {
protected:
    void SetUp() override {
        GuardianTest::SetUp();
        if (HasFatalFailure()) return;
        post(*standIn_, "__test/fault/clear", "{}");
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        post(*standIn_, "__test/fault/clear", "{}");
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        GuardianTest::TearDown();
    }
    void frames(base::Duration time = 500ms) {
        for (auto t = base::Duration::zero(); t < time; t += 16ms) clock_.advance(16ms);
        window_->layoutTree();
    }
    // Frames until the check holds, the network answering in real time.
    bool waitFor(const std::function<bool()>& check) {
        return until([&] {
            frames(32ms);
            return check();
        });
    }
    // Signed in as `userId` in the room, the honor roll pushed and its first load done.
    std::shared_ptr<RMHonorRollViewController> openRoll(const std::string& roomId, const std::string& userId,
                                                        std::int64_t categoryType = 0) {
        auto room = enter(roomId, userId);
        auto roll = RMHonorRollViewController::create();
        roll->roomObject = room;
        roll->categoryType = categoryType;
        nav_ = ui::NavigationController::create(roll);
        window_->setRootViewController(nav_);
        frames();
        EXPECT_TRUE(waitFor([&] { return !roll->honorList().empty() && !roll->tableView()->tableFooterView(); }));
        frames();
        return roll;
    }
    std::shared_ptr<RMPatronusViewController> openSheet(const std::shared_ptr<RMHonorRollViewController>& roll) {
        roll->buyPatronus();
        frames();
        auto sheet = roll->patronusViewController();
        EXPECT_TRUE(sheet);
        if (!sheet) return nullptr;
        EXPECT_TRUE(waitFor([&] { return sheet->patronusViewModel()->buyState() != 0; }));
        frames();
        return sheet;
    }
    std::int64_t buys() { return requestsUnder(*standIn_, "v2/room/patronsaint/buy"); }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> nav_;
};

// ---- the roll

TEST_F(HonorScreensTest, OpenedOnTheCoinsBoardSelectsItsTabsAndScrolls) {
    // Enough entries that the boards can stand at the top.
    std::string entries;
    for (int i = 1; i <= 12; ++i) entries += (i > 1 ? "," : "") + std::string(R"({"rank":)") + std::to_string(i) + R"(,"nickName":"粉丝","coins":5})";
    post(*standIn_, "__test/honor/board", R"({"rid":"20001","board":"gold","shape":"array","entries":[)" + entries + "]}");
    const auto before = requestsUnder(*standIn_, "v2/show/20001/top/gold");
    auto roll = openRoll("20001", "10232", 4);
    EXPECT_EQ(roll->currentCategoryType(), 4);
    EXPECT_EQ(roll->categoryType, 0);
    EXPECT_EQ(requestsUnder(*standIn_, "v2/show/20001/top/gold"), before + 1);
    auto tabs = std::dynamic_pointer_cast<HRCategoryTableCell>(roll->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->selectedKey(), 3);
    ASSERT_TRUE(roll->subCategoryCell());
    EXPECT_EQ(roll->subCategoryCell()->selectedKey(), 4);
    EXPECT_GT(roll->tableView()->contentOffset().y, 100) << "the boards stand at the top";
}

TEST_F(HonorScreensTest, BoardsComeFromTheCacheOnceLoadedAndARefreshLoadsThemAgain) {
    const auto week = requestsUnder(*standIn_, "v2/show/20001/top/week");
    const auto screen = requestsUnder(*standIn_, "v2/show/20001/top/screen");
    auto roll = openRoll("20001", "10232");
    EXPECT_EQ(roll->currentCategoryType(), 1);
    EXPECT_LT(roll->tableView()->contentOffset().y, 1) << "no scroll from the room";
    auto tabs = std::dynamic_pointer_cast<HRCategoryTableCell>(roll->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(tabs);
    tap(tabs->categoryButtonForIndex(1));
    ASSERT_TRUE(waitFor([&] { return roll->currentCategoryType() == 2 && !roll->honorList().empty(); }));
    tap(tabs->categoryButtonForIndex(0));
    frames();
    EXPECT_EQ(roll->currentCategoryType(), 1);
    EXPECT_EQ(roll->honorList().size(), 30u);
    EXPECT_EQ(requestsUnder(*standIn_, "v2/show/20001/top/week"), week + 1);
    EXPECT_EQ(requestsUnder(*standIn_, "v2/show/20001/top/screen"), screen + 1);
    // A pull past the header's threshold: the board shown is asked for again and the header ends.
    auto table = roll->tableView();
    table->trackingBegan();
    table->dragBegan();
    table->setContentOffset({0, -130});
    table->dragEnded({0, 0});
    ASSERT_TRUE(waitFor([&] { return requestsUnder(*standIn_, "v2/show/20001/top/week") == week + 2; }));
    ASSERT_TRUE(waitFor([&] { return roll->refreshHeaderView()->state() == VUNPullRefreshNormal; }));
    EXPECT_EQ(roll->currentCategoryType(), 1);
}

TEST_F(HonorScreensTest, AFailedTabLoadTakesTheFooterAwayAndSaysWhy) {
    auto roll = openRoll("20001", "10232");
    post(*standIn_, "__test/fault", R"({"path":"v2/show/20001/top/screen","mode":"status","count":1})");
    auto tabs = std::dynamic_pointer_cast<HRCategoryTableCell>(roll->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(tabs);
    tap(tabs->categoryButtonForIndex(1));
    EXPECT_EQ(roll->tableView()->tableFooterView(), roll->loadMore());
    ASSERT_TRUE(waitFor([&] { return !roll->tableView()->tableFooterView(); }));
    EXPECT_FALSE(hudText(*roll->view()).empty());
    EXPECT_FALSE(roll->displayingErrorView()) << "the seats still show";
}

TEST_F(HonorScreensTest, ThePanelShowsOnlyWhenNothingElseDoes) {
    post(*standIn_, "__test/fault", R"({"path":"v2/show/20003/top/week","mode":"status","count":1})");
    auto room = enter("20003", "10232");
    auto roll = RMHonorRollViewController::create();
    roll->roomObject = room;
    window_->setRootViewController(ui::NavigationController::create(roll));
    ASSERT_TRUE(waitFor([&] { return roll->displayingErrorView(); }));
    EXPECT_EQ(roll->tableView()->numberOfRowsInSection(0), 0);
    roll->refreshPage();
    ASSERT_TRUE(waitFor([&] { return !roll->displayingErrorView(); }));
    EXPECT_EQ(roll->tableView()->numberOfRowsInSection(0), 2);
}

TEST_F(HonorScreensTest, SeatsFollowTheListWithTheVacantSeatLast) {
    auto roll = openRoll("20001", "10232");
    ASSERT_TRUE(waitFor([&] { return roll->patronusList().size() == 2; }));
    post(*standIn_, "__test/guardian/set", R"({"rid":"20001","uid":10241,"days":5})");
    ASSERT_TRUE(waitFor([&] { return roll->patronusList().size() == 3; }));
    auto strip = roll->collectionCell()->collectionView();
    ASSERT_EQ(strip->numberOfItemsInSection(0), 4);
    auto last = std::dynamic_pointer_cast<HRPatronusCollectionCell>(strip->cellForItemAtIndexPath({0, 3}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->cellType(), HRPatronusCollectionCell::kVacant);
    EXPECT_EQ(last->nameLabel()->text(), "虚位以待");
    auto title = std::dynamic_pointer_cast<HRTitleTableCell>(roll->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->titleLabel()->attributedText()->string(), "星光小鹿的守护神 3/32");
    // No seat flies in unless one is marked; a marked seat flies in once.
    auto layout = roll->collectionCell()->animationLayout();
    EXPECT_EQ(layout->animationIndex(), -1);
    EXPECT_DOUBLE_EQ(layout->initialLayoutAttributesForAppearingItemAtIndexPath({0, 0})->alpha, 1);
    layout->setAnimationIndex(1);
    auto flying = layout->initialLayoutAttributesForAppearingItemAtIndexPath({0, 1});
    ASSERT_TRUE(flying);
    EXPECT_DOUBLE_EQ(flying->alpha, 0);
    EXPECT_FALSE(flying->transform == gfx::AffineTransform());
    auto again = layout->initialLayoutAttributesForAppearingItemAtIndexPath({0, 1});
    EXPECT_DOUBLE_EQ(again->alpha, 1);
    EXPECT_TRUE(again->transform == gfx::AffineTransform());
    EXPECT_EQ(layout->animationIndex(), -1);
}

TEST_F(HonorScreensTest, TheAnchorCannotBuyHerOwn) {
    auto roll = openRoll("20001", "10001");
    tap(roll->collectionCell()->robView()->robButton());
    frames(100ms);
    EXPECT_EQ(hudText(*roll->view()), "无法购买自己的守护");
    EXPECT_FALSE(roll->patronusViewController());
}

// ---- the sheet

TEST_F(HonorScreensTest, TheTwentyFourMonthsLimitAndTheRechargeHandOver) {
    struct Case {
        int days;
        std::int64_t coins;
        std::int64_t months;
        bool confirms;
        bool recharges;
    } cases[] = {{300, 100000, 12, true, false}, {361, 100000, 12, false, false}, {361, 0, 12, false, true}};
    for (const auto& c : cases) {
        post(*standIn_, "__test/guardian/set", R"({"rid":"20001","uid":10232,"days":)" + std::to_string(c.days) + "}");
        post(*standIn_, "__test/room/balance", R"({"uid":10232,"coins":)" + std::to_string(c.coins) + "}");
        auto roll = openRoll("20001", "10232");
        QVApp::sharedApp().currentUser()->setCoins(c.coins);
        ASSERT_TRUE(waitFor([&] { return roll->patronusList().size() == 3; }));
        auto sheet = openSheet(roll);
        ASSERT_TRUE(sheet);
        bool recharged = false;
        sheet->gotoRechargeBlock = [&] { recharged = true; };
        tap(sheet->productView()->productButtons()[3]);
        frames();
        const auto before = buys();
        tap(sheet->commitButton());
        frames();
        EXPECT_EQ(static_cast<bool>(sheet->tipAlertView()), c.confirms) << c.days;
        if (!c.confirms && !c.recharges) {
            EXPECT_EQ(hudText(*sheet->view()), "最长只可守护24个月");
        }
        if (sheet->tipAlertView()) room_actions_testing::tapAlertButton(clock_, "考虑一下");
        frames(1s);
        EXPECT_EQ(recharged, c.recharges) << c.days;
        EXPECT_EQ(buys(), before) << "nothing sent";
        window_->setRootViewController(nullptr);
        frames();
    }
}

TEST_F(HonorScreensTest, AFailedFirstPriceLoadClosesTheSheetTwoSecondsLater) {
    auto roll = openRoll("20001", "10232");
    post(*standIn_, "__test/fault", R"({"path":"v1/patronsaint/config/get","mode":"status","count":1})");
    roll->buyPatronus();
    frames();
    auto sheet = roll->patronusViewController();
    ASSERT_TRUE(waitFor([&] { return !hudText(*sheet->view()).empty(); }));
    EXPECT_TRUE(sheet->presentingViewController());
    frames(1500ms);
    EXPECT_TRUE(sheet->presentingViewController());
    frames(1000ms);
    EXPECT_FALSE(sheet->presentingViewController());
    EXPECT_EQ(sheet->patronusViewModel()->buyState(), 0u);
}

TEST_F(HonorScreensTest, APurchaseTakesTheServersBalanceAndTheNewListShowsTheBuyer) {
    post(*standIn_, "__test/room/balance", R"({"uid":10232,"coins":8800})");
    auto roll = openRoll("20001", "10232");
    QVApp::sharedApp().currentUser()->setCoins(8800);
    auto sheet = openSheet(roll);
    ASSERT_TRUE(sheet);
    tap(sheet->productView()->productButtons()[1]);
    frames();
    EXPECT_EQ(sheet->priceLabel()->attributedText()->string(), "金额:0.15万星币(余额:8800星币)");
    EXPECT_EQ(sheet->commitButton()->currentTitle(), "购买守护");
    const auto before = buys();
    bool succeeded = false;
    sheet->buyPatronusSuccessBlock = [&] { succeeded = true; };
    tap(sheet->commitButton());
    frames();
    ASSERT_TRUE(sheet->tipAlertView());
    // Two taps on "我愿意！": one purchase.
    auto alert = sheet->tipAlertView();
    alert->clickedButtonAtIndex(*alert, 1);
    alert->clickedButtonAtIndex(*alert, 1);
    alert->dismissWithClickedButtonIndex(1, false);
    tap(sheet->commitButton());
    EXPECT_FALSE(sheet->tipAlertView());
    EXPECT_FALSE(sheet->commitButton()->enabled());
    ASSERT_TRUE(waitFor([&] { return QVProfile::currentProfile()->idealMoney == 7300; }));
    EXPECT_EQ(buys(), before + 1);
    EXPECT_EQ(room_actions_testing::standInCoins(*session_, "10232"), 7300);
    ASSERT_TRUE(waitFor([&] { return roll->patronusList().size() == 3; }));
    EXPECT_EQ(roll->patronusList().back()->userId->utf8(), "10232");
    ASSERT_TRUE(waitFor([&] { return succeeded; }));
    EXPECT_FALSE(sheet->presentingViewController());
}

TEST_F(HonorScreensTest, ARefusedPurchaseKeepsTheSheetItsStateAndTheBalance) {
    // The client believes in 8,800 coins; the server holds 100.
    post(*standIn_, "__test/room/balance", R"({"uid":10232,"coins":100})");
    auto roll = openRoll("20001", "10232");
    QVApp::sharedApp().currentUser()->setCoins(8800);
    auto sheet = openSheet(roll);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->patronusViewModel()->buyState(), 1u);
    tap(sheet->commitButton());
    frames();
    room_actions_testing::tapAlertButton(clock_, "我愿意！");
    ASSERT_TRUE(waitFor([&] { return hudText(*sheet->view()) == "余额不足"; })) << hudText(*sheet->view());
    EXPECT_TRUE(sheet->presentingViewController());
    EXPECT_EQ(sheet->patronusViewModel()->buyState(), 1u);
    EXPECT_EQ(QVProfile::currentProfile()->idealMoney, 8800);
    EXPECT_TRUE(sheet->commitButton()->enabled());
    // Answered once, the confirmation comes again on the next tap.
    frames(1500ms);
    tap(sheet->commitButton());
    frames();
    EXPECT_EQ(room_actions_testing::alertButtonTitles(), (std::vector<std::string>{"考虑一下", "我愿意！"}));
    room_actions_testing::tapAlertButton(clock_, "考虑一下");
}

// ---- rows

TEST(HonorRows, TabsAndUnderlineGeometry) {
    auto tabs = std::make_shared<HRCategoryTableCell>();
    tabs->setFrame({0, 0, 375, 44});
    tabs->setupContentWithCategoryTitles({"七日榜", "本场榜", "风云榜"}, {1, 2, 3});
    int reported = 0;
    std::int64_t last = 0;
    tabs->setCategorySelectedBlock([&](std::int64_t key) { ++reported, last = key; });
    tabs->setSelectedKey(2);
    tabs->layoutSubviews();
    std::vector<double> lefts;
    for (const auto& b : tabs->categoryButtons()) {
        lefts.push_back(b->frame().minX());
        EXPECT_DOUBLE_EQ(b->frame().width(), 115);
    }
    EXPECT_EQ(lefts, (std::vector<double>{15, 130, 245}));
    EXPECT_DOUBLE_EQ(tabs->underlineFrame().minX(), 162.5);
    EXPECT_DOUBLE_EQ(tabs->underlineFrame().maxX(), 212.5);
    // A tap reports, even on the selected tab, and leaves the underline to the screen.
    tabs->categoryButtonClicked(*tabs->categoryButtons()[1]);
    tabs->categoryButtonClicked(*tabs->categoryButtons()[2]);
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(last, 3);
    EXPECT_DOUBLE_EQ(tabs->underlineFrame().minX(), 162.5);
    tabs->setSelectedKey(9);
    EXPECT_DOUBLE_EQ(tabs->underlineFrame().width(), 0);
    EXPECT_EQ(tabs->indexForKey(9), HRTabsTableCell::kNotFound);
    tabs->setPadding({});
    EXPECT_DOUBLE_EQ(tabs->padding().left, 15);

    auto segments = std::make_shared<HRSubCategorySegmentTableCell>();
    segments->setupContentWithCategoryTitles({"消费", "活跃"}, {4, 5});
    int segmentReports = 0;
    segments->setCategorySelectedBlock([&](std::int64_t) { ++segmentReports; });
    segments->setSelectedKey(4);
    segments->categoryButtonClicked(*segments->categoryButtons()[0]);
    EXPECT_EQ(segmentReports, 0) << "the selected segment reports nothing";
    segments->categoryButtonClicked(*segments->categoryButtons()[1]);
    EXPECT_EQ(segmentReports, 1);
    EXPECT_EQ(segments->selectedKey(), 5);
}

TEST(HonorRows, MonthButtonsSpreadOverTheRow) {
    auto months = std::make_shared<HonorProductView>();
    months->setFrame({0, 0, 345, 34});
    std::vector<std::int64_t> reported;
    months->setProductSelectedBlock([&](ui::Button&, std::int64_t m) { reported.push_back(m); });
    const auto list = std::make_shared<const std::vector<std::int64_t>>(std::vector<std::int64_t>{1, 3, 6, 12});
    months->setProductMonths(list);
    std::vector<std::pair<double, double>> spans;
    for (const auto& b : months->productButtons()) spans.push_back({b->frame().minX(), b->frame().maxX()});
    EXPECT_EQ(spans, (std::vector<std::pair<double, double>>{{0, 54}, {64, 118}, {128, 182}, {192, 345}}));
    EXPECT_EQ(months->badges().size(), 1u);
    EXPECT_EQ(reported, std::vector<std::int64_t>{1});
    months->_didSelectionProduct(*months->productButtons()[0]);
    months->setProductMonths(list);
    EXPECT_EQ(reported, std::vector<std::int64_t>{1}) << "the same array and the selected button report nothing";
    months->_didSelectionProduct(*months->productButtons()[2]);
    EXPECT_EQ(reported, (std::vector<std::int64_t>{1, 6}));
}

TEST(HonorRows, ValuesRanksAndVacantRows) {
    struct Case {
        const char* coins;
        const char* text;
    } cases[] = {{"", ""}, {"1000", "1,000星币"}, {"100000", "100,000星币"}, {"1234567", "1,234,567星币"},
                 {"999", "999星币"},   {"0", "0星币"},           {"-1234", "-1,234星币"}};
    for (const auto& c : cases) {
        EXPECT_EQ(HRHonorUserTableCell::formatCoinsWithCoins(base::String::make(c.coins)), c.text) << c.coins;
    }
    EXPECT_EQ(HRHonorUserTableCell::formatCoinsWithCoins(nullptr), "");
    EXPECT_EQ(HRHonorUserTableCell::formatActiveValueWithExp(base::String::make("12345")), "12345活跃值");
    const std::uint32_t colours[] = {0x333333, 0xFFA000, 0xFFC107, 0x63C473, 0x333333};
    for (int rank = 0; rank < 5; ++rank) EXPECT_EQ(HRHonorUserTableCell::rankColor(rank), QVColorFromHex(colours[rank]));

    auto row = std::make_shared<HRHonorUserTableCell>();
    row->setFrame({0, 0, 375, 73});
    auto user = std::make_shared<HRUserInfoObject>();
    user->nickName = base::String::make("看客老王");
    user->coins = base::String::make("1000");
    user->medal = base::String::make("0");
    row->setNameAlign(0);
    row->displayCellWithHonorUserInfo(user, 1, HRHonorUserTableCell::kCoins);
    const double narrow = row->coinLabelWidth();
    user->coins = base::String::make("1234567");
    row->displayCellWithHonorUserInfo(user, 1, HRHonorUserTableCell::kCoins);
    EXPECT_GT(row->coinLabelWidth(), narrow) << "a longer value narrows the name";
    EXPECT_FALSE(row->actorLevelImgView()->hidden()) << "the consume board shows its medal view";
    row->displayCellWithHonorUserInfo(user, 2, HRHonorUserTableCell::kActive);
    EXPECT_TRUE(row->activeMedalImgView()->hidden()) << "medal 0 shows no badge";
    row->displayCellWithHonorUserInfo(nullptr, 31, HRHonorUserTableCell::kVacant);
    EXPECT_EQ(row->nameLabel()->text(), "虚位以待");
    EXPECT_EQ(row->coinLabel()->text(), "--,--,--");
    EXPECT_EQ(row->nameAlign(), 1);
}

TEST(HonorRows, SeatsShowGuardiansAndTheVacantSeatAfterReuse) {
    auto seat = std::make_shared<HRPatronusCollectionCell>(gfx::Rect{0, 0, 69, 120});
    auto guardian = std::make_shared<QVPatronusDetailObj>();
    guardian->nickName = base::String::make("观众甲");
    guardian->isSuper = true;
    seat->displayCellWithModel(guardian);
    EXPECT_EQ(seat->patronusTypeLabel()->text(), "年");
    EXPECT_DOUBLE_EQ(seat->avatarView()->alpha(), 0.6) << "offline";
    seat->displayCellWithTipContent("虚位以待", HRPatronusCollectionCell::kVacant);
    EXPECT_TRUE(seat->patronusTypeView()->hidden());
    EXPECT_DOUBLE_EQ(seat->avatarView()->alpha(), 1);
    EXPECT_EQ(seat->cellType(), HRPatronusCollectionCell::kVacant);
    guardian->isSuper = false;
    guardian->isOnline = true;
    seat->displayCellWithModel(guardian);
    EXPECT_FALSE(seat->patronusTypeView()->hidden());
    EXPECT_EQ(seat->patronusTypeLabel()->text(), "月");
    seat->setupCellStatusWithType(3);
    EXPECT_EQ(seat->cellType(), 3);
    EXPECT_FALSE(seat->avatarView()->hidden());
}

// ---- the older panel

class PanelDelegate : public QVPatronusViewDelegate {
public:
    void patronusViewBuyPatronusWithProduct(QVPatronusView&, const std::shared_ptr<QVPatronusProduct>&,
                                            std::uint64_t state) override {
        states.push_back(state);
    }
    std::vector<std::uint64_t> states;
};

TEST(OlderGuardianPanel, StatesLimitsAndButtonTitles) {
    base::ScopedVirtualClock clock;
    auto panel = QVPatronusView::create({0, 0, 375, 667});
    auto delegate = std::make_shared<PanelDelegate>();
    panel->setDelegate(delegate);
    EXPECT_EQ(panel->commitButton()->currentTitle(), "不可用");
    EXPECT_FALSE(panel->commitButton()->enabled());
    panel->setAvailableCoins("200000");
    panel->setProducts(QVPatronusProduct::patronusProductsWithMonthlyPrice("100000", "900000"));
    EXPECT_EQ(panel->state(), QVPatronusView::kBuy);
    EXPECT_EQ(panel->commitButton()->currentTitle(), "购买守护");
    EXPECT_EQ(panel->patronusProductBar()->priceLabel->attributedText()->string(), "金额:10万星币(余额:200000星币)");
    panel->patronusProductBar()->_didSelectionProduct(*panel->patronusProductBar()->buttons[1]);
    EXPECT_EQ(panel->state(), QVPatronusView::kRecharge);
    EXPECT_EQ(panel->commitButton()->currentTitle(), "充值");

    // Full, no days: notify; then a state with a filled button keeps a white title.
    panel->setFull(true);
    panel->patronusProductBar()->_didSelectionProduct(*panel->patronusProductBar()->buttons[0]);
    EXPECT_EQ(panel->state(), QVPatronusView::kNotify);
    EXPECT_EQ(panel->patronusProductBar()->validDateLabel->text(), "点击通知我，有名额时会收到通知。");
    // A guardian on his last day (0 whole days) in the full room extends.
    panel->setGuarding(true);
    panel->patronusProductBar()->_didSelectionProduct(*panel->patronusProductBar()->buttons[0]);
    EXPECT_EQ(panel->state(), QVPatronusView::kExtend);
    EXPECT_EQ(panel->commitButton()->currentTitle(), "延长守护");
    panel->setGuarding(false);
    panel->setFull(false);
    panel->setRemainingValidDays(400);
    panel->setAvailableCoins("99999999");
    panel->patronusProductBar()->_didSelectionProduct(*panel->patronusProductBar()->buttons[2]);
    EXPECT_EQ(panel->state(), QVPatronusView::kExtend);
    EXPECT_EQ(panel->commitButton()->currentTitleColor(), gfx::Color::whiteColor());
    EXPECT_EQ(panel->commitButton()->backgroundColor(), QVColorFromHex(0x0BABD1));
    panel->_commitButtonClick();
    EXPECT_EQ(delegate->states, std::vector<std::uint64_t>{3});
    // 400 days (14 months) and 12 more: grey, and the commit stops at the limit.
    panel->patronusProductBar()->_didSelectionProduct(*panel->patronusProductBar()->buttons[3]);
    EXPECT_EQ(panel->state(), QVPatronusView::kExtend);
    EXPECT_NE(panel->commitButton()->backgroundColor(), QVColorFromHex(0x0BABD1));
    panel->_commitButtonClick();
    EXPECT_EQ(delegate->states.size(), 1u);
    EXPECT_EQ(hudText(*panel), "最长只可守护24个月");
}

} // namespace
