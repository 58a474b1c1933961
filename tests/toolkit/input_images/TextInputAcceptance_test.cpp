// Text input end to end: SDL's text, composition and key events and the
// stand-in keyboard's keys reaching a field; the demo's form page driven by
// its script.
#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Application.h"
#include "platform/base/Clock.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/Value.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardKeysView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/SdlEvents.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

extern char** environ;

namespace {

const std::filesystem::path kInputScripts = QV_TOOLKIT_SCRIPTS;
constexpr std::chrono::nanoseconds kInputFrame{16'666'667};

class OrderDelegate : public ui::TextFieldDelegate {
public:
    std::vector<std::string> calls;
    bool textFieldShouldBeginEditing(ui::TextField&) override { return calls.push_back("shouldBegin"), true; }
    void textFieldDidBeginEditing(ui::TextField&) override { calls.push_back("didBegin"); }
    bool shouldChangeCharactersInRange(ui::TextField&, base::Range range, const std::string& text) override {
        calls.push_back(fmt(range) + " " + text);
        return text != "!";  // the field refuses exclamations
    }
    bool textFieldShouldReturn(ui::TextField&) override { return calls.push_back("return"), true; }
    bool textFieldShouldEndEditing(ui::TextField&) override { return calls.push_back("shouldEnd"), true; }
    void textFieldDidEndEditing(ui::TextField&) override { calls.push_back("didEnd"); }

private:
    static std::string fmt(base::Range r) { return std::to_string(r.location) + "+" + std::to_string(r.length); }
};

SDL_Event sdlText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    return event;
}

SDL_Event sdlComposition(const char* text, int cursor) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    std::strncpy(event.edit.text, text, sizeof event.edit.text - 1);
    event.edit.start = cursor;
    return event;
}

SDL_Event sdlKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

class TextInputAcceptanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = ui::OffscreenHost::create();
        window = ui::Window::create({0, 0, 375, 667});
        field = ui::TextField::create({20, 100, 335, 44});
        field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
        delegate = std::make_shared<OrderDelegate>();
        field->setDelegate(delegate);
        window->addSubview(field);
        host->setWindow(window);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window->endEditing(true);
        frames(30);
        window->setHidden(true);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(kInputFrame);
            host->renderFrame();
        }
    }
    void tap(gfx::Point at) {
        host->handlePointerEvent({ui::PointerEvent::Kind::Down, at, base::Clock::now(), ui::PointerEvent::kMouse});
        frames(1);
        host->handlePointerEvent({ui::PointerEvent::Kind::Up, at, base::Clock::now(), ui::PointerEvent::kMouse});
        frames(1);
    }
    void tapKey(const std::string& title) {
        auto key = ui::Keyboard::shared().keysView()->keyWithTitle(title);
        ASSERT_TRUE(key) << title;
        tap(key->convertRectToView(key->bounds(), nullptr).center());
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<OrderDelegate> delegate;
};

TEST_F(TextInputAcceptanceTest, SdlTextCompositionAndKeysReachTheFieldWithTheDelegateCallsInOrder) {
    tap({100, 122});
    ASSERT_TRUE(field->isEditing());
    for (const auto& event : {sdlText("ab"), sdlText("!"), sdlComposition("zh", 2), sdlComposition("zhong", 5)})
        EXPECT_TRUE(ui::deliverTextInputFromSdl(event));
    EXPECT_EQ(field->shownText(), "abzhong");
    EXPECT_EQ(field->markedTextRange(), (base::Range{2, 5}));
    host->renderFrame();
    EXPECT_TRUE(ui::deliverTextInputFromSdl(sdlText("中")));
    EXPECT_TRUE(ui::deliverTextInputFromSdl(sdlKey(SDLK_LEFT, KMOD_LSHIFT)));
    EXPECT_TRUE(ui::deliverTextInputFromSdl(sdlKey(SDLK_BACKSPACE)));
    tapKey("x");
    EXPECT_TRUE(ui::deliverTextInputFromSdl(sdlKey(SDLK_a, KMOD_LCTRL)));
    EXPECT_EQ(field->selectedRange(), (base::Range{0, 3}));
    EXPECT_TRUE(ui::deliverTextInputFromSdl(sdlKey(SDLK_RETURN)));
    EXPECT_FALSE(ui::deliverTextInputFromSdl(sdlKey(SDLK_q)));  // plain letters come as text
    field->resignFirstResponder();
    EXPECT_EQ(field->text(), "abx");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"shouldBegin", "didBegin", "0+0 ab", "2+0 !", "2+0 中",
                                                         "2+1 ", "2+0 x", "return", "shouldEnd", "didEnd"}));
}

TEST_F(TextInputAcceptanceTest, TheKeyboardPostsItsSixNotificationsAndItsFrameCoversInputAndAccessoryViews) {
    struct Seen {
        std::string name;
        gfx::Rect begin, end;
        double duration;
        long curve;
    };
    std::vector<Seen> seen;
    std::vector<base::ObserverToken> tokens;
    for (const char* name : {ui::kKeyboardWillShowNotification, ui::kKeyboardDidShowNotification,
                             ui::kKeyboardWillHideNotification, ui::kKeyboardDidHideNotification,
                             ui::kKeyboardWillChangeFrameNotification, ui::kKeyboardDidChangeFrameNotification})
        tokens.push_back(base::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [&](const base::Notification& n) {
                const auto& info = *n.userInfo;
                seen.push_back({n.name, *info.objectForKeyAs<base::Value>(ui::kKeyboardFrameBeginUserInfoKey)->get<gfx::Rect>(),
                                *info.objectForKeyAs<base::Value>(ui::kKeyboardFrameEndUserInfoKey)->get<gfx::Rect>(),
                                info.objectForKeyAs<base::Number>(ui::kKeyboardAnimationDurationUserInfoKey)->doubleValue(),
                                info.objectForKeyAs<base::Number>(ui::kKeyboardAnimationCurveUserInfoKey)->longValue()});
            }));
    // Geometry is observable: the host view's frame as it moves.
    auto host = ui::Keyboard::shared().hostView();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->window(), ui::Keyboard::shared().window());

    auto accessory = ui::View::create({0, 0, 375, 44});
    field->setInputAccessoryView(accessory);
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    tap({100, 122});
    frames(10);
    EXPECT_GT(host->presentationState().position.y, host->center().y);  // still sliding in
    frames(20);
    tapKey("4");
    tapKey("2");
    ui::deliverTextInputFromSdl(sdlText("a7"));
    EXPECT_EQ(field->text(), "427");
    field->resignFirstResponder();
    frames(30);
    auto input = ui::View::create({0, 0, 375, 180});
    field->setInputView(input);
    field->becomeFirstResponder();
    frames(30);

    std::vector<std::string> names;
    for (const auto& s : seen) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "UIKeyboardWillChangeFrameNotification", "UIKeyboardWillShowNotification",
                         "UIKeyboardDidChangeFrameNotification", "UIKeyboardDidShowNotification",
                         "UIKeyboardWillChangeFrameNotification", "UIKeyboardWillHideNotification",
                         "UIKeyboardDidChangeFrameNotification", "UIKeyboardDidHideNotification",
                         "UIKeyboardWillChangeFrameNotification", "UIKeyboardWillShowNotification",
                         "UIKeyboardDidChangeFrameNotification", "UIKeyboardDidShowNotification"}));
    for (const auto& s : seen) {
        EXPECT_DOUBLE_EQ(s.duration, 0.25);
        EXPECT_EQ(s.curve, 7);
    }
    EXPECT_EQ(seen[0].begin, (gfx::Rect{0, 667, 375, 260}));
    EXPECT_EQ(seen[0].end, (gfx::Rect{0, 407, 375, 260}));
    EXPECT_EQ(seen[5].end, (gfx::Rect{0, 667, 375, 260}));
    EXPECT_EQ(seen[8].end, (gfx::Rect{0, 443, 375, 224}));
    EXPECT_EQ(host->frame(), (gfx::Rect{0, 443, 375, 224}));
}

TEST_F(TextInputAcceptanceTest, ATappedHotlineNumberIsRecordedAsATelLink) {
    base::Application::shared().clearOpenedURLs();
    auto hotline = ui::TextView::create({20, 300, 335, 60});
    hotline->setEditable(false);
    hotline->setDataDetectorTypes(ui::DataDetectorType::PhoneNumber);
    hotline->setText("客服电话 400-820-8820");
    window->addSubview(hotline);
    frames(1);
    gfx::Rect digit = hotline->caretRectAt(10);
    tap(hotline->convertPointToView({digit.minX() + 2, digit.midY()}, nullptr));
    frames(30);
    EXPECT_EQ(base::Application::shared().openedURLs(), (std::vector<std::string>{"tel:4008208820"}));
}

// ---- The demo's form page, scripted

int runInputDemo(const std::vector<std::string>& arguments, const std::filesystem::path& folder, std::string& output) {
    std::vector<std::string> args{QV_TOOLKIT_DEMO};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto log = folder / "demo.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The share of sampled pixels in `area` (pixels) close to `colour`.
double shareOfColour(const gfx::Bitmap& shot, gfx::Rect area, gfx::Color colour) {
    int near = 0;
    int all = 0;
    for (int y = int(area.minY()); y < int(area.maxY()); y += 3)
        for (int x = int(area.minX()); x < int(area.maxX()); x += 3) {
            gfx::Color c = shot.pixel(x, y);
            ++all;
            near += std::abs(c.red - colour.red) + std::abs(c.green - colour.green) + std::abs(c.blue - colour.blue) < 0.06;
        }
    return all ? double(near) / all : 0;
}

TEST(FormPageTest, TheFormScriptTypesTapsScrollsAndChecksItself) {
    base::testing::TempFolder temp("qv-form");
    std::string output;
    int code = runInputDemo({"--headless", "--home", (temp / "home").string(), "--script",
                             (kInputScripts / "form.script").string()},
                            temp.path(), output);
    ASSERT_EQ(code, 0) << output;
    EXPECT_NE(output.find("form submit"), std::string::npos) << output;
    EXPECT_NE(output.find("opened tel:4008208820"), std::string::npos) << output;
    EXPECT_EQ(output.find("secret"), std::string::npos);  // the password is never printed
    auto typing = gfx::Bitmap::readPng(temp / "form-typing.png");
    auto done = gfx::Bitmap::readPng(temp / "form-done.png");
    ASSERT_TRUE(typing.ok() && done.ok());
    ASSERT_EQ(typing->width(), 750);
    // The pad's grey fills the bottom while typing, and is gone at the end.
    gfx::Rect pad{0, 2 * 460.0, 750, 2 * 200.0};
    EXPECT_GT(shareOfColour(*typing, pad, gfx::Color::fromRgb(0xD1D5DB)) +
                  shareOfColour(*typing, pad, gfx::Color::whiteColor()),
              0.9);
    EXPECT_GT(shareOfColour(*typing, pad, gfx::Color::fromRgb(0xD1D5DB)), 0.01);
    EXPECT_LT(shareOfColour(*done, pad, gfx::Color::fromRgb(0xD1D5DB)), 0.01);
}

} // namespace
