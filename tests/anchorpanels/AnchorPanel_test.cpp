// The anchor feed panel in-process against the stand-in: geometry and
// closing, loading and paging, likes, comments, sponsorships, deletion,
// reports, kick-outs, check-in, posting and follow.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/LoadErrorView.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Cells/QVFGToolbarCell.h"
#include "app/FansGroup/Cells/QVFGFeedNormalCell.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/Tools/QVWebImageView.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/FansGroup/Views/QVFGFeedActionView.h"
#include "app/FansGroup/Publish/QVReleaseContainerView.h"
#include "app/Tools/Views/QVScreenView.h"
#include "app/LiveHouse/Views/QVActorInfoSuspendView.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Views/QVActorInfoFeedMerge.h"
#include "app/LiveHouse/Views/QVActorInfoFeedView.h"
#include "app/LiveHouse/Views/QVActorInfoHeaderTabView.h"
#include "app/LiveHouse/Views/QVActorInfoPersonalDataView.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Room/Views/QVMessageInputView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/BaseUI/QVTableView.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;

constexpr const char* kAnchor = "10201"; // 乐队主唱阿木, live house 30001
constexpr const char* kJia = "10231";    // 观众甲, a follower
constexpr const char* kYi = "10232";     // 观众乙
constexpr const char* kAdmin = "10211";  // right 0x20 | 0x80 in 10201's group
constexpr base::Duration kWait = 90s;

void collectHudTexts(const ui::View& view, std::vector<std::string>& out) {
    if (auto* hud = dynamic_cast<const ui::ProgressHUD*>(&view)) {
        if (!hud->labelText().empty()) out.push_back(hud->labelText());
        std::function<void(const ui::View&)> labels = [&](const ui::View& inner) {
            if (auto* label = dynamic_cast<const ui::Label*>(&inner); label && !label->text().empty())
                out.push_back(label->text());
            for (const auto& child : inner.subviews()) labels(*child);
        };
        labels(view);
        return;
    }
    for (const auto& child : view.subviews()) collectHudTexts(*child, out);
}

class AnchorPanelTest : public account_testing::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        post("__test/fault/clear", "{}");
        window_ = ui::Window::create({0, 0, 375, 667});
        base_ = std::make_shared<BaseViewController>();
        navigation_ = ui::NavigationController::create(base_);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        QVApp::sharedApp().setAppWindow(window_);
        QVActorInfoFeedView::resetLastModeForTesting();
    }
    void TearDown() override {
        if (session_) post("__test/fault/clear", "{}");
        panel_.reset();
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
        if (!runUntil([&] { return reply.has_value(); }, kWait) || reply->failed()) return nullptr;
        auto parsed = base::Json::parse(reply->body);
        auto outer = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
        auto response = outer ? outer->objectForKeyAs<base::Dictionary>("response") : nullptr;
        return response ? response->objectForKey("data") : nullptr;
    }
    void follow(const std::string& uid, bool on) {
        hook("__test/account/follow?userId=" + uid + "&targetUser=" + kAnchor + "&on=" + (on ? "1" : "0"),
             kQVRequestTypePost);
    }
    // The fans-group requests the stand-in took on a path, in order, with their parameters.
    std::vector<std::shared_ptr<base::Dictionary>> requests(const std::string& path) const {
        std::vector<std::shared_ptr<base::Dictionary>> out;
        auto data = base::as<base::Dictionary>(hook("__test/fw/requests"));
        auto list = data ? data->objectForKeyAs<base::Array>("requests") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto p = entry ? entry->objectForKeyAs<base::String>("path") : nullptr;
            if (p && p->utf8() == path)
                if (auto params = entry->objectForKeyAs<base::Dictionary>("params")) out.push_back(params);
        }
        return out;
    }
    static std::string param(const std::shared_ptr<base::Dictionary>& params, const char* key) {
        auto value = params ? params->objectForKeyAs<base::String>(key) : nullptr;
        return value ? value->utf8() : std::string("(none)");
    }
    std::size_t requestsTo(const std::string& path) const {
        auto data = base::as<base::Dictionary>(hook("__test/requests?path=" + path));
        auto count = data ? data->objectForKeyAs<base::Number>("count") : nullptr;
        return count ? static_cast<std::size_t>(count->longLongValue()) : 0;
    }
    std::int64_t balanceOf(const std::string& uid) const {
        auto data = base::as<base::Dictionary>(hook("__test/room/state?uid=" + uid + "&rid=30001"));
        auto balance = data ? data->objectForKeyAs<base::Number>("coins") : nullptr;
        return balance ? balance->longLongValue() : -1;
    }
    std::vector<std::string> hudTexts() const {
        std::vector<std::string> out;
        collectHudTexts(*window_, out);
        return out;
    }
    bool showsHud(const std::string& text) const {
        auto texts = hudTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    void advance(base::Duration time) {
        for (base::Duration t{}; t < time; t += 50ms) {
            (*clock_)->advance(50ms);
            base::RunLoop::main().runPending();
        }
        window_->layoutTree();
    }
    // Signs in, reads the enter record and room 30001 as the room does, shows the panel.
    void open(const std::string& uid, bool liveHouse = true, bool waitForPosts = true) {
        session_->signInAs(uid);
        std::shared_ptr<QVFGEnterInfo> info;
        bool entered = false;
        QVFansGroupRequestManager::getEnterInfo(kAnchor, [&](const std::shared_ptr<QVFGEnterInfo>& got) {
            info = got;
            entered = true;
        }, [&](const base::Error&) { entered = true; });
        ASSERT_TRUE(runUntil([&] { return entered; }, kWait));
        ASSERT_TRUE(info);
        std::shared_ptr<RoomObject> room;
        bool roomed = false;
        LiveHouseRequestManager::getLiveHouseProfile("30001", 1, [&](const std::shared_ptr<RoomObject>& got) {
            room = got;
            roomed = true;
        }, [&](const base::Error&) { roomed = true; });
        ASSERT_TRUE(runUntil([&] { return roomed; }, kWait));
        ASSERT_TRUE(room);
        panel_ = QVActorInfoFeedView::create();
        panel_->setNetworkAvailableForTesting(true);
        panel_->setIsLiveHouse(liveHouse);
        base_->view()->addSubview(panel_);
        panel_->setLiveHouseObject(room);
        panel_->setEnterInfo(info);
        panel_->show();
        advance(400ms);
        if (!waitForPosts) return;
        ASSERT_TRUE(runUntil([&] { return panel_->feedLayoutGroups().size() > 3 && !panel_->request(); }, kWait));
        window_->layoutTree();
    }
    // The first section whose main row has the type.
    std::optional<std::size_t> sectionOfType(std::uint64_t type) const {
        const auto& groups = panel_->feedLayoutGroups();
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (QVActorInfoFeedMerge::groupType(*groups[i]) == type) return i;
        return std::nullopt;
    }
    std::shared_ptr<QVFGCell> cellAt(std::size_t section, std::size_t row) {
        const ui::IndexPath path{static_cast<int>(section), static_cast<int>(row)};
        panel_->tableView()->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Middle, false);
        window_->layoutTree();
        return std::dynamic_pointer_cast<QVFGCell>(panel_->tableView()->cellForRowAtIndexPath(path));
    }
    // The row of a type within a section.
    std::optional<std::size_t> rowOfType(std::size_t section, std::uint64_t type) const {
        const auto& layouts = panel_->feedLayoutGroups()[section]->layouts();
        for (std::size_t i = 0; i < layouts.size(); ++i)
            if (layouts[i]->type() == type) return i;
        return std::nullopt;
    }
    std::optional<std::size_t> sectionOfPost(const std::shared_ptr<QVFGFeedItem>& post) const {
        const auto& groups = panel_->feedLayoutGroups();
        for (std::size_t i = 0; i < groups.size(); ++i) {
            auto first = groups[i]->firstLayout();
            if (first && first->item() == post && first->type() != QVFGLayout::kTypeRetry) return i;
        }
        return std::nullopt;
    }
    std::shared_ptr<QVFGFeedItem> postOf(std::size_t section) const {
        return std::dynamic_pointer_cast<QVFGFeedItem>(panel_->feedLayoutGroups()[section]->firstLayout()->item());
    }
    void tapAlert(const std::string& title, const std::string& button) {
        auto entry = ui::AlertCenter::shared().current();
        ASSERT_TRUE(entry) << "no alert for " << button;
        EXPECT_EQ(entry->content.title, title);
        for (std::size_t i = 0; i < entry->content.buttons.size(); ++i)
            if (entry->content.buttons[i].title == button) {
                entry->content.tapped(static_cast<int>(i));
                return;
            }
        FAIL() << "no button " << button;
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<BaseViewController> base_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<QVActorInfoFeedView> panel_;
};

} // namespace

TEST_F(AnchorPanelTest, GeometryClosingAndModes) {
    follow(kJia, true);
    open(kJia, false);
    EXPECT_DOUBLE_EQ(panel_->topEmptyInset(), 281);
    EXPECT_DOUBLE_EQ(panel_->topTableInset(), 488);
    panel_->setIsLiveHouse(true);
    EXPECT_DOUBLE_EQ(panel_->topEmptyInset(), 210);
    EXPECT_DOUBLE_EQ(panel_->topTableInset(), 417);
    EXPECT_DOUBLE_EQ(panel_->tableView()->contentInset().top, 417);
    panel_->tableView()->setContentOffset({0, -417});
    // On the header: stays; above it: closes.
    panel_->tapTopArea({100, 215});
    EXPECT_TRUE(panel_->isShow());
    panel_->tapTopArea({100, 205});
    EXPECT_FALSE(panel_->isShow());
    panel_->show();
    advance(400ms);
    for (double pull : {59.0, 61.0}) {
        panel_->tableView()->setContentOffset({0, -417 - pull});
        gfx::Point target{0, -417};
        panel_->scrollViewWillEndDragging(*panel_->tableView(), {0, 0}, target);
        EXPECT_EQ(panel_->isShow(), pull < 60) << pull;
    }
    panel_->show();
    advance(400ms);
    ASSERT_TRUE(runUntil([&] { return !panel_->request(); }, kWait));
    // The picture tab clears the badge for good; a new showing comes back in list mode.
    panel_->topTabView()->tapTab(1);
    EXPECT_TRUE(panel_->isPictureMode());
    EXPECT_FALSE(panel_->isPictureModeNew());
    EXPECT_EQ(base::UserDefaults::standard().integerForKey(QVActorInfoHeaderTabView::kPictureModeActivedKey), 1);
    ASSERT_TRUE(runUntil([&] { return !panel_->picItems().empty() && !panel_->request(); }, kWait));
    // 7 pictures of which more may come: 2 rows and the load-more row.
    const auto rows = QVActorInfoFeedMerge::pictureRows(panel_->picItems().size(), panel_->picItemNoMore());
    EXPECT_EQ(panel_->numberOfRowsInSection(*panel_->tableView(), 0), static_cast<int>(rows.rows));
    panel_->hide();
    advance(400ms);
    panel_->show();
    EXPECT_FALSE(panel_->isPictureMode());
    EXPECT_FALSE(panel_->topTabView()->isPictureMode());
}

TEST_F(AnchorPanelTest, LoadsPagesAndFollowsOnlyItsAnchor) {
    follow(kJia, true);
    open(kJia);
    const auto& groups = panel_->feedLayoutGroups();
    EXPECT_EQ(QVActorInfoFeedMerge::groupType(*groups.front()), QVFGLayout::kTypeNotice);
    EXPECT_EQ(QVActorInfoFeedMerge::groupType(*groups.back()), QVFGLayout::kTypeLoadMore);
    EXPECT_EQ(panel_->pageNumber(), 1u);
    const std::size_t first = groups.size();
    EXPECT_EQ(panel_->topDataView()->upgradeDistanceLabel()->text(), "差3万星豆升级");
    EXPECT_EQ(panel_->topDataView()->constellationLabel()->text(), "双鱼座");
    EXPECT_EQ(panel_->topDataView()->birthdayLabel()->text(), "(03月07日)");
    EXPECT_FALSE(panel_->topDataView()->cityLabel()->text().empty());

    panel_->doRefreshWithLoadMore(true);
    ASSERT_TRUE(runUntil([&] { return panel_->pageNumber() == 2 && !panel_->request(); }, kWait));
    EXPECT_GT(panel_->feedLayoutGroups().size(), first);
    const auto pages = requests("v3/fw/fds");
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(param(pages.back(), "pageNo"), "2");

    // Following someone else leaves the panel's state.
    const bool before = panel_->topTabView()->isFollowed;
    base::NotificationCenter::defaultCenter().post({"CancelAttentionActorNotification", base::String::make("10999"), nullptr});
    EXPECT_EQ(panel_->topTabView()->isFollowed, before);
    EXPECT_TRUE(panel_->liveHouseObject()->userObject->isAttention);

    // A level notice of this room reaches the header.
    auto room = panel_->liveHouseObject();
    room->anchorObject->needBeans = 500;
    base::NotificationCenter::defaultCenter().post({"RoomAnchorLevelChangedNotification", room, nullptr});
    EXPECT_EQ(panel_->topDataView()->upgradeDistanceLabel()->text(), "差500星豆升级");
}

TEST_F(AnchorPanelTest, LikesShowAtOnceAndARefusalRollsBack) {
    follow(kJia, true);
    open(kJia);
    // Two posts not liked by 观众甲.
    std::vector<std::size_t> sections;
    for (std::size_t i = 0; i < panel_->feedLayoutGroups().size() && sections.size() < 2; ++i) {
        auto type = QVActorInfoFeedMerge::groupType(*panel_->feedLayoutGroups()[i]);
        if ((type == QVFGLayout::kTypeNormal || type == QVFGLayout::kTypeMood) && !postOf(i)->isLiked &&
            rowOfType(i, QVFGLayout::kTypeToolbar))
            sections.push_back(i);
    }
    ASSERT_EQ(sections.size(), 2u);
    auto liked = postOf(sections[0]);
    const auto likes = liked->likeCount;
    auto toolbar = std::dynamic_pointer_cast<QVFGToolbarCell>(cellAt(sections[0], *rowOfType(sections[0], QVFGLayout::kTypeToolbar)));
    ASSERT_TRUE(toolbar);
    panel_->cellDidClickLike(*toolbar);
    EXPECT_TRUE(liked->isLiked);
    EXPECT_EQ(liked->likeCount, likes + 1);
    EXPECT_EQ(toolbar->actionView()->likeCount(), likes + 1);
    ASSERT_TRUE(runUntil([&] { return requests("v1/fw/pub_like").size() == 1; }, kWait));

    post("__test/fault", R"({"path":"v1/fw/pub_like","mode":"status","status":500,"count":1})");
    auto other = postOf(sections[1]);
    const auto otherLikes = other->likeCount;
    auto otherBar = std::dynamic_pointer_cast<QVFGToolbarCell>(cellAt(sections[1], *rowOfType(sections[1], QVFGLayout::kTypeToolbar)));
    ASSERT_TRUE(otherBar);
    panel_->cellDidClickLike(*otherBar);
    EXPECT_TRUE(other->isLiked);
    ASSERT_TRUE(runUntil([&] { return !other->isLiked; }, kWait));
    EXPECT_EQ(other->likeCount, otherLikes);
    EXPECT_EQ(otherBar->actionView()->likeCount(), otherLikes);
    EXPECT_FALSE(hudTexts().empty());
}

TEST_F(AnchorPanelTest, CommentsRepliesAndTheFollowPrompt) {
    follow(kJia, true);
    open(kJia);
    auto section = sectionOfType(QVFGLayout::kTypeNormal);
    ASSERT_TRUE(section);
    auto target = postOf(*section);
    const auto count = target->commentCount;
    auto toolbar = cellAt(*section, *rowOfType(*section, QVFGLayout::kTypeToolbar));
    ASSERT_TRUE(toolbar);
    struct Case {
        std::string text;
        const char* toast;  // null: sent
    };
    const std::string limit(150, 'a');
    for (const Case& c : {Case{"   \n ", "内容不能为空"}, Case{limit + "b", "超出了1个字"}, Case{"  " + limit + "  ", nullptr}}) {
        ui::AlertCenter::shared().reset();
        panel_->cellDidClickComment(*toolbar);
        ASSERT_TRUE(panel_->inputText()->sendActionBlock);
        const auto sent = requests("v1/fw/pub_com").size();
        panel_->inputText()->sendActionBlock(c.text);
        if (c.toast) {
            EXPECT_TRUE(showsHud(c.toast)) << c.toast;
            EXPECT_EQ(requests("v1/fw/pub_com").size(), sent);
            panel_->hideInput();
        } else {
            ASSERT_TRUE(runUntil([&] { return target->commentCount == count + 1; }, kWait));
            auto taken = requests("v1/fw/pub_com");
            ASSERT_EQ(taken.size(), sent + 1);
            EXPECT_EQ(param(taken.back(), "content"), limit);
            EXPECT_EQ(param(taken.back(), "toUser"), "(none)");
        }
    }
    ASSERT_TRUE(target->comments);
    EXPECT_LE(target->comments->size(), 3u);
    EXPECT_EQ(target->comments->front()->text->utf8(), limit);

    // A reply to another's comment carries its author.
    section = sectionOfPost(target);
    ASSERT_TRUE(section);
    std::optional<std::size_t> replyRow;
    const auto& layouts = panel_->feedLayoutGroups()[*section]->layouts();
    for (std::size_t i = 0; i < layouts.size(); ++i)
        if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(layouts[i]->item());
            comment && layouts[i]->type() == QVFGLayout::kTypeComment && !comment->isSeeMore && comment->uid &&
            comment->uid->utf8() != kJia)
            replyRow = i;
    if (replyRow) {
        auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(layouts[*replyRow]->item());
        auto row = cellAt(*section, *replyRow);
        panel_->cellDidClickComment(*row);
        panel_->inputText()->sendActionBlock("好看");
        ASSERT_TRUE(runUntil([&] { return param(requests("v1/fw/pub_com").back(), "content") == "好看"; }, kWait));
        EXPECT_EQ(param(requests("v1/fw/pub_com").back(), "toUser"), comment->uid->utf8());
    }

    // 观众乙 does not follow: the prompt, then "关注" sends the same text again.
    follow(kYi, false);
    open(kYi);
    section = sectionOfType(QVFGLayout::kTypeNormal);
    toolbar = cellAt(*section, *rowOfType(*section, QVFGLayout::kTypeToolbar));
    panel_->cellDidClickComment(*toolbar);
    // The bar sends what it holds.
    panel_->inputText()->textView()->setText("求关注后评论");
    panel_->inputText()->sendActionBlock("求关注后评论");
    ASSERT_TRUE(runUntil([&] { return ui::AlertCenter::shared().current() != nullptr; }, kWait));
    tapAlert(QVActorInfoFeedView::kFollowFirstTitle, "关注");
    ASSERT_TRUE(runUntil([&] {
        auto taken = requests("v1/fw/pub_com");
        return std::count_if(taken.begin(), taken.end(), [](const auto& p) { return param(p, "content") == "求关注后评论"; }) == 2;
    }, kWait));
}

TEST_F(AnchorPanelTest, LollipopsAndTheRechargePrompt) {
    follow(kJia, true);
    post("__test/room/balance", std::string(R"({"uid":)") + kJia + R"(,"coins":50000})");
    open(kJia);
    auto section = sectionOfType(QVFGLayout::kTypeNormal);
    ASSERT_TRUE(section);
    auto target = postOf(*section);
    const auto rewards = target->rewardCount;
    auto toolbar = cellAt(*section, *rowOfType(*section, QVFGLayout::kTypeToolbar));
    panel_->cellDidClickRewards(*toolbar, 3, false);
    ASSERT_TRUE(runUntil([&] { return target->rewardCount == rewards + 3; }, kWait));
    EXPECT_EQ(balanceOf(kJia), 49700);
    auto rank = target->rewardRank().value_or(std::vector<std::shared_ptr<QVFGRewardItem>>{});
    const auto mine = [&] {
        auto list = target->rewardRank().value_or(std::vector<std::shared_ptr<QVFGRewardItem>>{});
        return std::count_if(list.begin(), list.end(), [](const auto& r) { return r->uid && r->uid->utf8() == kJia; });
    };
    EXPECT_EQ(mine(), 1);
    section = sectionOfPost(target);
    toolbar = cellAt(*section, *rowOfType(*section, QVFGLayout::kTypeToolbar));
    panel_->cellDidClickRewards(*toolbar, 1, false);
    ASSERT_TRUE(runUntil([&] { return target->rewardCount == rewards + 4; }, kWait));
    EXPECT_EQ(mine(), 1);

    post("__test/room/balance", std::string(R"({"uid":)") + kJia + R"(,"coins":50})");
    section = sectionOfPost(target);
    toolbar = cellAt(*section, *rowOfType(*section, QVFGLayout::kTypeToolbar));
    panel_->cellDidClickRewards(*toolbar, 1, false);
    ASSERT_TRUE(runUntil([&] { return ui::AlertCenter::shared().current() != nullptr; }, kWait));
    EXPECT_EQ(balanceOf(kJia), 50);
    tapAlert(QVActorInfoFeedView::kRechargeTitle, "去充值");
    advance(600ms);
    EXPECT_TRUE(std::dynamic_pointer_cast<InAppPurchasesViewController>(navigation_->topViewController()));
}

TEST_F(AnchorPanelTest, AdministratorDeletesKicksOutAndReports) {
    follow(kJia, true);
    open(kAdmin);
    // A comment of a fan: delete it (the count never below 0).
    std::optional<std::size_t> section;
    std::optional<std::size_t> row;
    for (std::size_t i = 0; i < panel_->feedLayoutGroups().size() && !row; ++i) {
        const auto& layouts = panel_->feedLayoutGroups()[i]->layouts();
        for (std::size_t r = 0; r < layouts.size(); ++r)
            if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(layouts[r]->item());
                comment && !comment->isSeeMore && layouts[r]->type() == QVFGLayout::kTypeComment && comment->uid &&
                comment->uid->utf8() != kAnchor && comment->uid->utf8() != kAdmin) {
                section = i;
                row = r;
                break;
            }
    }
    ASSERT_TRUE(row);
    auto target = postOf(*section);
    auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(panel_->feedLayoutGroups()[*section]->layouts()[*row]->item());
    const auto count = target->commentCount;
    auto cell = cellAt(*section, *row);
    ASSERT_TRUE(cell->layout()->actions() & QVFGLayout::kActionKickOut);

    // Kick-out durations go out as "t".
    struct Kick {
        const char* button;
        const char* seconds;
    };
    for (const Kick& k : {Kick{"踢出一小时", "3600"}, Kick{"踢出一天", "86400"}, Kick{"踢出一月", "2592000"},
                          Kick{"踢出一年", "31536000"}}) {
        panel_->cellDidClickKickout(*cell);
        ASSERT_TRUE(panel_->hasKickoutAction());
        auto sheet = ui::ActionSheet::create("", {}, "取消", std::nullopt, {"踢出一小时", "踢出一天", "踢出一月", "踢出一年"});
        int index = 0;
        while (sheet->buttonTitleAtIndex(index) != k.button) ++index;
        panel_->clickedButtonAtIndex(*sheet, index);
        EXPECT_FALSE(panel_->hasKickoutAction());
        ASSERT_TRUE(runUntil([&] {
            auto taken = requests("v1/fw/kick_out");
            return !taken.empty() && param(taken.back(), "t") == k.seconds;
        }, kWait)) << k.button;
        EXPECT_EQ(param(requests("v1/fw/kick_out").back(), "tid"), comment->uid->utf8());
        ASSERT_TRUE(runUntil([&] { return !panel_->request(); }, kWait));
    }

    // "取消" on the delete sheet leaves the row; "删除" removes the comment.
    panel_->cellDidClickDelete(*cell);
    ASSERT_TRUE(panel_->hasDeleteAction());
    auto sheet = ui::ActionSheet::create("", {}, "取消", "删除");
    panel_->clickedButtonAtIndex(*sheet, sheet->cancelButtonIndex());
    EXPECT_FALSE(panel_->hasDeleteAction());
    EXPECT_EQ(target->commentCount, count);
    panel_->cellDidClickDelete(*cell);
    panel_->clickedButtonAtIndex(*sheet, sheet->destructiveButtonIndex());
    ASSERT_TRUE(runUntil([&] { return target->commentCount + 1 == count; }, kWait));
    EXPECT_EQ(param(requests("v1/fw/del_c").back(), "comId"), comment->cid->utf8());

    // A report pushes the report screen with a remark naming the post.
    section = sectionOfPost(target);
    cell = cellAt(*section, 0);
    ASSERT_TRUE(panel_->baseVC());
    ASSERT_TRUE(panel_->baseVC()->navigationController());
    panel_->cellDidClickReport(*cell);
    advance(600ms);
    auto report = std::dynamic_pointer_cast<QVFeedbackViewController>(navigation_->topViewController());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->type(), 1);
    ASSERT_TRUE(report->remark());
    EXPECT_EQ(report->remark()->objectForKeyAs<base::String>("bid")->utf8(), target->bid->utf8());
}

TEST_F(AnchorPanelTest, CheckInPostRulesAndFollow) {
    follow(kJia, true);
    open(kJia);
    panel_->enterInfo()->checkRank = 0;
    panel_->doCheckIn();
    ASSERT_TRUE(runUntil([&] { return sectionOfType(QVFGLayout::kTypeCheckinRank).has_value() &&
                                      panel_->suspendView()->isRegister(); }, kWait));
    const auto rankSection = *sectionOfType(QVFGLayout::kTypeCheckinRank);
    // Below the notice and retry rows, above the posts.
    for (std::size_t i = 0; i < rankSection; ++i) {
        const auto type = QVActorInfoFeedMerge::groupType(*panel_->feedLayoutGroups()[i]);
        EXPECT_TRUE(type == QVFGLayout::kTypeNotice || type == QVFGLayout::kTypeRetry) << type;
    }
    EXPECT_NE(panel_->enterInfo()->checkRank, 0u);
    const auto groups = panel_->feedLayoutGroups().size();
    panel_->doCheckIn();
    ASSERT_TRUE(runUntil([&] { return requests("v2/fw/check_in").size() >= 2; }, kWait));
    advance(300ms);
    EXPECT_EQ(panel_->feedLayoutGroups().size(), groups);

    // Post rules: a show room checks the levels, a live house does not.
    struct Rule {
        std::uint64_t roomType;
        std::int64_t gold, active;
        std::uint64_t allow;
        bool sheet;
        std::uint64_t kinds;
    };
    for (const Rule& r : {Rule{0, 2, 3, 0x06, false, 0}, Rule{0, 3, 0, 0x06, true, 14}, Rule{0, 0, 4, 0x06, true, 14},
                          Rule{3, 0, 0, 0x06, true, 14}, Rule{3, 0, 0, 0x02, true, 6}}) {
        panel_->liveHouseObject()->roomInfoObject->type = r.roomType;
        panel_->liveHouseObject()->userObject->goldLevel = r.gold;
        panel_->liveHouseObject()->userObject->activeLevel = r.active;
        panel_->liveHouseObject()->userObject->isAttention = true;
        panel_->enterInfo()->allow = r.allow;
        if (panel_->bgScreenView()) panel_->bgScreenView()->removeFromSuperview();
        panel_->doPost();
        const bool opened = panel_->bgScreenView() && panel_->bgScreenView()->superview();
        EXPECT_EQ(opened, r.sheet) << r.roomType << " " << r.gold << " " << r.active;
        if (!r.sheet) EXPECT_TRUE(showsHud("只有活跃等级>3级或金主等级>2级的粉丝才能发动态哦！"));
        if (opened) EXPECT_EQ(panel_->releaseContainerView()->types(), r.kinds);
        if (panel_->bgScreenView()) panel_->bgScreenView()->removeFromSuperview();
    }

    // The unfollow alert's "取消" sends nothing; following oneself is refused.
    panel_->topTabView()->setIsFollowed(true);
    const auto cancels = requestsTo("v2/attention/cancel");
    panel_->toggleFollow();
    ASSERT_TRUE(ui::AlertCenter::shared().current());
    tapAlert("不再关注该主播?", "取消");
    advance(300ms);
    EXPECT_EQ(requestsTo("v2/attention/cancel"), cancels);
    ui::AlertCenter::shared().reset();

    follow(kAnchor, false);
    open(kAnchor);
    panel_->topTabView()->setIsFollowed(false);
    panel_->toggleFollow();
    EXPECT_TRUE(showsHud("不能关注自己"));
}

TEST_F(AnchorPanelTest, APublishedPhotoPostFliesInUnderTheCheckinRank) {
    follow(kJia, true);
    open(kJia);
    auto section = sectionOfType(QVFGLayout::kTypeNormal);
    ASSERT_TRUE(section);
    auto published = postOf(*section);
    const std::size_t at = panel_->getCheckinRankIndex();
    EXPECT_LE(at, *section);
    const gfx::Rect landing = panel_->publishImagesAnimationWillBegin(published);
    EXPECT_DOUBLE_EQ(landing.minX(), 12);
    auto cell = std::dynamic_pointer_cast<QVFGFeedNormalCell>(panel_->tableView()->cellForRowAtIndexPath({static_cast<int>(at), 0}));
    ASSERT_TRUE(cell);
    for (const auto& view : cell->images()) EXPECT_TRUE(view->hidden());
    panel_->publishAnimationDidEnd();
    auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(published);
    ASSERT_TRUE(normal);
    for (std::size_t i = 0; i < cell->images().size(); ++i)
        EXPECT_EQ(cell->images()[i]->hidden(), i >= normal->photos.size()) << i;
}

TEST_F(AnchorPanelTest, AFailedPageShowsTheErrorViewOnlyWhenNothingWasShown) {
    follow(kJia, true);
    for (const char* mode : {"garbage", "truncate"}) {
        post("__test/fault", std::string(R"({"path":"v3/fw/fds","mode":")") + mode + R"(","count":0})");
        open(kJia, true, false);
        ASSERT_TRUE(runUntil([&] { return !panel_->request() && !panel_->feedIsInRequest(); }, kWait)) << mode;
        advance(100ms);
        EXPECT_FALSE(panel_->errorView()->hidden()) << mode;
        EXPECT_TRUE(panel_->feedLayoutGroups().empty()) << mode;
        post("__test/fault/clear", "{}");
        panel_->requestToReLoadData();
        ASSERT_TRUE(runUntil([&] { return panel_->feedLayoutGroups().size() > 3 && !panel_->request(); }, kWait));
        EXPECT_TRUE(panel_->errorView()->hidden()) << mode;
        // Something shown: a failed reload keeps it and only tells.
        const auto shown = panel_->feedLayoutGroups().size();
        post("__test/fault", std::string(R"({"path":"v3/fw/fds","mode":")") + mode + R"(","count":0})");
        panel_->doRefreshWithLoadMore(false);
        ASSERT_TRUE(runUntil([&] { return !panel_->request() && !panel_->feedIsInRequest(); }, kWait)) << mode;
        EXPECT_TRUE(panel_->errorView()->hidden()) << mode;
        EXPECT_EQ(panel_->feedLayoutGroups().size(), shown) << mode;
        post("__test/fault/clear", "{}");
        base_->view()->subviews().back()->removeFromSuperview();
    }
}
