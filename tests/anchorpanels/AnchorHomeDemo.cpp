// The anchor panels that no screen opens yet, in a window driven by the mouse
// or offscreen by a script:
//   anchor_home_demo [--headless] [--home DIR] --api URL [--script FILE] --page NAME
//                    [--user ID] [--room RID] [--feed-info]
// --page fans: the live house RID's fan list (its fans ranking and online users);
// --page home: the signed-in anchor's home page ("v1/mine/get_a" and the
//   room's whole gift ranking); --page room: the older room screen of show
//   room RID on its information tab, as the fans-group post detail will open
//   it; --feed-info also gives that page the room and its ranking, which no
//   room gives it. A script's `event tilt:X,Y` tilts the device by X and Y g.
// It prints "ready" once the first frame has settled.
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <spdlog/spdlog.h>
#include <string>
#include <string_view>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/QVRoomViewController.h"
#include "app/LiveHouse/UserAnchorFansObject.h"
#include "app/LiveHouse/UserAnchorInfoObject.h"
#include "app/LiveHouse/Views/LHFansView.h"
#include "app/LiveHouse/Views/LHomePageView.h"
#include "app/LiveHouse/Views/LiveHouseAchievementView.h"
#include "app/LiveHouse/Views/LiveHouseActorInfoView.h"
#include "app/LiveHouse/Views/QVInformationView.h"
#include "app/LiveHouse/Views/QVRankView.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Audience/OnlineUserObject.h"
#include "app/Room/Guardian/LoyalFansInfoObject.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Room/Message/RoomSocketHandlers.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Application.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Motion.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptRunner.h"
#include "platform/ui/SdlHost.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"
#include "platform/webimage/ImageManager.h"
#include "tests/support/DemoSignIn.h"

namespace {

struct DemoOptions {
    bool headless = false;
    std::optional<std::string> home;
    std::string api;
    std::optional<std::string> script;
    std::string page;
    std::optional<std::string> user;
    std::optional<std::string> room;
    bool feedInfo = false;
};

std::optional<DemoOptions> parseDemoOptions(int argc, char** argv) {
    DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless" || arg == "--feed-info") {
            (arg == "--headless" ? options.headless : options.feedInfo) = true;
            continue;
        }
        if (arg != "--home" && arg != "--api" && arg != "--script" && arg != "--page" && arg != "--user" && arg != "--room") {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", argv[i]);
            return std::nullopt;
        }
        std::string value = argv[++i];
        if (arg == "--home") options.home = value;
        if (arg == "--api") options.api = value;
        if (arg == "--script") options.script = value;
        if (arg == "--page") options.page = value;
        if (arg == "--user") options.user = value;
        if (arg == "--room") options.room = value;
    }
    if (options.api.empty()) {
        std::fprintf(stderr, "--api URL is needed (the stand-in's address)\n");
        return std::nullopt;
    }
    if (!options.api.ends_with('/')) options.api += '/';
    if (options.page != "home" && options.page != "room" && options.page != "fans") {
        std::fprintf(stderr, "no page called %s (home, room, fans)\n", options.page.c_str());
        return std::nullopt;
    }
    return options;
}

// The home page's host: it loads the anchor's record and the room's ranking on
// opening and on every pull.
class HomeDemoPage : public ui::ViewController, public LHomePageViewDelegate {
public:
    explicit HomeDemoPage(std::string roomId) : roomId_(std::move(roomId)) {}

    void viewDidLoad() override {
        view()->setBackgroundColor(gfx::Color::fromWhite(0.93));
        page_ = LHomePageView::create();
        auto frame = page_->frame();
        frame.origin.y = 20;
        frame.size.height = view()->bounds().size.height - 20;
        page_->setFrame(frame);
        page_->setHomepageDelegate(std::static_pointer_cast<LHomePageViewDelegate>(
            std::static_pointer_cast<HomeDemoPage>(shared_from_this())));
        view()->addSubview(page_);
        load();
    }

    std::optional<bool> updateHomePageInfos() override {
        load();
        return true;
    }

private:
    void load() {
        std::weak_ptr<HomeDemoPage> weak = std::static_pointer_cast<HomeDemoPage>(shared_from_this());
        infoRequest_ = HomeRequestManager::getMyAnchorInfo(
            [weak](const std::shared_ptr<UserAnchorInfoObject>& info) {
                if (auto self = weak.lock()) self->show(info);
            },
            [weak](const base::Error& error) {
                spdlog::warn("anchor home demo: no anchor record: {}", error.localizedDescription());
                if (auto self = weak.lock()) self->page_->stopRefresh();
            });
        LiveHouseRequestManager::sendGetAllRanking(
            roomId_,
            [weak](LiveHouseRequestManager::RankList users) {
                auto self = weak.lock();
                if (!self) return;
                self->page_->rankView()->setRankUsers(std::move(users));
                self->page_->setShowSuperFans(self->page_->showSuperFans());
            },
            nullptr);
    }

    void show(const std::shared_ptr<UserAnchorInfoObject>& info) {
        page_->stopRefresh();
        if (!info) return;
        auto header = page_->liveHouseActorInfoView();
        header->setActorGender(0);
        header->setActorName(info->nickName ? info->nickName->utf8() : std::string());
        header->setActorLevel(static_cast<std::int64_t>(info->anchorLevel));
        header->setUserLevel(3);
        header->setActorInfo1("粉丝 " + std::to_string(info->fansCount));
        header->setActorInfo2("星豆 " + std::to_string(info->allBeans));
        header->setActorDesc("每晚九点，乐队现场不见不散");
        LiveHouseActorInfoView::FansList fans;
        if (info->patrons)
            for (std::size_t i = 0; i < info->patrons->count(); ++i) {
                auto patron = std::dynamic_pointer_cast<UserAnchorFansObject>(info->patrons->objectAtIndex(i));
                if (!patron) continue;
                auto fan = std::make_shared<LoyalFansInfoObject>();
                fan->userId = patron->uid;
                fan->faceUrl = patron->avatarURL;
                fan->nickName = patron->nickName;
                fan->level = patron->level;
                fan->endTime = static_cast<std::int64_t>(patron->endTime);
                fans.push_back(fan);
            }
        header->setSuperfans(std::move(fans));
        auto achievement = page_->liveHouseAchievementView();
        achievement->setStars(std::to_string(info->allBeans));
        achievement->setFans(std::to_string(info->fansCount));
        achievement->setTime(std::to_string(info->totalShowSeconds / 3600) + "小时");
    }

    std::string roomId_;
    std::shared_ptr<LHomePageView> page_;
    HomeRequestManager::RequestPtr infoRequest_;
};


// The fan list over the live house's fans ranking (its board) and the room's
// online users (its rows, a page at a time from the chat connection).
class FansDemoSource : public LHFansDatasource, public LHFansViewDelegate, public std::enable_shared_from_this<FansDemoSource> {
public:
    explicit FansDemoSource(std::shared_ptr<RoomObject> room) : room_(std::move(room)) {}
    std::weak_ptr<LHFansView> view;

    void loadRanking() {
        std::weak_ptr<FansDemoSource> weak = shared_from_this();
        LiveHouseRequestManager::getLiveHouseFansRankWithRoomID(
            roomID(),
            [weak](const base::ObjectPtr& data) {
                auto self = weak.lock();
                if (!self) return;
                // {title, rank: [{..., sendCoins}]}, or a plain list of entries with "coins".
                auto board = std::dynamic_pointer_cast<base::Dictionary>(data);
                auto list = std::dynamic_pointer_cast<base::Array>(board ? board->objectForKey("rank") : data);
                if (board) self->title_ = stringForKey(board, "title") ? stringForKey(board, "title")->utf8() : "";
                self->ranking_.clear();
                for (std::size_t i = 0; list && i < list->count(); ++i) {
                    auto entry = LivingRankUserObject::initWithDic(list->objectAtIndex(i));
                    if (!entry) continue;
                    if (entry->coins == 0) entry->coins = longLongForKey(list->objectAtIndex(i), "sendCoins");
                    self->ranking_.push_back(entry);
                }
                if (auto view = self->view.lock()) view->reloadFansData();
            },
            nullptr);
    }

    std::optional<int> numberOfFans() override { return 2 + (users_ ? static_cast<int>(users_->size()) : 1); }
    bool isloading(const ui::IndexPath& path) override { return !users_ && path.row == 2; }
    bool isFansListLabel(const ui::IndexPath& path) override { return path.row == 1; }
    bool isRankingList(const ui::IndexPath& path) override { return path.row == 0; }
    std::vector<std::shared_ptr<LivingRankUserObject>> rankingListArray() override { return ranking_; }
    std::string rankingListTitle() override { return title_; }
    bool isLiveHouse() override { return room_ && room_->type() == 3; }
    std::string roomID() override { return room_ && room_->roomID() ? room_->roomID()->utf8() : std::string(); }
    std::uint64_t roomUserRight() override { return room_ && room_->userObject ? room_->userObject->rights : 0; }
    std::string fansIdForRowAtIndexPath(const ui::IndexPath& p) override { return text(user(p) ? user(p)->userId : nullptr); }
    std::string fansNameForRowAtIndexPath(const ui::IndexPath& p) override { return text(user(p) ? user(p)->userName : nullptr); }
    std::string fansGenderForRowAtIndexPath(const ui::IndexPath& p) override {
        return user(p) ? std::to_string(user(p)->gender) : std::string("0");
    }
    std::string fansAvatarURLForRowAtIndexPath(const ui::IndexPath& p) override { return text(user(p) ? user(p)->headUrl : nullptr); }
    bool isYingFansAtIndexPath(const ui::IndexPath& p) override { return user(p) && user(p)->isYing; }
    std::int64_t fansLevelForRowAtIndexPath(const ui::IndexPath& p) override { return user(p) ? user(p)->level : 0; }
    std::int64_t authorLevelForRowAtIndexPath(const ui::IndexPath& p) override { return user(p) ? user(p)->anchorLevel : 0; }
    bool isHonorFansAtIndexPath(const ui::IndexPath&) override { return false; }
    std::string fansLocationForRowAtIndexPath(const ui::IndexPath&) override { return {}; }
    std::optional<std::string> fansGoldMedalUrlForRowAtIndexPath(const ui::IndexPath& p) override {
        return optionalText(user(p) ? user(p)->goldMedalUrl : nullptr);
    }
    std::optional<std::string> fansActiveMedalUrlForRowAtIndexPath(const ui::IndexPath& p) override {
        return optionalText(user(p) ? user(p)->activeMedalUrl : nullptr);
    }
    std::optional<std::string> fansActiveMedalStageForRowAtIndexPath(const ui::IndexPath& p) override {
        return optionalText(user(p) ? user(p)->activeStage : nullptr);
    }
    std::int32_t requestPage(std::int32_t page, bool isReload) override {
        std::weak_ptr<FansDemoSource> weak = shared_from_this();
        installRoomSocketHandlers();
        SocketIOCenter::getInstance().getOnlineUserList(page, [weak, page, isReload](const std::shared_ptr<base::Array>& users) {
            auto self = weak.lock();
            if (!self) return;
            if (isReload || !self->users_) self->users_.emplace();
            for (std::size_t i = 0; users && i < users->count(); ++i)
                if (auto user = std::dynamic_pointer_cast<OnlineUserObject>(users->objectAtIndex(i))) self->users_->push_back(user);
            if (auto view = self->view.lock()) {
                view->reloadFansData();
                view->endRefresh();
            }
            (void)page;
        });
        return page;
    }

private:
    static std::string text(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }
    static std::optional<std::string> optionalText(const std::shared_ptr<base::String>& value) {
        if (!value || value->utf8().empty()) return std::nullopt;
        return value->utf8();
    }
    std::shared_ptr<OnlineUserObject> user(const ui::IndexPath& path) const {
        const auto index = static_cast<std::size_t>(path.row - 2);
        return users_ && path.row >= 2 && index < users_->size() ? (*users_)[index] : nullptr;
    }

    std::shared_ptr<RoomObject> room_;
    std::string title_;
    std::vector<std::shared_ptr<LivingRankUserObject>> ranking_;
    std::optional<std::vector<std::shared_ptr<OnlineUserObject>>> users_;
};

// The room's profile and the chat connection entered.
std::shared_ptr<RoomObject> enterLiveHouse(const std::string& roomId) {
    std::shared_ptr<RoomObject> room;
    bool done = false;
    auto request = LiveHouseRequestManager::getLiveHouseProfile(
        roomId, 1, [&](const std::shared_ptr<RoomObject>& r) { room = r, done = true; },
        [&](const base::Error& error) {
            spdlog::error("anchor home demo: no room profile: {}", error.localizedDescription());
            done = true;
        });
    if (!base::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(20)) || !room) return nullptr;
    int entered = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIOEnterRoomNotification), nullptr, [&](const base::Notification&) { ++entered; });
    RMMessageManager::sharedManager().setRoom(room);
    if (!base::RunLoop::main().runUntil([&] { return entered > 0; }, std::chrono::seconds(20))) return nullptr;
    return room;
}

class FansDemoPage : public ui::ViewController {
public:
    explicit FansDemoPage(std::shared_ptr<RoomObject> room) : source_(std::make_shared<FansDemoSource>(std::move(room))) {}
    void viewDidLoad() override {
        const auto bounds = view()->bounds();
        list_ = LHFansView::create({0, 20, bounds.size.width, bounds.size.height - 20});
        list_->setFansDataSource(source_);
        list_->setDelegate(source_);
        source_->view = list_;
        view()->addSubview(list_);
        source_->loadRanking();
        source_->requestPage(0, true);
        list_->reloadFansData();
    }

private:
    std::shared_ptr<FansDemoSource> source_;
    std::shared_ptr<LHFansView> list_;
};

// Gives the information page the room and its ranking once the room is open
// and the page holds the room's guardian list: that list reloads the whole
// table, and on a page whose table had not loaded yet the card would land at
// a place other than its resting one. The ranking comes next and the card
// last, so once the notice shows no answer the page waits for is still out to
// reload it or move it (a script awaits the notice before it presses it).
void feedInformation(const std::shared_ptr<QVRoomViewController>& room) {
    static std::shared_ptr<base::Timer> poll;
    std::weak_ptr<QVRoomViewController> weak = room;
    poll = base::Timer::scheduled(base::fromSeconds(0.1), true, [weak](base::Timer& timer) {
        auto room = weak.lock();
        if (!room) return timer.invalidate();
        auto page = room->informationView();
        if (!page || !room->room() || !page->patronusArray()) return;
        timer.invalidate();
        std::weak_ptr<QVInformationView> weakPage = page;
        LiveHouseRequestManager::sendGetAllRanking(
            room->roomID(),
            [weakPage, liveObj = room->room()](LiveHouseRequestManager::RankList users) {
                auto page = weakPage.lock();
                if (!page) return;
                page->setRankUsers(std::move(users));
                page->setLiveObj(liveObj);
            },
            [](const base::Error& error) {
                spdlog::error("anchor home demo: no ranking for the information page: {}", error.localizedDescription());
            });
    });
}

// `event tilt:X,Y` sets the device's tilt; the rest are the life-cycle events.
bool scriptEvent(std::string_view name) {
    if (name.starts_with("tilt:")) {
        const auto values = name.substr(5);
        const auto comma = values.find(',');
        if (comma == std::string_view::npos) return false;
        double x = 0, y = 0;
        const auto xs = values.substr(0, comma), ys = values.substr(comma + 1);
        if (std::from_chars(xs.data(), xs.data() + xs.size(), x).ec != std::errc() ||
            std::from_chars(ys.data(), ys.data() + ys.size(), y).ec != std::errc())
            return false;
        ui::Motion::setSource([x, y] { return ui::Acceleration{x, y, 0}; });
        return true;
    }
    static const std::pair<std::string_view, base::AppEvent> events[] = {
        {"launched", base::AppEvent::DidFinishLaunching}, {"active", base::AppEvent::DidBecomeActive},
        {"resign", base::AppEvent::WillResignActive},     {"background", base::AppEvent::DidEnterBackground},
        {"foreground", base::AppEvent::WillEnterForeground}, {"terminate", base::AppEvent::WillTerminate},
        {"memory-warning", base::AppEvent::DidReceiveMemoryWarning},
    };
    for (const auto& [known, event] : events) {
        if (known != name) continue;
        base::Application::shared().raise(event);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parseDemoOptions(argc, argv);
    if (!options) return 2;
    if (options->home) base::AppFolders::setDataRoot(*options->home);
    AppConfig::setApiUrlOverride(options->api);
    const std::string user = options->user.value_or(options->page == "room" ? "10232" : options->page == "home" ? "10201" : "10231");
    if (!testing_support::signInSeededUser(options->api, user)) {
        std::fprintf(stderr, "could not sign in as %s\n", user.c_str());
        return 3;
    }

    std::shared_ptr<ui::ViewController> root;
    if (options->page == "home") {
        root = std::make_shared<HomeDemoPage>(options->room.value_or("30001"));
    } else if (options->page == "fans") {
        auto room = enterLiveHouse(options->room.value_or("30001"));
        if (!room) return 3;
        root = std::make_shared<FansDemoPage>(room);
    } else {
        auto room = QVRoomViewController::initWithRoomID(options->room.value_or("20001"), false,
                                                         QVRoomTabContainerView::Information);
        if (!room) return 2;
        auto nav = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        nav->pushViewController(room, false);
        if (options->feedInfo) feedInformation(room);
        root = nav;
    }

    std::shared_ptr<ui::Host> host;
    if (!options->headless) {
        auto sdl = ui::SdlHost::create("anchor_home_demo");
        if (sdl)
            host = *sdl;
        else
            spdlog::warn("{}; running headless", sdl.error().localizedDescription());
    }
    if (!host) host = ui::OffscreenHost::create();

    auto window = ui::Window::create(ui::Screen::main().bounds());
    window->setRootViewController(root);
    host->setWindow(window);
    window->makeKeyAndVisible();
    ui::StatusBar::shared().install();

    auto& application = base::Application::shared();
    application.installSignalHandlers();
    int exitCode = 0;
    if (options->script) {
        ui::ScriptRunner::Hooks hooks;
        hooks.busy = [] {
            return webimage::ImageManager::shared().activeLoadCount() > 0 ||
                   SocketIOCenter::getInstance().openRequestCount() > 0;
        };
        hooks.event = scriptEvent;
        exitCode = ui::runScript(host, *options->script, hooks);
    } else {
        host->onSettled([](const gfx::Bitmap&) { std::printf("ready\n"); std::fflush(stdout); });
        host->start();
        base::RunLoop::main().run();
        host->stop();
    }
    application.uninstallSignalHandlers();
    ui::Motion::setSource(nullptr);
    RMMessageManager::sharedManager().setRoom(nullptr);
    return exitCode;
}
