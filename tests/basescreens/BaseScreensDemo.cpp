// The base screens in use: a paged, pulled, failing and retried anchor list,
// a swipe-to-edit message list and the state views, in a window driven by the
// mouse or offscreen by a script.
//   base_screens_demo [--headless] [--home DIR] --api URL [--script FILE] [--page anchors|edit|states]
// It prints "ready" once the first frame has settled, then what happened
// ("anchors page 2 40", "deleted 消息 3", ...) one line at a time.
#include <cstdio>
#include <memory>
#include <optional>
#include <spdlog/spdlog.h>
#include <string>
#include <string_view>

#include "app/QVCore/AppConfig.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Application.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptRunner.h"
#include "platform/ui/SdlHost.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"
#include "platform/webimage/ImageManager.h"
#include "tests/basescreens/AnchorListController.h"
#include "tests/basescreens/DemoReport.h"
#include "tests/basescreens/MessageListController.h"
#include "tests/basescreens/StatesController.h"

namespace {

struct DemoOptions {
    bool headless = false;
    std::optional<std::string> home;
    std::string api;
    std::optional<std::string> script;
    std::string page = "anchors";
};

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
    if (options.page != "anchors" && options.page != "edit" && options.page != "states") {
        std::fprintf(stderr, "no page called %s (anchors, edit, states)\n", options.page.c_str());
        return std::nullopt;
    }
    return options;
}

std::shared_ptr<ui::ViewController> makePage(const DemoOptions& options) {
    std::shared_ptr<ui::ViewController> page;
    if (options.page == "anchors")
        page = std::make_shared<basescreens::AnchorListController>();
    else if (options.page == "edit")
        page = std::make_shared<basescreens::MessageListController>();
    else
        page = std::make_shared<basescreens::StatesController>(options.api);
    auto navigation = ui::NavigationController::create(page);
    navigation->navigationBar()->setTranslucent(true);
    return navigation;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parseDemoOptions(argc, argv);
    if (!options) return 2;
    if (options->home) base::AppFolders::setDataRoot(*options->home);
    AppConfig::setApiUrlOverride(options->api);

    std::shared_ptr<ui::Host> host;
    if (!options->headless) {
        auto sdl = ui::SdlHost::create("base_screens_demo");
        if (sdl)
            host = *sdl;
        else
            spdlog::warn("{}; running headless", sdl.error().localizedDescription());
    }
    if (!host) host = ui::OffscreenHost::create();

    auto window = ui::Window::create(ui::Screen::main().bounds());
    window->setRootViewController(makePage(*options));
    host->setWindow(window);
    window->makeKeyAndVisible();
    ui::StatusBar::shared().install();

    auto& application = base::Application::shared();
    application.installSignalHandlers();
    int exitCode = 0;
    if (options->script) {
        // Settling lets real time pass while the stand-in answers and pictures load.
        ui::ScriptRunner::Hooks hooks;
        hooks.busy = [] {
            return basescreens::requestsInFlight() > 0 || webimage::ImageManager::shared().activeLoadCount() > 0;
        };
        exitCode = ui::runScript(host, *options->script, hooks);
    } else {
        host->onSettled([](const gfx::Bitmap&) { basescreens::report("ready"); });
        host->start();
        base::RunLoop::main().run();
        host->stop();
    }
    application.uninstallSignalHandlers();
    for (const auto& url : application.openedURLs()) basescreens::report("opened " + url);
    return exitCode;
}
