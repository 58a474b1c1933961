#include "platform/ui/ScriptRunner.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <future>
#include <sstream>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SdlEvents.h"

#include <SDL.h>
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = OffscreenHost::create();
        window = Window::create({0, 0, 375, 667});
        window->setBackgroundColor(gfx::Color::whiteColor());
        button = Button::create(ButtonType::System, {100, 100, 120, 44});
        button->setTitle("提交");
        button->addHandler(ControlEvent::TouchUpInside, [this](Control&) { ++submits; });
        window->addSubview(button);
        label = Label::create({20, 300, 200, 30});
        label->setText("第 1 行");
        window->addSubview(label);
        hiddenLabel = Label::create({20, 400, 200, 30});
        hiddenLabel->setText("藏起来");
        hiddenLabel->setHidden(true);
        window->addSubview(hiddenLabel);
        host->setWindow(window);
        folder = std::filesystem::temp_directory_path() /
                 ("script-runner-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    ScriptRunner::Result run(const std::string& script) {
        ScriptRunner runner(host);
        return runner.run(script, "test.script");
    }

    std::shared_ptr<OffscreenHost> host;
    std::shared_ptr<Window> window;
    std::shared_ptr<Button> button;
    std::shared_ptr<Label> label;
    std::shared_ptr<Label> hiddenLabel;
    std::filesystem::path folder;
    int submits = 0;
};

TEST_F(ScriptRunnerTest, TypesIntoTheTappedFieldAndPressesKeysSeeingThePlaceholderWhileEmpty) {
    auto field = TextField::create({20, 200, 300, 40});
    field->setPlaceholder("请输入手机号");
    window->addSubview(field);
    window->makeKeyAndVisible();
    auto result = run("expect \"请输入手机号\"\n"
                      "type \"x\"\n");
    EXPECT_FALSE(result.ok);  // nothing edits yet
    EXPECT_EQ(result.line, 2);
    result = run("tap \"请输入手机号\"\n"
                 "wait 0.3\n"
                 "type \"13800\"\n"
                 "key backspace\n"
                 "key shift+left\n"
                 "type \"9\"\n"
                 "expect \"1389\"\n"
                 "expect-no \"请输入手机号\"\n"
                 "compose \"ni\"\n"
                 "expect \"1389ni\"\n"
                 "type \"你\"\n"
                 "expect \"1389你\"\n"
                 "compose \"hao\" \"好\"\n"
                 "expect \"1389你好\"\n"
                 "key select-all\n"
                 "key backspace\n"
                 "expect \"请输入手机号\"\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(Keyboard::shared().isVisible());
    result = run("key nowhere\n");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("unknown key"), std::string::npos);
    window->endEditing(true);
    run("wait 0.5\n");
    EXPECT_FALSE(Keyboard::shared().isVisible());
}

// A field that counts the shakes it is sent.
class ScriptShakeField : public TextField {
public:
    explicit ScriptShakeField(const gfx::Rect& frame) : TextField(frame) {}
    bool motionEnded(MotionEvent motion) override {
        if (motion != MotionEvent::Shake) return false;
        ++shakes;
        return true;
    }
    int shakes = 0;
};

TEST_F(ScriptRunnerTest, ShakeFromTheScriptAndFromF7ReachesTheFirstResponder) {
    auto field = std::make_shared<ScriptShakeField>(gfx::Rect{20, 200, 300, 40});
    window->addSubview(field);
    window->makeKeyAndVisible();
    auto result = run("shake\n");
    EXPECT_FALSE(result.ok);  // nobody takes it yet
    ASSERT_TRUE(field->becomeFirstResponder());
    result = run("shake\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(field->shakes, 1);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F7;
    EXPECT_TRUE(deliverTextInputFromSdl(key));
    EXPECT_EQ(field->shakes, 2);
    key.key.repeat = 1;  // a held key shakes once
    deliverTextInputFromSdl(key);
    EXPECT_EQ(field->shakes, 2);
    window->endEditing(true);
    run("wait 0.5\n");
}

TEST_F(ScriptRunnerTest, TapsByTextAndPointAndChecksWhatShows) {
    auto result = run("# taps\n"
                      "settle\n"
                      "tap \"提交\"\n"
                      "\n"
                      "tap 160 122\n"
                      "expect \"提交\"\n"
                      "expect \"第 1 行\"\n"
                      "expect-no \"藏起来\"\n"
                      "expect-no \"第 1\"\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(submits, 2);

    // A label of several lines is matched whole, \n breaking the line.
    label->setNumberOfLines(0);
    label->setText("房间 123\n类型 8");
    result = run("expect \"房间 123\\n类型 8\"\nexpect-no \"房间 123\"\nexpect-no \"房间 123\\\\n类型 8\"\n");
    EXPECT_TRUE(result.ok) << result.message;
}

// A text half scrolled out of a clipping list is tapped where it shows: the
// middle of the whole text lies outside the list, where the finger finds no button.
TEST_F(ScriptRunnerTest, ATextPartlyClippedIsTappedOnItsVisiblePart) {
    auto list = View::create({0, 500, 375, 60});
    list->setClipsToBounds(true);
    int taps = 0;
    auto half = Button::create(ButtonType::Custom, {100, 40, 120, 44});
    half->setTitle("半露");
    half->addHandler(ControlEvent::TouchUpInside, [&](Control&) { ++taps; });
    list->addSubview(half);
    window->addSubview(list);
    auto result = run("settle\ntap \"半露\"\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(taps, 1);

    // What a failed run says of the screen: the texts where they show, and the last touch.
    ScriptRunner runner(host);
    result = runner.run("settle\ntap 160 122\nexpect \"没有\"\n", "test.script");
    EXPECT_FALSE(result.ok);
    const auto screen = runner.describeScreen();
    EXPECT_NE(screen.find("\"半露\" at "), std::string::npos) << screen;
    EXPECT_NE(screen.find("\"第 1 行\" at 20,300"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("藏起来"), std::string::npos) << screen;
    EXPECT_NE(screen.find("the last finger went down at 160,122 on "), std::string::npos) << screen;
    list->removeFromSuperview();
}

// Places its button only when laid out, as a controller's view does.
class LaidOutPanel : public View {
public:
    explicit LaidOutPanel(std::shared_ptr<Button> button) : button_(std::move(button)) {}
    void layoutSubviews() override { button_->setFrame({100, 500, 120, 44}); }

private:
    std::shared_ptr<Button> button_;
};

TEST_F(ScriptRunnerTest, TheFirstTouchOfAScriptFindsTheTreeLaidOut) {
    const char* firsts[] = {"tap 160 522\n", "tap \"迟到\"\n", "down 160 522\nup\n", "drag 160 522 162 522 0\n",
                            "longpress 160 522 0.2\n"};
    for (const char* script : firsts) {
        int taps = 0;
        auto late = Button::create(ButtonType::Custom);
        late->setTitle("迟到");
        late->addHandler(ControlEvent::TouchUpInside, [&](Control&) { ++taps; });
        auto panel = std::make_shared<LaidOutPanel>(late);
        panel->addSubview(late);
        panel->setFrame(window->bounds());
        window->addSubview(panel);
        auto result = run(script);
        EXPECT_TRUE(result.ok) << result.message;
        EXPECT_EQ(taps, 1) << script;
        panel->removeFromSuperview();
    }
}

TEST_F(ScriptRunnerTest, ABadLineOrAFailedCheckEndsTheRunNamingTheLine) {
    const struct {
        const char* script;
        int line;
        const char* mentions;
    } cases[] = {
        {"settle\nexpect \"没有\"\ntap 1 1\n", 2, "没有"},
        {"settle\nexpect-no \"提交\"\n", 2, "提交"},
        {"wait 0.1\n\njump 3 4\n", 3, "unknown command jump"},
        {"tap 10\n", 1, "tap takes"},
        {"tap ten 10\n", 1, "tap takes"},
        {"wait -1\n", 1, "wait takes"},
        {"wait 1e300\n", 1, "wait takes"},
        {"drag 1 1 2 2 99999\n", 1, "duration"},
        {"up\n", 1, "without a finger"},
        {"expect \"open\n", 1, "unterminated"},
        {"tap \"nobody\"\n", 1, "no visible view"},
        {"event nap\n", 1, "unknown event"},
        {"await 提交\n", 1, "await takes"},
        {"await \"提交\" -1\n", 1, "await takes"},
        {"settle\nawait \"从未出现\" 0.2\n", 2, "did not show within 0.2 s"},
        {"await-no 提交\n", 1, "await-no takes"},
        {"settle\nawait-no \"提交\" 0.2\n", 2, "did not go within 0.2 s"},
    };
    for (const auto& c : cases) {
        auto result = run(c.script);
        EXPECT_FALSE(result.ok) << c.script;
        EXPECT_EQ(result.line, c.line) << c.script;
        EXPECT_NE(result.message.find("test.script:" + std::to_string(c.line) + ":"), std::string::npos)
            << result.message;
        EXPECT_NE(result.message.find(c.mentions), std::string::npos) << result.message;
    }
    EXPECT_EQ(submits, 0) << "nothing runs after the failing line";

    // The app's entry point turns a failure into a non-zero exit.
    auto path = folder / "bad.script";
    std::ofstream(path) << "settle\nexpect \"没有\"\n";
    EXPECT_EQ(runScript(host, path), 1);
    std::ofstream(path) << "settle\nexpect \"提交\"\n";
    EXPECT_EQ(runScript(host, path), 0);
    EXPECT_EQ(runScript(host, folder / "missing.script"), 1);
}

TEST_F(ScriptRunnerTest, AwaitRunsFramesUntilWorkFromAnotherThreadShowsTheText) {
    // Each tap asks another thread, which answers through the main run loop,
    // as a push arriving on a socket does: the first shows the label, the
    // second hides it again.
    std::promise<void> asked[2];
    int taps = 0;
    button->addHandler(ControlEvent::TouchUpInside, [&](Control&) {
        if (taps < 2) asked[taps++].set_value();
    });
    std::thread outside([shown = asked[0].get_future(), hidden = asked[1].get_future(),
                         weakLabel = std::weak_ptr<Label>(hiddenLabel)]() mutable {
        for (auto* answer : {&shown, &hidden}) {
            answer->wait();
            const bool hide = answer == &hidden;
            base::RunLoop::main().post([weakLabel, hide] {
                if (auto label = weakLabel.lock()) label->setHidden(hide);
            });
        }
    });
    ScriptRunner runner(host);
    auto result = runner.run("tap \"提交\"\nawait \"藏起来\" 10\nexpect \"藏起来\"\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_FALSE(hiddenLabel->hidden());
    result = runner.run("tap \"提交\"\nawait-no \"藏起来\" 10\nexpect-no \"藏起来\"\n");
    while (taps < 2) asked[taps++].set_value();  // a tap that failed still lets the thread end
    outside.join();
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(hiddenLabel->hidden());
}

TEST_F(ScriptRunnerTest, OnlyWaitsAndTimedGesturesMoveTheClock) {
    std::vector<base::Duration> heldFor;
    auto press = std::make_shared<LongPressGestureRecognizer>();
    press->addHandler([&](GestureRecognizer& g) {
        if (g.state() == GestureRecognizerState::Began)
            heldFor.push_back(base::Clock::now() - g.touches().front()->timestamp());
    });
    label->setUserInteractionEnabled(true);
    label->addGestureRecognizer(press);

    ScriptRunner runner(host);
    // Without a wait no time passes, however many commands run.
    ASSERT_TRUE(runner.run("down 30 310\nmove 31 311\nup\n").ok);
    EXPECT_TRUE(heldFor.empty());
    ASSERT_TRUE(runner.run("down 30 310\nwait 0.4\nup\n").ok);
    EXPECT_TRUE(heldFor.empty());
    auto result = runner.run("longpress 30 310 0.75\n");
    ASSERT_TRUE(result.ok) << result.message;
    ASSERT_EQ(heldFor.size(), 1u);
    EXPECT_EQ(heldFor[0], std::chrono::milliseconds(500));
}

TEST_F(ScriptRunnerTest, ScreenshotsAndDumpsAreWritten) {
    auto png = folder / "shot.png";
    auto json = folder / "tree.json";
    button->setSelected(true);
    auto result = run("settle\nscreenshot " + png.string() + "\ndump " + json.string() + "\n");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_GT(std::filesystem::file_size(png), 100u);

    std::ifstream in(json);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = base::Json::parse(text.str());
    ASSERT_TRUE(parsed) << text.str();
    // The button with its text and states, in window points; the hidden label left out.
    EXPECT_NE(text.str().find("\"class\": \"Button\", \"frame\": [100, 100, 120, 44]"), std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find("\"text\": \"提交\", \"enabled\": true, \"selected\": true"), std::string::npos);
    EXPECT_NE(text.str().find("第 1 行"), std::string::npos);
    EXPECT_EQ(text.str().find("藏起来"), std::string::npos);
}

} // namespace
} // namespace ui
