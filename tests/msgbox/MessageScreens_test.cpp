// The message box's screens on the offscreen host against the stand-in: the
// tab's rows, badges, strips and row actions; one type's list with its paging,
// read mark, selection and deletion; the dynamic messages' list with its
// load-more row, copy menu and the posts its rows open.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/FansGroup/Detail/QVFGFeedDetailController.h"
#include "app/MessageBox/QVMsgBoxViewController.h"
#include "app/MessageBox/Screens/QVDynamicMsgViewController.h"
#include "app/MessageBox/Screens/QVMsgBoxListCell.h"
#include "app/MessageBox/Screens/QVMsgBoxListController.h"
#include "app/MessageBox/Screens/QVMsgBoxListItem.h"
#include "app/MessageBox/Services/QVDynamicMessageService.h"
#include "app/MessageBox/Services/QVMessageCenterSessionService.h"
#include "app/MessageBox/Services/QVRemindMessageService.h"
#include "app/MessageBox/Store/QVDynamicMessage.h"
#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "app/BaseUI/QVTableView.h"
#include "app/Emoticons/QVRichTextLabel.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVRouter.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;
using Kind = QVAppPersistence::ServiceKind;
constexpr const char* kWang = "10101";  // 看客老王, who has the seeded messages
constexpr auto kLong = 120s;

class MessageScreens : public ::testing::Test {
protected:
    void SetUp() override {
        standIn_ = std::make_unique<testing_support::StandIn>();
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        session_->signInAs(kWang);
        ASSERT_TRUE(QVAppPersistence::getInstance().switchToUser(kWang));
        QVRouter::registAllURLs();
        navigator_ = std::make_shared<RecordingAppNavigator>();
        QVApp::sharedApp().setNavigator(navigator_);
        window_ = ui::Window::create({0, 0, 375, 667});
        QVApp::sharedApp().setAppWindow(window_);
    }
    void TearDown() override {
        ui::AlertCenter::shared().reset();
        if (window_) {
            window_->setRootViewController(nullptr);
            window_->setHidden(true);
        }
        navigation_.reset();
        QVApp::sharedApp().setAppWindow(nullptr);
        QVApp::sharedApp().setNavigator(nullptr);
        QVRouter::resetForTesting();
        QVAppPersistence::getInstance().close();
        session_.reset();
        standIn_.reset();
    }

    static std::shared_ptr<QVRemindMessageService> remind() {
        return QVAppPersistence::getInstance().serviceAs<QVRemindMessageService>(Kind::RemindMessage);
    }
    static std::shared_ptr<QVDynamicMessageService> dynamic() {
        return QVAppPersistence::getInstance().serviceAs<QVDynamicMessageService>(Kind::DynamicMessage);
    }
    static std::shared_ptr<QVMessageCenterSessionService> sessions() {
        return QVAppPersistence::getInstance().serviceAs<QVMessageCenterSessionService>(Kind::MessageCenterSession);
    }

    // A test hook of the stand-in (a JSON body makes it a POST); its whole reply.
    std::shared_ptr<base::Dictionary> raw(const std::string& path, const std::string& json = {}) const {
        net::HttpRequest request;
        request.url = standIn_->baseUrl() + path;
        if (!json.empty()) {
            request.method = net::HttpMethod::Post;
            request.setHeader("Content-Type", "application/json");
            request.body = json;
        }
        std::optional<net::HttpResponse> reply;
        net::HttpClient::shared().start(std::move(request), [&](net::HttpResponse r) { reply = std::move(r); });
        if (!runUntil([&] { return reply.has_value(); }, kLong) || reply->failed()) return nullptr;
        auto parsed = base::Json::parse(reply->body);
        return parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
    }
    // The reply's data.
    base::ObjectPtr post(const std::string& path, const std::string& json) const {
        auto outer = raw(path, json);
        auto response = outer ? outer->objectForKeyAs<base::Dictionary>("response") : nullptr;
        return response ? response->objectForKey("data") : nullptr;
    }
    // Requests the stand-in saw on a path, refused ones included.
    std::int64_t seen(const std::string& path) const {
        auto reply = raw("__test/requests?path=" + path);
        auto number = reply ? base::as<base::Number>(reply->objectForKey("count")) : nullptr;
        return number ? number->longLongValue() : -1;
    }
    // The stand-in's record of one kind of 看客老王's messages: ids, read cursor, deletions.
    std::shared_ptr<base::Dictionary> kindState(const std::string& kind) const {
        auto state = base::as<base::Dictionary>(session_->hook("__test/msg/state?uid=" + std::string(kWang)));
        auto kinds = state ? state->objectForKeyAs<base::Dictionary>("kinds") : nullptr;
        return kinds ? kinds->objectForKeyAs<base::Dictionary>(kind) : nullptr;
    }
    std::int64_t serverCursor(const std::string& kind) const {
        auto state = kindState(kind);
        auto number = state ? base::as<base::Number>(state->objectForKey("cursor")) : nullptr;
        return number ? number->longLongValue() : -1;
    }
    std::vector<std::int64_t> serverIds(const std::string& kind) const {
        std::vector<std::int64_t> ids;
        auto state = kindState(kind);
        if (auto list = state ? state->objectForKeyAs<base::Array>("ids") : nullptr)
            for (const auto& id : *list) ids.push_back(base::as<base::Number>(id)->longLongValue());
        return ids;
    }
    // The requests the stand-in took on `path`.
    std::int64_t requests(const std::string& path) const {
        auto state = base::as<base::Dictionary>(session_->hook("__test/room/state"));
        auto list = state ? state->objectForKeyAs<base::Array>("actions") : nullptr;
        if (!list) return -1;
        std::int64_t count = 0;
        for (const auto& entry : *list) {
            auto action = base::as<base::Dictionary>(entry);
            auto name = action ? base::as<base::String>(action->objectForKey("action")) : nullptr;
            if (name && name->utf8() == path) ++count;
        }
        return count;
    }
    std::vector<std::int64_t> add(const std::string& kind, int count, const std::string& extra = {}) const {
        std::vector<std::int64_t> ids;
        auto added = base::as<base::Dictionary>(
            post("__test/msg/add", "{\"uid\":" + std::string(kWang) + ",\"msgType\":" + kind +
                                       ",\"count\":" + std::to_string(count) + extra + "}"));
        if (auto list = added ? added->objectForKeyAs<base::Array>("ids") : nullptr)
            for (const auto& id : *list) ids.push_back(base::as<base::Number>(id)->longLongValue());
        return ids;
    }
    std::size_t storedCount(std::uint64_t type) const {
        auto found = remind()->findObjectsByClass(*QVMessgePersistenceObject::classForMsgType(type), "");
        return found ? found->size() : 0;
    }
    // What a push connection pulls: every notice type and the dynamic messages.
    void pullAll() const {
        for (std::uint64_t type : {1, 2, 3, 4, 5, 7}) remind()->loadNewRemindMessage(type);
        dynamic()->loadNewDynamicMessage();
    }
    void show(const std::shared_ptr<ui::ViewController>& root) {
        navigation_ = ui::NavigationController::create(root);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        root->view()->layoutIfNeeded();
        window_->layoutTree();
    }
    void push(const std::shared_ptr<ui::ViewController>& screen) {
        navigation_->pushViewController(screen, false);
        screen->view()->layoutIfNeeded();
        window_->layoutTree();
    }
    // The button of the alert or sheet on screen.
    static bool tapAlertButton(const std::string& title) {
        auto entry = ui::AlertCenter::shared().current();
        if (!entry) return false;
        for (std::size_t i = 0; i < entry->content.buttons.size(); ++i)
            if (entry->content.buttons[i].title == title) {
                entry->content.tapped(static_cast<int>(i));
                return true;
            }
        return false;
    }
    static std::string alertTitle() {
        auto entry = ui::AlertCenter::shared().current();
        return entry ? entry->content.title : std::string();
    }

    // The tab's rows as they show: title to cell.
    std::map<std::string, std::shared_ptr<QVMsgBoxTableViewCell>> tabRows(QVMsgBoxViewController& box) {
        window_->layoutTree();
        std::map<std::string, std::shared_ptr<QVMsgBoxTableViewCell>> rows;
        for (const auto& cell : box.tableView()->visibleCells())
            if (auto row = std::dynamic_pointer_cast<QVMsgBoxTableViewCell>(cell)) rows[row->titleLabel()->text()] = row;
        return rows;
    }

    std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::shared_ptr<RecordingAppNavigator> navigator_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(MessageScreens, TheTabShowsItsSessionsWithBadgesStripsAndRowActions) {
    auto box = std::make_shared<QVMsgBoxViewController>();
    show(box);
    EXPECT_FALSE(box->emptyView()->hidden()) << "no session yet: the placeholder";

    // A first connection pulls what lies above the read cursors: two gift
    // notices, the system notice and two dynamic messages.
    pullAll();
    ASSERT_TRUE(runUntil([&] { return box->dataSource()->sectionObject()->items().size() == 3; }, kLong));
    EXPECT_TRUE(box->emptyView()->hidden());
    // Newest session first.
    const auto& items = box->dataSource()->sectionObject()->items();
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_GE(base::as<QVMessageSessionPersistenceObject>(items[i - 1])->timestamp,
                  base::as<QVMessageSessionPersistenceObject>(items[i])->timestamp);

    struct Look {
        std::string badge;
        double strip;
    };
    const std::map<std::string, Look> expected = {
        {"礼物通知", {"2", 170}}, {"系统通知", {"dot", 170}}, {"动态消息", {"2", 170}}};
    ASSERT_TRUE(runUntil([&] { return tabRows(*box).size() == expected.size(); }, kLong));
    auto rows = tabRows(*box);
    for (const auto& [title, look] : expected) {
        ASSERT_TRUE(rows.count(title)) << title;
        EXPECT_EQ(rows[title]->badgeText(), look.badge) << title;
        EXPECT_EQ(rows[title]->rightEditView()->frame().width(), look.strip) << title;
        EXPECT_FALSE(rows[title]->editView()->markReadButton()->hidden()) << title;
        EXPECT_EQ(rows[title]->lineView()->hidden(), rows[title]->isLast()) << title;
    }

    // A tap while a row is open only closes it.
    rows["系统通知"]->setRightEditting(true);
    rows["系统通知"]->updateCellState();
    rows["礼物通知"]->tapCell();
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    EXPECT_FALSE(rows["系统通知"]->rightEditting());
    ASSERT_TRUE(runUntil([&] { return rows["系统通知"]->cellScrollView()->contentOffset().x < 0.5; }, kLong));

    // "标记已读" clears the badge at once, leaves "删除" alone and moves the server's read cursor.
    const auto giftIds = serverIds("1");
    ASSERT_FALSE(giftIds.empty());
    rows = tabRows(*box);
    ASSERT_TRUE(rows.count("礼物通知"));
    rows["礼物通知"]->editView()->markReadButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    auto giftSession = base::as<QVMessageSessionPersistenceObject>(rows["礼物通知"]->object());
    ASSERT_TRUE(giftSession);
    EXPECT_EQ(giftSession->unReadCount, 0) << "read at once, before the service answers";
    std::shared_ptr<QVMsgBoxTableViewCell> gift;
    // Once the reloaded row has faded in.
    ASSERT_TRUE(runUntil([&] {
        gift = tabRows(*box)["礼物通知"];
        return gift && gift->badgeText().empty() && gift->rightEditView()->frame().width() == 65;
    }, kLong));
    EXPECT_TRUE(gift->editView()->markReadButton()->hidden());
    EXPECT_TRUE(runUntil([&] { return serverCursor("1") == giftIds.back(); }, kLong));

    // A tap on a closed row opens that type's list.
    gift = tabRows(*box)["礼物通知"];
    ASSERT_TRUE(gift);
    gift->tapCell();
    ASSERT_TRUE(runUntil([&] { return navigation_->viewControllers().size() == 2; }, kLong));
    auto list = std::dynamic_pointer_cast<QVMsgBoxListController>(navigation_->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->type(), 1u);
    navigation_->popViewController(false);

    // Cancel keeps the row; a delete the server refuses keeps it too.
    rows = tabRows(*box);
    rows["系统通知"]->editView()->deleteButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(alertTitle(), QVMsgBoxViewController::kDeleteTitle);
    ASSERT_TRUE(tapAlertButton("取消"));
    EXPECT_EQ(requests("v1/notify/msg/deleteHistory"), 0);
    ASSERT_TRUE(post("__test/fault", R"({"path":"v1/notify/msg/deleteHistory","mode":"status","count":1})"));
    rows["系统通知"]->editView()->deleteButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(tapAlertButton("确认"));
    ASSERT_TRUE(runUntil([&] { return seen("v1/notify/msg/deleteHistory") == 1; }, kLong));
    testing_support::runMainQueueDry();
    EXPECT_EQ(box->dataSource()->sectionObject()->items().size(), 3u);
    EXPECT_FALSE(serverIds("3").empty());

    // Confirmed while the server takes it: the server, then the row.
    rows = tabRows(*box);
    rows["系统通知"]->editView()->deleteButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(tapAlertButton("确认"));
    ASSERT_TRUE(runUntil([&] { return box->dataSource()->sectionObject()->items().size() == 2; }, kLong));
    EXPECT_TRUE(serverIds("3").empty());
    EXPECT_EQ(tabRows(*box).count("系统通知"), 0u);
}

TEST_F(MessageScreens, OneTypesListPagesOlderInPlaceMarksReadSelectsAndDeletes) {
    const auto ids = add("4", 45);
    ASSERT_EQ(ids.size(), 45u);
    remind()->loadNewRemindMessage(4);
    ASSERT_TRUE(runUntil([&] { return storedCount(4) == 45; }, kLong));

    EXPECT_FALSE(QVMsgBoxListController::initWithType(6));
    EXPECT_FALSE(QVMsgBoxListController::initWithType(0));
    auto list = QVMsgBoxListController::initWithType(4);
    ASSERT_TRUE(list);
    show(std::make_shared<BaseViewController>());
    push(list);
    ASSERT_TRUE(runUntil([&] { return !list->isLoading() && list->items().size() == 20; }, kLong));
    EXPECT_EQ(list->items().back()->messageId, ids.back()) << "newest at the bottom";
    EXPECT_TRUE(std::is_sorted(list->items().begin(), list->items().end(),
                               [](const auto& a, const auto& b) { return a->messageId < b->messageId; }));
    EXPECT_TRUE(runUntil([&] { return serverCursor("4") == ids.back(); }, kLong)) << "opening marks the type read";

    // At the top, the next page comes in above and the touched notice stays where it was.
    const auto& table = list->tableView();
    table->setContentOffset({0, -table->contentInset().top});
    window_->layoutTree();
    const std::int64_t touched = list->items().front()->messageId;
    const double before = table->convertRectToView(table->rectForRowAtIndexPath({1, 0}), nullptr).minY();
    EXPECT_TRUE(list->isLoadingCellVisible());
    list->scrollViewDidEndDragging(*table, false);
    ASSERT_TRUE(runUntil([&] { return !list->isLoading() && list->items().size() == 45; }, kLong));
    window_->layoutTree();
    const auto at = std::find_if(list->items().begin(), list->items().end(),
                                 [&](const auto& item) { return item->messageId == touched; });
    ASSERT_NE(at, list->items().end());
    const int row = static_cast<int>(at - list->items().begin());
    EXPECT_NEAR(table->convertRectToView(table->rectForRowAtIndexPath({1, row}), nullptr).minY(), before, 1.0);

    // "全选" and back; a circle deselects one.
    list->edit();
    ASSERT_TRUE(list->isEditing());
    list->selectAll();
    EXPECT_EQ(list->editSelectAllBtn()->titleForState(ui::ControlState::Normal), std::optional<std::string>("取消全选"));
    list->selectAll();
    EXPECT_EQ(list->editSelectAllBtn()->titleForState(ui::ControlState::Normal), std::optional<std::string>("全选"));
    EXPECT_TRUE(std::none_of(list->items().begin(), list->items().end(), [](const auto& i) { return i->isEditSelected; }));
    list->selectAll();
    window_->layoutTree();
    std::shared_ptr<QVMsgBoxListCell> shown;
    for (const auto& cell : table->visibleCells())
        if ((shown = std::dynamic_pointer_cast<QVMsgBoxListCell>(cell))) break;
    ASSERT_TRUE(shown);
    shown->msgSelectButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(shown->item()->isEditSelected);
    EXPECT_EQ(list->editSelectAllBtn()->titleForState(ui::ControlState::Normal), std::optional<std::string>("全选"));

    // Deleting every notice leaves edit mode with the hint.
    list->selectAll();
    list->deleteSelected();
    ASSERT_TRUE(runUntil([&] { return list->items().empty(); }, kLong));
    EXPECT_FALSE(list->isEditing());
    EXPECT_TRUE(list->showEmptyTip());
    EXPECT_TRUE(serverIds("4").empty());
    list->refresh();
    ASSERT_TRUE(runUntil([&] { return list->noMore(); }, kLong));
    EXPECT_EQ(list->emptyTipLabel()->text(), QVMsgBoxListController::kEmptyText);
}

TEST_F(MessageScreens, TheDynamicListLoadsMoreOnceCopiesAndOpensThePostsItsRowsName) {
    dynamic()->loadNewDynamicMessage();
    ASSERT_TRUE(runUntil([&] {
        auto found = dynamic()->findObjectsByClass<QVDynamicMessagePersistenceObject>("");
        return found && found->size() == 2;
    }, kLong));
    show(std::make_shared<BaseViewController>());
    auto screen = std::make_shared<QVDynamicMsgViewController>();
    screen->style = QVDynamicMsgViewController::kStyleStore;
    push(screen);
    auto source = screen->dataSource();
    // The two unread ones the connection stored.
    ASSERT_TRUE(runUntil([&] { return source->layouts().size() == 2; }, kLong));
    const auto dynIds = serverIds("dynamic");
    EXPECT_TRUE(runUntil([&] { return serverCursor("dynamic") == dynIds.back(); }, kLong));

    // The load-more row: one request for two quick taps, then nothing more.
    auto& items = source->sectionObject()->items();
    auto more = base::as<QVDynamicLoadMoreItem>(items.back());
    ASSERT_TRUE(more);
    EXPECT_EQ(more->state, QVDynamicLoadMoreItem::kNormal);
    screen->didSelectRowAtIndexPath(*screen->tableView(), {0, 2});
    screen->didSelectRowAtIndexPath(*screen->tableView(), {0, 2});
    ASSERT_TRUE(runUntil([&] { return !screen->hasLoading(); }, kLong));
    EXPECT_EQ(requests("v1/fw/msg/history"), 1);
    // The server's two older ones, and nothing below them.
    ASSERT_EQ(source->layouts().size(), 4u);
    const ui::IndexPath loadMore{0, 4};
    more = base::as<QVDynamicLoadMoreItem>(source->sectionObject()->items().back());
    ASSERT_TRUE(more);
    EXPECT_EQ(more->state, QVDynamicLoadMoreItem::kNoMore);
    window_->layoutTree();
    auto moreCell = std::dynamic_pointer_cast<QVDynamicLoadMoreCell>(screen->tableView()->cellForRowAtIndexPath(loadMore));
    ASSERT_TRUE(moreCell);
    EXPECT_EQ(moreCell->stateLabel()->text(), "木有更多内容了~");

    auto rowOf = [&](std::uint64_t type) {
        for (std::size_t i = 0; i < source->layouts().size(); ++i)
            if (source->layouts()[i]->item->type == type) return static_cast<int>(i);
        return -1;
    };
    auto cellOf = [&](std::uint64_t type) {
        window_->layoutTree();
        return std::dynamic_pointer_cast<QVDynamicMsgCell>(screen->tableView()->cellForRowAtIndexPath({0, rowOf(type)}));
    };

    // A long press on the text offers "复制文字", which copies it.
    auto comment = cellOf(5);
    ASSERT_TRUE(comment);
    comment->doShowMenu(std::static_pointer_cast<ui::View>(comment->bodyLabel()));
    ASSERT_EQ(ui::EditMenu::shared().menuItems().size(), 1u);
    EXPECT_EQ(ui::EditMenu::shared().menuItems()[0].title, "复制文字");
    comment->performMenuAction(QVDynamicMsgCell::kCopyAction);
    EXPECT_EQ(ui::Pasteboard::general().string(), std::optional<std::string>("回复了你的评论：谢谢支持"));

    // The live-house notice follows its link.
    screen->didSelectRowAtIndexPath(*screen->tableView(), {0, rowOf(10)});
    EXPECT_TRUE(std::ranges::any_of(navigator_->calls(), [](const auto& call) { return call.name == "switchToHomeTab"; }));

    // A like of the deleted post says so.
    screen->didSelectRowAtIndexPath(*screen->tableView(), {0, rowOf(8)});
    ASSERT_TRUE(runUntil([&] { return alertTitle() == QVDynamicMsgViewController::kDeletedTitle; }, kLong));
    ASSERT_TRUE(tapAlertButton("知道了"));
    EXPECT_TRUE(runUntil([&] { return QVApp::sharedApp().navigator()->alertViewArray().empty(); }, kLong));

    // The sponsorship opens its post on the sponsors tab.
    screen->didSelectRowAtIndexPath(*screen->tableView(), {0, rowOf(9)});
    ASSERT_TRUE(runUntil([&] { return navigation_->viewControllers().size() == 3; }, kLong));
    auto detail = std::dynamic_pointer_cast<QVFGFeedDetailController>(navigation_->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->enterTabType, QVFGFeedDetailController::kTabRewards);
    EXPECT_TRUE(detail->moveToTab);
    ASSERT_TRUE(detail->item && detail->enterInfo);
}

}  // namespace
