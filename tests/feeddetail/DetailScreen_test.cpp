// The post detail screen against the stand-in: opening, paging and tab
// switches, likes with their rollback, sponsorships and balances, comments
// and replies, moderation and what the opener hears when the page is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/LoadErrorView.h"
#include "app/BaseUI/QVNotificationBar.h"
#include "app/BaseUI/QVNotificationDisplayManager.h"
#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Cells/QVFGFeedNormalCell.h"
#include "app/FansGroup/Cells/QVFGLoadmoreCell.h"
#include "app/FansGroup/Detail/QVFGDetailToolHeader.h"
#include "app/FansGroup/Detail/QVFGDetailUserCell.h"
#include "app/FansGroup/Detail/QVFGFeedDetailController.h"
#include "app/FansGroup/Detail/QVFGRewardRankCell.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/FansGroup/Views/QVFGPhotoAlbumView.h"
#include "app/LiveHouse/QVRoomViewController.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Room/Views/QVMessageInputView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;
using Params = std::map<std::string, std::string>;

constexpr const char* kAnchor = "10001"; // 星光小鹿
constexpr const char* kWang = "10101";   // 看客老王, her follower
constexpr const char* kYi = "10232";     // 观众乙, no coins, no follow

void collectTexts(const ui::View& view, std::vector<std::string>& out) {
    if (view.hidden() || view.alpha() <= 0.01) return;
    if (auto* label = dynamic_cast<const ui::Label*>(&view)) out.push_back(label->text());
    for (const auto& child : view.subviews()) collectTexts(*child, out);
}

std::string shown(const base::ObjectPtr& value) { return value ? base::describe(value) : std::string("<null>"); }

class Opener : public QVFGFeedDetailDelegate {
public:
    void detailDidChangeItem(const std::shared_ptr<QVFGFeedItem>&) override { heard.push_back("change"); }
    void detailDidDeleteItem(const std::shared_ptr<QVFGFeedItem>&) override { heard.push_back("delete"); }
    void detailDidRetryItem(const std::shared_ptr<QVFGFeedItem>& item) override {
        heard.push_back("retry");
        retried = item;
        screenAlive = !screen.expired();
    }
    std::vector<std::string> heard;
    std::shared_ptr<QVFGFeedItem> retried;
    std::weak_ptr<QVFGFeedDetailController> screen;
    bool screenAlive = true;
};

class FeedDetailScreenTest : public account_testing::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        post("__test/fault/clear", "{}");
        window_ = ui::Window::create({0, 0, 375, 667});
        root_ = std::make_shared<BaseViewController>();
        navigation_ = std::make_shared<ui::NavigationController>(root_);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        QVApp::sharedApp().setAppWindow(window_);
        auto seeds = base::as<base::Dictionary>(hook("__test/fw/seeds"));
        ASSERT_TRUE(seeds);
        for (const char* name : {"A", "B", "D"}) {
            auto seed = seeds->objectForKeyAs<base::Dictionary>(name);
            ASSERT_TRUE(seed) << name;
            seeds_[name] = {shown(seed->objectForKey("fid")), shown(seed->objectForKey("bid"))};
        }
    }
    void TearDown() override {
        if (session_) post("__test/fault/clear", "{}");
        screen_.reset();
        ui::AlertCenter::shared().reset();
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
        if (!runUntil([&] { return reply.has_value(); }, 90s) || reply->failed()) return nullptr;
        auto parsed = base::Json::parse(reply->body);
        auto outer = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
        auto response = outer ? outer->objectForKeyAs<base::Dictionary>("response") : nullptr;
        return response ? response->objectForKey("data") : nullptr;
    }
    void fault(const std::string& path, const std::string& mode) const {
        post("__test/fault", R"({"path":")" + path + R"(","mode":")" + mode + R"(","count":0})");
    }
    // How many requests under `path` the stand-in took (its count comes bare, not in an envelope).
    std::size_t requestsTo(const std::string& path) const {
        net::HttpRequest request;
        request.url = standIn_->baseUrl() + "__test/requests?path=" + path;
        std::optional<net::HttpResponse> reply;
        net::HttpClient::shared().start(std::move(request), [&](net::HttpResponse r) { reply = std::move(r); });
        if (!runUntil([&] { return reply.has_value(); }, 90s) || reply->failed()) return 0;
        auto parsed = base::Json::parse(reply->body);
        auto root = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
        auto count = root ? root->objectForKeyAs<base::Number>("count") : nullptr;
        return count ? static_cast<std::size_t>(count->longLongValue()) : 0;
    }
    // The parameters of the fans-group requests to `path`, in order (without "v" and "cl").
    std::vector<Params> sent(const std::string& path) const {
        std::vector<Params> out;
        auto data = base::as<base::Dictionary>(hook("__test/fw/requests"));
        auto list = data ? data->objectForKeyAs<base::Array>("requests") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            if (!entry || shown(entry->objectForKey("path")) != path) continue;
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
    void advance(base::Duration time) {
        for (base::Duration t{}; t < time; t += 50ms) {
            (*clock_)->advance(50ms);
            base::RunLoop::main().runPending();
        }
    }

    std::shared_ptr<QVFGEnterInfo> enterInfoOf(const std::string& aid) {
        std::shared_ptr<QVFGEnterInfo> info;
        bool done = false;
        QVFansGroupRequestManager::getEnterInfo(
            aid,
            [&](const std::shared_ptr<QVFGEnterInfo>& got) {
                info = got;
                done = true;
            },
            [&](const base::Error&) { done = true; });
        EXPECT_TRUE(runUntil([&] { return done; }, 90s));
        return info;
    }
    std::shared_ptr<QVFGFeedItem> postOf(const std::string& name) {
        std::shared_ptr<QVFGFeedItem> item;
        bool done = false;
        QVFansGroupRequestManager::getFeedDetail(
            seeds_[name].second, 1,
            [&](const std::shared_ptr<QVFGFeedItem>& got) {
                item = got;
                done = true;
            },
            [&](const base::Error&) { done = true; });
        EXPECT_TRUE(runUntil([&] { return done; }, 90s));
        return item;
    }
    // The photo posts on the first page of 星光小鹿's feed other than the detail's seeds.
    std::vector<std::shared_ptr<QVFGFeedItem>> otherPosts() {
        std::vector<std::shared_ptr<QVFGFeedItem>> posts;
        bool done = false;
        QVFansGroupRequestManager::getPersonalPage(
            kAnchor, std::nullopt, 1,
            [&](const base::ObjectPtr& data) {
                auto page = base::as<base::Dictionary>(data);
                auto items = page ? page->objectForKeyAs<base::Array>("items") : nullptr;
                for (std::size_t i = 0; items && i < items->count(); ++i) {
                    auto item = QVFGFeedItem::itemWithDic(items->objectAtIndex(i));
                    if (!item || item->type != 1 || !item->bid) continue;
                    const std::string bid = item->bid->utf8();
                    if (bid != seeds_["A"].second && bid != seeds_["B"].second && bid != seeds_["D"].second)
                        posts.push_back(item);
                }
                done = true;
            },
            [&](const base::Error&) { done = true; });
        EXPECT_TRUE(runUntil([&] { return done; }, 90s));
        return posts;
    }
    bool settled() const { return !screen_->isRefreshTop() && !screen_->isRefreshBottom(); }
    // Opens a seeded post as `uid` on `tab` and waits for its first page.
    void open(const std::string& uid, const std::string& name, std::uint64_t tab = QVFGFeedDetailController::kTabComments) {
        session_->signInAs(uid);
        auto info = enterInfoOf(kAnchor);
        ASSERT_TRUE(info);
        auto item = postOf(name);
        ASSERT_TRUE(item);
        show(item, info, tab);
        ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
    }
    void show(const std::shared_ptr<QVFGFeedItem>& item, const std::shared_ptr<QVFGEnterInfo>& info, std::uint64_t tab) {
        screen_ = QVFGFeedDetailController::create();
        screen_->item = item;
        screen_->enterInfo = info;
        screen_->enterTabType = tab;
        opener_->screen = screen_;
        screen_->detailDelegate = opener_;
        navigation_->pushViewController(screen_, false);
        screen_->view()->layoutIfNeeded();
    }
    bool texted(const std::string& text) const {
        std::vector<std::string> texts;
        collectTexts(*window_, texts);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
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
    // A detail user row of a comment, as the list shows it.
    std::shared_ptr<QVFGDetailUserCell> rowOf(const base::ObjectPtr& rowItem) {
        auto layout = QVFGLayout::layoutWithType(QVFGLayout::kTypeDetailUser, QVFGLayout::kStyleDetail, rowItem);
        auto cell = QVFGCell::create<QVFGDetailUserCell>(ui::TableViewCellStyle::Default, "9");
        cell->setLayout(layout);
        return cell;
    }
    // A loaded comment by `uid`, or (with `other`) by anyone else.
    std::shared_ptr<QVFGCommentItem> commentBy(const std::string& uid, bool other = false) const {
        for (const auto& row : screen_->itemsAt(QVFGFeedDetailController::kTabComments))
            if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(row);
                comment && (shown(comment->uid) == uid) != other)
                return comment;
        return nullptr;
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<BaseViewController> root_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<QVFGFeedDetailController> screen_;
    std::shared_ptr<Opener> opener_ = std::make_shared<Opener>();
    std::map<std::string, std::pair<std::string, std::string>> seeds_; // name -> fid, bid
};

// Post A: the first page of comments, the next page once while scrolling
// near the end, tab switches that keep or load their rows, a switch during a
// load cancelling it.
TEST_F(FeedDetailScreenTest, PagingAndTabSwitches) {
    open(kWang, "A");
    const auto comments = QVFGFeedDetailController::kTabComments;
    EXPECT_EQ(screen_->itemsAt(comments).size(), 20u);
    EXPECT_EQ(screen_->currentTabStatus(), QVFGFeedDetailController::kStatusMore);
    EXPECT_EQ(screen_->toolHeader()->commentButton()->currentTitle(), "评论 45");
    EXPECT_EQ(requestsTo("v1/fw/scan_comments"), 1u);

    // Near the end: one request, a second scroll during the load asks nothing.
    auto& table = *screen_->tableView();
    const double end = table.contentSize().height - table.bounds().height() + table.contentInset().bottom;
    table.setContentOffset({0, end});
    EXPECT_TRUE(screen_->isRefreshBottom());
    table.setContentOffset({0, end - 1});
    ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
    EXPECT_EQ(requestsTo("v1/fw/scan_comments"), 2u);
    EXPECT_EQ(screen_->itemsAt(comments).size(), 40u);
    auto pages = sent("v1/fw/scan_comments");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]["lid"], "-1");
    EXPECT_EQ(pages[1]["lid"], shown(std::dynamic_pointer_cast<QVFGCommentItem>(screen_->itemsAt(comments)[19])->cid));

    // Likes: loaded from the first page; back to comments: the rows at once, no request.
    screen_->toolbarHeaderDidClick(QVFGFeedDetailController::kTabLikes);
    ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
    EXPECT_EQ(screen_->itemsAt(QVFGFeedDetailController::kTabLikes).size(), 20u);
    screen_->toolbarHeaderDidClick(comments);
    EXPECT_FALSE(screen_->isRefreshBottom());
    EXPECT_EQ(requestsTo("v1/fw/scan_comments"), 2u);
    EXPECT_EQ(screen_->currentTabStatus(), QVFGFeedDetailController::kStatusMore);

    // A switch while the sponsors load cancels that load; its list stays empty and loadable.
    post("__test/fault", R"({"path":"v1/fw/scan_sponsor","mode":"delay","ms":3000,"count":1})");
    screen_->toolbarHeaderDidClick(QVFGFeedDetailController::kTabRewards);
    EXPECT_TRUE(screen_->isRefreshBottom());
    screen_->toolbarHeaderDidClick(comments);
    EXPECT_FALSE(screen_->isRefreshBottom());
    EXPECT_FALSE(screen_->bottomRequest());
    EXPECT_TRUE(screen_->itemsAt(QVFGFeedDetailController::kTabRewards).empty());
    EXPECT_TRUE(screen_->hasMoreAt(QVFGFeedDetailController::kTabRewards));
}

// A like shows at once; a refused one is taken back with the error shown; a
// liked post sends nothing more.
TEST_F(FeedDetailScreenTest, LikeShowsAtOnceAndARefusedOneIsTakenBack) {
    struct Case {
        const char* name;
        bool refused;
    };
    for (const Case c : {Case{"refused", true}, Case{"taken", false}}) {
        SCOPED_TRACE(c.name);
        post("__test/fault/clear", "{}");
        if (c.refused) fault("v1/fw/pub_like", "status");
        open(kWang, "A", QVFGFeedDetailController::kTabLikes);
        const auto likes = QVFGFeedDetailController::kTabLikes;
        ASSERT_FALSE(screen_->item->isLiked);
        const std::size_t rows = screen_->itemsAt(likes).size();
        const std::size_t before = requestsTo("v1/fw/pub_like");
        screen_->actionBarDidClickLike();
        EXPECT_EQ(screen_->toolHeader()->likeButton()->currentTitle(), "喜欢 24");
        EXPECT_EQ(screen_->itemsAt(likes).size(), rows + 1);
        EXPECT_EQ(shown(std::dynamic_pointer_cast<QVFGLikeItem>(screen_->itemsAt(likes)[0])->lid), "-1");
        ASSERT_TRUE(runUntil([&] { return requestsTo("v1/fw/pub_like") == before + 1; }, 90s));
        if (c.refused) {
            ASSERT_TRUE(runUntil([&] { return !screen_->item->isLiked; }, 90s));
            EXPECT_EQ(screen_->item->likeCount, 23u);
            EXPECT_EQ(screen_->toolHeader()->likeButton()->currentTitle(), "喜欢 23");
            EXPECT_EQ(screen_->itemsAt(likes).size(), rows);
            continue;
        }
        // Liked: another tap sends nothing.
        advance(500ms);
        EXPECT_TRUE(screen_->item->isLiked);
        screen_->actionBarDidClickLike();
        advance(500ms);
        EXPECT_EQ(requestsTo("v1/fw/pub_like"), before + 1);
        EXPECT_EQ(screen_->item->likeCount, 24u);
        // Leaving: the opener hears the change, the post's likes are the page's.
        screen_->goBack();
        EXPECT_EQ(opener_->heard, std::vector<std::string>{"change"});
        ASSERT_TRUE(screen_->item->likes);
        EXPECT_EQ(screen_->item->likes->size(), rows + 1);
        opener_->heard.clear();
    }
}

// Comments: blanks and too long texts send nothing, 150 units go, a reply
// carries "toUser" and its name, a plain comment none.
TEST_F(FeedDetailScreenTest, CommentsAndReplies) {
    open(kWang, "A");
    auto& input = *screen_->inputText();
    const auto count = screen_->item->commentCount;
    screen_->actionBarDidClickComment();
    ASSERT_TRUE(input.sendActionBlock);
    EXPECT_EQ(input.textView()->placeHolder(), "可输入150个汉字");
    const std::size_t before = requestsTo("v1/fw/pub_com");
    input.sendActionBlock("  \n  ");
    EXPECT_TRUE(texted("内容不能为空"));
    std::string tooLong;
    for (int i = 0; i < 151; ++i) tooLong += "好";
    input.sendActionBlock(tooLong);
    EXPECT_TRUE(texted("超出了1个字"));
    advance(300ms);
    EXPECT_EQ(requestsTo("v1/fw/pub_com"), before);

    tooLong.resize(tooLong.size() - std::string("好").size());
    input.sendActionBlock(tooLong);
    ASSERT_TRUE(runUntil([&] { return requestsTo("v1/fw/pub_com") == before + 1; }, 90s));
    ASSERT_TRUE(runUntil([&] { return screen_->toolHeader()->commentButton()->currentTitle() == "评论 " + std::to_string(count + 1); }, 90s));
    auto plain = sent("v1/fw/pub_com").back();
    EXPECT_EQ(plain.count("toUser"), 0u);

    // A reply to another's comment.
    auto target = commentBy(kWang, true);
    ASSERT_TRUE(target);
    auto row = rowOf(target);
    screen_->cellDidClickComment(*row);
    EXPECT_EQ(input.textView()->placeHolder(), "回复" + shown(target->name));
    input.sendActionBlock("好看");
    ASSERT_TRUE(runUntil([&] { return requestsTo("v1/fw/pub_com") == before + 2; }, 90s));
    ASSERT_TRUE(runUntil([&] { return screen_->item->commentCount == count + 2; }, 90s));
    auto reply = sent("v1/fw/pub_com").back();
    EXPECT_EQ(reply["toUser"], shown(target->uid));
    EXPECT_EQ(reply["content"], "好看");
    auto first = std::dynamic_pointer_cast<QVFGCommentItem>(screen_->itemsAt(QVFGFeedDetailController::kTabComments)[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(shown(first->toName), shown(target->name));

    // One's own comment: no bar for a viewer without delete rights.
    auto own = rowOf(first);
    screen_->cellDidClickComment(*own);
    EXPECT_FALSE(screen_->hasDeleteAction());
}

// Sponsorships: the balance at the stand-in pays; the profile's coins fall,
// never below 0; the texts by path; two make one rank entry and two rows.
TEST_F(FeedDetailScreenTest, SponsorshipsAndTheirTexts) {
    post("__test/room/balance", R"({"uid":"10101","coins":1000})");
    open(kWang, "A", QVFGFeedDetailController::kTabRewards);
    auto user = QVApp::sharedApp().currentUser();
    ASSERT_TRUE(user);
    user->setCoins(250);
    const auto total = screen_->item->rewardCount;
    screen_->actionBarDidClickRewards(3, false);
    ASSERT_TRUE(runUntil([&] { return screen_->item->rewardCount == total + 3; }, 90s));
    EXPECT_EQ(user->coins(), 0);
    EXPECT_TRUE(texted("感谢你的赞助"));
    screen_->cellDidClickRewards(*screen_->rankCell(), 5, true);
    ASSERT_TRUE(runUntil([&] { return screen_->item->rewardCount == total + 8; }, 90s));
    EXPECT_TRUE(texted("余额不足，只能赠送5棒棒糖啦！"));
    std::size_t mine = 0;
    for (const auto& entry : *screen_->item->rewardRank())
        if (shown(entry->uid) == kWang) {
            ++mine;
            EXPECT_EQ(entry->count, 8);
        }
    EXPECT_EQ(mine, 1u);
    std::size_t rows = 0;
    for (const auto& row : screen_->itemsAt(QVFGFeedDetailController::kTabRewards))
        if (shown(std::dynamic_pointer_cast<QVFGRewardItem>(row)->rid) == "-1") ++rows;
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(screen_->toolHeader()->rewardButton()->currentTitle(), "赞助 " + std::to_string(total + 8));
}

// 观众乙 has no coins: the recharge alert; "取消" pushes nothing, "去充值" the recharge screen.
TEST_F(FeedDetailScreenTest, WithoutCoinsTheRechargeAlert) {
    open(kYi, "A");
    for (const char* button : {"取消", "去充值"}) {
        SCOPED_TRACE(button);
        ui::AlertCenter::shared().reset();
        screen_->actionBarDidClickRewards(3, false);
        ASSERT_TRUE(runUntil([&] { return ui::AlertCenter::shared().current() != nullptr; }, 90s));
        EXPECT_EQ(ui::AlertCenter::shared().current()->content.title, "剩余星币不足，100星币/棒棒糖");
        tapButton(button);
        advance(500ms);
        const bool recharge =
            std::dynamic_pointer_cast<InAppPurchasesViewController>(navigation_->topViewController()) != nullptr;
        EXPECT_EQ(recharge, std::string(button) == "去充值");
    }
}

// 观众乙 does not follow: the follow-first alert, "关注", and the same text goes out once more.
TEST_F(FeedDetailScreenTest, FollowFirstThenTheSameCommentGoesOut) {
    hook(std::string("__test/account/follow?userId=") + kYi + "&targetUser=" + kAnchor + "&on=0", kQVRequestTypePost);
    open(kYi, "A");
    auto& input = *screen_->inputText();
    screen_->actionBarDidClickComment();
    input.textView()->setText("先关注再评论");
    const auto count = screen_->item->commentCount;
    const std::size_t before = requestsTo("v1/fw/pub_com");
    input.sendActionBlock(input.textView()->text());
    ASSERT_TRUE(runUntil([&] { return ui::AlertCenter::shared().current() != nullptr; }, 90s));
    EXPECT_EQ(ui::AlertCenter::shared().current()->content.title, QVFGFeedDetailController::kFollowFirstTitle);
    tapButton("关注");
    ASSERT_TRUE(runUntil([&] { return screen_->item->commentCount == count + 1; }, 90s));
    EXPECT_EQ(requestsTo("v1/fw/pub_com"), before + 2);
    EXPECT_EQ(sent("v1/fw/pub_com").back()["content"], "先关注再评论");
}

// Kick-out: the four durations send their seconds; a cancelled sheet clears both blocks.
TEST_F(FeedDetailScreenTest, KickOutDurationsAndACancelledSheet) {
    open(kAnchor, "A");
    auto wang = commentBy(kWang);
    ASSERT_TRUE(wang);
    auto row = rowOf(wang);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"踢出一小时", "3600"}, {"踢出一天", "86400"}, {"踢出一月", "2592000"}, {"踢出一年", "31536000"}};
    for (const auto& [title, seconds] : cases) {
        SCOPED_TRACE(title);
        const auto before = sent("v1/fw/kick_out").size();
        screen_->cellDidClickKickout(*row);
        tapButton(title);
        ASSERT_TRUE(runUntil([&] { return sent("v1/fw/kick_out").size() == before + 1; }, 90s));
        auto taken = sent("v1/fw/kick_out").back();
        EXPECT_EQ(taken["t"], seconds);
        EXPECT_EQ(taken["tid"], kWang);
        ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
    }
    screen_->cellDidClickDelete(*row);
    EXPECT_TRUE(screen_->hasDeleteAction());
    tapButton("取消");
    EXPECT_FALSE(screen_->hasDeleteAction());
    EXPECT_FALSE(screen_->hasKickoutAction());
}

// Opening, by post: a failed local post, a post without "fid", a "fid" with no "bid".
TEST_F(FeedDetailScreenTest, OpeningByPost) {
    session_->signInAs(kWang);
    auto info = enterInfoOf(kAnchor);
    ASSERT_TRUE(info);
    struct Case {
        const char* name;
        bool fake;
        const char* fid;
        const char* bid;
        std::size_t comments;
        bool retryBar;
        std::uint64_t status;
    };
    const Case cases[] = {
        {"failed local post", true, "", "", 0, true, QVFGFeedDetailController::kStatusEmpty},
        {"no fid, two own comments", false, "", "", 2, false, QVFGFeedDetailController::kStatusAll},
        {"fid without bid", false, "9001", "", 0, false, QVFGFeedDetailController::kStatusEmpty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = requestsTo("v1/fw/");
        auto item = std::make_shared<QVFGFeedNormalItem>();
        item->type = 1;
        item->isFake = c.fake;
        item->sendStatus = c.fake ? QVFGFeedItem::kSendFailed : QVFGFeedItem::kSendSucceeded;
        item->fid = base::String::make(c.fid);
        item->bid = base::String::make(c.bid);
        item->text = base::String::make("本地");
        item->postUid = base::String::make(kWang);
        std::vector<std::shared_ptr<QVFGCommentItem>> own;
        for (std::size_t i = 0; i < c.comments; ++i) {
            auto comment = std::make_shared<QVFGCommentItem>();
            comment->cid = base::String::make(std::to_string(500 + i));
            comment->uid = base::String::make("10231");
            comment->name = base::String::make("观众甲");
            comment->text = base::String::make("好");
            own.push_back(comment);
        }
        item->comments = own;
        show(item, info, QVFGFeedDetailController::kTabComments);
        advance(300ms);
        EXPECT_EQ(requestsTo("v1/fw/"), before);
        EXPECT_FALSE(screen_->allowRefresh());
        EXPECT_EQ(screen_->itemsAt(QVFGFeedDetailController::kTabComments).size(), c.comments);
        EXPECT_EQ(screen_->currentTabStatus(), c.status);
        EXPECT_EQ(screen_->retryButton()->superview() != nullptr, c.retryBar);
        EXPECT_EQ(screen_->tableView()->contentInset().top,
                  QVFGFeedDetailController::kTopInset + (c.retryBar ? QVFGFeedDetailController::kRetryHeight : 0));
        EXPECT_EQ(screen_->emptyTipView()->hidden(), c.status != QVFGFeedDetailController::kStatusEmpty);
        if (c.status == QVFGFeedDetailController::kStatusEmpty) {
            EXPECT_EQ(screen_->emptyTipLabel()->text(), "还没人评论哦，\n快抢占沙发！");
        }
        if (c.retryBar) {
            // The retry bar: the opener hears the post after the pop, the screen already released.
            opener_->heard.clear();
            std::weak_ptr<QVFGFeedDetailController> weak = screen_;
            auto tapped = screen_;
            screen_.reset();
            tapped->retry();
            tapped.reset();
            EXPECT_TRUE(weak.expired() || navigation_->topViewController() == root_);
            EXPECT_EQ(opener_->heard, std::vector<std::string>{"retry"});
            EXPECT_EQ(opener_->retried, item);
            continue;
        }
        navigation_->popToRootViewController(false);
    }
}

}  // namespace

namespace {

// A post shown from memory (no "fid": nothing is loaded) with `count` comments of 观众甲.
std::shared_ptr<QVFGFeedNormalItem> memoryPost(std::size_t count) {
    auto item = std::make_shared<QVFGFeedNormalItem>();
    item->type = 1;
    item->fid = base::String::make("");
    item->bid = base::String::make("");
    item->text = base::String::make("本地");
    item->postUid = base::String::make("10231");
    std::vector<std::shared_ptr<QVFGCommentItem>> own;
    for (std::size_t i = 0; i < count; ++i) {
        auto comment = std::make_shared<QVFGCommentItem>();
        comment->cid = base::String::make(std::to_string(500 + i));
        comment->uid = base::String::make("10231");
        comment->name = base::String::make("观众甲");
        comment->text = base::String::make("好");
        own.push_back(comment);
    }
    item->comments = own;
    item->commentCount = count;
    return item;
}

// The list states: the footer's height and state, the error and empty views.
TEST_F(FeedDetailScreenTest, ListStatesAndThePlaceholderRow) {
    session_->signInAs(kWang);
    auto info = enterInfoOf(kAnchor);
    ASSERT_TRUE(info);
    show(memoryPost(2), info, QVFGFeedDetailController::kTabComments);
    struct Case {
        std::uint64_t status;
        double footer;
        std::uint64_t state;
        bool error;
        bool empty;
    };
    const Case cases[] = {
        {QVFGFeedDetailController::kStatusLoading, 50, QVFGLoadmoreCell::kStateLoading, false, false},
        {QVFGFeedDetailController::kStatusEmpty, 0, QVFGLoadmoreCell::kStateNoMore, false, true},
        {QVFGFeedDetailController::kStatusFailed, 0, QVFGLoadmoreCell::kStateLoading, true, false},
        {QVFGFeedDetailController::kStatusMore, 50, QVFGLoadmoreCell::kStateMore, false, false},
        {QVFGFeedDetailController::kStatusAll, 50, QVFGLoadmoreCell::kStateNoMore, false, false},
    };
    auto more = std::dynamic_pointer_cast<QVFGLoadmoreCell>(screen_->loadmoreCell());
    ASSERT_TRUE(more);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        screen_->setCurrentTabStatus(c.status);
        EXPECT_EQ(more->frame().height(), c.footer);
        EXPECT_EQ(more->state(), c.state);
        EXPECT_EQ(!screen_->errorView()->hidden(), c.error);
        EXPECT_EQ(!screen_->emptyTipView()->hidden(), c.empty);
    }
    // Two rows leave the placeholder filling the rest under the header; forty leave none.
    const auto& table = *screen_->tableView();
    const double avail = table.bounds().height() - table.contentInset().top - table.contentInset().bottom - 38;
    double rows = 50;
    for (const auto& layout : screen_->layoutsAt(QVFGFeedDetailController::kTabComments)) rows += layout->height();
    EXPECT_DOUBLE_EQ(screen_->placeholderHeight(), avail - rows);
    navigation_->popToRootViewController(false);
    show(memoryPost(40), info, QVFGFeedDetailController::kTabComments);
    EXPECT_EQ(screen_->placeholderHeight(), 0);
}

// A tab switch with the header floating keeps it at the top (the tab's
// offset, never above the header); with the header lower down the offset stays.
TEST_F(FeedDetailScreenTest, TabSwitchOffsets) {
    open(kWang, "A");
    auto& table = *screen_->tableView();
    const double headerTop = table.rectForHeaderInSection(1).origin.y - table.contentInset().top;
    // Floating: the likes tab opens at the header, and comments come back to their offset.
    table.setContentOffset({0, headerTop + 300});
    ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
    const double commentsOffset = table.contentOffset().y;
    screen_->toolbarHeaderDidClick(QVFGFeedDetailController::kTabLikes);
    EXPECT_DOUBLE_EQ(table.contentOffset().y, headerTop);
    ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
    screen_->toolbarHeaderDidClick(QVFGFeedDetailController::kTabComments);
    EXPECT_DOUBLE_EQ(table.contentOffset().y, commentsOffset);
    // Lower down: the offset stays.
    table.setContentOffset({0, 40 - table.contentInset().top});
    screen_->toolbarHeaderDidClick(QVFGFeedDetailController::kTabLikes);
    EXPECT_DOUBLE_EQ(table.contentOffset().y, 40 - table.contentInset().top);
}

// Opening at the tabs: on the likes tab the post and the rank row scroll out,
// on comments only the post; the comment bar opens when asked.
TEST_F(FeedDetailScreenTest, OpeningAtTheTabsAndWithTheCommentBar) {
    session_->signInAs(kWang);
    auto info = enterInfoOf(kAnchor);
    ASSERT_TRUE(info);
    for (std::uint64_t tab : {QVFGFeedDetailController::kTabLikes, QVFGFeedDetailController::kTabComments}) {
        SCOPED_TRACE(tab);
        screen_ = QVFGFeedDetailController::create();
        screen_->item = memoryPost(40);
        screen_->enterInfo = info;
        screen_->enterTabType = tab;
        screen_->moveToTab = true;
        screen_->enterToComment = tab == QVFGFeedDetailController::kTabComments;
        navigation_->pushViewController(screen_, false);
        const auto& table = *screen_->tableView();
        double y = screen_->contentCell()->frame().height() - table.contentInset().top;
        if (tab == QVFGFeedDetailController::kTabLikes) y += QVFGRewardRankCell::kRowHeight;
        EXPECT_DOUBLE_EQ(table.contentOffset().y, y);
        EXPECT_DOUBLE_EQ(screen_->tableOffsetAt(QVFGFeedDetailController::kTabRewards), y);
        EXPECT_EQ(screen_->inputText()->isBecomeFirstResponder(), screen_->enterToComment);
        navigation_->popToRootViewController(false);
    }
}

// Leaving: comments loaded beyond three leave the post three, none marked
// last; a deletion tells only of the deletion.
TEST_F(FeedDetailScreenTest, LeavingTellsTheOpener) {
    open(kAnchor, "A");
    screen_->goBack();
    EXPECT_EQ(opener_->heard, std::vector<std::string>{"change"});
    ASSERT_TRUE(screen_->item->comments);
    ASSERT_EQ(screen_->item->comments->size(), 3u);
    EXPECT_TRUE((*screen_->item->comments)[0]->isFirst);
    for (const auto& comment : *screen_->item->comments) EXPECT_FALSE(comment->isLast);

    // 星光小鹿 deletes a post of hers: only the deletion is heard, once the page leaves.
    opener_->heard.clear();
    auto posts = otherPosts();
    ASSERT_FALSE(posts.empty());
    auto gone = posts.back();
    show(gone, enterInfoOf(kAnchor), QVFGFeedDetailController::kTabComments);
    ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
    screen_->doDelete();
    tapButton("删除");
    ASSERT_TRUE(runUntil([&] { return screen_->backWithDelete(); }, 90s));
    advance(1200ms);
    EXPECT_EQ(navigation_->topViewController(), root_);
    EXPECT_EQ(opener_->heard, std::vector<std::string>{"delete"});
    EXPECT_EQ(sent("v1/fw/del_f").back()["bid"], gone->bid->utf8());
}

// A comment deleted by the anchor leaves the count one lower, never below 0.
TEST_F(FeedDetailScreenTest, DeletingACommentLowersTheCount) {
    open(kAnchor, "A");
    auto wang = commentBy(kWang);
    ASSERT_TRUE(wang);
    const auto count = screen_->item->commentCount;
    screen_->cellDidClickDelete(*rowOf(wang));
    tapButton("删除");
    ASSERT_TRUE(runUntil([&] { return screen_->item->commentCount == count - 1; }, 90s));
    EXPECT_EQ(screen_->toolHeader()->commentButton()->currentTitle(), "评论 " + std::to_string(count - 1));
    EXPECT_EQ(commentBy(shown(wang->uid)) == wang, false);
    EXPECT_EQ(sent("v1/fw/del_c").back()["comId"], shown(wang->cid));
}

// A report pushes the report screen (type 1) whose post reaches the feedback
// service with the post's business id.
TEST_F(FeedDetailScreenTest, AReportGoesThroughTheReportScreen) {
    open(kWang, "A");
    screen_->cellDidClickReport(*screen_->contentCell());
    auto report = std::dynamic_pointer_cast<QVFeedbackViewController>(navigation_->topViewController());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->type(), 1);
    ASSERT_TRUE(report->remark());
    EXPECT_EQ(shown(report->remark()->objectForKey("bid")), seeds_["A"].second);
    // Sent: the feedback service holds it with the post's business id.
    report->textView()->setText("广告");
    report->send();
    ASSERT_TRUE(runUntil([&] {
        auto data = base::as<base::Dictionary>(hook("__test/feedback"));
        auto posts = data ? data->objectForKeyAs<base::Array>("posts") : nullptr;
        return posts && base::describe(posts).find(seeds_["A"].second) != std::string::npos;
    }, 90s));
}

// Bad replies of the post's detail keep the counts and say so; a broken page
// on an empty tab shows the error view.
TEST_F(FeedDetailScreenTest, BrokenRepliesKeepWhatIsShown) {
    for (const char* mode : {"garbage", "truncate"}) {
        SCOPED_TRACE(mode);
        post("__test/fault/clear", "{}");
        open(kWang, "A");
        const auto likes = screen_->item->likeCount;
        const auto rows = screen_->itemsAt(QVFGFeedDetailController::kTabComments).size();
        fault("v1/fw/feed_detail", mode);
        fault("v1/fw/scan_", mode);
        screen_->refreshTotal();
        ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
        EXPECT_EQ(screen_->item->likeCount, likes);
        EXPECT_EQ(screen_->toolHeader()->likeButton()->currentTitle(), "喜欢 " + std::to_string(likes));
        EXPECT_EQ(screen_->itemsAt(QVFGFeedDetailController::kTabComments).size(), rows);
        // The sponsors' tab, empty, fails to load: the error view.
        screen_->toolbarHeaderDidClick(QVFGFeedDetailController::kTabRewards);
        ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
        EXPECT_EQ(screen_->currentTabStatus(), QVFGFeedDetailController::kStatusFailed);
        EXPECT_FALSE(screen_->errorView()->hidden());
        navigation_->popToRootViewController(false);
    }
}

}  // namespace

namespace {

// A tab holding only the viewer's local like loads from the first page
// ("lid" "-1"), and the server's rows replace the local one.
TEST_F(FeedDetailScreenTest, ATabOfOnlyLocalRowsLoadsFromTheFirstPage) {
    session_->signInAs(kWang);
    auto info = enterInfoOf(kAnchor);
    ASSERT_TRUE(info);
    std::shared_ptr<QVFGFeedItem> post;
    for (const auto& candidate : otherPosts())
        if (!candidate->isLiked) post = candidate;
    ASSERT_TRUE(post);
    show(post, info, QVFGFeedDetailController::kTabComments);
    ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
    const auto likes = requestsTo("v1/fw/pub_like");
    screen_->actionBarDidClickLike();
    ASSERT_EQ(screen_->fakeItemCountAtTab(QVFGFeedDetailController::kTabLikes), 1u);
    ASSERT_TRUE(runUntil([&] { return requestsTo("v1/fw/pub_like") == likes + 1; }, 90s));
    advance(300ms);
    ASSERT_TRUE(post->isLiked);
    const auto before = sent("v1/fw/scan_likes").size();
    screen_->toolbarHeaderDidClick(QVFGFeedDetailController::kTabLikes);
    ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
    auto pages = sent("v1/fw/scan_likes");
    ASSERT_EQ(pages.size(), before + 1);
    EXPECT_EQ(pages.back()["lid"], "-1");
    EXPECT_EQ(screen_->fakeItemCountAtTab(QVFGFeedDetailController::kTabLikes), 0u);
    bool mine = false;
    for (const auto& row : screen_->itemsAt(QVFGFeedDetailController::kTabLikes))
        mine = mine || shown(std::dynamic_pointer_cast<QVFGLikeItem>(row)->uid) == kWang;
    EXPECT_TRUE(mine);
}

// A local post without a business id asks the queue and, still without one, says it is being sent.
TEST_F(FeedDetailScreenTest, ALocalPostStillSendingIsNotLiked) {
    session_->signInAs(kWang);
    auto info = enterInfoOf(kAnchor);
    ASSERT_TRUE(info);
    auto local = memoryPost(0);
    local->isFake = true;
    local->sendStatus = QVFGFeedItem::kSending;
    show(local, info, QVFGFeedDetailController::kTabLikes);
    const auto before = requestsTo("v1/fw/pub_like");
    screen_->actionBarDidClickLike();
    EXPECT_TRUE(texted("正在发送中,请稍后重试"));
    EXPECT_FALSE(local->isLiked);
    advance(300ms);
    EXPECT_EQ(requestsTo("v1/fw/pub_like"), before);
}

// Post B's twelve pictures open the viewer on nine pages.
TEST_F(FeedDetailScreenTest, TwelvePicturesOpenNineViewerPages) {
    open(kWang, "B");
    auto row = std::dynamic_pointer_cast<QVFGFeedNormalCell>(screen_->contentCell());
    ASSERT_TRUE(row);
    ASSERT_FALSE(row->images().empty());
    screen_->cellDidClickImage(*row, row->images()[0], 0);
    std::shared_ptr<QVFGPhotoAlbumView> viewer;
    for (const auto& view : window_->subviews())
        if (auto album = std::dynamic_pointer_cast<QVFGPhotoAlbumView>(view)) viewer = album;
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->pageInfos().size(), 9u);
    viewer->removeFromSuperview();
}

// The fans wall: a room of the anchor lower in the stack is gone back to
// without a request; a viewer without the wall's right is told so.
TEST_F(FeedDetailScreenTest, TheFansWall) {
    hook(std::string("__test/account/follow?userId=") + kYi + "&targetUser=" + kAnchor + "&on=0", kQVRequestTypePost);
    session_->signInAs(kYi);
    auto info = enterInfoOf(kAnchor);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->roomId.value_or(""), "20001");
    show(memoryPost(0), info, QVFGFeedDetailController::kTabComments);
    const auto enters = requestsTo("v1/fw/enter");
    screen_->goWall(std::string(kAnchor));
    ASSERT_TRUE(runUntil([&] { return texted("你没有权限进入粉丝墙"); }, 90s));
    EXPECT_EQ(requestsTo("v1/fw/enter"), enters + 1);
    EXPECT_EQ(navigation_->topViewController(), screen_);

    auto room = QVRoomViewController::initWithRoomID("20001", false, 512);
    ASSERT_TRUE(room);
    navigation_->setViewControllers({root_, room, screen_});
    // Without the wall's right a request would leave the page on top: the room
    // on top is the way back, taken without asking (the room's own loads follow).
    screen_->goWall(std::string(kAnchor));
    advance(1s);
    EXPECT_EQ(navigation_->topViewController(), room);
    navigation_->setViewControllers({root_});
}

}  // namespace

namespace {

// The anchor (right 0x20) tapping her own comment gets the delete sheet, not
// the bar; a mood post's kick-out sends the poster's id.
TEST_F(FeedDetailScreenTest, OwnCommentWithTheRightAndAMoodPostsKickOut) {
    open(kAnchor, "A");
    ASSERT_NE(screen_->enterInfo->allow & QVFGLayout::kAllowDelete, 0u);
    auto own = std::make_shared<QVFGCommentItem>();
    own->cid = base::String::make("990001");
    own->uid = base::String::make(kAnchor);
    own->name = base::String::make("星光小鹿");
    own->text = base::String::make("我的评论");
    screen_->cellDidClickComment(*rowOf(own));
    EXPECT_TRUE(screen_->hasDeleteAction());
    EXPECT_FALSE(screen_->inputText()->isBecomeFirstResponder());
    tapButton("取消");
    EXPECT_FALSE(screen_->hasDeleteAction());
    advance(1s);

    auto mood = std::make_shared<QVFGFeedMoodItem>();
    mood->type = 4;
    mood->postUid = base::String::make("10231");
    mood->text = base::String::make("开心");
    auto layout = QVFGLayout::layoutWithType(QVFGLayout::kTypeMood, QVFGLayout::kStyleDetail, mood);
    ASSERT_TRUE(layout);
    auto row = QVFGCell::cellWithLayout(layout, {});
    ASSERT_TRUE(row);
    const auto before = sent("v1/fw/kick_out").size();
    screen_->cellDidClickKickout(*row);
    tapButton("踢出一天");
    ASSERT_TRUE(runUntil([&] { return sent("v1/fw/kick_out").size() == before + 1; }, 90s));
    auto taken = sent("v1/fw/kick_out").back();
    EXPECT_EQ(taken["tid"], "10231");
    EXPECT_EQ(taken["t"], "86400");
}

}  // namespace

namespace {

// A local post that failed to send is deleted by the queue, without a request.
TEST_F(FeedDetailScreenTest, AFailedLocalPostIsDeletedWithoutARequest) {
    session_->signInAs(kWang);
    auto info = enterInfoOf(kAnchor);
    ASSERT_TRUE(info);
    auto local = memoryPost(0);
    local->isFake = true;
    local->sendStatus = QVFGFeedItem::kSendFailed;
    local->sendingId = base::String::make("local-1");
    show(local, info, QVFGFeedDetailController::kTabComments);
    const auto before = requestsTo("v1/fw/del_f");
    screen_->doDelete();
    tapButton("删除");
    EXPECT_TRUE(screen_->backWithDelete());
    EXPECT_TRUE(texted("删除成功"));
    advance(1200ms);
    EXPECT_EQ(navigation_->topViewController(), root_);
    EXPECT_EQ(opener_->heard, std::vector<std::string>{"delete"});
    EXPECT_EQ(requestsTo("v1/fw/del_f"), before);
}

}  // namespace

namespace {

// A report the feedback service refuses is said to have failed, and the report screen stays.
TEST_F(FeedDetailScreenTest, ARefusedReportSaysSo) {
    open(kWang, "A");
    post("__test/feedback/fail", R"({"fail":true})");
    screen_->cellDidClickReport(*screen_->contentCell());
    auto report = std::dynamic_pointer_cast<QVFeedbackViewController>(navigation_->topViewController());
    ASSERT_TRUE(report);
    report->textView()->setText("广告");
    report->send();
    auto notified = [](const std::string& text) {
        for (const auto& bar : QVNotificationDisplayManager::sharedManager().notifications())
            if (bar->content() == text) return true;
        return false;
    };
    ASSERT_TRUE(runUntil([&] { return notified("举报失败，请稍后重试") || notified("举报成功"); }, 90s));
    EXPECT_TRUE(notified("举报失败，请稍后重试"));
    EXPECT_EQ(navigation_->topViewController(), report);
    post("__test/feedback/fail", R"({"fail":false})");
}

// Laying out a page of comments costs the same per row at 500 rows and at
// 5,000 (a generous factor: a cost growing with the page would be ten times).
TEST_F(FeedDetailScreenTest, AHugePageLaysOutInLinearTime) {
    session_->signInAs(kWang);
    auto info = enterInfoOf(kAnchor);
    ASSERT_TRUE(info);
    auto perRow = [&](std::size_t count) {
        double best = 0;
        for (int run = 0; run < 3; ++run) {
            auto item = memoryPost(count);
            const auto start = std::chrono::steady_clock::now();
            show(item, info, QVFGFeedDetailController::kTabComments);
            auto& table = *screen_->tableView();
            table.setContentOffset({0, table.contentSize().height - table.bounds().height()});
            screen_->view()->layoutIfNeeded();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(screen_->layoutsAt(QVFGFeedDetailController::kTabComments).size(), count);
            navigation_->popToRootViewController(false);
            screen_.reset();
            const double each = took.count() / static_cast<double>(count);
            if (run == 0 || each < best) best = each;
        }
        return best;
    };
    const double small = perRow(500);
    const double large = perRow(5000);
    EXPECT_LT(large, small * 4) << "per row: " << small << " s at 500, " << large << " s at 5000";
}

}  // namespace

namespace {

// A local post the server took while the page was open (its pictures still
// going up) is deleted on the server by the business id the queue got for it.
TEST_F(FeedDetailScreenTest, APostTheServerTookMeanwhileIsDeletedByItsNewBid) {
    session_->signInAs(kWang);
    auto info = enterInfoOf(kAnchor);
    ASSERT_TRUE(info);
    auto& persistence = QVAppPersistence::getInstance();
    ASSERT_TRUE(persistence.switchToUser(kWang));
    auto service = persistence.serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
    ASSERT_TRUE(service);
    // The picture is held at the stand-in: the post stays in the queue with its new id.
    post("__test/fault", R"({"path":"v1/fw/single_upload","mode":"delay","ms":120000,"count":0})");
    auto queued = service->sendPublishItem("新照片", {gfx::Image::withBitmap(gfx::Bitmap(100, 50), 1)});
    ASSERT_TRUE(queued);
    auto local = QVPublishItem::getQVFGFeedNormalItem(queued);
    ASSERT_TRUE(local->bid == nullptr || local->bid->utf8().empty());
    ASSERT_TRUE(runUntil([&] { return !queued->groupIdText().empty(); }, 90s));
    show(local, info, QVFGFeedDetailController::kTabComments);
    const auto before = sent("v1/fw/del_f").size();
    screen_->doDelete();
    tapButton("删除");
    EXPECT_TRUE(screen_->backWithDelete());
    ASSERT_TRUE(runUntil([&] { return sent("v1/fw/del_f").size() == before + 1; }, 90s));
    EXPECT_EQ(sent("v1/fw/del_f").back()["bid"], queued->groupIdText());
    EXPECT_EQ(queued->status, QVPublishItem::Failed);
    advance(1200ms);
    EXPECT_EQ(opener_->heard, std::vector<std::string>{"delete"});
    persistence.close();
}

}  // namespace
