// The personal page's header, its details block and the follow bar, on a
// 375-point phone with 观众甲 (10231) signed in.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/PersonalPage/QVPersonalInfoDetailView.h"
#include "app/PersonalPage/QVPersonalInfoView.h"
#include "app/PersonalPage/QVPersonalPageFollowView.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Locale.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr const char* kViewer = "10231";

std::shared_ptr<QVFGEnterInfo> record(const std::string& id, bool live) {
    auto info = std::make_shared<QVFGEnterInfo>();
    info->anchorId = id;
    info->nickName = "乐队主唱阿木";
    info->isPlaying = live;
    info->age = "25";
    info->city = "北京";
    info->signature = "周末现场见";
    info->attrNum = 12345;
    info->fansNum = 7;
    return info;
}

class PersonalHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& device = base::DeviceSettings::shared();
        oldWidth_ = device.screenWidth();
        oldHeight_ = device.screenHeight();
        device.setScreenSize(375, 667);
        oldLocale_ = base::currentLocaleIdentifier();
        base::setCurrentLocaleIdentifier("en_US");
        auto profile = QVProfile::initWithUserID(kViewer);
        profile->isLogged = true;
        QVProfile::setCurrentProfile(profile);
        QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
    }
    void TearDown() override {
        QVApp::sharedApp().setCurrentUser(nullptr);
        QVProfile::setCurrentProfile(nullptr);
        base::setCurrentLocaleIdentifier(oldLocale_);
        base::DeviceSettings::shared().setScreenSize(oldWidth_, oldHeight_);
    }

    double oldWidth_ = 0;
    double oldHeight_ = 0;
    std::string oldLocale_;
};

} // namespace

TEST_F(PersonalHeaderTest, HeightsCollapseAndStretch) {
    auto header = QVPersonalInfoView::create();
    header->setEnterInfo(record("10201", false));
    const double m = header->fullHeight();
    ASSERT_EQ(m, 226);
    struct Case {
        double height;
        double scale, parallaxAlpha, lineAlpha, coverAlpha;
    };
    const Case cases[] = {
        {64, 0.8, 0, 1, 1},          // the bar: fully collapsed
        {m - (m - 64) / 2, 0.9, 0.25, 0.75, 1},
        {m + 20, 1, 1, 0.2, 1},      // stretched, cover still whole
        {m + 50, 1, 1, 0.2, 0.5},
        {m + 80, 1, 1, 0.2, 0},
        {m + 200, 1, 1, 0.2, 0},
    };
    for (const auto& c : cases) {
        header->setHeight(c.height);
        EXPECT_NEAR(header->parallexView()->transform().a, c.scale, 1e-9) << c.height;
        EXPECT_NEAR(header->parallexView()->alpha(), c.parallaxAlpha, 1e-9) << c.height;
        EXPECT_NEAR(header->bottomLine()->alpha(), c.lineAlpha, 1e-9) << c.height;
        EXPECT_NEAR(header->coverView()->alpha(), c.coverAlpha, 1e-9) << c.height;
        EXPECT_EQ(header->coverView()->frame().height(), c.height);
        EXPECT_EQ(header->coverBackView()->frame().height(), c.height);
        EXPECT_EQ(header->bottomLine()->frame().maxY(), c.height);
    }
    // An unchanged height changes nothing, even what was set by hand.
    header->coverView()->setAlpha(0.3);
    header->setHeight(m + 200);
    EXPECT_EQ(header->coverView()->alpha(), 0.3);
}

TEST_F(PersonalHeaderTest, RowAndHeightByOwnerAndLive) {
    struct Case {
        const char* subject;
        bool live;
        double height;
        double signCentreX;
        double moreWidth;
    };
    const Case cases[] = {
        {kViewer, false, 226, 354, 0},
        {kViewer, true, 226, 354, 0},   // one's own page never grows
        {"10201", false, 226, 318, 30},
        {"10201", true, 264, 318, 30},
    };
    for (const auto& c : cases) {
        auto header = QVPersonalInfoView::create();
        header->setEnterInfo(record(c.subject, c.live));
        const std::string label = std::string(c.subject) + (c.live ? " live" : "");
        EXPECT_EQ(header->frame().height(), c.height) << label;
        EXPECT_EQ(header->signButton()->center().x, c.signCentreX) << label;
        EXPECT_EQ(header->moreButton()->frame().width(), c.moreWidth) << label;
        EXPECT_EQ(header->backButton()->center().x, 28) << label;
        // The name is centred on the screen, in the row.
        EXPECT_EQ(header->titleLabel()->text(), "乐队主唱阿木") << label;
        EXPECT_NEAR(header->titleLabel()->center().x, 187.5, 1e-9) << label;
        EXPECT_EQ(header->titleLabel()->center().y, 22) << label;
    }
}

TEST_F(PersonalHeaderTest, ALongerNewNameIsShownWhole) {
    auto header = QVPersonalInfoView::create();
    header->setTitle("看客老王");
    const double shortWidth = header->titleLabel()->frame().width();
    header->setTitle("老王看直播和电台");
    EXPECT_EQ(header->titleLabel()->frame().size, header->titleLabel()->intrinsicContentSize());
    EXPECT_GT(header->titleLabel()->frame().width(), shortWidth);
    EXPECT_NEAR(header->titleLabel()->center().x, 187.5, 1e-9);
}

TEST_F(PersonalHeaderTest, LiveFlagAndSecondRecord) {
    auto header = QVPersonalInfoView::create();
    auto first = record("10201", true);
    first->coverURL = "http://127.0.0.1:9/first.jpg";
    first->checkRank = 3;
    header->setEnterInfo(first);
    EXPECT_EQ(header->frame().height(), 264);
    const auto cover = header->coverView()->image();
    ASSERT_TRUE(cover);  // the placeholder, shown at once
    EXPECT_TRUE(header->signButton()->imageForState(ui::ControlState::Normal));
    header->setIsPlaying(false);
    EXPECT_EQ(header->frame().height(), 226);
    header->setIsPlaying(true);
    EXPECT_EQ(header->frame().height(), 264);
    auto second = record("10201", false);
    second->coverURL = "http://127.0.0.1:9/second.jpg";
    header->setEnterInfo(second);
    EXPECT_EQ(header->coverView()->imageURL(), "http://127.0.0.1:9/first.jpg");
    EXPECT_EQ(header->coverView()->image(), cover);
    EXPECT_EQ(header->frame().height(), 226);
}

TEST_F(PersonalHeaderTest, DetailsByOwnerAndLive) {
    struct Case {
        const char* subject;
        bool live;
        double height;
        bool editShown, pillShown, lineShown;
        double lineTop, countsTop;
    };
    const Case cases[] = {
        {kViewer, false, 161, true, false, false, -1, 127},
        {kViewer, true, 161, true, false, false, -1, 127},
        {"10201", false, 161, false, false, true, 74, 127},
        {"10201", true, 199, false, true, true, 112, 165},
    };
    for (const auto& c : cases) {
        auto details = QVPersonalInfoDetailView::createDetailView();
        details->setEnterInfo(record(c.subject, c.live));
        const std::string label = std::string(c.subject) + (c.live ? " live" : "");
        EXPECT_EQ(details->frame().height(), c.height) << label;
        EXPECT_EQ(details->frame().minY(), 64) << label;
        EXPECT_EQ(!details->editView()->hidden(), c.editShown) << label;
        EXPECT_EQ(!details->playingContainerView()->hidden(), c.pillShown) << label;
        EXPECT_EQ(!details->acContainerView()->hidden(), c.lineShown) << label;
        EXPECT_EQ(!details->signLabel()->hidden(), c.lineShown) << label;
        EXPECT_EQ(details->ffContainerView()->frame().minY(), c.countsTop) << label;
        if (c.editShown) {
            EXPECT_EQ(details->editView()->frame().minY(), 74) << label;
            EXPECT_EQ(details->editView()->frame().width(), 106) << label;
            EXPECT_EQ(details->editLabel()->text(), "编辑资料") << label;
        }
        if (c.pillShown) {
            EXPECT_EQ(details->playingContainerView()->frame().minY(), 74) << label;
            EXPECT_EQ(details->playingContainerView()->frame().maxY(), 104) << label;
            EXPECT_EQ(details->playingLabel()->text(), "直播中") << label;
            EXPECT_TRUE(details->playingImageView()->isAnimating()) << label;
        }
        if (c.lineShown) {
            EXPECT_EQ(details->acContainerView()->frame().minY(), c.lineTop) << label;
        }
        EXPECT_EQ(details->followLabel()->text(), "关注 12,345") << label;
        EXPECT_EQ(details->fansLabel()->text(), "粉丝 7") << label;
    }
}

TEST_F(PersonalHeaderTest, DetailFieldsOfOddRecords) {
    auto details = QVPersonalInfoDetailView::createDetailView();
    auto info = record("10201", false);
    details->setEnterInfo(info);
    EXPECT_EQ(details->ageLabel()->text(), "25岁");
    EXPECT_EQ(details->cityLabel()->text(), "北京");
    EXPECT_EQ(details->cityLabel()->frame().minX(), details->ageLabel()->frame().maxX() + 7);
    EXPECT_EQ(details->signLabel()->text(), "周末现场见");
    EXPECT_TRUE(details->sexImageView()->image());
    struct Case {
        const char* name;
        void (*change)(QVFGEnterInfo&);
        const char* age;
        const char* city;
        const char* signature;
        bool genderMark;
    };
    const Case cases[] = {
        {"age 0", [](QVFGEnterInfo& i) { i.age = "0"; }, "", "北京", "周末现场见", true},
        {"no age", [](QVFGEnterInfo& i) { i.age.reset(); }, "", "北京", "周末现场见", true},
        {"unknown city", [](QVFGEnterInfo& i) { i.city.reset(); }, "25岁", "", "周末现场见", true},
        {"unknown gender", [](QVFGEnterInfo& i) { i.gender = -1; }, "25岁", "北京", "周末现场见", false},
        {"woman", [](QVFGEnterInfo& i) { i.gender = 1; }, "25岁", "北京", "周末现场见", true},
        {"no signature", [](QVFGEnterInfo& i) { i.signature = ""; }, "25岁", "北京", "欢迎来到我的个人主页", true},
    };
    for (const auto& c : cases) {
        auto changed = record("10201", false);
        c.change(*changed);
        // The same view, so nothing stale of the first record may stay.
        details->setEnterInfo(changed);
        EXPECT_EQ(details->ageLabel()->text(), c.age) << c.name;
        EXPECT_EQ(details->cityLabel()->text(), c.city) << c.name;
        EXPECT_EQ(details->signLabel()->text(), c.signature) << c.name;
        EXPECT_EQ(details->sexImageView()->image() != nullptr && !details->sexImageView()->hidden(), c.genderMark)
            << c.name;
        if (std::string(c.age).empty()) {
            EXPECT_EQ(details->cityLabel()->frame().minX(), 0) << c.name;
        }
        details->setEnterInfo(info);
    }
    // A signature wider than the screen less 20 is cut at its end.
    auto wide = record("10201", false);
    wide->signature = "";
    for (int i = 0; i < 60; ++i) *wide->signature += "长";
    details->setEnterInfo(wide);
    EXPECT_EQ(details->signLabel()->frame().width(), 355);
    EXPECT_EQ(details->signLabel()->lineBreakMode(), typeset::LineBreakMode::TruncateTail);
    EXPECT_NEAR(details->signLabel()->center().x, 187.5, 1e-9);
}

TEST_F(PersonalHeaderTest, AvatarTapHandsOverAPicture) {
    auto details = QVPersonalInfoDetailView::createDetailView();
    std::vector<std::shared_ptr<gfx::Image>> given;
    int calls = 0;
    details->imgBlock = [&](const std::shared_ptr<gfx::Image>& image) {
        ++calls;
        given.push_back(image);
    };
    auto info = record("10201", false);
    details->setEnterInfo(info);
    base::RunLoop::main().runPending();
    ASSERT_TRUE(details->headImageView()->image());
    details->headImageBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(given[0], details->headImageView()->image());
    // A big picture that cannot load hands over none.
    info->avatarBigURL = "http://127.0.0.1:9/big.jpg";
    details->headImageBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return calls == 2; }, std::chrono::seconds(60)));
    EXPECT_EQ(given[1], nullptr);
    // The edit area and the title hand over the subject's id.
    std::string edited;
    details->editBlock = [&](const std::string& id) { edited = id; };
    details->infoDetailBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(edited, "10201");
}

TEST_F(PersonalHeaderTest, FollowBarStates) {
    auto once = QVPersonalPageFollowView::initWithFrame({0, 617, 375, 50});
    once->setIsFollow(true);
    auto thrice = QVPersonalPageFollowView::initWithFrame({0, 617, 375, 50});
    thrice->setIsFollow(true);
    thrice->setIsFollow(false);
    const auto& no = thrice->followBtn();
    EXPECT_EQ(no->titleForState(ui::ControlState::Normal), " 关注");
    EXPECT_EQ(no->borderWidth(), 0);
    EXPECT_EQ(no->backgroundColor(), ColorQVAdd::colorWithHexString("#ffd855"));
    EXPECT_EQ(no->titleColorForState(ui::ControlState::Normal), gfx::Color::blackColor());
    thrice->setIsFollow(true);
    for (const auto& bar : {once, thrice}) {
        const auto& button = bar->followBtn();
        EXPECT_TRUE(bar->isFollow());
        EXPECT_EQ(button->titleForState(ui::ControlState::Normal), " 已关注");
        EXPECT_EQ(button->titleColorForState(ui::ControlState::Normal), ColorQVAdd::colorWithHexString("#9d9e9f"));
        EXPECT_EQ(button->backgroundColor(), ColorQVAdd::colorWithHexString("#f5f5f5"));
        EXPECT_EQ(button->borderWidth(), 1);
        EXPECT_EQ(button->borderColor(), ColorQVAdd::colorWithHexString("#dddddd"));
        EXPECT_EQ(button->frame(), (gfx::Rect{20, 6.5, 335, 37}));
    }
    // No block: a tap does nothing; with one, each tap runs it.
    once->followBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    int taps = 0;
    once->followDidClickBlock = [&] { ++taps; };
    once->followBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(once->isFollow());
}
