// The follow tab's list against the stand-in, driven in-process: paging and
// what each request sends, a failed next page, likes, sponsoring, rooms,
// follows, pages, pictures and the detail from the rows, comments with their
// checks and refusals, and the follow-living drop-down.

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
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/Views/QVFGPhotoAlbumView.h"
#include "app/HomeSource/Feed/QVHomeFeedCells.h"
#include "app/HomeSource/Feed/QVHomeFeedLayout.h"
#include "app/HomeSource/Feed/QVHomeFollowView.h"
#include "app/HomeSource/QVFollowLivingUser.h"
#include "app/HomeSource/QVFollowLivingView.h"
#include "app/HomeSource/QVHomeCityObject.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/QVRoomViewController.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "app/Tools/QVWebImageView.h"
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
#include "platform/ui/NavigationController.h"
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
        previousNavigator_ = QVApp::sharedApp().navigator();
        navigator_ = std::make_shared<RecordingAppNavigator>();
        nav_ = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        navigator_->setCurrentContentNav(nav_);
        // Screens pushed from the list load their views.
        window_->setRootViewController(nav_);
        QVApp::sharedApp().setNavigator(navigator_);
    }
    void TearDown() override {
        if (session_) post("__test/fault/clear", "{}");
        if (list_) list_->hideInput();
        list_.reset();
        ui::AlertCenter::shared().reset();
        QVApp::sharedApp().setNavigator(previousNavigator_);
        window_->setRootViewController(nullptr);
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

    std::vector<RecordingAppNavigator::Call> callsNamed(const std::string& name) const {
        std::vector<RecordingAppNavigator::Call> out;
        for (const auto& call : navigator_->calls())
            if (call.name == name) out.push_back(call);
        return out;
    }
    bool spinning() const { return !ui::ProgressHUD::allHUDsForView(*list_).empty(); }
    // Waits until the list's HUDs are gone (they time out on the virtual clock).
    void clearHUDs() {
        ASSERT_TRUE(runUntil([&] { (*clock_)->advance(500ms); return !spinning(); }, 90s));
    }
    std::shared_ptr<QVFGFeedDetailController> pushedDetail() const {
        return std::dynamic_pointer_cast<QVFGFeedDetailController>(nav_->topViewController());
    }
    // The comments the fans-group world took on v1/fw/pub_com with that text.
    std::size_t commentsSent(const std::string& text) const {
        std::size_t n = 0;
        auto data = base::as<base::Dictionary>(hook("__test/fw/requests"));
        auto list = data ? data->objectForKeyAs<base::Array>("requests") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto params = entry ? entry->objectForKeyAs<base::Dictionary>("params") : nullptr;
            if (entry && params && shown(entry->objectForKey("path")).find("v1/fw/pub_com") != std::string::npos &&
                shown(params->objectForKey("content")) == text)
                ++n;
        }
        return n;
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<QVAppNavigator> previousNavigator_;
    std::shared_ptr<RecordingAppNavigator> navigator_;
    std::shared_ptr<ui::NavigationController> nav_;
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

// A row's room: only the app's own room link with digits asks the room's show
// status; a kicked-out viewer is told so and stays.
TEST_F(FollowFeedScreenTest, RoomLinksEnterOnlyTheAppsRoomsAndNotAKickedOutViewer) {
    open("10101");
    const auto section = firstPost();
    auto item = base::as<QVFGFeedNormalItem>(list_->layouts()[section]->item());
    ASSERT_TRUE(item);
    auto row = rowOf(section);
    const std::string cover = item->avatarURL ? item->avatarURL->utf8() : std::string();
    struct Case {
        const char* link;
        const char* kickOutMsg;  // null: not kicked out
        const char* hud;         // null: none
        const char* room;        // null: no room entered
    };
    const Case cases[] = {
        {"qv://room/20001?x=1", nullptr, nullptr, "20001"},
        {"qv://room/123?x=1", nullptr, "房间不存在", nullptr},
        {"qv://room/", nullptr, nullptr, nullptr},
        {"https://example.invalid/room/20001", nullptr, nullptr, nullptr},
        {"qv://room/20001", "", "你已经被管理员踢出", nullptr},
        {"qv://room/20001", "你被请出了这个房间", "你被请出了这个房间", nullptr},
    };
    for (const auto& c : cases) {
        navigator_->clear();
        if (c.kickOutMsg)
            post("__test/shell/switches", std::string(R"({"showStatus":{"kickOut":true,"kickOutMsg":")") + c.kickOutMsg + "\"}}");
        item->linkRoom = base::String::make(c.link);
        list_->cellDidClickEnter(*row);
        if (c.room) {
            ASSERT_TRUE(runUntil([&] { return !callsNamed("navToRoom").empty(); }, 90s)) << c.link;
            const auto call = callsNamed("navToRoom").front();
            EXPECT_EQ(call.arguments.at(0), c.room);
            EXPECT_EQ(call.arguments.at(2), cover);
        } else if (c.hud) {
            EXPECT_TRUE(runUntil([&] { return texted(c.hud); }, 90s)) << c.link;
        } else {
            EXPECT_FALSE(spinning()) << c.link << ": nothing asked, no spinner";
        }
        EXPECT_EQ(callsNamed("navToRoom").size(), c.room ? 1u : 0u) << c.link;
        if (c.kickOutMsg) post("__test/shell/switches", "{}");
        clearHUDs();
    }
}

// Following from a public card: the card's post at once, the anchor's other
// posts when the button's half-second animation ends, and the first page is
// asked again.
TEST_F(FollowFeedScreenTest, FollowingFromACardMarksTheAnchorsOtherPostsAndReloadsThePage) {
    open("10101");
    std::vector<std::shared_ptr<QVFGFeedNormalItem>> posts;
    for (const auto& layout : list_->layouts())
        if (auto p = base::as<QVFGFeedNormalItem>(layout->item())) {
            p->attented = 0;
            p->isShowing = false;
            posts.push_back(p);
        }
    ASSERT_GE(posts.size(), 2u);
    const auto anchor = shown(posts[0]->anchorId);
    const auto fans = posts[0]->fansCount;
    auto card = std::dynamic_pointer_cast<QVHomeFeedPublicCell>(QVHomeFeedCell::cellWithLayout(
        QVHomeFeedLayout::layoutWithType(posts[0]->type, QVHomeFeedLayout::kStylePublic, posts[0]),
        std::weak_ptr<QVHomeFeedCellDelegate>(list_)));
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->attentBtn()->hidden());
    // The page asked on the follow is held, so the mirror acts on these posts.
    const auto pages = feedRequests().size();
    post("__test/fault", R"({"path":"v1/show/getAttentionList","mode":"delay","ms":3000,"count":1})");
    list_->cellDidClickAttention(*card);
    ASSERT_TRUE(runUntil([&] { return texted("已关注,可以收到直播提醒哦"); }, 90s));
    EXPECT_EQ(posts[0]->attented, 1);
    for (std::size_t i = 1; i < posts.size(); ++i) EXPECT_EQ(posts[i]->attented, 0) << "not before the animation ends";
    (*clock_)->advance(600ms);
    EXPECT_EQ(posts[0]->fansCount, fans + 1);
    EXPECT_TRUE(card->attentBtn()->hidden());
    std::size_t mirrored = 0;
    for (std::size_t i = 1; i < posts.size(); ++i) {
        EXPECT_EQ(posts[i]->attented, shown(posts[i]->anchorId) == anchor ? 1 : 0) << i;
        mirrored += shown(posts[i]->anchorId) == anchor ? 1 : 0;
    }
    EXPECT_GE(mirrored, 1u);
    ASSERT_TRUE(runUntil([&] { return idle() && feedRequests().size() == pages + 1; }, 90s));
    EXPECT_EQ(feedRequests().back()["pageNo"], "1");
    EXPECT_EQ(feedRequests().back()["fid"], "-1");
}

// Two quick taps on an avatar open one page; the pictures of a post open in a
// viewer of at most nine pages; "查看全部" and the see-all row open the detail,
// and a post deleted there leaves the list.
TEST_F(FollowFeedScreenTest, PagesPicturesAndTheDetailFromARow) {
    open("10101");
    const auto section = firstPost();
    auto item = base::as<QVFGFeedNormalItem>(list_->layouts()[section]->item());
    ASSERT_TRUE(item);
    auto avatar = ui::View::create();
    auto row = rowOf(section);
    list_->cellDidClickPersonalPage(*row, avatar);
    list_->cellDidClickPersonalPage(*row, avatar);
    const auto pages = callsNamed("navToUserPage");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].arguments.at(0), shown(item->aid));
    list_->restoreButtons();
    EXPECT_TRUE(avatar->userInteractionEnabled());

    item->photos.clear();
    for (int i = 0; i < 12; ++i) {
        auto photo = std::make_shared<QVFGPhotoItem>();
        photo->thumbSize = {640, 480};
        photo->largeSize = {1280, 960};
        photo->largeURL = base::String::make("http://127.0.0.1:9/large" + std::to_string(i) + ".jpg");
        item->photos.push_back(photo);
    }
    auto followed = std::dynamic_pointer_cast<QVHomeFeedFollowedCell>(rowOf(section));
    ASSERT_TRUE(followed);
    list_->cellDidClickImage(*followed, followed->images()[2], 2);
    std::shared_ptr<QVFGPhotoAlbumView> album;
    std::function<void(const std::shared_ptr<ui::View>&)> find = [&](const std::shared_ptr<ui::View>& view) {
        if (auto found = std::dynamic_pointer_cast<QVFGPhotoAlbumView>(view)) album = found;
        for (const auto& child : view->subviews()) find(child);
    };
    find(window_);
    ASSERT_TRUE(album);
    ASSERT_EQ(album->pageInfos().size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(album->pageInfos()[i]->largeURL, "http://127.0.0.1:9/large" + std::to_string(i) + ".jpg");
        EXPECT_EQ(album->pageInfos()[i]->thumbView, followed->images()[i]);
    }
    album->removeFromSuperview();

    // The see-all row of a post with comments opens the comments tab; the
    // post's own text does not move there.
    const auto isSeeAll = [](const std::shared_ptr<QVHomeFeedLayout>& child) {
        auto comment = base::as<QVFGCommentItem>(child->item());
        return comment && comment->isSeeMore;
    };
    std::size_t commented = list_->layouts().size();
    std::shared_ptr<QVHomeFeedCell> seeAll;
    for (std::size_t i = 0; i < list_->layouts().size() && !seeAll; ++i)
        for (std::size_t k = 0; k < list_->layouts()[i]->subLayouts().size() && !seeAll; ++k)
            if (isSeeAll(list_->layouts()[i]->subLayouts()[k])) {
                commented = i;
                seeAll = rowOf(i, k + 1);
            }
    ASSERT_TRUE(seeAll);
    struct SeeMore {
        std::shared_ptr<QVHomeFeedCell> cell;
        std::shared_ptr<QVFGFeedItem> item;
        bool moveToTab;
    };
    std::shared_ptr<QVFGFeedDetailController> detail;
    for (const auto& c : {SeeMore{rowOf(section), item, false},
                          SeeMore{seeAll, base::as<QVFGFeedItem>(list_->layouts()[commented]->item()), true}}) {
        nav_->popToRootViewController(false);
        const auto before = pushedDetail();
        // The detail takes its flag back once its post has loaded: that reply
        // is held, and the flag read as the detail is pushed.
        post("__test/fault", R"({"path":"v1/fw/feed_detail","mode":"delay","ms":3000,"count":1})");
        list_->cellDidClickSeeMore(*c.cell, false);
        bool moveToTab = false;
        ASSERT_TRUE(runUntil([&] {
            (*clock_)->advance(50ms);
            auto pushed = pushedDetail();
            if (!pushed || pushed == before || pushed->item != c.item) return false;
            moveToTab = pushed->moveToTab;
            return true;
        }, 90s));
        detail = pushedDetail();
        EXPECT_EQ(moveToTab, c.moveToTab);
        EXPECT_EQ(detail->enterTabType, 1u);
        EXPECT_FALSE(detail->enterToComment);
        EXPECT_EQ(detail->detailDelegate.lock(), std::static_pointer_cast<QVFGFeedDetailDelegate>(list_));
    }
    const auto sections = list_->layouts().size();
    detail->detailDelegate.lock()->detailDidDeleteItem(detail->item);
    EXPECT_EQ(list_->layouts().size(), sections - 1);
    EXPECT_FALSE(list_->indexForItemInLayout(detail->item.get()));
    EXPECT_EQ(list_->tableView()->numberOfSections(), static_cast<int>(sections));
    nav_->popToRootViewController(false);
}

// The bar keeps the tapped row above itself (a row ending at 900 in a list
// 667 high under a bar covering 300 scrolls to 485; a row near the top to 0);
// a comment row is answered by name; one's own comment opens the detail.
TEST_F(FollowFeedScreenTest, TheBarKeepsTheRowInViewAndOwnCommentsOpenTheDetail) {
    open("10101");
    list_->setFrame({0, 0, 375, 667});
    list_->tableView()->layoutIfNeeded();
    // The pull header's return to rest ends first.
    (*clock_)->advance(2s);
    const auto section = firstPost();
    struct Offset {
        double top, height, covered, expected;
    };
    for (const auto& c : {Offset{800, 100, 300, 485}, Offset{100, 100, 300, 0}}) {
        auto tool = toolOf(section);
        tool->setFrame({0, c.top, 375, c.height});
        list_->tableView()->setContentOffset({0, 77});
        list_->cellDidClickComment(*tool);
        ASSERT_TRUE(list_->inputText());
        ASSERT_TRUE(list_->inputText()->changeKeyboardSizeBlock);
        list_->inputText()->changeKeyboardSizeBlock(375, c.covered);
        (*clock_)->advance(300ms);
        EXPECT_DOUBLE_EQ(list_->tableView()->contentOffset().y, c.expected) << c.top;
        if (auto bar = list_->inputText(); bar && bar->changeKeyboardSizeBlock) bar->changeKeyboardSizeBlock(375, 0);
        (*clock_)->advance(300ms);
        EXPECT_DOUBLE_EQ(list_->tableView()->contentOffset().y, c.expected) << "nothing covered: no change";
        list_->hideInput();
    }

    std::size_t commented = list_->layouts().size();
    for (std::size_t i = 0; i < list_->layouts().size(); ++i)
        if (auto p = base::as<QVFGFeedItem>(list_->layouts()[i]->item()); p && p->comments && !p->comments->empty()) {
            commented = i;
            break;
        }
    ASSERT_LT(commented, list_->layouts().size());
    auto item = base::as<QVFGFeedItem>(list_->layouts()[commented]->item());
    auto comment = base::as<QVFGCommentItem>(list_->layouts()[commented]->subLayouts().at(0)->item());
    ASSERT_TRUE(comment);
    comment->uid = base::String::make("10102");
    auto commentRow = rowOf(commented, 1);
    list_->cellDidClickComment(*commentRow);
    ASSERT_TRUE(list_->inputText());
    EXPECT_EQ(list_->inputText()->textView()->placeHolder(), "回复" + shown(comment->name));
    list_->hideInput();

    comment->uid = base::String::make("10101");
    post("__test/fault", R"({"path":"v1/fw/feed_detail","mode":"delay","ms":3000,"count":1})");
    list_->cellDidClickComment(*commentRow);
    EXPECT_FALSE(list_->inputText());
    bool moveToTab = false;
    ASSERT_TRUE(runUntil([&] {
        (*clock_)->advance(50ms);
        auto pushed = pushedDetail();
        if (!pushed || pushed->item != item) return false;
        moveToTab = pushed->moveToTab;
        return true;
    }, 90s));
    EXPECT_TRUE(moveToTab);
    EXPECT_TRUE(pushedDetail()->enterInfo);
    nav_->popToRootViewController(false);
}

// A refused comment's words come back in a new bar; "FANS_INNEED" asks to
// follow first: "取消" sends nothing and keeps the words, "关注" follows and
// sends them once more.
TEST_F(FollowFeedScreenTest, ARefusedCommentKeepsItsWordsAndTheFollowPromptSendsThemOnceMore) {
    open("10101");
    const auto section = firstPost();
    auto item = base::as<QVFGFeedNormalItem>(list_->layouts()[section]->item());
    ASSERT_TRUE(item);
    const auto barText = [&] { return list_->inputText() ? list_->inputText()->textView()->text() : std::string(); };

    post("__test/fault", R"({"path":"v1/fw/pub_com","mode":"status","status":500,"count":1})");
    list_->cellDidClickComment(*toolOf(section));
    list_->sendComment("下次还来");
    ASSERT_TRUE(runUntil([&] { return barText() == "下次还来"; }, 90s));
    EXPECT_EQ(list_->inputText()->textView()->placeHolder(), "可输入150个汉字");
    clearHUDs();

    // A post of a group whose anchor he does not follow.
    auto state = base::as<base::Dictionary>(hook("__test/fw/state?aid=10201"));
    auto groupPosts = state ? state->objectForKeyAs<base::Array>("posts") : nullptr;
    std::shared_ptr<base::Dictionary> target;
    for (std::size_t i = 0; groupPosts && i < groupPosts->count() && !target; ++i)
        if (auto entry = base::as<base::Dictionary>(groupPosts->objectAtIndex(i));
            entry && shown(entry->objectForKey("deleted")) != "1" && shown(entry->objectForKey("deleted")) != "true")
            target = entry;
    ASSERT_TRUE(target);
    item->anchorId = base::String::make("10201");
    item->bid = base::String::make(shown(target->objectForKey("bid")));
    item->type = static_cast<std::uint64_t>(std::stoull(shown(target->objectForKey("type"))));
    const std::string words = "想和你互动";
    list_->hideInput();
    list_->cellDidClickComment(*toolOf(section));
    list_->sendComment(words);
    ASSERT_TRUE(runUntil([&] { return ui::AlertCenter::shared().current() != nullptr; }, 90s));
    auto prompt = ui::AlertCenter::shared().current();
    EXPECT_EQ(prompt->content.title, "需要先关注才可以与其互动");
    EXPECT_EQ(commentsSent(words), 1u);
    tapButton("取消");
    ASSERT_TRUE(runUntil([&] { return barText() == words; }, 90s)) << "the words come back";
    EXPECT_EQ(commentsSent(words), 1u);

    list_->sendComment(barText());
    ASSERT_TRUE(runUntil([&] {
        (*clock_)->advance(50ms);
        return ui::AlertCenter::shared().current() && ui::AlertCenter::shared().current() != prompt;
    }, 90s));
    EXPECT_EQ(commentsSent(words), 2u);
    tapButton("关注");
    ASSERT_TRUE(runUntil([&] { return commentsSent(words) == 3u; }, 90s));
    ASSERT_TRUE(runUntil([&] {
        auto now = base::as<base::Dictionary>(hook("__test/fw/state?aid=10201"));
        return now && base::describe(now).find(words) != std::string::npos;
    }, 90s)) << "taken once he follows";

    // He follows nobody new after this test.
    bool undone = false;
    LiveHouseRequestManager::sendCancelAttention("10201", [&] { undone = true; }, [&](const base::Error&) { undone = true; });
    ASSERT_TRUE(runUntil([&] { return undone && idle(); }, 90s));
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
        {"rid":"2","nickName":"乙","showTime":120000,"onlineNum":6,"link":"qv://room/2?rt=0",
         "coverLink":"http://127.0.0.1:9/cover2.jpg"},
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
    EXPECT_EQ(cards[0]->coverImage()->imageURL(), "http://127.0.0.1:9/cover2.jpg");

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

// The drop-down over the older room leaves that room out (not over the newer
// live house); hiding it while its request runs cancels the request, and the
// next opening asks again.
TEST_F(FollowFeedScreenTest, TheFollowLivingPanelLeavesOutTheOlderRoomAndCancelsOnHide) {
    const auto& panel = QVFollowLivingView::sharedInstance();
    const auto closePanel = [&] {
        panel->setShowing(false);
        ASSERT_TRUE(runUntil([&] { (*clock_)->advance(50ms); return !panel->superview(); }, 90s));
    };
    session_->signInAs("10101");
    post("__test/home/online", R"({"uid":10101,"items":[
        {"rid":"1","nickName":"甲","showTime":600000,"onlineNum":5,"link":"qv://room/1?rt=0"},
        {"rid":"2","nickName":"乙","showTime":120000,"onlineNum":6,"link":"qv://room/2?rt=0"},
        {"rid":"3","nickName":"丙","showTime":5400000,"onlineNum":7,"link":"qv://room/3?rt=0"}]})");
    auto root = nav_->topViewController();
    auto older = QVRoomViewController::initWithRoomID("2", true);
    auto newer = std::make_shared<RMLivehouseViewController>();
    newer->setRoomID("2");
    struct Case {
        std::shared_ptr<ui::ViewController> top;
        std::vector<std::string> names;
    };
    for (const auto& c : {Case{older, {"甲", "丙"}}, Case{newer, {"乙", "甲", "丙"}}}) {
        nav_->setViewControllers({root, c.top}, false);
        panel->setShowing(true);
        ASSERT_TRUE(runUntil([&] { return !panel->loadingRequest(); }, 90s));
        std::vector<std::string> names;
        for (const auto& user : panel->users()) names.push_back(shown(user->nickName));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(panel->titleLabel()->text(), "我关注的TA在直播：" + std::to_string(c.names.size()));
        closePanel();
    }
    nav_->setViewControllers({root}, false);

    post("__test/fault", R"({"path":"v1/anchors/getOnline","mode":"delay","ms":20000,"count":1})");
    panel->setShowing(true);
    ASSERT_TRUE(panel->loadingRequest());
    closePanel();
    EXPECT_FALSE(panel->loadingRequest()) << "cancelled while the stand-in still holds the reply";
    EXPECT_TRUE(panel->users().empty());
    panel->setShowing(true);
    ASSERT_TRUE(panel->loadingRequest());
    ASSERT_TRUE(runUntil([&] { return !panel->loadingRequest(); }, 90s));
    EXPECT_EQ(panel->users().size(), 3u);
    closePanel();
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
