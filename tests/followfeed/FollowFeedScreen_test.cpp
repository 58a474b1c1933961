// The follow tab's list against the stand-in, driven in-process: paging and
// what each request sends, a failed next page, likes, sponsoring and rooms
// from the rows, and comments with their checks and refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/HomeSource/Feed/QVHomeFeedCells.h"
#include "app/HomeSource/Feed/QVHomeFeedLayout.h"
#include "app/HomeSource/Feed/QVHomeFollowView.h"
#include "app/HomeSource/QVFollowLivingUser.h"
#include "app/HomeSource/QVFollowLivingView.h"
#include "app/HomeSource/QVHomeCityObject.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Views/QVMessageInputView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;
using Params = std::map<std::string, std::string>;

std::string shown(const base::ObjectPtr& value) { return value ? base::describe(value) : std::string("<null>"); }

void collectTexts(const ui::View& view, std::vector<std::string>& out) {
    if (view.hidden()) return;
    if (auto text = view.displayedText(); !text.empty()) out.push_back(text);
    for (const auto& child : view.subviews()) collectTexts(*child, out);
}

class Tab : public QVHomeFollowViewProtocol {
public:
    void NotFollowPeople() override { calls.push_back("people"); }
    void NotFollowMsg() override { calls.push_back("msg"); }
    void NotNetWork() override { calls.push_back("network"); }
    void hiddenFollowErrView() override {}
    void showUpdateNum(std::int64_t) override {}
    std::vector<std::string> calls;
};

class FollowFeedScreenTest : public account_testing::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        post("__test/fault/clear", "{}");
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        QVApp::sharedApp().setAppWindow(window_);
    }
    void TearDown() override {
        if (session_) post("__test/fault/clear", "{}");
        if (list_) list_->hideInput();
        list_.reset();
        ui::AlertCenter::shared().reset();
        window_->setHidden(true);
        QVApp::sharedApp().setAppWindow(nullptr);
        AccountTest::TearDown();
    }
    base::ObjectPtr post(const std::string& path, const std::string& json) const {
        net::HttpRequest request;
        request.url = standIn_->baseUrl() + path;
        request.method = net::HttpMethod::Post;
        request.setHeader("Content-Type", "application/json");
        request.body = json;
        std::optional<net::HttpResponse> reply;
        net::HttpClient::shared().start(std::move(request), [&](net::HttpResponse r) { reply = std::move(r); });
        EXPECT_TRUE(runUntil([&] { return reply.has_value(); }, 90s));
        return nullptr;
    }
    // The follow feed requests as the stand-in recorded them (without "v" and "cl").
    std::vector<Params> feedRequests() const {
        std::vector<Params> out;
        auto data = base::as<base::Dictionary>(hook("__test/home/records"));
        auto list = data ? data->objectForKeyAs<base::Array>("records") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            if (!entry || shown(entry->objectForKey("path")) != "v1/show/getAttentionList") continue;
            Params params;
            if (auto given = entry->objectForKeyAs<base::Dictionary>("params"))
                given->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
                    auto name = base::describe(key);
                    if (name != "v" && name != "cl") params[name] = shown(value);
                });
            out.push_back(params);
        }
        return out;
    }
    void open(const std::string& uid) {
        session_->signInAs(uid);
        list_ = QVHomeFollowView::create(1);
        list_->setDelegate(tab_);
        window_->addSubview(list_);
        list_->refreshWithLoadMore(false);
        ASSERT_TRUE(runUntil([&] { return !list_->isRefreshing(); }, 90s));
        // The table takes the rows on the next pass of the main queue.
        ASSERT_TRUE(runUntil([&] {
            return list_->tableView()->numberOfSections() == static_cast<int>(list_->layouts().size()) + 1;
        }, 90s));
    }
    bool idle() const { return !list_->isRefreshing(); }
    bool texted(const std::string& text) const {
        std::vector<std::string> texts;
        collectTexts(*window_, texts);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The row of the first post section and the section's tool bar row.
    std::shared_ptr<QVHomeFeedCell> rowOf(std::size_t section, std::size_t child = 0) {
        const auto& layout = list_->layouts().at(section);
        auto shownLayout = child == 0 ? layout : layout->subLayouts().at(child - 1);
        return QVHomeFeedCell::cellWithLayout(shownLayout, std::weak_ptr<QVHomeFeedCellDelegate>(list_));
    }
    std::size_t firstPost() const {
        for (std::size_t i = 0; i < list_->layouts().size(); ++i)
            if (list_->layouts()[i]->type() == QVHomeFeedLayout::kTypeNormal) return i;
        return 0;
    }
    std::shared_ptr<QVHomeFeedCell> toolOf(std::size_t section) {
        return rowOf(section, list_->layouts().at(section)->subLayouts().size());
    }
    void tapButton(const std::string& title) {
        auto entry = ui::AlertCenter::shared().current();
        ASSERT_TRUE(entry);
        for (std::size_t i = 0; i < entry->content.buttons.size(); ++i)
            if (entry->content.buttons[i].title == title) {
                entry->content.tapped(static_cast<int>(i));
                return;
            }
        FAIL() << "no button " << title;
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<QVHomeFollowView> list_;
    std::shared_ptr<Tab> tab_ = std::make_shared<Tab>();
};

TEST_F(FollowFeedScreenTest, PagesSendTheirCursorAndARefreshTheStoredTimestampAndLiveAnchors) {
    open("10101");
    const auto& layouts = list_->layouts();
    ASSERT_GE(layouts.size(), 7u);
    EXPECT_EQ(layouts[0]->type(), QVHomeFeedLayout::kTypeLive);
    EXPECT_EQ(layouts[1]->type(), QVHomeFeedLayout::kTypeLive);
    EXPECT_EQ(layouts[2]->type(), QVHomeFeedLayout::kTypeNormal);
    EXPECT_EQ(list_->lidArr(), (std::vector<std::string>{"10001", "10002"}));
    auto last = base::as<QVFGFeedItem>(layouts.back()->item());
    ASSERT_TRUE(last && last->fid);
    EXPECT_EQ(list_->lastLoadFid(), std::optional<std::string>(last->fid->utf8()));

    // Scrolling to the end starts exactly one next page.
    auto& table = *list_->tableView();
    table.layoutIfNeeded();
    const double end = table.contentSize().height - table.bounds().height() + 10;
    table.setContentOffset({0, end});
    table.setContentOffset({0, end + 5});
    ASSERT_TRUE(runUntil([&] { return idle() && list_->lastLoadPage() == 2; }, 90s));
    auto sent = feedRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["pageNo"], "2");
    EXPECT_EQ(sent[1]["fid"], last->fid->utf8());
    EXPECT_EQ(sent[1]["pageSize"], "5");

    const std::string stamp = list_->timestamp();
    EXPECT_NE(stamp, "0");
    list_->refresh();
    ASSERT_TRUE(runUntil([&] { return idle() && feedRequests().size() == 3; }, 90s));
    sent = feedRequests();
    EXPECT_EQ(sent[2]["pageNo"], "1");
    EXPECT_EQ(sent[2]["fid"], "-1");
    EXPECT_EQ(sent[2]["anchorIds"], "10001,10002");
    EXPECT_EQ(sent[2]["timestamp"], stamp);
}

TEST_F(FollowFeedScreenTest, AFailedNextPageKeepsThePostsAndItsRowLoadsItAgain) {
    open("10101");
    const auto rows = list_->layouts().size();
    post("__test/fault", R"({"path":"v1/show/getAttentionList","mode":"status","status":500,"count":1})");
    list_->refreshWithLoadMore(true);
    ASSERT_TRUE(runUntil([&] { return idle(); }, 90s));
    EXPECT_EQ(list_->layouts().size(), rows);
    EXPECT_EQ(list_->loadmoreCell()->label()->text(), "加载失败,点击重试");
    EXPECT_TRUE(tab_->calls.empty());
    list_->refreshWithLoadMore(true);
    ASSERT_TRUE(runUntil([&] { return idle() && list_->lastLoadPage() == 2; }, 90s));
    EXPECT_GT(list_->layouts().size(), rows);
}

TEST_F(FollowFeedScreenTest, AFollowerOfNobodyGetsTheNoFollowsPanel) {
    open("10102");
    EXPECT_EQ(tab_->calls, (std::vector<std::string>{"people"}));
    EXPECT_TRUE(list_->layouts().empty());
}

TEST_F(FollowFeedScreenTest, LikesAndSponsorshipsFromTheToolBar) {
    open("10101");
    // A post he liked already: liking it again is refused and taken back.
    std::size_t likedSection = list_->layouts().size();
    for (std::size_t i = 0; i < list_->layouts().size(); ++i)
        if (auto post = base::as<QVFGFeedItem>(list_->layouts()[i]->item()); post && post->isLiked) likedSection = i;
    ASSERT_LT(likedSection, list_->layouts().size());
    auto likedItem = base::as<QVFGFeedItem>(list_->layouts()[likedSection]->item());
    const auto likes = likedItem->likeCount;
    likedItem->isLiked = false;
    list_->cellDidClickLike(*toolOf(likedSection));
    EXPECT_TRUE(likedItem->isLiked);
    EXPECT_EQ(likedItem->likeCount, likes + 1);
    ASSERT_TRUE(runUntil([&] { return !likedItem->isLiked; }, 90s));
    EXPECT_EQ(likedItem->likeCount, likes);

    const auto section = firstPost();
    auto item = base::as<QVFGFeedItem>(list_->layouts()[section]->item());
    ASSERT_TRUE(item);
    auto tool = toolOf(section);
    // Sponsoring 2 then 3: one entry of 5, the coins 500 lower.
    auto user = QVApp::sharedApp().currentUser();
    ASSERT_TRUE(user);
    user->setCoins(8800);
    const auto rewards = item->rewardCount;
    list_->cellDidClickRewards(*tool, 2, false);
    ASSERT_TRUE(runUntil([&] { return item->rewardCount == rewards + 2; }, 90s));
    list_->cellDidClickRewards(*tool, 3, false);
    ASSERT_TRUE(runUntil([&] { return item->rewardCount == rewards + 5; }, 90s));
    EXPECT_EQ(user->coins(), 8300);
    std::size_t mine = 0;
    for (const auto& entry : item->rewardRank().value_or(std::vector<std::shared_ptr<QVFGRewardItem>>{}))
        if (entry && shown(entry->uid) == "10101") mine += static_cast<std::size_t>(entry->count);
    EXPECT_GE(mine, 5u);

    // Short of coins: the recharge prompt.
    post("__test/room/balance", R"({"uid":10101,"coins":0})");
    list_->cellDidClickRewards(*tool, 1, false);
    ASSERT_TRUE(runUntil([&] { return ui::AlertCenter::shared().current() != nullptr; }, 90s));
    EXPECT_EQ(ui::AlertCenter::shared().current()->content.title, "剩余星币不足，100星币/棒棒糖");
    tapButton("取消");
}

TEST_F(FollowFeedScreenTest, CommentsAreCheckedSentAndShownFirst) {
    open("10101");
    const auto section = firstPost();
    auto item = base::as<QVFGFeedItem>(list_->layouts()[section]->item());
    ASSERT_TRUE(item);
    auto tool = toolOf(section);
    list_->cellDidClickComment(*tool);
    ASSERT_TRUE(list_->inputText());
    EXPECT_EQ(list_->inputText()->textView()->placeHolder(), std::optional<std::string>("可输入150个汉字"));
    struct Check {
        std::string text;
        const char* hud;
    };
    for (const auto& c : {Check{std::string(151, 'a'), "超出了1个字"}, Check{"   ", "内容不能为空"}}) {
        list_->sendComment(c.text);
        EXPECT_TRUE(runUntil([&] { return texted(c.hud); }, 10s)) << c.hud;
    }
    const auto count = item->commentCount;
    list_->sendComment("好听");
    ASSERT_TRUE(runUntil([&] { return item->commentCount == count + 1; }, 90s));
    ASSERT_TRUE(item->comments && !item->comments->empty());
    EXPECT_EQ(shown(item->comments->front()->text), "好听");
    EXPECT_LE(item->comments->size(), 3u);
    EXPECT_FALSE(list_->inputText());
}

// The follow-living drop-down: signed out it shows nobody without asking; signed
// in, the cards come ordered by how long their anchors have been live, the one
// in the middle at full size; a failure offers "刷新一下"; a second opening asks
// nothing more.
TEST_F(FollowFeedScreenTest, TheFollowLivingPanelListsLiveFollowsByShowTime) {
    const auto& panel = QVFollowLivingView::sharedInstance();
    const auto onlineRequests = [&] {
        std::size_t n = 0;
        auto data = base::as<base::Dictionary>(hook("__test/home/records"));
        auto list = data ? data->objectForKeyAs<base::Array>("records") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i)
            if (auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
                entry && shown(entry->objectForKey("path")) == "v1/anchors/getOnline")
                ++n;
        return n;
    };
    panel->setShowing(true);
    EXPECT_EQ(panel->titleLabel()->text(), "我关注的TA在直播：0");
    EXPECT_FALSE(panel->emptyView()->hidden());
    EXPECT_FALSE(panel->loadingRequest());
    panel->setShowing(false);

    session_->signInAs("10101");
    post("__test/home/online", R"({"uid":10101,"items":[
        {"rid":"1","nickName":"甲","showTime":600000,"onlineNum":5,"link":"qv://room/1?rt=0"},
        {"rid":"2","nickName":"乙","showTime":120000,"onlineNum":6,"link":"qv://room/2?rt=0"},
        {"rid":"3","nickName":"丙","showTime":5400000,"onlineNum":7,"link":"https://example.invalid/3"}]})");
    const auto before = onlineRequests();
    panel->setShowing(true);
    panel->setShowing(true);
    ASSERT_TRUE(runUntil([&] { return !panel->loadingRequest(); }, 90s));
    EXPECT_EQ(onlineRequests(), before + 1);
    ASSERT_EQ(panel->users().size(), 3u);
    std::vector<std::string> order;
    for (const auto& user : panel->users()) order.push_back(shown(user->nickName) + shown(user->showTimeDesc));
    EXPECT_EQ(order, (std::vector<std::string>{"乙2分钟", "甲10分钟", "丙1.5小时"}));
    EXPECT_EQ(panel->titleLabel()->text(), "我关注的TA在直播：3");
    // The first card stands in the middle; the next is smaller and fainter.
    std::vector<std::shared_ptr<QVFollowLivingViewCell>> cards;
    for (int row = 0; row < 2; ++row)
        cards.push_back(std::dynamic_pointer_cast<QVFollowLivingViewCell>(panel->tableView()->cellForRowAtIndexPath({0, row})));
    ASSERT_TRUE(cards[0] && cards[1]);
    EXPECT_NEAR(cards[0]->scale(), 1.0, 0.01);
    EXPECT_NEAR(cards[0]->container()->alpha(), 1.0, 0.01);
    EXPECT_NEAR(cards[1]->scale(), 0.814, 0.01);
    EXPECT_NEAR(cards[1]->container()->alpha(), 0.566, 0.01);
    EXPECT_EQ(cards[0]->timeLabel()->text(), "开播2分钟");

    // A failure, then "刷新一下" asks again.
    panel->setShowing(false);
    ASSERT_TRUE(runUntil([&] { (*clock_)->advance(50ms); return !panel->superview(); }, 90s));
    post("__test/fault", R"({"path":"v1/anchors/getOnline","mode":"status","status":500,"count":1})");
    panel->setShowing(true);
    ASSERT_TRUE(runUntil([&] { return !panel->reloadView()->hidden(); }, 90s));
    EXPECT_TRUE(panel->tableView()->hidden());
    panel->reloadButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(runUntil([&] { return !panel->loadingRequest() && !panel->users().empty(); }, 90s));
    EXPECT_TRUE(panel->reloadView()->hidden());
    panel->setShowing(false);
    ASSERT_TRUE(runUntil([&] { (*clock_)->advance(50ms); return !panel->superview(); }, 90s));
}

// The city of a device location: the geocoder is asked in Simplified Chinese.
TEST_F(FollowFeedScreenTest, TheGeocoderIsAskedInTheListsLanguage) {
    std::shared_ptr<base::Dictionary> city;
    std::optional<base::Error> error;
    bool done = false;
    QVHomeCityObject::getCityDictionary({{22.54, 114.06}}, [&](const auto& found, const std::optional<base::Error>& e) {
        city = found;
        error = e;
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }, 90s));
    ASSERT_TRUE(city) << (error ? error->description() : "");
    EXPECT_EQ(shown(city->objectForKey("cityName")), "深圳");
    auto log = base::as<base::Dictionary>(hook("__test/sim/log"));
    auto entries = log ? log->objectForKeyAs<base::Array>("log") : nullptr;
    bool asked = false;
    for (std::size_t i = 0; entries && i < entries->count(); ++i)
        if (auto entry = base::as<base::Dictionary>(entries->objectAtIndex(i)))
            asked = asked || (shown(entry->objectForKey("kind")) == "geo" && shown(entry->objectForKey("locale")) == "zh-Hans");
    EXPECT_TRUE(asked);
}

} // namespace
