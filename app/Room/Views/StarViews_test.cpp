// The star controls: the touch-tracking recogniser, the phone room's star
// button and pop-out, the live house's star button and its 1/10/50 buttons.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "app/Room/Controllers/QVStarManager.h"
#include "app/Room/Star/StarInfoObject.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/QVGestureRecognizer.h"
#include "app/Room/Views/QVLHStarSendView.h"
#include "app/Room/Views/QVSendStarView.h"
#include "app/Room/Views/RMStarView.h"
#include "app/Room/Views/testing/GiftPanelTesting.h"
#include "platform/base/DeviceSettings.h"
#include "platform/net/NetworkPath.h"
#include "platform/ui/AnimationValue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;
using gift_testing::PanelScene;

bool showsText(const ui::View& view, const std::string& text) {
    if (view.hidden() || view.alpha() < 0.01) return false;
    if (view.displayedText() == text) return true;
    for (const auto& sub : view.subviews())
        if (showsText(*sub, text)) return true;
    return false;
}

// ---- the touch-tracking recogniser

struct Phase {
    std::uint64_t phase;
    gfx::Point start, last, current;
    bool operator==(const Phase&) const = default;
};

TEST(QVGestureRecognizerTest, ReportsEveryPhaseWithItsPoints) {
    PanelScene scene;
    auto area = ui::View::create({0, 0, 375, 667});
    scene.host->addSubview(area);
    auto recognizer = std::make_shared<QVGestureRecognizer>();
    std::vector<Phase> phases;
    recognizer->action = [&](QVGestureRecognizer& r, std::uint64_t phase) {
        phases.push_back({phase, r.startPoint(), r.lastPoint(), r.currentPoint()});
    };
    area->addGestureRecognizer(recognizer);

    ui::testing::Finger finger(*scene.window, scene.clock);
    finger.down({100, 100});
    finger.up();
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[0].phase, 0u);
    EXPECT_EQ(phases[1].phase, 2u);
    for (const auto& p : phases) EXPECT_EQ(p.current, p.start);

    scene.run(100ms);
    phases.clear();
    finger.down({10, 10});
    finger.moveTo({20, 10});
    finger.moveTo({30, 10});
    finger.moveTo({40, 10});
    finger.up();
    const std::vector<Phase> expected = {{0, {10, 10}, {100, 100}, {10, 10}},
                                         {1, {10, 10}, {100, 100}, {20, 10}},
                                         {1, {10, 10}, {20, 10}, {30, 10}},
                                         {1, {10, 10}, {30, 10}, {40, 10}},
                                         {2, {10, 10}, {40, 10}, {40, 10}}};
    EXPECT_EQ(phases, expected);

    // Cancelling after the end does nothing; during a touch it reports once.
    phases.clear();
    recognizer->cancel();
    EXPECT_TRUE(phases.empty());
    scene.run(100ms);
    finger.down({50, 50});
    recognizer->cancel();
    recognizer->cancel();
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[1].phase, 3u);
    finger.up();
}

// ---- the phone room's star button

TEST(RMStarSendViewTest, TheBadgeShowsUpTo99ThenPlusAndNothingForNone) {
    PanelScene scene;
    struct Case {
        std::int64_t before, count;
        const char* text;
        double alpha;
    } cases[] = {{3, 0, "", 0}, {0, 1, "1", 1}, {0, 99, "99", 1}, {0, 100, "99+", 1}, {3, -5, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto star = RMStarSendView::initWithFrame({});
        EXPECT_EQ(star->bounds().size, (gfx::Size{44, 44}));
        star->setStarCount(c.before);
        star->setStarCount(c.count);
        EXPECT_EQ(star->countLabel()->text(), c.text);
        EXPECT_EQ(star->countLabel()->alpha(), c.alpha);
        EXPECT_EQ(star->starCount(), c.count < 0 ? 0 : c.count);
    }
}

TEST(RMStarSendViewTest, TheRingGoesToTheReportThenFillsOverTheSecondsLeft) {
    PanelScene scene;
    auto star = RMStarView::initWithFrame({});
    scene.host->addSubview(star);
    star->starManager()->updateStarPresentCount(1);  // a pool of stars for today
    star->onFreePresendProgress(0.75, 45, 180);
    scene.run(60ms);
    EXPECT_NEAR(star->progressOnScreen(), 0.75, 0.01);
    EXPECT_EQ(star->starGapDuration(), 180);
    scene.run(15s);
    EXPECT_NEAR(star->progressOnScreen(), 0.75 + 0.25 / 3, 0.01);
    // The pool decides whether a next star comes today at all.
    EXPECT_EQ(star->nextStarSeconds(), -1);
    auto manager = star->starManager();
    auto status = StarInfoObject::initWithDic(nullptr);
    status->starAvail = 1, status->todayGain = 4, status->starTodayMax = 10, status->starGap = 180;
    status->needSeconds = 45, status->starTotalMax = 50;
    manager->didReceiveStatus(status);
    scene.run(15s);
    EXPECT_NEAR(static_cast<double>(star->nextStarSeconds()), 30, 1);

    manager->clearMemory();  // no further star from here
    star->onFreePresendProgress(0, 0, 0);
    scene.run(1s);
    EXPECT_EQ(star->progressOnScreen(), 0);
    scene.run(60s);
    EXPECT_EQ(star->progressOnScreen(), 0);
}

TEST(RMStarSendViewTest, ThePopOutSpringsUpInTheWindowSendsItsCountAndClosesWhenDisabled) {
    PanelScene scene;
    auto star = RMStarSendView::initWithFrame({300, 600, 44, 44});
    scene.host->addSubview(star);
    std::vector<std::uint64_t> asked;
    star->sendStarWithCount = [&](std::uint64_t count) { asked.push_back(count); };
    star->setStarCount(12);
    star->setShowing(true);
    scene.run(600ms);
    const gfx::Point center = scene.centerOf(*star->buttonContainer());
    EXPECT_EQ(center, (gfx::Point{322, 622}));
    const auto& buttons = star->popButtons();
    ASSERT_EQ(buttons.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(scene.centerOf(*buttons[i]).y, 622 - 43.0 * static_cast<double>(i + 1), 0.5) << i;
        EXPECT_EQ(buttons[i]->alpha(), 1);
    }
    EXPECT_TRUE(buttons[0]->enabled());
    EXPECT_TRUE(buttons[1]->enabled());
    EXPECT_FALSE(buttons[2]->enabled());
    scene.tapView(*buttons[1]);
    scene.tapView(*star->sendButton());
    EXPECT_EQ(asked, (std::vector<std::uint64_t>{10, 1}));
    // A touch that ends outside the buttons closes the row.
    scene.tap({50, 100});
    EXPECT_FALSE(star->showing());
    scene.run(600ms);
    EXPECT_EQ(buttons[0]->alpha(), 0);
    EXPECT_EQ(star->buttonContainer()->superview().get(), star.get());

    star->setShowing(true);
    scene.run(600ms);
    star->setEnabled(false);
    EXPECT_FALSE(star->showing());
    EXPECT_FALSE(star->sendButton()->enabled());
    scene.run(600ms);
    for (const auto& button : buttons) EXPECT_EQ(button->alpha(), 0);
}

TEST(RMStarSendViewTest, TheFloatUpShowsThePictureOfTheCountAndGoes) {
    PanelScene scene;
    auto star = RMStarSendView::initWithFrame({300, 600, 44, 44});
    scene.host->addSubview(star);
    auto picture = gift_panel::skinImage("star_additional_1");
    ASSERT_TRUE(picture);
    auto floating = [&] {
        for (const auto& view : scene.window->subviews())
            if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view); image && image->image() == picture)
                return image;
        return std::shared_ptr<ui::ImageView>();
    };
    star->playAnimation(1);
    auto image = floating();
    ASSERT_TRUE(image);
    EXPECT_NEAR(ui::pointValue(image->presentationValue("position")).value_or(gfx::Point{}).y, 600 - 132, 0.5);
    scene.run(1200ms);
    EXPECT_FALSE(floating());
    const auto before = scene.window->subviews().size();
    star->playAnimation(7);  // no such picture
    EXPECT_EQ(scene.window->subviews().size(), before);
}

// ---- the live house's star button

TEST(QVLHStarSendViewTest, TheBadgeFadesInWithThePulseAndOutWithout) {
    PanelScene scene;
    auto star = QVLHStarSendView::initWithFrame({0, 0, 42, 48});
    scene.host->addSubview(star);
    EXPECT_FALSE(star->sendBtn()->enabled());
    star->setStarCount(3);
    scene.run(100ms);
    EXPECT_GT(ui::numberValue(star->countLabel()->presentationValue("transform.scale")).value_or(1), 1.0);
    scene.run(600ms);
    EXPECT_EQ(star->countLabel()->text(), "3");
    EXPECT_EQ(star->countLabel()->alpha(), 1);
    EXPECT_TRUE(star->countLabel()->transform().isIdentity());
    star->setStarCount(0);
    scene.run(300ms);
    EXPECT_EQ(star->countLabel()->text(), "0");
    EXPECT_EQ(star->countLabel()->alpha(), 0);
    star->setStarCount(150);
    EXPECT_EQ(star->countLabel()->text(), "150");
}

// ---- the 1/10/50 buttons

struct StarSender : QVSendStarViewDelegate {
    std::vector<std::int64_t> counts;
    bool answer = true;
    void requestToSendStarWithCount(std::int64_t count, std::function<void()> suc, std::function<void()>) override {
        counts.push_back(count);
        if (answer && suc) suc();
    }
};

class SendStarViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedConfig = QVApp::sharedApp().config();
        useApiHost("http://127.0.0.1:9/");
        source = QVLHStarSendView::initWithFrame({330, 600, 32, 32});
        scene.host->addSubview(source);
        view = QVSendStarView::initWithFrame({326, 619, 44, 136}, 1, scene.host, source);
        view->setDelegate(sender);
    }
    void TearDown() override { QVApp::sharedApp().setConfig(savedConfig); }
    // The host whose reachability the buttons ask.
    void useApiHost(const std::string& url) {
        auto config = std::make_shared<AppConfig>();
        config->apiUrls = base::MutableArray::make();
        config->apiUrls->addObject(base::String::make(url));
        config->setSelectedIndex(0);
        QVApp::sharedApp().setConfig(config);
    }
    std::vector<std::shared_ptr<ui::ImageView>> picturesOf(const char* key) {
        std::vector<std::shared_ptr<ui::ImageView>> found;
        auto image = gift_panel::skinImage(key);
        for (const auto& sub : scene.host->subviews())
            if (auto iv = std::dynamic_pointer_cast<ui::ImageView>(sub); iv && iv->image() == image) found.push_back(iv);
        return found;
    }

    PanelScene scene;
    std::shared_ptr<AppConfig> savedConfig;
    std::shared_ptr<QVLHStarSendView> source;
    std::shared_ptr<QVSendStarView> view;
    std::shared_ptr<StarSender> sender = std::make_shared<StarSender>();
};

TEST_F(SendStarViewTest, EachButtonIsOnOnlyWithEnoughStars) {
    struct Case {
        std::int64_t count;
        bool one, ten, fifty;
    } cases[] = {{0, false, false, false}, {9, true, false, false}, {10, true, true, false}, {50, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        view->setStarsCount(c.count);
        view->showSendStarView();
        EXPECT_EQ(view->b_one()->enabled(), c.one);
        EXPECT_EQ(view->b_ten()->enabled(), c.ten);
        EXPECT_EQ(view->b_fifty()->enabled(), c.fifty);
    }
}

TEST_F(SendStarViewTest, ThePopOutStacksAboveItsSourceAndStaysWhenTheSourceIsSelectedAgain) {
    view->setStarsCount(60);
    view->showSendStarView();
    scene.run(400ms);
    EXPECT_TRUE(view->isShow());
    EXPECT_EQ(view->b_one()->frame().maxY(), 600 - 10);
    EXPECT_EQ(view->b_ten()->frame().maxY(), view->b_one()->frame().minY() - 10);
    EXPECT_EQ(view->b_fifty()->frame().maxY(), view->b_ten()->frame().minY() - 10);
    int hidden = 0;
    view->hideBlock = [&] { ++hidden; };
    source->sendBtn()->setSelected(true);
    view->hideSendStarView();
    scene.run(400ms);
    EXPECT_TRUE(view->isShow());
    EXPECT_EQ(view->b_one()->superview(), scene.host);
    source->sendBtn()->setSelected(false);
    view->hideSendStarView();
    scene.run(400ms);
    EXPECT_FALSE(view->isShow());
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(view->b_one()->superview());
}

TEST_F(SendStarViewTest, TenAndFiftyPlayTheirMarksAndEverythingGoesAfterTheLastSend) {
    view->setStarsCount(60);
    view->showSendStarView();
    scene.run(400ms);
    scene.tapView(*view->b_ten());
    scene.run(600ms);
    EXPECT_EQ(picturesOf("star_additional").size(), 1u);
    EXPECT_EQ(picturesOf("star_additional_10").size(), 1u);
    scene.tapView(*view->b_fifty());
    scene.run(600ms);
    EXPECT_EQ(picturesOf("star_additional_50").size(), 1u);
    EXPECT_EQ(sender->counts, (std::vector<std::int64_t>{10, 50}));
    // A single star plays nothing.
    scene.tapView(*view->b_one());
    scene.run(600ms);
    EXPECT_EQ(picturesOf("star_additional").size(), 2u);
    scene.run(1500ms);  // nearly 3 s after the send of 50: still there
    EXPECT_FALSE(picturesOf("star_additional").empty());
    scene.run(400ms);
    EXPECT_TRUE(picturesOf("star_additional").empty());
    EXPECT_TRUE(picturesOf("star_additional_10").empty());
    EXPECT_TRUE(picturesOf("star_additional_50").empty());
}

TEST_F(SendStarViewTest, QuickSendsKeepAtMostThreeOlderPictures) {
    view->setStarsCount(60);
    view->showSendStarView();
    scene.run(400ms);
    for (int i = 0; i < 5; ++i) {
        scene.tapView(*view->b_ten());
        scene.run(200ms);
    }
    scene.run(3s);  // the groups end, the oldest beyond three go
    EXPECT_LE(view->cacheStars().size(), 3u);
    EXPECT_LE(picturesOf("star_additional").size(), 4u);
    scene.run(3s);
    EXPECT_TRUE(picturesOf("star_additional").empty());
    EXPECT_TRUE(view->cacheStars().empty());
}

TEST_F(SendStarViewTest, WithoutANetworkNothingIsSentAndTheBubbleSaysSo) {
    useApiHost("http://api.quenvar.example/");
    base::DeviceSettings::shared().setSetting("networkType", "none");
    view->setStarsCount(60);
    view->showSendStarView();
    scene.run(400ms);
    scene.tapView(*view->b_ten());
    base::DeviceSettings::shared().removeSetting("networkType");
    EXPECT_TRUE(sender->counts.empty());
    ASSERT_TRUE(view->hud());
    EXPECT_TRUE(showsText(*scene.window, QVSendStarView::kNoNetworkText));
    scene.run(2500ms);
    EXPECT_FALSE(showsText(*scene.window, QVSendStarView::kNoNetworkText));
}

} // namespace
