#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/FansGroup/Feed/QVFGPromptInfo.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerNavController.h"
#include "app/FansGroup/Publish/QVFansGroupPublishViewController.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/Wall/QVAvatarRefreshView.h"
#include "app/FansGroup/Wall/QVFGFeedListController.h"
#include "app/FansGroup/Wall/QVFGFeedListInfoView.h"
#include "app/FansGroup/Wall/QVFGFeedListPostView.h"
#include "app/FansGroup/Wall/QVFGFeedListPostViewCell.h"
#include "app/FansGroup/Wall/QVFGFeedListTopView.h"
#include "app/FansGroup/Wall/QVFGPromptContainerView.h"
#include "app/FansGroup/Wall/QVFGPromptView.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextAttributes.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ShapeView.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

// A 375 × 667 screen on the virtual clock.
class WallScene {
public:
    WallScene() : oldWidth_(base::DeviceSettings::shared().screenWidth()), oldHeight_(base::DeviceSettings::shared().screenHeight()) {
        base::DeviceSettings::shared().setScreenSize(375, 667);
        window = ui::Window::create({0, 0, 375, 667});
        host = ui::View::create({0, 0, 375, 667});
        window->addSubview(host);
    }
    ~WallScene() { base::DeviceSettings::shared().setScreenSize(oldWidth_, oldHeight_); }
    WallScene(const WallScene&) = delete;
    WallScene& operator=(const WallScene&) = delete;

    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) {
            clock.advance(10ms);
            base::RunLoop::main().runPending();
        }
    }

    base::testing::ScopedDataRoot root;
    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> host;

private:
    double oldWidth_;
    double oldHeight_;
};

double scaleOf(const ui::View& view) { return view.transform().a; }

TEST(FGWallHeader, CollapsingAndStretching) {
    WallScene scene;
    auto header = QVFGFeedListTopView::create();
    header->setName("乐队主唱阿木");
    const double w = 375;
    // Collapsed: the parallax group gone and shrunk, the name on the bar line, grown.
    header->setFrame({0, 300, w, 64});
    EXPECT_DOUBLE_EQ(header->parallexView()->alpha(), 0);
    EXPECT_NEAR(scaleOf(*header->parallexView()), 0.8, 1e-9);
    EXPECT_NEAR(scaleOf(*header->nameLabel()), 1.1, 1e-9);
    EXPECT_NEAR(header->nameLabel()->center().y, 42, 1e-9);
    EXPECT_NEAR(header->nameLabel()->center().x, (w + 220 - header->nameWidth()) / 2, 1e-9);
    EXPECT_DOUBLE_EQ(header->bottomLine()->alpha(), 1);
    // Open and pulled: the name stands 105 above the bottom, the cover fades out from 280 to 340.
    struct Case {
        double height;
        double coverAlpha;
    };
    for (const Case c : {Case{260, 1}, Case{280, 1}, Case{310, 0.5}, Case{340, 0}, Case{400, 0}}) {
        header->setFrame({0, 0, w, c.height});
        EXPECT_NEAR(header->nameLabel()->center().x, 225, 1e-9) << c.height;
        EXPECT_NEAR(header->nameLabel()->center().y, c.height - 105, 1e-9) << c.height;
        EXPECT_NEAR(header->coverView()->alpha(), c.coverAlpha, 1e-9) << c.height;
        EXPECT_NEAR(header->parallexView()->frame().maxY(), c.height, 1e-9) << c.height;
        EXPECT_DOUBLE_EQ(header->parallexView()->alpha(), 1);
    }
}

TEST(FGWallHeader, RingProgressAndRefreshing) {
    WallScene scene;
    auto ring = QVAvatarRefreshView::create();
    EXPECT_EQ(ring->frame().width(), 72);
    struct Case {
        double given;
        double end;
        bool coloured;
    };
    for (const Case c : {Case{1.5, 1, true}, Case{-0.2, 0, false}, Case{0.00005, 0.00005, false}, Case{0.5, 0.5, true}}) {
        ring->setProgress(c.given);
        EXPECT_NEAR(ring->progressLayer()->strokeEnd(), c.end, 1e-12) << c.given;
        EXPECT_EQ(ring->progressLayer()->strokeColor().alpha > 0, c.coloured) << c.given;
    }
    ring->setIsRefresh(false);
    EXPECT_TRUE(ring->indicatorView()->animationKeys().empty());
    ring->setIsRefresh(true);
    EXPECT_TRUE(ring->progressLayer()->hidden());
    const auto keys = ring->indicatorView()->animationKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "rotate"), keys.end());
    ring->setIsRefresh(true); // the same value starts nothing again
    ring->setIsRefresh(false);
    scene.run(400ms);
    EXPECT_FALSE(ring->progressLayer()->hidden());
    EXPECT_TRUE(ring->indicatorView()->animationKeys().empty());
    EXPECT_DOUBLE_EQ(ring->progress(), 0);
}

TEST(FGWallHeader, StarSignsAndTheStrip) {
    struct Sign {
        int month, day, index;
    };
    for (const Sign s : {Sign{4, 20, 1}, Sign{4, 21, 2}, Sign{2, 19, 11}, Sign{2, 20, 12}, Sign{13, 1, 0},
                         Sign{5, 0, 0}, Sign{12, 25, 10}, Sign{1, 20, 10}, Sign{3, 21, 1}})
        EXPECT_EQ(QVFGFeedListInfoView::getXingzuoIndexWithMonth(s.month, s.day), s.index) << s.month << "-" << s.day;

    WallScene scene;
    // 2026-06-15 noon in the device zone.
    scene.clock->setTimeZone("Asia/Shanghai");
    scene.clock->setWallTime(base::WallTime(std::chrono::milliseconds(1781496000000LL)));
    auto strip = QVFGFeedListInfoView::create();
    // Born 20 April 2000 (Shanghai): 26, its date and Aries.
    strip->setBirthday(base::Number::make(956160000000LL));
    strip->setCity(std::nullopt);
    EXPECT_EQ(strip->ageLabel()->text(), "26岁");
    EXPECT_EQ(strip->birthdayLabel()->text(), "04月20日");
    EXPECT_EQ(strip->xingzuoIndex(), 1);
    EXPECT_EQ(strip->birthdayLabel()->frame().minY(), 20); // no city: the date at 20
    strip->setCity(std::string("成都"));
    EXPECT_EQ(strip->cityLabel()->frame().minY(), 20);
    EXPECT_EQ(strip->birthdayLabel()->frame().minY(), 40);
    // Under a year old, or none: no age, date or sign; the city moves to the top.
    for (auto birthday : {base::Number::make(1781496000000LL - 86400000LL * 100), std::shared_ptr<base::Number>()}) {
        strip->setBirthday(birthday);
        EXPECT_EQ(strip->ageLabel()->text(), "");
        EXPECT_EQ(strip->birthdayLabel()->text(), "");
        EXPECT_FALSE(strip->xingzuoImageView()->image());
        EXPECT_EQ(strip->cityLabel()->frame().minY(), 0);
    }
}

TEST(FGWallHeader, TheAprilFoolsThemeOnItsTwoDaysOnly) {
    WallScene scene;
    scene.clock->setTimeZone("Asia/Shanghai");
    auto wall = QVFGFeedListController::create();
    struct Case {
        long long ms;
        bool themed;
    };
    // 31 March, 1 April and 2 April 2015, and 31 March 2016, each at noon in Shanghai.
    for (const Case c : {Case{1427774400000LL, true}, Case{1427860800000LL, true}, Case{1427947200000LL, false},
                         Case{1459396800000LL, false}}) {
        scene.clock->setWallTime(base::WallTime(std::chrono::milliseconds(c.ms)));
        wall->displayTheme();
        EXPECT_EQ(wall->themeView()->image() != nullptr, c.themed) << c.ms;
    }
}

TEST(FGWallHeader, NextShowText) {
    WallScene scene;
    scene.clock->setTimeZone("Asia/Shanghai");
    auto wall = QVFGFeedListController::create();
    wall->enterInfo = std::make_shared<QVFGEnterInfo>();
    wall->enterInfo->fansNum = 321;
    wall->enterInfo->loyalNum = 5;
    wall->displayTop();
    EXPECT_EQ(wall->topView()->timeLabel()->text(), "未设置下次开播时间");
    EXPECT_EQ(wall->topView()->infoLabel()->text(), "321人关注   5/32守护");
    wall->enterInfo->nextShow = 1;
    wall->displayTop();
    EXPECT_EQ(wall->topView()->timeLabel()->text(), "预告:01月01日 08:00");
}

// ---- The post menu

TEST(FGWallMenu, ChoicesByRightsAndTheirPlaces) {
    struct Case {
        std::uint64_t allow;
        std::uint64_t types;
        bool buttonShown;
        std::vector<std::string> offered; // top to bottom
    };
    const std::vector<Case> cases = {
        {0, 0, false, {}},
        {2, 6, true, {"相册", "拍摄"}},
        {4, 8, true, {"心情"}},
        {6, 14, true, {"相册", "拍摄", "心情"}},
    };
    for (const auto& c : cases) {
        WallScene scene;
        auto wall = QVFGFeedListController::create();
        wall->enterInfo = std::make_shared<QVFGEnterInfo>();
        wall->enterInfo->allow = c.allow;
        wall->displayPostBtn();
        EXPECT_EQ(wall->postView()->types(), c.types) << c.allow;
        EXPECT_EQ(!wall->postButton()->hidden(), c.buttonShown) << c.allow;

        auto menu = wall->postView();
        auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 50, 50});
        button->setCenter({325, 617});
        scene.host->addSubview(button);
        menu->showFromView(button, scene.host);
        scene.run(600ms);
        std::vector<std::pair<double, std::string>> shown;
        for (const auto& cell : menu->cells())
            if (cell->superview() == menu && cell->alpha() > 0.99) shown.push_back({cell->center().y, cell->label()->text()});
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> names;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            names.push_back(shown[k].second);
            // Settled a choice height apart, the last one right above the button.
            EXPECT_NEAR(shown[k].first, 617 - static_cast<double>(shown.size() - k) * QVFGFeedListPostViewCell::kHeight, 1e-6);
        }
        EXPECT_EQ(names, c.offered) << c.allow;
        // The screen dims and the button turns even with nothing offered.
        EXPECT_DOUBLE_EQ(menu->maskView()->alpha(), 1);
        EXPECT_NEAR(std::atan2(button->transform().b, button->transform().a), 3 * M_PI / 4, 1e-9);
        menu->hide();
        scene.run(600ms);
        EXPECT_EQ(button->superview(), scene.host);
        EXPECT_FALSE(menu->superview());
    }
}

TEST(FGWallMenu, TheDimmerWaitsAndAChoiceComesOnceLater) {
    WallScene scene;
    auto menu = QVFGFeedListPostView::create();
    menu->setTypes(14);
    std::vector<std::uint64_t> chosen;
    menu->postAction = [&](std::uint64_t type) { chosen.push_back(type); };
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 50, 50});
    scene.host->addSubview(button);
    menu->showFromView(button, scene.host);
    scene.run(300ms);
    // Within 0.5 s the dimmer takes no tap.
    EXPECT_TRUE(menu->maskView()->gestureRecognizers().empty());
    EXPECT_FALSE(button->userInteractionEnabled());
    scene.run(300ms);
    EXPECT_EQ(menu->maskView()->gestureRecognizers().size(), 1u);
    EXPECT_TRUE(button->userInteractionEnabled());

    menu->cellTouched(QVFGFeedListPostView::kTypeCamera);
    EXPECT_TRUE(menu->cellForType(QVFGFeedListPostView::kTypeCamera)->selected());
    scene.run(350ms);
    EXPECT_TRUE(chosen.empty());
    scene.run(100ms);
    EXPECT_EQ(chosen, std::vector<std::uint64_t>{QVFGFeedListPostView::kTypeCamera});
    scene.run(1000ms);
    EXPECT_EQ(chosen.size(), 1u);
    // The chosen one grew while fading; the others slid back.
    EXPECT_NEAR(scaleOf(*menu->cellForType(QVFGFeedListPostView::kTypeCamera)), 2, 1e-9);
    EXPECT_DOUBLE_EQ(menu->maskView()->alpha(), 0);
}

TEST(FGWallMenu, EachChoiceOpensItsWayIn) {
    WallScene scene;
    auto wall = QVFGFeedListController::create();
    wall->enterInfo = std::make_shared<QVFGEnterInfo>();
    wall->enterInfo->allow = 6;
    auto navigation = std::make_shared<ui::NavigationController>(wall);
    scene.window->setRootViewController(navigation);
    scene.window->makeKeyAndVisible();
    scene.run(100ms);
    // 心情: the composer inside a navigation controller of its own.
    wall->goPost(QVFGFeedListPostView::kTypeMood);
    scene.run(600ms);
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController()
                                                                             ? navigation->presentedViewController()
                                                                             : wall->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVFansGroupPublishViewController>(presented->topViewController()));
    presented->dismissViewController(false);
    scene.run(600ms);
    // 相册: the picker's album entry, presented.
    wall->goPost(QVFGFeedListPostView::kTypeAlbum);
    scene.run(600ms);
    ASSERT_TRUE(wall->imagePicker());
    EXPECT_TRUE(navigation->presentedViewController() == wall->imagePicker() ||
                wall->presentedViewController() == wall->imagePicker());
    // Another type opens nothing.
    auto picker = wall->imagePicker();
    wall->goPost(16);
    EXPECT_EQ(wall->imagePicker(), picker);
    scene.window->setRootViewController(nullptr);
}

// ---- The guide

TEST(FGWallGuide, CardsDotsAndSkip) {
    struct Case {
        double screenHeight;
        bool skip;
        double cardTop;
        double dotsBottomGap;
    };
    for (const Case c : {Case{667, true, 20, 10}, Case{480, false, 5, 3}}) {
        WallScene scene;
        base::DeviceSettings::shared().setScreenSize(320, c.screenHeight);
        auto info = std::make_shared<QVFGPromptInfo>();
        info->enterRank = 12;
        const gfx::Rect frame{0, 260, 320, c.screenHeight - 260 + 200};
        auto guide = QVFGPromptView::create(frame, "", info);
        ASSERT_EQ(guide->cards().size(), 3u);
        EXPECT_EQ(guide->cards()[0]->frame().minY(), c.cardTop);
        EXPECT_EQ(guide->cards()[1]->frame().height(), frame.height() - 55 + (c.skip ? 0 : 45));
        EXPECT_EQ(static_cast<bool>(guide->skipButton()), c.skip);
        EXPECT_EQ(guide->pageControl()->frame().maxY(), frame.height() - c.dotsBottomGap);
        // Swiping to the third card shows the third dot.
        guide->scrollView()->setContentOffset({2 * frame.width(), 0});
        EXPECT_EQ(guide->pageControl()->currentPage(), 2);
        // Blocks unset: the buttons do nothing; set, each is called with the guide.
        guide->closeButtonClicked();
        int closed = 0;
        guide->closeBlock = [&](QVFGPromptView&) { ++closed; };
        if (guide->skipButton()) guide->skipButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        guide->closeButtonClicked();
        EXPECT_EQ(closed, c.skip ? 2 : 1);
    }
}

std::string cardText(const ui::View& view) {
    std::string out;
    if (auto label = dynamic_cast<const ui::Label*>(&view)) out += label->text() + "|";
    for (const auto& child : view.subviews()) out += cardText(*child);
    return out;
}

TEST(FGWallGuide, CardTexts) {
    WallScene scene;
    QVFGPromptInfo info;
    info.enterRank = 12;
    auto arrival = QVFGPromptContainerView::sentence("你是第%@个来到这个动态墙的人", "12", gfx::Color::whiteColor(), 12,
                                                     gfx::Color::fromRgb(0xFFD625), 16);
    // Characters 3 and 4 are the number, in FFD625 at 16.
    EXPECT_EQ(arrival->string(), "你是第12个来到这个动态墙的人");
    arrival->enumerateAttributes({0, arrival->length()}, true, [&](const typeset::TextAttributes& a, base::Range r, bool&) {
        const bool number = r.location == 3;
        if (number) {
            EXPECT_EQ(r.length, 2u);
        }
        EXPECT_EQ(a.foregroundColor(), number ? gfx::Color::fromRgb(0xFFD625) : gfx::Color::whiteColor()) << r.location;
        EXPECT_EQ(a.font()->pointSize(), number ? 16 : 12) << r.location;
    });
    EXPECT_NE(cardText(*QVFGPromptContainerView::getContainerViewByFirst(info, {270, 300})).find("你是第12个来到这个动态墙的人"),
              std::string::npos);
    struct Case {
        std::int64_t firstShow;
        std::int64_t scanNum;
        bool oneSentence;
    };
    for (const Case c : {Case{0, 30, true}, Case{1401624000000LL, 4, true}, Case{1401624000000LL, 30, false}}) {
        info.firstShowTime = c.firstShow;
        info.scanNum = c.scanNum;
        const auto text = cardText(*QVFGPromptContainerView::getContainerViewBySecond(info, {270, 300}));
        EXPECT_EQ(text == "Ta还没有在岚屿正式开播,让我们拭目以待。|", c.oneSentence) << text;
        if (!c.oneSentence) {
            EXPECT_NE(text.find("共有30人次看过直播。"), std::string::npos) << text;
        }
    }
    int checkins = 0;
    auto third = QVFGPromptContainerView::getContainerViewByThird(info, {270, 300}, [&] { ++checkins; }, "");
    EXPECT_NE(cardText(*third).find("我的动态墙需要你的一份力量"), std::string::npos);
}

} // namespace
