// The personal page against the stand-in, driven in-process: loading and
// paging, modes, scrolling, the actions of its rows and header, and what it
// does with the post detail's hand-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/LoadErrorView.h"
#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Cells/QVFGLoadmoreCell.h"
#include "app/FansGroup/Cells/QVFGToolbarCell.h"
#include "app/FansGroup/Checkin/QVCheckInCalendarViewController.h"
#include "app/FansGroup/Detail/QVFGFeedDetailController.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/Views/QVFGFeedActionView.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/Feed/QVFGSinglePicItem.h"
#include "app/FansGroup/Feed/QVFGSinglePicItemPage.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/LiveHouse/Views/QVActorInfoHeaderTabView.h"
#include "app/PersonalPage/QVPersonalInfoDetailView.h"
#include "app/PersonalPage/QVPersonalInfoView.h"
#include "app/PersonalPage/QVPersonalPageFollowView.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Views/QVMessageInputView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/VirtualClock.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ActivityIndicatorView.h"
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

constexpr const char* kBand = "10201";  // 乐队主唱阿木, live, with a notice
constexpr const char* kDeer = "10001";  // 星光小鹿
constexpr const char* kJia = "10231";   // 观众甲, 50000 coins
constexpr const char* kYi = "10232";    // 观众乙, no coins

std::string shown(const base::ObjectPtr& value) { return value ? base::describe(value) : std::string("<null>"); }

void collectTexts(const ui::View& view, std::vector<std::string>& out) {
    if (view.hidden() || view.alpha() <= 0.01) return;
    if (auto* label = dynamic_cast<const ui::Label*>(&view)) out.push_back(label->text());
    for (const auto& child : view.subviews()) collectTexts(*child, out);
}

class PersonalPageScreenTest : public account_testing::AccountTest {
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
    }
    void TearDown() override {
        if (session_) post("__test/fault/clear", "{}");
        page_.reset();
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
    void fault(const std::string& path, const std::string& mode, int count = 0, int ms = 0) const {
        post("__test/fault", R"({"path":")" + path + R"(","mode":")" + mode + R"(","count":)" + std::to_string(count) +
                                 (ms ? R"(,"ms":)" + std::to_string(ms) : std::string()) + "}");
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
    // The stand-in's recorded actions on `path` (taken or refused), as text.
    std::vector<std::string> actions(const std::string& path) const {
        std::vector<std::string> out;
        auto data = base::as<base::Dictionary>(hook("__test/room/state"));
        auto list = data ? data->objectForKeyAs<base::Array>("actions") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            const std::string text = base::describe(list->objectAtIndex(i));
            if (text.find(path) != std::string::npos) out.push_back(text);
        }
        return out;
    }
    std::int64_t coinsOf(const std::string& uid) const {
        auto data = base::as<base::Dictionary>(hook("__test/room/state?uid=" + uid));
        auto coins = data ? data->objectForKeyAs<base::Number>("coins") : nullptr;
        return coins ? coins->longLongValue() : -1;
    }
    // Whether `uid` follows (or, with `blocks`, black-listed) `target` at the stand-in.
    bool related(const std::string& uid, const std::string& target, const char* list) const {
        auto data = base::as<base::Dictionary>(hook("__test/account/relations?userId=" + uid));
        auto ids = data ? data->objectForKeyAs<base::Array>(list) : nullptr;
        for (std::size_t i = 0; ids && i < ids->count(); ++i)
            if (shown(ids->objectAtIndex(i)) == target) return true;
        return false;
    }
    bool follows(const std::string& uid, const std::string& target) const { return related(uid, target, "follows"); }
    bool blocked(const std::string& uid, const std::string& target) const { return related(uid, target, "blocks"); }
    void follow(const std::string& uid, const std::string& target) const {
        hook("__test/account/follow?userId=" + uid + "&targetUser=" + target, kQVRequestTypePost);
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
    bool idle() const { return page_ && !page_->request() && !page_->isDownUpdate(); }
    // Opens `aid`'s page as `uid`, as the openers do, and waits for its first page.
    void open(const std::string& uid, const std::string& aid) {
        session_->signInAs(uid);
        auto info = enterInfoOf(aid);
        ASSERT_TRUE(info);
        page_ = std::make_shared<QVPersonalPageViewController>();
        page_->setEnterInfo(info);
        navigation_->pushViewController(page_, false);
        page_->view()->layoutIfNeeded();
        ASSERT_TRUE(runUntil([&] { return idle(); }, 90s));
    }
    bool texted(const std::string& text) const {
        std::vector<std::string> texts;
        collectTexts(*window_, texts);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Whether a HUD of the page says `text` (shown or still fading in on the virtual clock).
    static bool hudSays(const ui::View& view, const std::string& text) {
        if (auto* label = dynamic_cast<const ui::Label*>(&view); label && label->text() == text) return true;
        for (const auto& child : view.subviews())
            if (hudSays(*child, text)) return true;
        return false;
    }
    bool toasted(const std::string& text) {
        return runUntil([&] {
            for (const auto& hud : ui::ProgressHUD::allHUDsForView(*page_->view()))
                if (hud->labelText() == text || hudSays(*hud, text)) return true;
            return false;
        }, 60s);
    }
    void advance(base::Duration time) {
        for (base::Duration t{}; t < time; t += 50ms) {
            (*clock_)->advance(50ms);
            base::RunLoop::main().runPending();
        }
    }
    void tapButton(const std::string& title) {
        auto entry = ui::AlertCenter::shared().current();
        ASSERT_TRUE(entry) << "no alert or sheet for " << title;
        for (std::size_t i = 0; i < entry->content.buttons.size(); ++i)
            if (entry->content.buttons[i].title == title) {
                entry->content.tapped(static_cast<int>(i));
                advance(500ms);
                return;
            }
        FAIL() << "no button " << title;
    }
    std::vector<std::string> buttons() const {
        std::vector<std::string> out;
        if (auto entry = ui::AlertCenter::shared().current(); entry && !entry->dismissing)
            for (const auto& button : entry->content.buttons) out.push_back(button.title);
        return out;
    }
    // The first section showing a post of `type`, with its post.
    std::optional<std::size_t> postSection(std::uint64_t rowType = QVFGLayout::kTypeNormal, std::size_t skip = 0) const {
        const auto& groups = page_->feedLayoutGroups();
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (auto main = groups[i]->firstLayout(); main && main->type() == rowType && skip-- == 0) return i;
        return std::nullopt;
    }
    std::shared_ptr<QVFGFeedItem> postAt(std::size_t section) const {
        return std::dynamic_pointer_cast<QVFGFeedItem>(page_->feedLayoutGroups()[section]->firstLayout()->item());
    }
    // A row of the section as the table makes it.
    std::shared_ptr<QVFGCell> cellAt(std::size_t section, std::uint64_t rowType) {
        const auto& rows = page_->feedLayoutGroups()[section]->layouts();
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r]->type() == rowType) {
                auto& table = *page_->tableView();
                table.scrollToRowAtIndexPath({static_cast<int>(section), static_cast<int>(r)},
                                             ui::TableViewScrollPosition::Middle, false);
                table.layoutIfNeeded();
                if (auto cell = std::dynamic_pointer_cast<QVFGCell>(
                        table.cellForRowAtIndexPath({static_cast<int>(section), static_cast<int>(r)})))
                    return cell;
                return QVFGCell::cellWithLayout(rows[r], page_);
            }
        return nullptr;
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<BaseViewController> root_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<QVPersonalPageViewController> page_;
};

} // namespace

// 观众甲 on 10201's page: page 1 as recorded with the notice first, the next
// page by the last fid, no request while one runs, a pull-down meanwhile ends
// at once yet refreshes the record, and the closed notice stays closed.
TEST_F(PersonalPageScreenTest, ListLoadingAndPaging) {
    follow(kJia, kBand);
    open(kJia, kBand);
    auto pages = sent("v3/fw/fds");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]["aid"], kBand);
    EXPECT_EQ(pages[0]["lid"], "-1");
    EXPECT_EQ(pages[0]["pageNo"], "1");
    const auto& groups = page_->feedLayoutGroups();
    ASSERT_GE(groups.size(), 3u);
    EXPECT_EQ(groups.front()->firstLayout()->type(), QVFGLayout::kTypeNotice);
    EXPECT_EQ(page_->notice().value_or(""), "周末现场欢迎你");
    EXPECT_EQ(groups.back()->firstLayout()->type(), QVFGLayout::kTypeLoadMore);
    EXPECT_FALSE(page_->feedItemNoMore());
    EXPECT_EQ(page_->infoView()->titleLabel()->text(), "乐队主唱阿木");
    EXPECT_EQ(page_->bottomFollowView()->followBtn()->titleForState(ui::ControlState::Normal), " 已关注");
    EXPECT_TRUE(page_->tableView()->contentInset().top == page_->headerInset());
    EXPECT_EQ(page_->headerInset(), 258 + 38);
    // Another subject's record is ignored; the same subject's replaces it.
    const auto first = page_->enterInfo();
    page_->setEnterInfo(enterInfoOf(kDeer));
    EXPECT_EQ(page_->enterInfo(), first);
    auto again = enterInfoOf(kBand);
    page_->setEnterInfo(again);
    EXPECT_EQ(page_->enterInfo(), again);

    // The next page, by the last fid; a second ask while it runs sends nothing,
    // and a pull-down meanwhile stops at once and still refreshes the record.
    const std::string lastFid = page_->lastFeedId().value_or("");
    ASSERT_FALSE(lastFid.empty());
    fault("v3/fw/fds", "delay", 1, 1500);
    const auto enters = sent("v1/fw/enter").size();
    page_->doRefreshWithLoadMore(true);
    ASSERT_TRUE(page_->request());
    page_->doRefreshWithLoadMore(true);
    page_->setIsDownUpdate(true);
    EXPECT_FALSE(page_->isDownUpdate());
    EXPECT_TRUE(page_->aiView()->hidden());
    ASSERT_TRUE(runUntil([&] { return idle() && sent("v1/fw/enter").size() > enters; }, 90s));
    pages = sent("v3/fw/fds");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1]["lid"], lastFid);
    EXPECT_EQ(pages[1]["pageNo"], "2");
    EXPECT_EQ(page_->pageNumber(), 2u);
    // One notice section only, the first.
    std::size_t notices = 0;
    for (const auto& group : page_->feedLayoutGroups())
        if (group->firstLayout()->type() == QVFGLayout::kTypeNotice) ++notices;
    EXPECT_EQ(notices, 1u);

    // Closing the notice: gone now and after a pull-down.
    auto notice = cellAt(0, QVFGLayout::kTypeNotice);
    ASSERT_TRUE(notice);
    page_->cellDidClickNotice(*notice);
    EXPECT_TRUE(page_->noticeHasClosed());
    EXPECT_NE(page_->feedLayoutGroups().front()->firstLayout()->type(), QVFGLayout::kTypeNotice);
    page_->setIsDownUpdate(true);
    ASSERT_TRUE(runUntil([&] { return idle(); }, 90s));
    EXPECT_EQ(sent("v3/fw/fds").back()["pageNo"], "1");
    EXPECT_NE(page_->feedLayoutGroups().front()->firstLayout()->type(), QVFGLayout::kTypeNotice);
    // The pull-down keeps the bottom inset for the follow bar.
    ASSERT_TRUE(runUntil([&] { return page_->tableView()->contentInset().top == page_->headerInset(); }, 60s));
    EXPECT_EQ(page_->tableView()->contentInset().bottom, 50);
}

// The picture tab: its first page, three rows; a switch while it loads cancels
// it; a mode with data asks nothing; the first choice writes the shared flag.
TEST_F(PersonalPageScreenTest, ModesAndTheSharedPictureFlag) {
    base::UserDefaults::standard().removeObjectForKey(QVActorInfoHeaderTabView::kPictureModeActivedKey);
    QVActorInfoHeaderTabView::resetSharedPictureModeNewForTesting();
    open(kJia, kBand);
    EXPECT_TRUE(page_->topTabView()->isPictureModeNew());
    fault("v1/fw/fpics", "delay", 1, 3000);
    page_->tabTapped(true);
    EXPECT_TRUE(page_->isPictureMode());
    ASSERT_TRUE(page_->request());
    EXPECT_FALSE(page_->topTabView()->isPictureModeNew());
    // Another process reads the flag written.
    QVActorInfoHeaderTabView::resetSharedPictureModeNewForTesting();
    EXPECT_FALSE(QVActorInfoHeaderTabView::sharedPictureModeNew());
    // Back while the pictures load: cancelled, the list shows at once.
    page_->tabTapped(false);
    EXPECT_FALSE(page_->request());
    const auto lists = sent("v3/fw/fds").size();
    page_->tabTapped(true);
    ASSERT_TRUE(runUntil([&] { return idle() && !page_->picItems().empty(); }, 90s));
    EXPECT_EQ(sent("v1/fw/fpics").back()["lid"], "-1");
    auto& table = *page_->tableView();
    // 10201's seven pictures come in one page: three rows of pictures and the closing row.
    EXPECT_EQ(page_->picItems().size(), 7u);
    EXPECT_TRUE(page_->picItemNoMore());
    EXPECT_EQ(page_->numberOfRowsInSection(table, 0), 4);
    const auto pictures = sent("v1/fw/fpics").size();
    page_->tabTapped(false);
    page_->tabTapped(true);
    EXPECT_EQ(sent("v1/fw/fpics").size(), pictures);
    EXPECT_EQ(sent("v3/fw/fds").size(), lists);
}

// Picture rows and the scrolling table of offsets, on a 375 x 667 screen.
TEST_F(PersonalPageScreenTest, PictureRowsAndScrolling) {
    open(kJia, kDeer);
    page_->tabTapped(true);
    ASSERT_TRUE(runUntil([&] { return idle(); }, 90s));
    auto& table = *page_->tableView();
    auto picturePage = [](std::size_t count, bool more) {
        auto page = std::make_shared<QVFGSinglePicItemPage>();
        auto items = base::MutableArray::make();
        for (std::size_t i = 0; i < count; ++i) {
            auto item = std::make_shared<QVFGSinglePicItem>();
            item->dataID = base::String::make(std::to_string(900 + i));
            items->addObject(item);
        }
        page->items = items;
        page->hasNext = more;
        return page;
    };
    struct Rows {
        std::size_t count;
        bool more;
        int rows;
        double lastHeight;
    };
    const double tile = 125;
    const Rows cases[] = {{7, true, 3, 50}, {7, false, 4, tile}, {0, false, 1, 667 - 100}};
    for (const auto& c : cases) {
        page_->applyPicturePage(false, picturePage(c.count, c.more));
        ASSERT_EQ(page_->numberOfRowsInSection(table, 0), c.rows) << c.count << c.more;
        EXPECT_EQ(page_->heightForRowAtIndexPath(table, {0, c.rows - 1}), c.lastHeight) << c.count << c.more;
        if (c.rows > 1) {
            EXPECT_EQ(page_->heightForRowAtIndexPath(table, {0, 0}), tile);
        }
    }
    // More but nothing brought ends paging.
    page_->applyPicturePage(false, picturePage(0, true));
    EXPECT_TRUE(page_->picItemNoMore());
    // A failed page returns the load-more row to "more to load".
    page_->applyPicturePage(false, picturePage(3, true));
    fault("v1/fw/fpics", "status", 1);
    page_->doRefreshWithLoadMore(true);
    ASSERT_TRUE(runUntil([&] { return idle(); }, 90s));
    EXPECT_EQ(page_->picLoadMoreCell()->state(), QVFGLoadmoreCell::kStateMore);
    page_->tabTapped(false);

    // The header and tab header follow the offset (a live anchor seen by a
    // visitor: T 296, H 264).
    const double T = table.contentInset().top;
    ASSERT_EQ(T, 258 + 38);
    const double H = T - 32;
    struct Offset {
        double y;
        double detailAlpha;
        bool topMode;
        double headerHeight;
    };
    const Offset offsets[] = {
        {-T, 1, false, H},                    // at rest
        {-T - 40, 1, false, H + 40},          // pulled: stretched
        {-200, std::abs(-200 + 96.0) / H, false, H - (T - 200)},
        {-96, 0, true, 64},                   // the tab header pins under the bar
        {100, 0, true, 64},
    };
    for (const auto& o : offsets) {
        table.setContentOffset({0, o.y});
        page_->scrollViewDidScroll(table);
        EXPECT_NEAR(page_->infoView()->detailView()->alpha(), o.detailAlpha, 1e-9) << o.y;
        EXPECT_EQ(page_->topTabView()->isTopMode, o.topMode) << o.y;
        EXPECT_EQ(page_->infoView()->frame().height(), o.headerHeight) << o.y;
        EXPECT_EQ(page_->infoView()->frame().minY(), o.y) << o.y;
        EXPECT_EQ(page_->topTabView()->frame().minY(), o.topMode ? o.y + 64 : -32) << o.y;
    }
    // A release 60 past rest does not refresh; 61 does.
    const auto before = sent("v3/fw/fds").size();
    gfx::Point target;
    table.setContentOffset({0, -T - 60});
    page_->scrollViewWillEndDragging(table, {}, target);
    EXPECT_FALSE(page_->isDownUpdate());
    table.setContentOffset({0, -T - 61});
    page_->scrollViewWillEndDragging(table, {}, target);
    EXPECT_TRUE(page_->isDownUpdate());
    ASSERT_TRUE(runUntil([&] { return idle(); }, 90s));
    EXPECT_EQ(sent("v3/fw/fds").size(), before + 1);
    // A drag past the end asks for the next page.
    table.setContentOffset({0, table.contentSize().height - table.bounds().height() + 60});
    page_->scrollViewWillEndDragging(table, {}, target);
    ASSERT_TRUE(runUntil([&] { return idle(); }, 90s));
    EXPECT_EQ(sent("v3/fw/fds").back()["pageNo"], "2");
}

// 观众甲's reactions on 10201's newest post: a like (and one the server
// refuses, taken back), comments of 150 and 151 characters and blanks,
// three lollipops paid at the stand-in, a comment reported.
TEST_F(PersonalPageScreenTest, ReactionsOnAPost) {
    follow(kJia, kBand);
    open(kJia, kBand);
    auto section = postSection();
    ASSERT_TRUE(section);
    auto post = postAt(*section);
    auto toolbar = std::dynamic_pointer_cast<QVFGToolbarCell>(cellAt(*section, QVFGLayout::kTypeToolbar));
    ASSERT_TRUE(toolbar);

    // Like: shown at once, sent; a second tap does nothing.
    const auto likes = post->likeCount;
    page_->cellDidClickLike(*toolbar);
    EXPECT_TRUE(post->isLiked);
    EXPECT_EQ(post->likeCount, likes + 1);
    EXPECT_TRUE(toolbar->actionView()->isLike());
    ASSERT_TRUE(runUntil([&] { return sent("v1/fw/pub_like").size() == 1; }, 90s));
    page_->cellDidClickLike(*toolbar);
    EXPECT_EQ(post->likeCount, likes + 1);

    // A refused like of the next post goes back, with its message.
    auto nextSection = postSection(QVFGLayout::kTypeNormal, 1);
    ASSERT_TRUE(nextSection);
    auto next = postAt(*nextSection);
    const auto nextLikes = next->likeCount;
    const auto nextRows = next->likes ? next->likes->size() : 0;
    fault("v1/fw/pub_like", "status", 1);
    auto nextBar = cellAt(*nextSection, QVFGLayout::kTypeToolbar);
    ASSERT_TRUE(nextBar);
    page_->cellDidClickLike(*nextBar);
    EXPECT_TRUE(next->isLiked);
    ASSERT_TRUE(runUntil([&] { return !next->isLiked; }, 90s));
    EXPECT_EQ(next->likeCount, nextLikes);
    EXPECT_EQ(next->likes ? next->likes->size() : 0, nextRows);

    // Comments: blanks and 151 characters are refused on the phone, 150 go.
    section = page_->sectionOfPost(post);
    ASSERT_TRUE(section);
    toolbar = std::dynamic_pointer_cast<QVFGToolbarCell>(cellAt(*section, QVFGLayout::kTypeToolbar));
    page_->cellDidClickComment(*toolbar);
    ASSERT_TRUE(page_->inputText()->sendActionBlock);
    EXPECT_EQ(page_->inputText()->textView()->placeHolder(), "可输入150个汉字");
    page_->inputText()->sendActionBlock("   ");
    EXPECT_TRUE(toasted("内容不能为空"));
    std::string longText;
    for (int i = 0; i < 151; ++i) longText += "好";
    page_->inputText()->sendActionBlock(longText);
    EXPECT_TRUE(toasted("超出了1个字"));
    EXPECT_TRUE(sent("v1/fw/pub_com").empty());
    const auto commentCount = post->commentCount;
    page_->inputText()->sendActionBlock(" " + longText.substr(3) + " ");
    ASSERT_TRUE(runUntil([&] { return idle() && post->commentCount == commentCount + 1; }, 90s));
    auto comments = sent("v1/fw/pub_com");
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].count("toUser"), 0u);
    ASSERT_TRUE(post->comments);
    EXPECT_LE(post->comments->size(), 3u);
    EXPECT_EQ(shown(post->comments->front()->uid), kJia);
    EXPECT_TRUE(post->comments->front()->isFirst);

    // Three lollipops: 300 coins at the stand-in, the rank grows by one entry.
    const auto coins = coinsOf(kJia);
    const auto rank = post->rewardRank() ? post->rewardRank()->size() : 0;
    const bool ranked = post->rewardRank() && std::any_of(post->rewardRank()->begin(), post->rewardRank()->end(),
                                                          [](const auto& e) { return shown(e->uid) == kJia; });
    section = page_->sectionOfPost(post);
    toolbar = std::dynamic_pointer_cast<QVFGToolbarCell>(cellAt(*section, QVFGLayout::kTypeToolbar));
    page_->cellDidClickRewards(*toolbar, 3, false);
    ASSERT_TRUE(page_->request());
    page_->cellDidClickRewards(*toolbar, 3, false);  // ignored while it runs
    ASSERT_TRUE(runUntil([&] { return idle(); }, 90s));
    EXPECT_EQ(coinsOf(kJia), coins - 300);
    EXPECT_EQ(sent("v1/sponsor").size(), 1u);
    EXPECT_EQ(post->rewardRank()->size(), rank + (ranked ? 0 : 1));

    // A comment reported through the report screen reaches the feedback service.
    auto commentRow = cellAt(*page_->sectionOfPost(post), QVFGLayout::kTypeComment);
    ASSERT_TRUE(commentRow);
    auto reported = std::dynamic_pointer_cast<QVFGCommentItem>(commentRow->layout()->item());
    ASSERT_TRUE(reported);
    page_->cellDidClickReport(*commentRow);
    auto report = std::dynamic_pointer_cast<QVFeedbackViewController>(navigation_->topViewController());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->type(), 1);
    EXPECT_EQ(shown(report->remark()->objectForKey("comId")), shown(reported->cid));
    EXPECT_EQ(shown(report->remark()->objectForKey("targetUser")), shown(reported->uid));
    report->textView()->setText("广告");
    report->send();
    ASSERT_TRUE(runUntil([&] {
        return shown(hook("__test/feedback")).find(shown(reported->cid)) != std::string::npos;
    }, 90s));
}

// 观众乙, no follower and no coins: the follow-first alert whose "关注" sends
// the same comment again; the recharge alert.
TEST_F(PersonalPageScreenTest, RefusedCommentAndSponsorship) {
    open(kYi, kBand);
    // The stand-in keeps the comments of the tests before this one.
    const std::size_t before = sent("v1/fw/pub_com").size();
    auto section = postSection();
    ASSERT_TRUE(section);
    auto post = postAt(*section);
    auto toolbar = cellAt(*section, QVFGLayout::kTypeToolbar);
    page_->cellDidClickComment(*toolbar);
    page_->inputText()->textView()->setText("好看");
    page_->inputText()->sendActionBlock("好看");
    ASSERT_TRUE(runUntil([&] { return !buttons().empty(); }, 90s));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"取消", "关注"}));
    tapButton("关注");
    ASSERT_TRUE(runUntil([&] { return sent("v1/fw/pub_com").size() == before + 2 && idle(); }, 90s));
    EXPECT_EQ(sent("v1/fw/pub_com")[before + 1]["content"], "好看");
    EXPECT_TRUE(follows(kYi, kBand));
    // No coins: the recharge alert, whose "去充值" opens the recharge screen.
    toolbar = cellAt(*page_->sectionOfPost(post), QVFGLayout::kTypeToolbar);
    page_->cellDidClickRewards(*toolbar, 3, false);
    ASSERT_TRUE(runUntil([&] { return !buttons().empty() && buttons().back() == "去充值"; }, 90s));
    EXPECT_EQ(coinsOf(kYi), 0);
}

// 10201 on his own page: no follow bar and no more button; the check-in
// button's calendar; "取消" forgets a pending action; 观众甲's comment kicked
// out for a day, then deleted at the stand-in and on screen.
TEST_F(PersonalPageScreenTest, OwnPageModeration) {
    open(kBand, kBand);
    EXPECT_FALSE(page_->bottomFollowView());
    EXPECT_EQ(page_->infoView()->moreButton()->frame().width(), 0);
    EXPECT_EQ(page_->headerInset(), 258);  // live, but his own page
    page_->infoView()->signButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    auto calendar = std::dynamic_pointer_cast<QVCheckInCalendarViewController>(navigation_->topViewController());
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->type, 1);
    EXPECT_EQ(calendar->index, 1);
    EXPECT_FALSE(calendar->isFans);
    EXPECT_EQ(calendar->podcastID, kBand);
    navigation_->popViewController(false);

    // A comment of the second post by 观众甲.
    auto section = postSection(QVFGLayout::kTypeNormal, 1);
    ASSERT_TRUE(section);
    auto post = postAt(*section);
    std::shared_ptr<QVFGCell> row;
    for (const auto& layout : page_->feedLayoutGroups()[*section]->layouts())
        if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(layout->item());
            comment && layout->type() == QVFGLayout::kTypeComment && shown(comment->uid) == kJia)
            row = QVFGCell::cellWithLayout(layout, page_);
    ASSERT_TRUE(row) << "no comment of 观众甲 on the second post";
    auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(row->layout()->item());

    // "取消" forgets the kick-out; a later "删除" cannot run it.
    page_->cellDidClickKickout(*row);
    EXPECT_EQ(buttons(), (std::vector<std::string>{"踢出一小时", "踢出一天", "踢出一月", "踢出一年", "取消"}));
    tapButton("取消");
    EXPECT_FALSE(page_->hasKickoutAction());
    page_->cellDidClickKickout(*row);
    tapButton("踢出一天");
    ASSERT_TRUE(runUntil([&] { return idle() && !sent("v1/fw/kick_out").empty(); }, 90s));
    EXPECT_EQ(sent("v1/fw/kick_out").back()["t"], "86400");
    EXPECT_EQ(sent("v1/fw/kick_out").back()["tid"], kJia);
    EXPECT_TRUE(toasted("已踢出"));

    // Deleting it: gone at the stand-in and from the post's rows.
    const auto count = post->commentCount;
    page_->cellDidClickDelete(*row);
    tapButton("删除");
    ASSERT_TRUE(runUntil([&] { return idle() && !sent("v1/fw/del_c").empty(); }, 90s));
    EXPECT_EQ(sent("v1/fw/del_c").back()["comId"], shown(comment->cid));
    EXPECT_EQ(post->commentCount, count > 0 ? count - 1 : 0);
    for (const auto& layout : page_->feedLayoutGroups()[*page_->sectionOfPost(post)]->layouts())
        EXPECT_NE(layout->item(), std::static_pointer_cast<base::Object>(comment));
    // No report of oneself.
    page_->moreDidClickReport();
    EXPECT_FALSE(std::dynamic_pointer_cast<QVFeedbackViewController>(navigation_->topViewController()));
}

// 观众甲, 10201's follower: the bar asks before unfollowing ("取消" sends
// nothing) and changes only on the notification; another user's follow leaves
// it; the more menu black-lists, then unblocks at once; the subject reported.
TEST_F(PersonalPageScreenTest, FollowBlackListAndReport) {
    follow(kJia, kBand);
    open(kJia, kBand);
    auto& bar = *page_->bottomFollowView();
    ASSERT_TRUE(bar.isFollow());
    bar.followBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(buttons(), (std::vector<std::string>{"取消", "不再关注"}));
    tapButton("取消");
    EXPECT_TRUE(actions("v2/attention/cancel").empty());
    EXPECT_TRUE(bar.isFollow());
    bar.followBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    tapButton("不再关注");
    ASSERT_TRUE(runUntil([&] { return !bar.isFollow(); }, 90s));
    EXPECT_FALSE(follows(kJia, kBand));
    EXPECT_EQ(bar.followBtn()->titleForState(ui::ControlState::Normal), " 关注");
    // Another user's follow leaves the bar.
    base::NotificationCenter::defaultCenter().post("AttentionActorNotification", base::String::make(kDeer));
    EXPECT_FALSE(bar.isFollow());
    bar.followBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(runUntil([&] { return bar.isFollow(); }, 90s));

    // Black list: "取消" sends nothing; "拉黑" then "已拉黑".
    page_->showMoreMenu();
    EXPECT_EQ(buttons(), (std::vector<std::string>{"举报", "拉黑", "取消"}));
    tapButton("拉黑");
    tapButton("取消");
    EXPECT_FALSE(blocked(kJia, kBand));
    page_->showMoreMenu();
    tapButton("拉黑");
    tapButton("拉黑");
    ASSERT_TRUE(toasted("拉黑成功"));
    EXPECT_TRUE(blocked(kJia, kBand));
    EXPECT_TRUE(page_->enterInfo()->fanBlack);
    EXPECT_FALSE(bar.isFollow());  // blocking also unfollows
    page_->showMoreMenu();
    EXPECT_EQ(buttons(), (std::vector<std::string>{"举报", "已拉黑", "取消"}));
    tapButton("已拉黑");
    ASSERT_TRUE(toasted("已解除拉黑"));
    EXPECT_FALSE(blocked(kJia, kBand));
    EXPECT_FALSE(page_->enterInfo()->fanBlack);

    // The subject reported: the remark names him.
    page_->showMoreMenu();
    tapButton("举报");
    auto report = std::dynamic_pointer_cast<QVFeedbackViewController>(navigation_->topViewController());
    ASSERT_TRUE(report);
    EXPECT_EQ(shown(report->remark()->objectForKey("targetUser")), kBand);
}

// The post detail's hand-back: a changed post keeps three comments; a deleted
// one leaves and page 1 is loaded again.
TEST_F(PersonalPageScreenTest, DetailHandBack) {
    open(kJia, kBand);
    auto section = postSection(QVFGLayout::kTypeNormal, 1);
    ASSERT_TRUE(section);
    auto post = postAt(*section);
    if (!post->comments) post->comments.emplace();
    while (post->comments->size() < 5) post->comments->push_back(std::make_shared<QVFGCommentItem>());
    page_->detailDidChangeItem(post);
    EXPECT_EQ(post->comments->size(), 3u);
    const auto lists = sent("v3/fw/fds").size();
    page_->detailDidDeleteItem(post);
    EXPECT_FALSE(page_->sectionOfPost(post));
    ASSERT_TRUE(runUntil([&] { return idle() && sent("v3/fw/fds").size() == lists + 1; }, 90s));
    EXPECT_EQ(sent("v3/fw/fds").back()["pageNo"], "1");
}

// Bad replies: a list reply that is not a dictionary ends the list; a broken
// picture page shows the error view only when nothing was shown.
TEST_F(PersonalPageScreenTest, BadReplies) {
    post("__test/fault", R"({"path":"v3/fw/fds","mode":"data","data":"not a page","count":1})");
    open(kJia, kBand);
    EXPECT_TRUE(page_->feedItemNoMore());
    EXPECT_FALSE(page_->lastFeedId());
    for (const char* mode : {"garbage", "truncate"}) {
        fault("v1/fw/fpics", mode, 1);
        page_->tabTapped(true);
        ASSERT_TRUE(runUntil([&] { return idle(); }, 90s)) << mode;
        EXPECT_FALSE(page_->errorView()->hidden()) << mode;
        page_->tabTapped(false);
    }
    page_->tabTapped(true);
    ASSERT_TRUE(runUntil([&] { return idle() && !page_->picItems().empty(); }, 90s));
    EXPECT_TRUE(page_->errorView()->hidden());
    fault("v1/fw/fpics", "garbage", 1);
    page_->doRefreshWithLoadMore(false);
    ASSERT_TRUE(runUntil([&] { return idle(); }, 90s));
    EXPECT_TRUE(page_->errorView()->hidden());
    // A picture without its post's id opens nothing.
    page_->cellDidClickSinglePicItem(std::make_shared<QVFGSinglePicItem>());
    EXPECT_FALSE(page_->request());
}
