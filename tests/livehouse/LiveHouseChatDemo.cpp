// The comment bar in use: a feed post with the comment bar (page "comment");
// in a window driven by the mouse or offscreen by a script. The live house's
// chat runs in the app's own room.
//   livehouse_chat_demo [--headless] [--home DIR] --api URL [--script FILE] [--page comment]
// It prints "ready" once the first frame has settled.
#include <cstdio>
#include <memory>
#include <optional>
#include <spdlog/spdlog.h>
#include <string>
#include <string_view>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Managers/LiveHouseUserManager.h"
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
#include "app/Room/Views/DanmakuRandom.h"
#include "app/Room/Views/QVLHChatViewCell.h"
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
#include "tests/livehouse/CommentDemoPage.h"

namespace {

struct DemoOptions {
    bool headless = false;
    std::optional<std::string> home;
    std::string api;
    std::optional<std::string> script;
    std::string page = "comment";
    std::string user = "10231";
    std::string room = "30001";
};

std::optional<DemoOptions> parseDemoOptions(int argc, char** argv) {
    DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg != "--home" && arg != "--api" && arg != "--script" && arg != "--page" && arg != "--user" &&
            arg != "--room") {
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
    if (options.page != "comment") {
        std::fprintf(stderr, "no page called %s (comment)\n", options.page.c_str());
        return std::nullopt;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parseDemoOptions(argc, argv);
    if (!options) return 2;
    if (options->home) base::AppFolders::setDataRoot(*options->home);
    AppConfig::setApiUrlOverride(options->api);
    // The lanes and speeds of the danmaku are drawn from a seeded source, so runs repeat.
    DanmakuRandom::seed(40);
    // The administration sheet of a row's "管理".
    QVLHChatViewCell::setAdminMenuHandler(
        [](const std::string& uid, const std::string& name, const std::string& roomId, std::uint64_t rights) {
            LiveHouseUserManager::showMenuWithUser(uid, name, roomId, rights);
        });

    // The room itself is the app's: this demo hosts the comment bar alone.
    std::shared_ptr<ui::ViewController> page = std::make_shared<livehouse_demo::CommentDemoPage>();

    std::shared_ptr<ui::Host> host;
    if (!options->headless) {
        auto sdl = ui::SdlHost::create("livehouse_chat_demo");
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
