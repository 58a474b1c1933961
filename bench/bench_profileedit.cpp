// Profile editing on the offscreen host at 375 × 667, fed from memory (the
// signed-in user's own page and record are set, nothing is asked of a
// server). First, the profile screen is opened from the page's "编辑资料"
// 100 times: the time from the tap to the first composited frame showing
// it, median against 100 ms. Second, the signature editor with 10,000
// pasted characters takes 200 keystrokes: each from the key to its
// composited frame (the width check, the counter and the footer included),
// p99 against 8 ms, so the check grows no faster than the text.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/PersonalPage/Profile/QVProfileModel.h"
#include "app/PersonalPage/Profile/QVProfileTextEditor.h"
#include "app/PersonalPage/Profile/QVUserInfoViewController.h"
#include "app/PersonalPage/QVPersonalInfoDetailView.h"
#include "app/PersonalPage/QVPersonalInfoView.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/QVProfile.h"
#include "bench/BenchTiming.h"
#include "platform/base/AppFolders.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace {

using Steady = std::chrono::steady_clock;
using bench_timing::percentile;

constexpr int kOpens = 100;
constexpr int kKeystrokes = 200;
constexpr int kWarmUp = 5;
constexpr std::size_t kPasted = 10'000;
constexpr double kOpenBudgetMs = 100;
constexpr double kKeyBudgetMs = 8;
constexpr auto kFrame = std::chrono::nanoseconds(16'666'667);

double msSince(Steady::time_point start) { return std::chrono::duration<double, std::milli>(Steady::now() - start).count(); }

void printFigures(const char* what, const std::vector<double>& figures) {
    std::printf("%s: %zu, p50 %.2f ms, p99 %.2f ms\n", what, figures.size(), percentile(figures, 0.5),
                percentile(figures, 0.99));
    bench_timing::printP99Spread(what, figures);
}

// Frames on the virtual clock until `done` holds (at most `limit` frames).
template <typename Done>
bool framesUntil(base::ScopedVirtualClock& clock, ui::OffscreenHost& host, ui::Window& window, Done done,
                 int limit = 120) {
    for (int i = 0; i < limit; ++i) {
        base::RunLoop::main().runPending();
        if (done()) return true;
        clock.advance(kFrame);
        window.layoutTree();
        host.renderFrame();
    }
    return done();
}

} // namespace

int main() {
    base::testing::TempFolder home("qv-bench-profileedit");
    base::AppFolders::setDataRoot(home.path());
    base::ScopedVirtualClock clock;
    auto profile = QVProfile::initWithUserID("10101");
    profile->isLogged = true;
    QVProfile::setCurrentProfile(profile);

    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    window->setRootViewController(navigation);
    host->setWindow(window);
    window->makeKeyAndVisible();

    auto info = std::make_shared<QVFGEnterInfo>();
    info->anchorId = "10101";
    info->nickName = "看客老王";
    info->signature = "欢迎来看我的直播";
    info->cityID = "110101";
    info->birthday = nullptr;
    auto page = std::make_shared<QVPersonalPageViewController>();
    page->setEnterInfo(info);
    navigation->pushViewController(page, false);
    window->layoutTree();
    host->renderFrame();

    // ---- tap to the first frame of the profile screen
    std::vector<double> opens;
    for (int i = 0; i < kOpens + kWarmUp; ++i) {
        const auto start = Steady::now();
        page->infoView()->detailView()->didClickEditBtn();
        std::shared_ptr<QVUserInfoViewController> screen;
        const bool shown = framesUntil(clock, *host, *window, [&] {
            screen = std::dynamic_pointer_cast<QVUserInfoViewController>(navigation->topViewController());
            return screen && screen->isViewLoaded() && screen->view()->window() && host->compositor() &&
                   host->compositor()->framesRendered() > 0 && screen->tableView() &&
                   !screen->tableView()->visibleCells().empty();
        });
        window->layoutTree();
        host->renderFrame();
        const double ms = msSince(start);
        if (!shown) {
            std::fprintf(stderr, "the profile screen did not show\n");
            return 1;
        }
        if (i >= kWarmUp) opens.push_back(ms);
        // Back to the page, transition finished, outside the clock.
        framesUntil(clock, *host, *window, [] { return false; }, 30);
        navigation->popToViewController(page, false);
        framesUntil(clock, *host, *window, [] { return false; }, 5);
    }

    // ---- the signature editor: 10,000 characters pasted, then keystrokes
    auto editor = std::make_shared<QVEditSignViewController>();
    editor->dataModel = std::make_shared<QVProfileModel>();
    editor->dataModel->sign = "欢迎来看我的直播";
    navigation->pushViewController(editor, false);
    if (!framesUntil(clock, *host, *window, [&] {
            return editor->textViewCell() && editor->textViewCell()->textView &&
                   editor->textViewCell()->textView->isFirstResponder();
        })) {
        std::fprintf(stderr, "the signature editor did not take the keyboard\n");
        return 1;
    }
    std::string pasted;
    const std::string piece = "今晚的直播从八点开始 see you ";
    while (pasted.size() < kPasted * 2) pasted += piece;
    std::u16string units;
    {
        // Cut to 10,000 UTF-16 units on a character's end.
        std::size_t count = 0, at = 0;
        while (at < pasted.size() && count < kPasted) {
            const unsigned char c = static_cast<unsigned char>(pasted[at]);
            at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            ++count;
        }
        pasted.resize(at);
    }
    ui::Pasteboard::general().setString(pasted);
    const auto pasteKey = ui::editingKeyNamed("paste");
    if (!pasteKey || !ui::sendEditingKeyToFirstResponder(*pasteKey)) {
        std::fprintf(stderr, "the paste was not taken\n");
        return 1;
    }
    framesUntil(clock, *host, *window, [] { return false; }, 30);
    const std::size_t before = editor->textViewCell()->textView->text().size();
    std::vector<double> keys;
    const std::string keysText[] = {"a", "b", "你", "c", "好", " "};
    for (int stroke = 0; stroke < kKeystrokes + kWarmUp; ++stroke) {
        const auto start = Steady::now();
        ui::sendTextToFirstResponder(keysText[stroke % 6]);
        base::RunLoop::main().runPending();
        clock.advance(kFrame);
        window->layoutTree();
        host->renderFrame();
        if (stroke >= kWarmUp) keys.push_back(msSince(start));
    }
    const std::size_t after = editor->textViewCell()->textView->text().size();
    std::printf("signature: %zu bytes pasted, %zu after typing, footer %s, send %s\n", before, after,
                editor->footerLabel()->hidden() ? "hidden" : "shown",
                editor->rightButton()->enabled() ? "enabled" : "disabled");
    if (after <= before) {
        std::fprintf(stderr, "the keystrokes were not taken\n");
        return 1;
    }

    printFigures("tap to the profile screen's first frame", opens);
    printFigures("keystroke to frame, 10,000 characters", keys);
    std::printf("RATIO profile_open_vs_100ms %.3f\n", percentile(opens, 0.5) / kOpenBudgetMs);
    std::printf("RATIO sign_keystroke_p99_vs_8ms %.3f\n", percentile(keys, 0.99) / kKeyBudgetMs);
    return 0;
}
