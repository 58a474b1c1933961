// The older fans wall against the stand-in, driven in-process: paging and
// pulling, the notice, comments and replies, likes with their rollback,
// check-in, follows, kick-outs and broken pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/QVTableView.h"
#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Checkin/QVCheckInCalendarViewController.h"
#include "app/FansGroup/Checkin/QVFGFdCheckinRankItem.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/FansGroup/Wall/QVFGFeedListController.h"
#include "app/FansGroup/Wall/QVAvatarRefreshView.h"
#include "app/FansGroup/Wall/QVFGFeedListInfoView.h"
#include "app/FansGroup/Wall/QVFGFeedListTopView.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Views/QVMessageInputView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/net/HttpClient.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;
using Params = std::map<std::string, std::string>;

constexpr const char* kAnchor = "10201"; // 乐队主唱阿木
constexpr const char* kJia = "10231";    // 观众甲, made his follower
constexpr const char* kYi = "10232";     // 观众乙, no follow
constexpr const char* kAdmin = "10211";  // administers 10201's group

void collectTexts(const ui::View& view, std::vector<std::string>& out) {
    if (view.hidden() || view.alpha() <= 0.01) return;
    if (auto* label = dynamic_cast<const ui::Label*>(&view)) out.push_back(label->text());
    if (auto* rich = dynamic_cast<const QVRichTextLabel*>(&view); rich && rich->layout() && rich->layout()->text())
        out.push_back(rich->layout()->text()->string());
    for (const auto& child : view.subviews()) collectTexts(*child, out);
}

std::string shown(const base::ObjectPtr& value) { return value ? base::describe(value) : std::string("<null>"); }

class FansWallScreenTest : public account_testing::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        post("__test/fault/clear", "{}");
        hook(std::string("__test/account/follow?userId=") + kJia + "&targetUser=" + kAnchor, kQVRequestTypePost);
        window_ = ui::Window::create({0, 0, 375, 667});
        root_ = std::make_shared<BaseViewController>();
        navigation_ = std::make_shared<ui::NavigationController>(root_);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        QVApp::sharedApp().setAppWindow(window_);
    }
    void TearDown() override {
        if (session_) post("__test/fault/clear", "{}");
        wall_.reset();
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
    void fault(const std::string& path, const std::string& mode, int count = 0) const {
        post("__test/fault", R"({"path":")" + path + R"(","mode":")" + mode + R"(","count":)" + std::to_string(count) + "}");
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
    // Opens 10201's wall as `uid` and waits for the first page.
    void open(const std::string& uid) {
        session_->signInAs(uid);
        auto info = enterInfoOf(kAnchor);
        ASSERT_TRUE(info);
        wall_ = QVFGFeedListController::create();
        wall_->enterInfo = info;
        navigation_->pushViewController(wall_, false);
        wall_->view()->layoutIfNeeded();
        ASSERT_TRUE(runUntil([&] { return settled() && !wall_->layoutGroups().empty(); }, 90s));
    }
    bool settled() const { return !wall_->request(); }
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
    std::vector<std::uint64_t> types() const {
        std::vector<std::uint64_t> out;
        for (const auto& group : wall_->layoutGroups()) out.push_back(group->firstLayout() ? group->firstLayout()->type() : 0);
        return out;
    }
    // A row as the list shows it, for the first group whose rows hold `type`.
    std::shared_ptr<QVFGCell> rowOfType(std::uint64_t type, std::size_t skip = 0) {
        for (const auto& group : wall_->layoutGroups())
            for (const auto& layout : group->layouts())
                if (layout->type() == type && skip-- == 0) {
                    auto cell = QVFGCell::cellWithLayout(layout, std::static_pointer_cast<QVFGCellDelegate>(wall_));
                    cell->setLayout(layout);
                    return cell;
                }
        return nullptr;
    }
    std::shared_ptr<QVFGFeedItem> postOf(const std::shared_ptr<QVFGCell>& cell) const {
        return cell && cell->layout() ? std::dynamic_pointer_cast<QVFGFeedItem>(cell->layout()->item()) : nullptr;
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<BaseViewController> root_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<QVFGFeedListController> wall_;
};

// The first page: notice, check-in row, posts, load-more; one page request at
// a time, the next page by the last fid, a pull under 80 starts nothing, past
// 80 a refresh; the closed notice stays closed.
TEST_F(FansWallScreenTest, PagingPullingAndTheNotice) {
    open(kJia);
    auto first = types();
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first[0], QVFGLayout::kTypeNotice);
    EXPECT_EQ(first[1], QVFGLayout::kTypeCheckinSingle);
    EXPECT_EQ(first.back(), QVFGLayout::kTypeLoadMore);
    EXPECT_TRUE(wall_->hasNext());
    EXPECT_EQ(sent("v3/fw/fds").size(), 1u);
    EXPECT_EQ(sent("v3/fw/fds")[0]["lid"], "-1");

    auto& table = *wall_->tableView();
    const double end = table.contentSize().height - table.bounds().height() + table.contentInset().bottom;
    table.setContentOffset({0, end});
    EXPECT_TRUE(wall_->request());
    table.setContentOffset({0, end - 1}); // no second request while one is out
    ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
    auto pages = sent("v3/fw/fds");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1]["pageNo"], "2");
    EXPECT_NE(pages[1]["lid"], "-1");
    EXPECT_GT(types().size(), first.size());

    // Pulling: 70 points starts nothing, 90 a refresh from the top.
    table.setContentOffset({0, -table.contentInset().top - 70});
    wall_->scrollViewDidEndDragging(table, false);
    EXPECT_FALSE(wall_->request());
    table.setContentOffset({0, -table.contentInset().top - 90});
    wall_->scrollViewDidEndDragging(table, false);
    EXPECT_TRUE(wall_->request());
    EXPECT_TRUE(wall_->topView()->avatarView()->isRefresh());
    ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
    EXPECT_EQ(sent("v3/fw/fds").back()["lid"], "-1");
    EXPECT_FALSE(wall_->topView()->avatarView()->isRefresh());

    // The notice closes at once and a refresh does not bring it back.
    auto notice = rowOfType(QVFGLayout::kTypeNotice);
    ASSERT_TRUE(notice);
    EXPECT_EQ(shown(notice->layout()->item()), "周末现场欢迎你");
    wall_->cellDidClickNotice(*notice);
    EXPECT_NE(types()[0], QVFGLayout::kTypeNotice);
    table.setContentOffset({0, -table.contentInset().top - 90});
    wall_->scrollViewDidEndDragging(table, false);
    ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
    EXPECT_EQ(types()[0], QVFGLayout::kTypeCheckinSingle);
}

// Scrolled 300 the header is 64 and pinned to the visible top.
TEST_F(FansWallScreenTest, TheHeaderCollapsesAndStaysOnTop) {
    open(kJia);
    auto& table = *wall_->tableView();
    table.setContentOffset({0, -table.contentInset().top + 300});
    EXPECT_EQ(wall_->topView()->frame().height(), 64);
    EXPECT_EQ(wall_->topView()->frame().minY(), table.contentOffset().y);
    table.setContentOffset({0, -table.contentInset().top - 35});
    EXPECT_EQ(wall_->topView()->frame().height(), 295);
    EXPECT_NEAR(wall_->infoView()->alpha(), 0.5, 1e-9);
}

// Comments: blanks and 151 characters send nothing, 150 go; a reply carries
// "toUser"; the post keeps its newest three and counts one more.
TEST_F(FansWallScreenTest, CommentsAndReplies) {
    open(kJia);
    auto toolbar = rowOfType(QVFGLayout::kTypeToolbar);
    ASSERT_TRUE(toolbar);
    auto post = postOf(toolbar);
    ASSERT_TRUE(post);
    auto& input = *wall_->inputText();
    wall_->cellDidClickComment(*toolbar);
    ASSERT_TRUE(input.sendActionBlock);
    EXPECT_EQ(input.textView()->placeHolder(), "可输入150个汉字");
    const auto before = sent("v1/fw/pub_com").size();
    const auto count = post->commentCount;
    input.sendActionBlock("   ");
    EXPECT_TRUE(texted("内容不能为空"));
    std::string text;
    for (int i = 0; i < 151; ++i) text += "好";
    input.sendActionBlock(text);
    EXPECT_TRUE(texted("超出了1个字"));
    text.resize(text.size() - std::string("好").size());
    input.sendActionBlock(text);
    ASSERT_TRUE(runUntil([&] { return post->commentCount == count + 1; }, 90s));
    EXPECT_EQ(sent("v1/fw/pub_com").size(), before + 1);
    EXPECT_EQ(sent("v1/fw/pub_com").back().count("toUser"), 0u);
    ASSERT_TRUE(post->comments);
    EXPECT_LE(post->comments->size(), 3u);
    EXPECT_EQ(shown(post->comments->front()->text), text);

    // A reply to another's comment of the same post.
    std::shared_ptr<QVFGCell> row;
    for (std::size_t k = 0; (row = rowOfType(QVFGLayout::kTypeComment, k)); ++k) {
        auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(row->layout()->item());
        if (comment && !comment->isSeeMore && shown(comment->uid) != kJia && comment->item.lock() == post) break;
    }
    ASSERT_TRUE(row);
    auto target = std::dynamic_pointer_cast<QVFGCommentItem>(row->layout()->item());
    wall_->cellDidClickComment(*row);
    EXPECT_EQ(input.textView()->placeHolder(), "回复" + shown(target->name));
    input.sendActionBlock("好看");
    ASSERT_TRUE(runUntil([&] { return post->commentCount == count + 2; }, 90s));
    EXPECT_EQ(sent("v1/fw/pub_com").back()["toUser"], shown(target->uid));
    EXPECT_LE(post->comments->size(), 3u);
}

// A refused like is taken back and says why; a taken one stays.
TEST_F(FansWallScreenTest, ALikeShowsAtOnceAndARefusedOneIsTakenBack) {
    open(kJia);
    fault("v1/fw/pub_like", "status", 1);
    auto toolbar = rowOfType(QVFGLayout::kTypeToolbar);
    auto post = postOf(toolbar);
    ASSERT_TRUE(post);
    ASSERT_FALSE(post->isLiked);
    const auto likes = post->likeCount;
    wall_->cellDidClickLike(*toolbar);
    EXPECT_TRUE(post->isLiked);
    EXPECT_EQ(post->likeCount, likes + 1);
    ASSERT_TRUE(runUntil([&] { return !post->isLiked; }, 90s));
    EXPECT_EQ(post->likeCount, likes);
    ASSERT_TRUE(post->likes);
    for (const auto& like : *post->likes) EXPECT_NE(shown(like->lid), "-1");
    const auto taken = sent("v1/fw/pub_like").size();
    wall_->cellDidClickLike(*toolbar);
    ASSERT_TRUE(runUntil([&] { return sent("v1/fw/pub_like").size() == taken + 1; }, 90s));
    advance(500ms);
    EXPECT_TRUE(post->isLiked);
    EXPECT_EQ(post->likeCount, likes + 1);
}

// Check-in: the rank section stands below the top rows with its HUD; the row
// then opens the calendar and sends nothing; a non-fan gets the prompt with
// its trailing blank.
TEST_F(FansWallScreenTest, CheckInAndItsRankSection) {
    open(kJia);
    auto single = rowOfType(QVFGLayout::kTypeCheckinSingle);
    ASSERT_TRUE(single);
    wall_->cellDidClickCheckin(*single);
    ASSERT_TRUE(runUntil([&] { return texted("已签到，去看动态吧"); }, 90s));
    const long top = wall_->getFirstInsertIndex();
    ASSERT_GE(top, 0);
    auto groups = wall_->layoutGroups();
    ASSERT_GT(groups.size(), static_cast<std::size_t>(top + 1));
    EXPECT_EQ(groups[static_cast<std::size_t>(top + 1)]->firstLayout()->type(), QVFGLayout::kTypeCheckinRank);
    EXPECT_GE(wall_->enterInfo->checkRank, 1u);
    std::size_t ranks = 0;
    for (auto type : types()) ranks += type == QVFGLayout::kTypeCheckinRank;
    EXPECT_EQ(ranks, 1u);
    const auto checkins = sent("v2/fw/check_in").size();
    auto checked = rowOfType(QVFGLayout::kTypeCheckinSingle);
    wall_->cellDidClickCheckin(*checked);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVCheckInCalendarViewController>(navigation_->topViewController()));
    EXPECT_EQ(sent("v2/fw/check_in").size(), checkins);
}

TEST_F(FansWallScreenTest, ANonFanIsAskedToFollowFirst) {
    open(kYi);
    EXPECT_DOUBLE_EQ(wall_->topView()->heartButton()->alpha(), 1);
    auto single = rowOfType(QVFGLayout::kTypeCheckinSingle);
    const auto checkins = sent("v2/fw/check_in").size();
    wall_->cellDidClickCheckin(*single);
    ASSERT_TRUE(runUntil([&] { return ui::AlertCenter::shared().current() != nullptr; }, 90s));
    EXPECT_EQ(ui::AlertCenter::shared().current()->content.title, "需要先关注才可以与其互动 ");
    tapButton("取消");
    EXPECT_EQ(sent("v2/fw/check_in").size(), checkins);

    // Another anchor's follow changes nothing here; this anchor's fades the heart before the server answers.
    post("__test/fault", R"({"path":"v1/fw/roles","mode":"delay","ms":4000,"count":1})");
    base::NotificationCenter::defaultCenter().post(std::string(kAttentionActorNotification), base::String::make("10001"));
    advance(500ms);
    EXPECT_DOUBLE_EQ(wall_->topView()->heartButton()->alpha(), 1);
    EXPECT_FALSE(wall_->roleAndRightRequest());
    base::NotificationCenter::defaultCenter().post(std::string(kAttentionActorNotification), base::String::make(kAnchor));
    advance(500ms);
    EXPECT_DOUBLE_EQ(wall_->topView()->heartButton()->alpha(), 0);
    EXPECT_TRUE(wall_->roleAndRightRequest());
    // The server says he is no fan (he never followed): the heart comes back.
    ASSERT_TRUE(runUntil([&] { return !wall_->roleAndRightRequest(); }, 90s));
    advance(500ms);
    EXPECT_EQ(wall_->enterInfo->role & QVFGEnterInfo::kRoleFan, 0u);
    EXPECT_DOUBLE_EQ(wall_->topView()->heartButton()->alpha(), 1);
}

// Kick-out: the four durations go as "t"; a cancelled sheet clears both actions.
TEST_F(FansWallScreenTest, KickOutDurations) {
    open(kAdmin);
    std::shared_ptr<QVFGCell> row;
    std::string uid;
    for (std::size_t k = 0; (row = rowOfType(QVFGLayout::kTypeComment, k)); ++k) {
        auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(row->layout()->item());
        if (comment && !comment->isSeeMore && shown(comment->uid) != kAnchor && shown(comment->uid) != kAdmin) {
            uid = shown(comment->uid);
            break;
        }
    }
    ASSERT_TRUE(row);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"踢出一小时", "3600"}, {"踢出一天", "86400"}, {"踢出一月", "2592000"}, {"踢出一年", "31536000"}};
    for (const auto& [title, seconds] : cases) {
        SCOPED_TRACE(title);
        const auto before = sent("v1/fw/kick_out").size();
        wall_->cellDidClickKickout(*row);
        tapButton(title);
        ASSERT_TRUE(runUntil([&] { return sent("v1/fw/kick_out").size() == before + 1; }, 90s));
        EXPECT_EQ(sent("v1/fw/kick_out").back()["t"], seconds);
        EXPECT_EQ(sent("v1/fw/kick_out").back()["tid"], uid);
        advance(200ms);
    }
    wall_->cellDidClickKickout(*row);
    EXPECT_TRUE(wall_->hasKickoutAction());
    tapButton("取消");
    EXPECT_FALSE(wall_->hasKickoutAction());
    EXPECT_FALSE(wall_->hasDeleteAction());
}

// A broken page shows the error and keeps the rows already shown.
TEST_F(FansWallScreenTest, BrokenPagesKeepTheRows) {
    open(kJia);
    const auto before = types();
    for (const char* mode : {"garbage", "truncate"}) {
        SCOPED_TRACE(mode);
        fault("v3/fw/fds", mode, 1);
        auto& table = *wall_->tableView();
        table.setContentOffset({0, -table.contentInset().top - 90});
        wall_->scrollViewDidEndDragging(table, false);
        ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
        EXPECT_EQ(types(), before);
        EXPECT_FALSE(wall_->topView()->avatarView()->isRefresh());
        advance(2000ms);
    }
}

// A post whose text the server refused shows as a retry row and as a post;
// the retry sends it again and its retry row goes. An unsent one is deleted
// in the queue alone, without a request.
TEST_F(FansWallScreenTest, QueuedPostsJoinTheListAndARetrySendsThem) {
    session_->signInAs(kJia);
    auto& persistence = QVAppPersistence::getInstance();
    ASSERT_TRUE(persistence.switchToUser(kJia));
    auto service = persistence.serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
    ASSERT_TRUE(service);
    // The server refuses the post's text step once: the post fails and stays queued.
    post("__test/fw/reply", R"({"path":"v2/fw/send/pic_text","data":{},"count":1})");
    auto queued = service->sendPublishItem("排队的照片", {gfx::Image::withBitmap(gfx::Bitmap(100, 50), 1)});
    ASSERT_TRUE(queued);
    ASSERT_TRUE(runUntil([&] { return queued->status == QVPublishItem::Failed; }, 90s));
    open(kJia);
    auto isLocal = [&](const std::shared_ptr<QVFGLayoutGroup>& group) {
        auto item = std::dynamic_pointer_cast<QVFGFeedItem>(group->firstLayout()->item());
        return item && item->isFake;
    };
    std::size_t retries = 0, locals = 0;
    for (const auto& group : wall_->layoutGroups()) {
        retries += group->firstLayout()->type() == QVFGLayout::kTypeRetry;
        locals += group->firstLayout()->type() == QVFGLayout::kTypeNormal && isLocal(group);
    }
    EXPECT_EQ(retries, 1u);
    EXPECT_EQ(locals, 1u);

    std::shared_ptr<QVFGCell> localRow;
    for (std::size_t k = 0; (localRow = rowOfType(QVFGLayout::kTypeNormal, k)); ++k)
        if (auto item = postOf(localRow); item && item->isFake) break;
    ASSERT_TRUE(localRow);
    wall_->cellDidClickRetry(*localRow);
    for (auto type : types()) EXPECT_NE(type, QVFGLayout::kTypeRetry);
    // Sent again: the queue takes it up from where it stopped.
    EXPECT_NE(queued->status, QVPublishItem::Failed);
    ASSERT_TRUE(runUntil([&] { return queued->status == QVPublishItem::Sent || service->getSendingPublishItems().empty(); }, 90s));
    auto& table = *wall_->tableView();

    // An unsent post is deleted in the queue alone.
    post("__test/fw/reply", R"({"path":"v2/fw/send/pic_text","data":{},"count":1})");
    auto unsent = service->sendPublishItem("不发了", {gfx::Image::withBitmap(gfx::Bitmap(80, 80), 1)});
    ASSERT_TRUE(runUntil([&] { return unsent->status == QVPublishItem::Failed; }, 90s));
    table.setContentOffset({0, -table.contentInset().top - 90});
    wall_->scrollViewDidEndDragging(table, false);
    ASSERT_TRUE(runUntil([&] { return settled(); }, 90s));
    std::shared_ptr<QVFGCell> unsentRow;
    for (std::size_t k = 0; (unsentRow = rowOfType(QVFGLayout::kTypeNormal, k)); ++k)
        if (auto item = postOf(unsentRow); item && item->isFake) break;
    ASSERT_TRUE(unsentRow);
    const auto deletes = sent("v1/fw/del_f").size();
    const auto groups = wall_->layoutGroups().size();
    wall_->cellDidClickDelete(*unsentRow);
    tapButton("删除");
    EXPECT_EQ(wall_->layoutGroups().size(), groups - 2); // its post and its retry row
    for (const auto& left : service->getSendingPublishItems()) EXPECT_NE(left, unsent);
    advance(500ms);
    EXPECT_EQ(sent("v1/fw/del_f").size(), deletes);
    persistence.close();
}

} // namespace
