// The home base screen and Discover against the stand-in on the virtual
// clock: the base's pull and its events, the tab item and its re-tap, the
// category pages (order, first loads, paging, failures), the banner (its
// turning, drags, links), search (history, next shows, pages, the forced
// update, a push ending it) and opening rooms and anchors' pages.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/BaseUI/LoadErrorView.h"
#include "app/BaseUI/QVLoadMore.h"
#include "app/BaseUI/QVScrollView.h"
#include "app/BaseUI/QVTableView.h"
#include "app/BaseUI/VUNRefreshTableHeaderView.h"
#include "app/Discover/DCAnchorViewModel.h"
#include "app/Discover/DCBannerObject.h"
#include "app/Discover/DCCategoryPageView.h"
#include "app/Discover/DCCycleBannerView.h"
#include "app/Discover/DCLinkOpener.h"
#include "app/Discover/DCSearchHistory.h"
#include "app/Discover/DCSearchView.h"
#include "app/Discover/QVDiscoverViewController.h"
#include "app/HomeSource/HomeBaseViewController.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "app/Room/Screens/RMRoomViewController.h"
#include "app/Shell/APNSManager.h"
#include "app/Shell/AppStartup.h"
#include "app/Shell/HomeTabBarViewController.h"
#include "app/Shell/QVAppShellNavigator.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Views/QVNavTabbar.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;

// A base screen that counts its loads.
class CountingHomeScreen : public HomeBaseViewController {
public:
    int loads = 0;
    void refreshAction() override { ++loads; }
};

class DiscoverScreensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_ = std::make_unique<testing_support::StandInSession>(*standIn_);
        post("__test/fault/clear", "{}");
        post("__test/discover/banners", "null");
        post("__test/discover/records/clear", "{}");
        QVAnalytics::shared().resetForTesting();
        AppStartup::resetForTesting();
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        recorder_ = std::make_shared<RecordingAppNavigator>();
        QVApp::sharedApp().setNavigator(recorder_);
        // As the shell installs it.
        QVApp::sharedApp().setForceUpdateHandler([] { AppStartup::shareInstance()->forceUpdate(); });
    }
    void TearDown() override {
        RMRoomViewController::destoryAllRoomWithout(nullptr);
        post("__test/version-upgrade?on=0", "{}");
        post("__test/fault/clear", "{}");
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        QVApp::sharedApp().setNavigator(nullptr);
        QVApp::sharedApp().setForceUpdateHandler({});
        session_.reset();
    }

    void post(const std::string& path, const std::string& json) const {
        links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    void settle(base::Duration time = 1s) {
        for (auto t = base::Duration::zero(); t < time; t += 10ms) clock_.advance(10ms);
        window_->layoutTree();
    }
    // The query values one Discover path got since the test began.
    std::vector<std::string> recorded(const std::string& path, const std::string& key) const {
        std::vector<std::string> values;
        auto list = qv_objectForKey<base::Array>(session_->hook("__test/discover/records"), "records");
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = list->objectAtIndex(i);
            auto at = stringForKey(entry, "path");
            auto value = stringForKey(qv_objectForKey<base::Dictionary>(entry, "query"), key);
            if (at && at->utf8() == path) values.push_back(value ? value->utf8() : std::string());
        }
        return values;
    }
    std::size_t pageRequests(const std::string& category, const std::string& page) const {
        const auto categories = recorded("v4/catagory_anchors/scan", "catagory");
        const auto pages = recorded("v4/catagory_anchors/scan", "pageNo");
        std::size_t count = 0;
        for (std::size_t i = 0; i < categories.size() && i < pages.size(); ++i)
            count += categories[i] == category && pages[i] == page;
        return count;
    }
    // Signed in, Discover shown in its navigation controller, its first page loaded.
    std::shared_ptr<QVDiscoverViewController> shownDiscover() {
        session_->signInAs("10101");
        auto discover = std::make_shared<QVDiscoverViewController>();
        nav_ = ui::NavigationController::create(discover);
        window_->setRootViewController(nav_);
        settle();
        EXPECT_TRUE(runUntil([&] {
            settle(20ms);
            return !discover->pages().empty() && discover->pages().front()->pageNo() == 1 &&
                   !discover->pages().front()->isRefreshing();
        }));
        settle();
        return discover;
    }
    // The text of the first HUD on a screen's view.
    static std::string hudText(ui::ViewController& screen) {
        for (const auto& hud : ui::ProgressHUD::allHUDsForView(*screen.view()))
            if (auto text = findText(hud); !text.empty()) return text;
        return {};
    }
    static std::string findText(const std::shared_ptr<ui::View>& view) {
        if (!view || view->hidden()) return {};
        if (!view->displayedText().empty()) return view->displayedText();
        for (const auto& child : view->subviews())
            if (auto text = findText(child); !text.empty()) return text;
        return {};
    }
    static std::vector<std::string> names(const std::vector<std::shared_ptr<DCAnchorViewModel>>& models) {
        std::vector<std::string> list;
        for (const auto& m : models) list.push_back(m->name());
        return list;
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    base::ScopedVirtualClock clock_;
    std::unique_ptr<testing_support::StandInSession> session_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> nav_;
    std::shared_ptr<RecordingAppNavigator> recorder_;
};

std::unique_ptr<testing_support::StandIn> DiscoverScreensTest::standIn_;

// ---- the base screen ------------------------------------------------------------

TEST_F(DiscoverScreensTest, ABasePullLoadsOnceAndSendsTheEventOfItsTab) {
    struct Case {
        std::int64_t tabbarType;
        const char* event;
    };
    const Case cases[] = {{0, "refresh_homepage"}, {1, "refresh_findpage"}, {2, "refresh_recommendpage"},
                          {3, "refresh_followpage"}};
    for (const auto& c : cases) {
        auto screen = std::make_shared<CountingHomeScreen>();
        screen->setTabbarType(c.tabbarType);
        window_->setRootViewController(screen);
        settle();
        const auto& table = screen->tableView();
        ASSERT_TRUE(table) << c.event;
        ASSERT_TRUE(screen->refreshHeaderView()) << c.event;
        EXPECT_EQ(screen->view()->backgroundColor(), gfx::Color::fromRgb(0xE6E6E6));
        const auto before = QVAnalytics::shared().countOfEvent(c.event);
        // A pull past the header's threshold, then letting go.
        table->trackingBegan();
        table->dragBegan();
        table->setContentOffset({0, -130});
        table->dragEnded({0, 0});
        EXPECT_EQ(screen->loads, 1) << c.event;
        EXPECT_TRUE(screen->isRefreshing()) << c.event;
        EXPECT_EQ(QVAnalytics::shared().countOfEvent(c.event), before + 1) << c.event;
        // While it refreshes, neither a call nor another pull starts a load.
        screen->headerBeginRefreshing();
        EXPECT_EQ(screen->loads, 1) << c.event;
        screen->endRefresh();
        EXPECT_FALSE(screen->isRefreshing()) << c.event;
        settle();
        screen->headerBeginRefreshing();
        EXPECT_EQ(screen->loads, 2) << c.event;
        screen->endRefresh();
        window_->setRootViewController(nullptr);
    }
    // refreshType 1: no header, a pull loads nothing.
    auto plain = std::make_shared<CountingHomeScreen>();
    plain->setRefreshType(1);
    window_->setRootViewController(plain);
    settle();
    EXPECT_FALSE(plain->refreshHeaderView());
    plain->headerBeginRefreshing();
    EXPECT_EQ(plain->loads, 0);
}

// ---- the tab and its pages ----------------------------------------------------------

TEST_F(DiscoverScreensTest, TheTabItemIsFindAndARetapReloadsTheShownPage) {
    auto discover = std::make_shared<QVDiscoverViewController>();
    EXPECT_EQ(discover->tabBarItem()->title(), "发现");
    EXPECT_TRUE(discover->tabBarItem()->image());
    EXPECT_TRUE(discover->tabBarItem()->selectedImage());
    EXPECT_EQ(discover->tabbarType(), HomeBaseViewController::kTabFind);

    discover = shownDiscover();
    EXPECT_EQ(pageRequests("recommend", "1"), 1u);
    discover->showPage(1, false);
    ASSERT_TRUE(runUntil([&] { settle(20ms); return discover->pages()[1]->pageNo() == 1; }));
    settle();
    // What the tab bar does on a re-tap.
    discover->headerBeginRefreshing();
    ASSERT_TRUE(runUntil([&] { settle(20ms); return pageRequests("mobile", "1") == 2; }));
    EXPECT_EQ(pageRequests("recommend", "1"), 1u);
}

TEST_F(DiscoverScreensTest, PagesFollowTheIndexLoadOnceWhenShownAndPageToTheEnd) {
    auto discover = shownDiscover();
    EXPECT_EQ(discover->navTabbar()->items(), (std::vector<std::string>{"推荐", "手机直播", "新秀"}));
    ASSERT_EQ(discover->pages().size(), 3u);
    EXPECT_EQ(discover->pages()[0]->categoryId(), "recommend");
    EXPECT_TRUE(recorded("v4/catagory_anchors/scan", "catagory") == std::vector<std::string>{"recommend"})
        << "only the page on screen loads";
    for (int round = 0; round < 2; ++round) {
        discover->showPage(2, false);
        ASSERT_TRUE(runUntil([&] { settle(20ms); return discover->pages()[2]->pageNo() == 1; }));
        discover->showPage(0, false);
        settle();
    }
    EXPECT_EQ(pageRequests("rookie", "1"), 1u);
    EXPECT_EQ(pageRequests("mobile", "1"), 0u);

    // Page 2, then the end; the first page's view models stay as they were made.
    const auto& page = discover->pages()[0];
    ASSERT_EQ(page->viewModels().size(), 10u);
    const auto firstModel = page->viewModels().front();
    EXPECT_TRUE(page->hasNext());
    EXPECT_EQ(page->loadMoreView()->label()->text(), "");
    page->loadNextPage();
    ASSERT_TRUE(runUntil([&] { settle(20ms); return page->pageNo() == 2; }));
    EXPECT_EQ(page->viewModels().size(), 20u);
    EXPECT_EQ(page->viewModels().front(), firstModel);
    EXPECT_FALSE(page->hasNext());
    EXPECT_EQ(page->loadMoreView()->label()->text(), "没有更多内容");
    page->loadNextPage();
    settle();
    EXPECT_EQ(pageRequests("recommend", "3"), 0u);
    // Every recommended anchor lives; the live house is among them under its anchor.
    for (const auto& model : page->viewModels()) EXPECT_TRUE(model->isLiving()) << model->name();
    const auto all = names(page->viewModels());
    EXPECT_NE(std::find(all.begin(), all.end(), "乐队主唱阿木"), all.end());
}

TEST_F(DiscoverScreensTest, AFailedFirstLoadShowsTheErrorPanelAndALaterPageKeepsTheRows) {
    auto discover = shownDiscover();
    post("__test/fault", R"({"path":"v4/catagory_anchors/","mode":"status","status":500,"count":1})");
    discover->showPage(1, false);
    const auto& mobile = discover->pages()[1];
    ASSERT_TRUE(runUntil([&] { settle(20ms); return mobile->errorView() && mobile->errorView()->superview(); }));
    EXPECT_FALSE(mobile->errorView()->hidden());
    EXPECT_TRUE(mobile->viewModels().empty());
    EXPECT_FALSE(mobile->isRefreshing());
    mobile->errorView()->reloadButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(runUntil([&] { settle(20ms); return !mobile->viewModels().empty(); }));
    EXPECT_FALSE(mobile->errorView()->superview());
    for (const auto& model : mobile->viewModels()) EXPECT_TRUE(model->isPhone()) << model->name();

    // The second page of the first category fails: its rows stay, the text shows.
    const auto& recommend = discover->pages()[0];
    settle(2s);
    ASSERT_TRUE(hudText(*discover).empty()) << "the first failure's text has gone";
    post("__test/fault", R"({"path":"v4/catagory_anchors/","mode":"status","status":503,"count":1})");
    recommend->loadNextPage();
    EXPECT_TRUE(recommend->isLoadingMore());
    ASSERT_TRUE(runUntil([&] { settle(20ms); return !recommend->isLoadingMore() && !hudText(*discover).empty(); }));
    EXPECT_EQ(recommend->viewModels().size(), 10u);
    EXPECT_EQ(recommend->pageNo(), 1);
    EXPECT_FALSE(recommend->isLoadingMore());
    EXPECT_FALSE(recommend->errorView() && recommend->errorView()->superview());
}

// A failed index leaves the one page "推荐" with the error panel and no
// banner; a pull, a re-tap of the tab and the panel's retry each ask for the
// index again, which brings the categories and the banner.
TEST_F(DiscoverScreensTest, AFailedIndexShowsTheErrorPanelAndAPullARetapOrARetryFetchesItAgain) {
    enum class Way { Pull, Retap, Retry };
    session_->signInAs("10101");
    for (const Way way : {Way::Pull, Way::Retap, Way::Retry}) {
        const std::string label = "way " + std::to_string(static_cast<int>(way));
        post("__test/discover/records/clear", "{}");
        post("__test/fault", R"({"path":"v4/show/index","mode":"status","status":500,"count":1})");
        auto discover = std::make_shared<QVDiscoverViewController>();
        nav_ = ui::NavigationController::create(discover);
        window_->setRootViewController(nav_);
        ASSERT_TRUE(runUntil([&] {
            settle(20ms);
            const auto& pages = discover->pages();
            return !pages.empty() && pages.front()->errorView() && pages.front()->errorView()->superview();
        })) << label;
        settle();
        const auto page = discover->pages().front();
        EXPECT_FALSE(page->errorView()->hidden()) << label;
        EXPECT_EQ(discover->navTabbar()->items(), std::vector<std::string>{"推荐"}) << label;
        EXPECT_FALSE(discover->bannerView()) << label;
        EXPECT_TRUE(recorded("v4/show/index", "id").empty()) << label;
        switch (way) {
        case Way::Pull: {
            const auto& table = page->tableView();
            table->trackingBegan();
            table->dragBegan();
            table->setContentOffset({0, -130});
            table->dragEnded({0, 0});
            break;
        }
        case Way::Retap: discover->headerBeginRefreshing(); break;
        case Way::Retry:
            page->errorView()->reloadButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
            break;
        }
        ASSERT_TRUE(runUntil([&] { settle(20ms); return discover->pages().size() == 3u; })) << label;
        EXPECT_EQ(recorded("v4/show/index", "id").size(), 1u) << label;
        EXPECT_EQ(discover->navTabbar()->items(), (std::vector<std::string>{"推荐", "手机直播", "新秀"})) << label;
        EXPECT_TRUE(discover->bannerView()) << label;
        EXPECT_TRUE(runUntil([&] { settle(20ms); return discover->pages().front()->pageNo() == 1; })) << label;
        window_->setRootViewController(nullptr);
    }
}

TEST_F(DiscoverScreensTest, ALaterReplyOfADroppedLoadIsNeverShown) {
    auto discover = shownDiscover();
    const auto& page = discover->pages()[0];
    post("__test/fault", R"({"path":"v4/catagory_anchors/","mode":"delay","ms":1500,"count":1})");
    page->loadNextPage();
    ASSERT_TRUE(runUntil([&] { return pageRequests("recommend", "2") == 1; }));
    // A refresh drops the page in flight.
    page->refreshAction();
    ASSERT_TRUE(runUntil([&] { settle(20ms); return !page->isRefreshing() && page->pageNo() == 1; }));
    testing_support::runFor(2500ms);
    settle();
    EXPECT_EQ(page->pageNo(), 1);
    EXPECT_EQ(page->viewModels().size(), 10u);
}

// ---- the banner -----------------------------------------------------------------------

TEST_F(DiscoverScreensTest, TheBannerTurnsEveryFourSecondsWaitsWhileDraggedAndOpensOnlySafeLinks) {
    auto discover = shownDiscover();
    const auto& banner = discover->bannerView();
    ASSERT_TRUE(banner);
    ASSERT_EQ(banner->banners().size(), 3u);
    EXPECT_EQ(discover->pages()[0]->tableView()->tableHeaderView(), banner);
    // From its first banner, now.
    banner->setBanners(std::vector<std::shared_ptr<DCBannerObject>>(banner->banners()));
    EXPECT_EQ(banner->currentIndex(), 0u);
    settle(3900ms);
    EXPECT_EQ(banner->currentIndex(), 0u);
    for (std::size_t expected : {1u, 2u, 0u}) {
        settle(4s);
        EXPECT_EQ(banner->currentIndex(), expected);
    }
    // Held while a finger drags it.
    const auto& scroll = *banner->scrollView();
    banner->scrollViewWillBeginDragging(*banner->scrollView());
    settle(9s);
    EXPECT_EQ(banner->currentIndex(), 0u);
    EXPECT_FALSE(banner->isTurning());
    banner->scrollViewDidEndDragging(*banner->scrollView(), false);
    EXPECT_TRUE(banner->isTurning());
    settle(4100ms);
    EXPECT_EQ(banner->currentIndex(), 1u);
    EXPECT_GE(scroll.contentSize().width, 5 * 375.0 - 1);

    // The links: the room through the router, the page through the web screen, nothing else.
    recorder_->clear();
    for (const auto& b : banner->banners()) discover->openBanner(*b);
    ASSERT_EQ(recorder_->calls().size(), 2u);
    EXPECT_EQ(recorder_->calls()[0], (RecordingAppNavigator::Call{"navToRoom", {"20001", "0", ""}}));
    EXPECT_EQ(recorder_->calls()[1].name, "navToWebURL");
    EXPECT_NE(recorder_->calls()[1].arguments.front().find("/h5/"), std::string::npos);
    struct Case {
        const char* link;
        DCLinkOpener::Kind kind;
    };
    const Case cases[] = {{"qv://room/1", DCLinkOpener::Kind::App},      {"QuenVar://home", DCLinkOpener::Kind::App},
                          {"HTTPS://a.b/c", DCLinkOpener::Kind::Web},    {"javascript:alert(1)", DCLinkOpener::Kind::Refused},
                          {"file:///etc/passwd", DCLinkOpener::Kind::Refused}, {"", DCLinkOpener::Kind::Refused}};
    for (const auto& c : cases) EXPECT_EQ(DCLinkOpener::kindOfLink(c.link), c.kind) << c.link;

    // No banners: no header.
    post("__test/discover/banners", "[]");
    auto bare = std::make_shared<QVDiscoverViewController>();
    window_->setRootViewController(ui::NavigationController::create(bare));
    ASSERT_TRUE(runUntil([&] { settle(20ms); return !bare->pages().empty(); }));
    EXPECT_FALSE(bare->bannerView());
    EXPECT_FALSE(bare->pages()[0]->tableView()->tableHeaderView());
}

// ---- search ---------------------------------------------------------------------------

TEST_F(DiscoverScreensTest, SearchHistoryIsNewestFirstTrimmedUniqueAndAtMostTen) {
    struct Case {
        std::vector<std::string> searches;
        std::vector<std::string> history;
    };
    const Case cases[] = {
        {{"  小鹿 ", "小树", "小鹿"}, {"小鹿", "小树"}},
        {{"\xE3\x80\x80小叶\xE3\x80\x80", "  ", ""}, {"小叶"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
         {"12", "11", "10", "9", "8", "7", "6", "5", "4", "3"}},
    };
    for (const auto& c : cases) {
        DCSearchHistory::clear();
        for (const auto& s : c.searches) DCSearchHistory::addText(s);
        EXPECT_EQ(DCSearchHistory::texts(), c.history);
    }
    // A stored value of another kind reads empty and the next search rewrites it.
    for (const base::ObjectPtr& odd : std::vector<base::ObjectPtr>{
             base::String::make("小鹿"), base::Array::make({base::Number::make(1), base::String::make("a")})}) {
        base::UserDefaults::standard().setObject(odd, "searchHistory");
        EXPECT_TRUE(DCSearchHistory::texts().empty());
        DCSearchHistory::addText("小树");
        EXPECT_EQ(DCSearchHistory::texts(), (std::vector<std::string>{"小树"}));
    }
    DCSearchHistory::clear();
    EXPECT_FALSE(base::UserDefaults::standard().objectForKey("searchHistory"));
}

TEST_F(DiscoverScreensTest, SearchShowsHistoryVisitsResultsNextShowsAndPages) {
    auto discover = shownDiscover();
    DCSearchHistory::clear();
    DCSearchHistory::addText("小鹿");
    discover->beginSearch();
    settle();
    EXPECT_TRUE(discover->isSearching());
    const auto search = discover->searchView();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->historyTexts(), (std::vector<std::string>{"小鹿"}));
    ASSERT_TRUE(runUntil([&] { settle(20ms); return !search->visits().empty(); }));
    EXPECT_EQ(search->visits().front()->name(), "星光小鹿");
    // A visit record has no fan count: its row shows none rather than "粉丝 0".
    for (const auto& visit : search->visits()) EXPECT_EQ(visit->fansText(), "") << visit->name();

    // Blank: a message, nothing sent.
    discover->searchWithText("   ");
    settle(100ms);
    EXPECT_EQ(hudText(*discover), DCSearchView::kBlankSearchText);
    EXPECT_TRUE(recorded("v2/search", "words").empty());

    // Next shows: today, tomorrow, later.
    discover->searchWithText("新人主播");
    ASSERT_TRUE(runUntil([&] { settle(20ms); return !search->results().empty(); }));
    int today = 0, tomorrow = 0, later = 0;
    for (const auto& model : search->results()) {
        ASSERT_TRUE(model->statusText()) << model->name();
        const std::string text = model->statusText()->string();
        const auto colourAt = [&](std::size_t i) {
            auto attributes = model->statusText()->attributesAt(i);
            return attributes ? attributes->foregroundColor() : std::nullopt;
        };
        const auto red = colourAt(0);
        if (text.rfind("今天 ", 0) == 0) {
            ++today;
            EXPECT_EQ(red, gfx::Color::redColor());
            EXPECT_NE(colourAt(3), gfx::Color::redColor());
        } else if (text.rfind("明天 ", 0) == 0) {
            ++tomorrow;
        } else {
            EXPECT_NE(text.find("月"), std::string::npos) << text;
            EXPECT_NE(text.find("日 "), std::string::npos) << text;
            ++later;
        }
    }
    EXPECT_EQ(today, 3);
    EXPECT_EQ(tomorrow, 3);
    EXPECT_EQ(later, 2);

    // Pages: 10, then the rest, then the end.
    discover->searchWithText("主播");
    ASSERT_TRUE(runUntil([&] { settle(20ms); return search->pageNo() == 1; }));
    EXPECT_EQ(search->results().size(), 10u);
    EXPECT_TRUE(search->hasNext());
    search->loadNextPage();
    ASSERT_TRUE(runUntil([&] { settle(20ms); return search->pageNo() == 2; }));
    EXPECT_GT(search->results().size(), 10u);
    while (search->hasNext()) {
        const auto page = search->pageNo();
        search->loadNextPage();
        ASSERT_TRUE(runUntil([&] { settle(20ms); return search->pageNo() == page + 1; }));
    }
    EXPECT_EQ(search->loadMoreView()->label()->text(), "没有更多内容");

    discover->searchWithText("没有这个人");
    ASSERT_TRUE(runUntil([&] { settle(20ms); return search->pageNo() == 1 && search->words() == "没有这个人"; }));
    EXPECT_TRUE(search->results().empty());
    EXPECT_FALSE(search->emptyLabel()->hidden());
    EXPECT_EQ(search->emptyLabel()->text(), DCSearchView::kNothingFoundText);
    EXPECT_EQ(DCSearchHistory::texts(), (std::vector<std::string>{"没有这个人", "主播", "新人主播", "小鹿"}));

    discover->endSearch();
    EXPECT_FALSE(discover->isSearching());
    EXPECT_FALSE(discover->searchView());
    EXPECT_EQ(discover->navigationItem()->titleView(), discover->navTabbar());
}

// A search has a length limit: the field stops at it, a longer text (pasted,
// or a history entry stored before) is searched cut, and the history keeps at
// most that length; such a search is answered like any other.
TEST_F(DiscoverScreensTest, ASearchStopsAtItsLengthLimitWhereverItComesFrom) {
    const std::size_t limit = DCSearchHistory::kMaxTextLength;
    const std::string huge(10000, 'a');
    const std::string cut(limit, 'a');
    auto discover = shownDiscover();
    discover->beginSearch();
    settle();
    const auto& field = discover->searchField();
    field->insertText(huge);
    EXPECT_EQ(field->text(), cut);
    field->insertText("b");
    EXPECT_EQ(field->text(), cut);
    // A pair of surrogates is never cut in half.
    field->setText(std::string(limit - 1, 'a'));
    field->setSelectedRange({limit - 1, 0});
    field->insertText("\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    EXPECT_EQ(field->text(), std::string(limit - 1, 'a'));

    struct Case {
        const char* label;
        std::function<void()> search;
    };
    const std::string oldEntry(30000, 'a');
    const Case cases[] = {
        {"typed past the field", [&] { discover->searchWithText(huge); }},
        {"a stored entry",
         [&] {
             base::UserDefaults::standard().setObject(base::Array::make({base::String::make(oldEntry)}), "searchHistory");
             const auto texts = DCSearchHistory::texts();
             ASSERT_EQ(texts.size(), 1u);
             EXPECT_EQ(texts.front(), cut);
             discover->searchWithText(texts.front());
         }},
    };
    for (const auto& c : cases) {
        post("__test/discover/records/clear", "{}");
        DCSearchHistory::clear();
        c.search();
        const auto search = discover->searchView();
        ASSERT_TRUE(search) << c.label;
        ASSERT_TRUE(runUntil([&] { settle(20ms); return recorded("v2/search", "words").size() == 1u && search->pageNo() == 1; }))
            << c.label;
        EXPECT_EQ(recorded("v2/search", "words"), std::vector<std::string>{cut}) << c.label;
        EXPECT_EQ(DCSearchHistory::texts(), std::vector<std::string>{cut}) << c.label;
        EXPECT_TRUE(hudText(*discover).empty()) << c.label;
    }
    DCSearchHistory::addText(huge);
    for (const auto& entry : DCSearchHistory::texts()) EXPECT_LE(entry.size(), limit);
    DCSearchHistory::clear();
}

TEST_F(DiscoverScreensTest, ANewSearchDropsTheOneInFlight) {
    auto discover = shownDiscover();
    discover->beginSearch();
    post("__test/fault", R"({"path":"v2/search","mode":"delay","ms":1500,"count":1})");
    discover->searchWithText("小鹿");
    ASSERT_TRUE(runUntil([&] { return recorded("v2/search", "words").size() == 1; }));
    discover->searchWithText("小树");
    const auto search = discover->searchView();
    ASSERT_TRUE(runUntil([&] { settle(20ms); return search->pageNo() == 1; }));
    testing_support::runFor(2500ms);
    settle();
    EXPECT_EQ(names(search->results()), (std::vector<std::string>{"手机主播小树"}));
    EXPECT_EQ(search->results().front()->statusText()->string().substr(0, 6), "明天");
}

TEST_F(DiscoverScreensTest, ARefusedSearchForTheVersionShowsTheForcedUpdateAtOnce) {
    auto discover = shownDiscover();
    discover->beginSearch();
    settle();
    post("__test/version-upgrade", R"({"on":true})");
    discover->searchWithText("小鹿");
    ASSERT_TRUE(runUntil([&] { settle(20ms); return AppStartup::shareInstance()->hasShowForceAlert(); }));
    ASSERT_TRUE(AppStartup::shareInstance()->requireAlertView());
    EXPECT_EQ(AppStartup::shareInstance()->requireAlertView()->message(), "您需要更新岚屿到最新版本才可继续使用");
    EXPECT_TRUE(hudText(*discover).empty()) << "the refusal shows no text";
}

TEST_F(DiscoverScreensTest, APushOpenedWhileSearchingEndsTheSearch) {
    auto discover = shownDiscover();
    recorder_->setCurrentContentNav(nav_);
    discover->beginSearch();
    settle();
    ASSERT_TRUE(discover->isSearching());
    APNSManager::shareInstance()->active("", "qv://room/20001?rt=0", false, true);
    EXPECT_FALSE(discover->isSearching());
    EXPECT_FALSE(discover->searchView());
    ASSERT_FALSE(recorder_->calls().empty());
    EXPECT_EQ(recorder_->calls().back().name, "navToRoom");
}

// ---- opening --------------------------------------------------------------------------

TEST_F(DiscoverScreensTest, ALivingCardOpensTheRoomAndAnOfflineOneTheAnchorsPage) {
    auto discover = shownDiscover();
    const auto& models = discover->pages()[0]->viewModels();
    ASSERT_FALSE(models.empty());
    discover->openAnchor(*models.front());
    ASSERT_EQ(recorder_->calls().size(), 1u);
    EXPECT_EQ(recorder_->calls()[0].name, "navToRoomWithRoomID");
    EXPECT_EQ(recorder_->calls()[0].arguments[0], models.front()->roomId());
    EXPECT_EQ(recorder_->calls()[0].arguments[1], models.front()->coverURL());

    // With the real navigator: status and profile before the room, the fans-wall entry before the page.
    window_->setRootViewController(nullptr);
    auto navigator = QVAppShellNavigator::create();
    navigator->setWindow(window_);
    QVApp::sharedApp().setNavigator(navigator);
    base::UserDefaults::standard().setInteger(1, QVAppShellNavigator::kShareBindingCountKey);
    post("__test/shell/switches", "{}");
    navigator->applicationDidFinishLaunchingWithOptions(nullptr);
    settle();
    post("__test/log/clear", "{}");
    auto tabs = navigator->homeTabBar();
    ASSERT_TRUE(tabs);
    auto real = std::dynamic_pointer_cast<QVDiscoverViewController>(
        std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers()[1])->viewControllers().front());
    ASSERT_TRUE(runUntil([&] {
        settle(20ms);
        return !real->pages().empty() && !real->pages()[0]->viewModels().empty();
    }));
    auto logged = [&] {
        std::vector<std::string> paths;
        auto list = qv_objectForKey<base::Array>(session_->hook("__test/log"), "log");
        for (std::size_t i = 0; list && i < list->count(); ++i)
            if (auto path = stringForKey(list->objectAtIndex(i), "path")) paths.push_back(path->utf8());
        return paths;
    };
    auto deer = std::find_if(real->pages()[0]->viewModels().begin(), real->pages()[0]->viewModels().end(),
                             [](const auto& m) { return m->roomId() == "20001"; });
    ASSERT_NE(deer, real->pages()[0]->viewModels().end());
    real->openAnchor(**deer);
    ASSERT_TRUE(runUntil([&] { settle(20ms); return !RMRoomViewController::allRoom().empty(); }, 30s));
    auto paths = logged();
    auto status = std::find(paths.begin(), paths.end(), "v1/room/show_status");
    ASSERT_NE(status, paths.end());
    ASSERT_TRUE(runUntil([&] {
        settle(20ms);
        paths = logged();
        return std::find(paths.begin(), paths.end(), "v3/show/20001/get_room_info") != paths.end();
    }, 30s));
    RMRoomViewController::destoryAllRoomWithout(nullptr);
    settle();

    real->beginSearch();
    real->searchWithText("小树");
    ASSERT_TRUE(runUntil([&] {
        settle(20ms);
        return real->searchView() && !real->searchView()->results().empty();
    }));
    const auto tree = real->searchView()->results().front();
    EXPECT_FALSE(tree->isLiving());
    post("__test/log/clear", "{}");
    real->openAnchor(*tree);
    const auto nav = navigator->currentContentNav();
    ASSERT_TRUE(runUntil([&] {
        settle(20ms);
        return nav && std::dynamic_pointer_cast<QVPersonalPageViewController>(nav->topViewController());
    }, 30s));
    paths = logged();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "v1/fw/enter"), paths.end());
    window_->setRootViewController(nullptr);
    QVApp::sharedApp().setNavigator(nullptr);
}

}  // namespace
