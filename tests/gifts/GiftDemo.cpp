// The gift panels in use against the stand-in: a seeded viewer in a seeded
// room, a "礼物" button that opens the portrait panel, in a window driven by
// the mouse or offscreen by a script.
//   gift_demo [--headless] [--home DIR] --api URL [--script FILE]
//             [--page phone|own|multi|landscape|lh-stars]
// "phone": 看客老王 in the phone broadcast 20003; "own": 20003's own anchor;
// "multi": 观众甲 in the live house 30001; "landscape": 观众甲 there with the
// landscape panel, the device turned; "lh-stars": 观众甲 with the live
// house's star button. It prints "ready" once the first frame has settled.
#include <cstdio>
#include <memory>
#include <optional>
#include <spdlog/spdlog.h>
#include <string>
#include <string_view>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Application.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptRunner.h"
#include "platform/ui/SdlHost.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"
#include "platform/webimage/ImageManager.h"
#include "tests/gifts/GiftDemoPages.h"
#include "tests/gifts/GiftDemoStarPages.h"
#include "tests/support/DemoSignIn.h"

namespace {

struct DemoOptions {
    bool headless = false;
    std::optional<std::string> home;
    std::string api;
    std::optional<std::string> script;
    std::string page = "phone";
};

struct PageSetup {
    const char* user;
    const char* room;
    std::int64_t type;
    const char* title;
};

std::optional<PageSetup> setupOf(const std::string& page) {
    if (page == "phone") return PageSetup{"10101", "20003", 8, "小树的手机直播 · 看客老王"};
    if (page == "own") return PageSetup{"10003", "20003", 8, "小树的手机直播 · 主播"};
    if (page == "multi") return PageSetup{"10231", "30001", 3, "周末现场 · 观众甲"};
    if (page == "landscape") return PageSetup{"10231", "30001", 3, "周末现场 · 全屏"};
    if (page == "lh-stars") return PageSetup{"10231", "30001", 3, "周末现场 · 小星星"};
    return std::nullopt;
}

std::optional<DemoOptions> parseDemoOptions(int argc, char** argv) {
    DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg != "--home" && arg != "--api" && arg != "--script" && arg != "--page") {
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
    }
    if (options.api.empty()) {
        std::fprintf(stderr, "--api URL is needed (the stand-in's address)\n");
        return std::nullopt;
    }
    if (!options.api.ends_with('/')) options.api += '/';
    if (!setupOf(options.page)) {
        std::fprintf(stderr, "no page called %s (phone, own, multi, landscape, lh-stars)\n", options.page.c_str());
        return std::nullopt;
    }
    return options;
}

bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    return base::RunLoop::main().runUntil(done, limit);
}

// The room's profile (it sets the balance), and the chat connection entered.
std::shared_ptr<RoomObject> enterRoom(const PageSetup& setup) {
    std::shared_ptr<RoomObject> room;
    bool done = false;
    auto received = [&](const std::shared_ptr<RoomObject>& r) { room = r, done = true; };
    auto failed = [&](const base::Error& error) {
        spdlog::error("gift demo: no room profile: {}", error.localizedDescription());
        done = true;
    };
    auto request = setup.type == 8 ? LiveHouseRequestManager::getMobileProfile(setup.room, received, failed)
                                   : LiveHouseRequestManager::getShowProfile(setup.room, received, failed);
    if (!waitFor([&] { return done; }, std::chrono::seconds(20)) || !room) return nullptr;
    int entered = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIOEnterRoomNotification), nullptr, [&](const base::Notification&) { ++entered; });
    RMMessageManager::sharedManager().setRoom(room);
    if (!waitFor([&] { return entered > 0; }, std::chrono::seconds(20))) {
        spdlog::error("gift demo: the chat server was not entered");
        return nullptr;
    }
    return room;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parseDemoOptions(argc, argv);
    if (!options) return 2;
    if (options->home) base::AppFolders::setDataRoot(*options->home);
    AppConfig::setApiUrlOverride(options->api);
    const auto setup = *setupOf(options->page);
    if (!testing_support::signInSeededUser(options->api, setup.user)) {
        std::fprintf(stderr, "could not sign in as %s\n", setup.user);
        return 3;
    }
    // Every page may turn; the landscape page asks for landscape.
    ui::Window::setOrientationMaskHook([](const ui::Window&) { return ui::OrientationMask::All; });
    std::shared_ptr<ui::ViewController> page;
    std::function<void(const std::shared_ptr<RoomObject>&)> bind;
    if (options->page == "landscape") {
        auto landscape = std::make_shared<gift_demo::LandscapeGiftPage>();
        bind = [landscape](const std::shared_ptr<RoomObject>& room) { landscape->setRoom(room); };
        page = landscape;
    } else if (options->page == "lh-stars") {
        auto stars = std::make_shared<gift_demo::LiveHouseStarsPage>();
        bind = [stars](const std::shared_ptr<RoomObject>& room) { stars->setRoom(room); };
        page = stars;
    } else {
        auto gifts = std::make_shared<gift_demo::GiftDemoPage>(setup.title, setup.type == 3, setup.type == 8);
        bind = [gifts](const std::shared_ptr<RoomObject>& room) { gifts->setRoom(room); };
        page = gifts;
    }
    page->loadViewIfNeeded();
    // The adapter and the star button bind themselves when the room bus announces the room.
    auto room = enterRoom(setup);
    if (!room) return 3;
    bind(room);

    std::shared_ptr<ui::Host> host;
    if (!options->headless) {
        auto sdl = ui::SdlHost::create("gift_demo");
        if (sdl)
            host = *sdl;
        else
            spdlog::warn("{}; running headless", sdl.error().localizedDescription());
    }
    if (!host) host = ui::OffscreenHost::create();

    auto window = ui::Window::create(ui::Screen::main().bounds());
    window->setRootViewController(page);
    host->setWindow(window);
    window->makeKeyAndVisible();
    // The landscape page opens with the device turned, as a full-screen player is watched.
    if (options->page == "landscape") ui::Window::setDeviceOrientation(ui::InterfaceOrientation::LandscapeRight);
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
        exitCode = ui::runScript(host, *options->script, hooks);
    } else {
        host->onSettled([](const gfx::Bitmap&) { std::printf("ready\n"); std::fflush(stdout); });
        host->start();
        base::RunLoop::main().run();
        host->stop();
    }
    application.uninstallSignalHandlers();
    RMMessageManager::sharedManager().setRoom(nullptr);
    return exitCode;
}
