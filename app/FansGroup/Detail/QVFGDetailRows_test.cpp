// The post detail's own views on a 320-point phone, offscreen: the tab header
// and bar, the thanks choices, the user row and the sponsor rank row, driven
// by touches on the virtual clock. With QV_FEEDDETAIL_SHOTS set to a folder
// each case also writes what the window shows there, to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Detail/QVFGDetailToolHeader.h"
#include "app/FansGroup/Detail/QVFGDetailUserCell.h"
#include "app/FansGroup/Detail/QVFGRewardRankCell.h"
#include "app/FansGroup/Detail/QVNavBar.h"
#include "app/FansGroup/Detail/QVThanksChoiceView.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/Views/QVLollipopSendControl.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace feeddetail_rows_test {

using Kind = ui::PointerEvent::Kind;
using std::chrono::milliseconds;

constexpr const char* kViewer = "10101";
constexpr const char* kAnchor = "10001";

std::shared_ptr<base::String> str(std::string_view value) { return base::String::make(value); }

gfx::Color hexColor(std::string_view text) { return *ColorQVAdd::colorWithHexString(text); }

double alphaAt(const gfx::Image& image, gfx::Point point) {
    const auto color = ImageQVAdd::colorAtPoint(image, point);
    return color ? color->alpha : -1;
}

// What a detail screen hears from its rows, one line per call.
class Screen : public QVFGCellDelegate {
public:
    void cellDidClickComment(QVFGCell&) override { log.push_back("comment"); }
    void cellDidClickRewards(QVFGCell&, std::size_t count, bool isBreak) override {
        log.push_back("rewards " + std::to_string(count) + (isBreak ? " break" : ""));
    }
    void cellDidClickDelete(QVFGCell&) override { log.push_back("delete"); }
    void cellDidClickReport(QVFGCell&) override { log.push_back("report"); }
    void cellDidClickKickout(QVFGCell&) override { log.push_back("kickout"); }
    void cellDidClickThanks(QVFGCell&) override { log.push_back("thanks"); }
    void cellDidClickUser(const std::string& userId) override { log.push_back("user " + userId); }

    std::vector<std::string> log;
};

// A 320 x 568 phone with 看客老王 (10101) signed in and a window to show views in.
class DetailRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& device = base::DeviceSettings::shared();
        oldWidth_ = device.screenWidth();
        oldHeight_ = device.screenHeight();
        setScreenWidth(320);
        auto profile = QVProfile::initWithUserID(str(kViewer));
        profile->isLogged = true;
        QVProfile::setCurrentProfile(profile);
        QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
        screen = std::make_shared<Screen>();
    }
    void TearDown() override {
        ui::EditMenu::shared().setMenuVisible(false, false);
        ui::EditMenu::shared().setMenuItems({});
        if (window) window->setHidden(true);
        QVApp::sharedApp().setCurrentUser(nullptr);
        QVProfile::setCurrentProfile(nullptr);
        base::DeviceSettings::shared().setScreenSize(oldWidth_, oldHeight_);
    }

    // A new window of the screen's size (the old one goes).
    void setScreenWidth(double width) {
        base::DeviceSettings::shared().setScreenSize(width, 568);
        if (window) window->setHidden(true);
        host = ui::OffscreenHost::create();
        window = ui::Window::create({0, 0, width, 568});
        window->setBackgroundColor(hexColor("f1f1f1"));
        host->setWindow(window);
        window->makeKeyAndVisible();
    }

    void send(Kind kind, gfx::Point at, milliseconds after = milliseconds(16)) {
        clock.advance(after);
        window->handlePointerEvent({kind, at, base::Clock::now()});
    }
    void tap(gfx::Point at) {
        send(Kind::Down, at);
        send(Kind::Up, at, milliseconds(50));
        clock.advance(milliseconds(400));
    }
    void press(gfx::Point at) {
        send(Kind::Down, at);
        clock.advance(milliseconds(800));
        send(Kind::Up, at);
    }
    static gfx::Point centre(const ui::View& view) {
        return view.convertPointToView({view.bounds().width() / 2, view.bounds().height() / 2}, nullptr);
    }
    static std::vector<std::string> menuTitles() {
        std::vector<std::string> titles;
        if (!ui::EditMenu::shared().isMenuVisible()) return titles;
        for (const auto& item : ui::EditMenu::shared().shownMenuItems()) titles.push_back(item.title);
        return titles;
    }

    // A row of the registry for the layout, put into the window at `top` as a table would.
    template <class Cell>
    std::shared_ptr<Cell> showRow(const std::shared_ptr<QVFGLayout>& layout, double top = 0) {
        auto cell = std::dynamic_pointer_cast<Cell>(QVFGCell::cellWithLayout(layout, screen));
        EXPECT_TRUE(cell) << "row type " << layout->type();
        if (!cell) return nullptr;
        cell->setLayout(layout);
        cell->setFrame({0, top, window->bounds().width(), layout->height()});
        window->addSubview(cell);
        window->layoutIfNeeded();
        return cell;
    }

    // Writes the window to QV_FEEDDETAIL_SHOTS/<name>.png when asked; the
    // frame must have drawn either way.
    void shot(const std::string& name) {
        EXPECT_TRUE(host->renderFrame() || host->compositor()) << name;
        const char* folder = std::getenv("QV_FEEDDETAIL_SHOTS");
        if (!folder || !host->compositor()) return;
        EXPECT_TRUE(host->compositor()->bitmap().writePng(std::string(folder) + "/" + name + ".png")) << name;
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Screen> screen;

private:
    double oldWidth_ = 0;
    double oldHeight_ = 0;
};

// ---- The tab header

using FGDetailToolHeader = DetailRowsTest;

TEST_F(FGDetailToolHeader, ACountOfZeroShowsTheNameAloneAnyOtherTheNameAndNumber) {
    auto header = QVFGDetailToolHeader::create();
    // Built with every count 0.
    EXPECT_EQ(header->likeButton()->currentTitle(), "喜欢");
    EXPECT_EQ(header->commentButton()->currentTitle(), "评论");
    EXPECT_EQ(header->rewardButton()->currentTitle(), "赞助");
    const struct {
        std::uint64_t count;
        const char* like;
        const char* comment;
        const char* reward;
    } cases[] = {{7, "喜欢 7", "评论 7", "赞助 7"}, {0, "喜欢", "评论", "赞助"}, {45, "喜欢 45", "评论 45", "赞助 45"}};
    for (const auto& c : cases) {
        header->setLikeCount(c.count);
        header->setCommentCount(c.count);
        header->setRewardCount(c.count);
        EXPECT_EQ(header->likeButton()->currentTitle(), c.like);
        EXPECT_EQ(header->commentButton()->currentTitle(), c.comment);
        EXPECT_EQ(header->rewardButton()->currentTitle(), c.reward);
        EXPECT_EQ(header->likeCount(), c.count);
        EXPECT_EQ(header->commentCount(), c.count);
        EXPECT_EQ(header->rewardCount(), c.count);
    }
}

TEST_F(FGDetailToolHeader, TabsSplitTheWidthAndTheCaretSitsUnderTheChosenThird) {
    const struct {
        double width;
        double tabWidth;
        double lefts[3];
    } cases[] = {{320, 107, {0, 106, 213}}, {375, 125, {0, 125, 250}}, {414, 138, {0, 138, 276}}};
    const double pixel = 1 / ui::Screen::main().scale();
    for (const auto& c : cases) {
        setScreenWidth(c.width);
        auto header = QVFGDetailToolHeader::create({0, 100, 50, 10});
        EXPECT_EQ(header->frame(), (gfx::Rect{0, 100, c.width, 38})) << c.width;
        EXPECT_TRUE(header->clipsToBounds());
        EXPECT_EQ(header->currentType(), QVFGDetailToolHeader::kTabComments);
        for (std::size_t tab = 0; tab < 3; ++tab) {
            EXPECT_EQ(header->buttons()[tab]->frame(), (gfx::Rect{c.lefts[tab], 0, c.tabWidth, 38})) << c.width << "/" << tab;
            EXPECT_FALSE(header->buttons()[tab]->hidden());
        }
        EXPECT_EQ(header->vLine0()->frame(), (gfx::Rect{c.lefts[1], 0, pixel, 38}));
        EXPECT_EQ(header->vLine1()->frame(), (gfx::Rect{c.lefts[2], 0, pixel, 38}));
        EXPECT_EQ(header->topLine()->frame(), (gfx::Rect{0, 0, c.width, pixel}));
        EXPECT_EQ(header->bottomLine()->frame(), (gfx::Rect{0, 38 - pixel, c.width, pixel}));
        for (std::uint64_t t : {0u, 2u, 1u}) {
            header->setCurrentType(t);
            const double expected = c.width / 6 * (2 * static_cast<double>(t) + 1);
            EXPECT_NEAR(header->arrow()->center().x, expected, 1e-9) << c.width << " tab " << t;
            EXPECT_NEAR(header->maskLayer()->center().x, expected, 1e-9);
            EXPECT_DOUBLE_EQ(header->arrow()->frame().maxY(), 38);
            EXPECT_DOUBLE_EQ(header->maskLayer()->frame().maxY(), 38);
            for (std::uint64_t other = 0; other < 3; ++other)
                EXPECT_EQ(header->buttons()[other]->currentTitleColor(), hexColor(other == t ? "2d2d2d" : "929292"))
                    << c.width << " tab " << t << " title " << other;
        }
    }
}

TEST_F(FGDetailToolHeader, ATapCallsTheBlockAndOnTheChosenTabMovesNothing) {
    auto header = QVFGDetailToolHeader::create({0, 100, 0, 0});
    window->addSubview(header);
    std::vector<std::uint64_t> told;
    header->setTapBlock([&](std::uint64_t tab) { told.push_back(tab); });
    const struct {
        std::uint64_t tap;
        std::uint64_t chosen;
    } cases[] = {{1, 1}, {2, 2}, {2, 2}, {0, 0}, {1, 1}};
    for (const auto& c : cases) {
        const auto caretBefore = header->arrow()->frame();
        const bool moves = c.tap != header->currentType();
        tap(centre(*header->buttons()[c.tap]));
        ASSERT_FALSE(told.empty()) << "tap on " << c.tap;
        EXPECT_EQ(told.back(), c.tap);
        EXPECT_EQ(header->currentType(), c.chosen);
        if (!moves) {
            EXPECT_EQ(header->arrow()->frame(), caretBefore) << "tap on the chosen " << c.tap;
            EXPECT_TRUE(header->arrow()->animationKeys().empty());
        } else {
            EXPECT_NEAR(header->arrow()->center().x, 320.0 / 6 * (2 * static_cast<double>(c.tap) + 1), 1e-9);
        }
        clock.advance(milliseconds(300));
    }
    EXPECT_EQ(told.size(), std::size(cases));
    // The owner choosing a tab tells nobody.
    header->setCurrentType(2);
    EXPECT_EQ(told.size(), std::size(cases));
    shot("header-comments");
}

TEST_F(FGDetailToolHeader, RefusingRewardsKeepsThreeTabsAndTheCaret) {
    auto header = QVFGDetailToolHeader::create();
    header->setRewardCount(3);
    for (std::uint64_t t : {2u, 0u}) {
        header->setCurrentType(t);
        const auto rewardFrame = header->rewardButton()->frame();
        header->setAllowReward(false);
        EXPECT_TRUE(header->allowReward());
        EXPECT_FALSE(header->rewardButton()->hidden());
        EXPECT_FALSE(header->vLine1()->hidden());
        EXPECT_EQ(header->rewardButton()->frame(), rewardFrame);
        EXPECT_EQ(header->rewardButton()->currentTitle(), "赞助 3");
        EXPECT_EQ(header->currentType(), t);
        EXPECT_NEAR(header->arrow()->center().x, 320.0 / 6 * (2 * static_cast<double>(t) + 1), 1e-9);
    }
}

TEST_F(FGDetailToolHeader, TheCaretAndSeparatorPicturesAreDrawnOnceForEveryHeader) {
    auto arrow = QVFGDetailToolHeader::arrowImage();
    auto line = QVFGDetailToolHeader::vLineImage();
    ASSERT_TRUE(arrow);
    ASSERT_TRUE(line);
    EXPECT_EQ(arrow->size(), (gfx::Size{14, 7.5}));
    EXPECT_EQ(line->size().height, 38);
    EXPECT_NEAR(line->size().width, 1 / ui::Screen::main().scale(), 1e-9);
    EXPECT_EQ(QVFGDetailToolHeader::arrowImage(), arrow);
    auto a = QVFGDetailToolHeader::create(), b = QVFGDetailToolHeader::create();
    EXPECT_EQ(a->arrow()->image(), b->arrow()->image());
    EXPECT_EQ(a->vLine0()->image(), line);
    // The caret's apex is drawn and its inside left clear.
    EXPECT_GT(alphaAt(*arrow, {7, 1.2}), 0);
    EXPECT_EQ(alphaAt(*arrow, {7, 6}), 0);
}

// ---- The navigation bar

using FGNavBar = DetailRowsTest;

TEST_F(FGNavBar, TheBarHoldsItsTitleAndTwoHiddenButtonsUnderTheStatusBar) {
    auto bar = QVNavBar::create();
    EXPECT_EQ(bar->frame(), (gfx::Rect{0, 0, 320, 64}));
    ASSERT_TRUE(bar->backgroundView()->image());
    EXPECT_EQ(bar->backgroundView()->image(), ImageResource::imageForKey("navigationBarBackground"));
    EXPECT_DOUBLE_EQ(bar->backgroundView()->alpha(), 0.9);
    EXPECT_EQ(bar->titleLabel()->frame(), (gfx::Rect{0, 20, 320, 44}));
    EXPECT_EQ(bar->titleLabel()->textColor(), gfx::Color::whiteColor());
    EXPECT_EQ(bar->titleLabel()->textAlignment(), ui::TextAlignment::Center);
    EXPECT_DOUBLE_EQ(bar->titleLabel()->font()->pointSize(), 18);
    const struct {
        std::shared_ptr<ui::Button> button;
        gfx::Rect frame;
    } buttons[] = {{bar->leftButton(), {0, 20, 60, 44}}, {bar->rightButton(), {260, 20, 60, 44}}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->frame(), b.frame);
        EXPECT_TRUE(b.button->hidden());
        EXPECT_TRUE(b.button->exclusiveTouch());
        EXPECT_EQ(b.button->titleColorForState(ui::ControlState::Normal), gfx::Color::whiteColor());
        EXPECT_EQ(b.button->titleColorForState(ui::ControlState::Highlighted), gfx::Color::fromWhite(1, 0.7));
    }
    EXPECT_EQ(bar->bottomLine()->frame(), (gfx::Rect{0, 63.5, 320, 0.5}));
    // The background and the hairline follow the bar.
    bar->setFrame({0, 0, 320, 100});
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->backgroundView()->frame(), (gfx::Rect{0, 0, 320, 100}));
    EXPECT_EQ(bar->bottomLine()->frame(), (gfx::Rect{0, 99.5, 320, 0.5}));

    bar->setFrame({0, 0, 320, 64});
    bar->titleLabel()->setText("详情");
    bar->rightButton()->setTitle(std::string("删除"));
    bar->rightButton()->setHidden(false);
    window->addSubview(bar);
    shot("navbar");
}

// ---- The thanks choices

using FGThanksChoice = DetailRowsTest;

TEST_F(FGThanksChoice, EachPictureSendsItsCode) {
    auto view = QVThanksChoiceView::create();
    EXPECT_EQ(view->frame().size, (gfx::Size{224, 92}));
    EXPECT_EQ(view->titleLabel()->text(), "答谢赞助我的粉丝");
    EXPECT_EQ(view->titleLabel()->frame(), (gfx::Rect{10, 2, 100, 26}));
    view->setFrame({40, 200, 224, 92});
    view->setBackgroundColor(gfx::Color::whiteColor());
    window->addSubview(view);
    // Without a block a choice does nothing.
    tap(centre(*view->buttons()[0]));

    std::vector<std::uint64_t> chosen;
    view->setDidChoice([&](std::uint64_t code) { chosen.push_back(code); });
    const struct {
        std::size_t index;
        std::uint64_t code;
        const char* text;
        const char* image;
    } cases[] = {{0, 1, "谢谢你", "thanks_you"}, {1, 2, "么么哒", "thanks_yoyo"}, {2, 3, "我爱你", "thanks_love"}};
    for (const auto& c : cases) {
        const auto& button = view->buttons()[c.index];
        const auto& label = view->labels()[c.index];
        EXPECT_EQ(button->superview()->frame(), (gfx::Rect{15 + 65.0 * static_cast<double>(c.index), 14, 63, 66}));
        EXPECT_EQ(button->frame(), (gfx::Rect{0, 0, 63, 66}));
        ASSERT_TRUE(button->imageForState(ui::ControlState::Normal)) << c.image;
        EXPECT_EQ(button->imageForState(ui::ControlState::Normal), ImageResource::imageForKey(c.image));
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->frame(), (gfx::Rect{11.5, 55, 40, 14}));
        EXPECT_FALSE(label->userInteractionEnabled());
        tap(centre(*button));
        ASSERT_FALSE(chosen.empty());
        EXPECT_EQ(chosen.back(), c.code);
    }
    EXPECT_EQ(chosen.size(), 3u);
    shot("thanks-choices");
}

// ---- The user row

using FGDetailUserRow = DetailRowsTest;

std::shared_ptr<QVFGLikeItem> like(std::string_view uid, std::string_view name, std::uint64_t tt) {
    auto item = std::make_shared<QVFGLikeItem>();
    item->lid = str("-1");
    item->uid = str(uid);
    item->userName = str(name);
    item->timestamp = tt;
    return item;
}

std::shared_ptr<QVFGCommentItem> comment(std::string_view uid, std::string_view name, std::string_view words,
                                         std::int64_t tt = 0) {
    auto item = std::make_shared<QVFGCommentItem>();
    item->cid = str("c" + std::string(uid));
    item->uid = str(uid);
    item->name = str(name);
    item->text = str(words);
    item->timestamp = tt;
    return item;
}

std::shared_ptr<QVFGRewardItem> reward(std::string_view uid, std::string_view name, std::int32_t count,
                                       std::uint64_t tt = 0) {
    auto item = std::make_shared<QVFGRewardItem>();
    item->rid = str("r" + std::string(uid));
    item->uid = str(uid);
    item->userName = str(name);
    item->count = count;
    item->timestamp = tt;
    return item;
}

std::shared_ptr<QVFGLayout> userLayout(base::ObjectPtr item, std::uint64_t allow = 0) {
    auto layout = QVFGLayout::layoutWithType(QVFGLayout::kTypeDetailUser, QVFGLayout::kStyleDetail, std::move(item));
    auto info = std::make_shared<QVFGEnterInfo>();
    info->anchorId = kAnchor;
    info->allow = allow;
    layout->doRefreshActions(info);
    return layout;
}

TEST_F(FGDetailUserRow, TheRowShowsTheLayoutOfEachKindOfItem) {
    const std::uint64_t yesterday = 1700000000000;
    auto placeholder = ImageResource::imageForKey("portrait_mine_logout");
    ASSERT_TRUE(placeholder);
    auto withAvatar = like("10231", "观众甲", yesterday);
    withAvatar->avatarURL = str("http://127.0.0.1:1/a.png");
    auto fileAvatar = comment("10231", "观众甲", "好看", static_cast<std::int64_t>(yesterday));
    fileAvatar->avatarURL = str("file:///etc/passwd");
    const struct {
        base::ObjectPtr item;
        std::uint64_t timestamp;
        const char* text;
        std::string loads;
    } cases[] = {
        {withAvatar, yesterday, "喜欢了这条动态", "http://127.0.0.1:1/a.png"},
        {fileAvatar, yesterday, "好看", ""},
        {comment(kViewer, "看客老王", "今晚八点见"), 0, "今晚八点见", ""},
        {reward("10231", "观众甲", 3), 0, "赞助 ", ""},
    };
    double top = 0;
    for (const auto& c : cases) {
        auto layout = userLayout(c.item);
        auto cell = showRow<QVFGDetailUserCell>(layout, top);
        ASSERT_TRUE(cell);
        top += layout->height();
        EXPECT_EQ(cell->reuseIdentifier(), "9");
        EXPECT_EQ(cell->avatarView()->frame(), (gfx::Rect{12, 12, 35, 35}));
        EXPECT_DOUBLE_EQ(cell->avatarView()->cornerRadius(), 17.5);
        EXPECT_TRUE(cell->avatarView()->clipsToBounds());
        // The placeholder until a web picture loads; other addresses load nothing.
        EXPECT_EQ(cell->avatarView()->placeHolderImage(), placeholder);
        EXPECT_EQ(cell->avatarView()->imageURL(), c.loads);
        EXPECT_EQ(cell->nameLabel()->frame(), (gfx::Rect{59, 12, 100, 25}));
        EXPECT_EQ(cell->nameLabel()->layout(), layout->richName());
        EXPECT_EQ(cell->timeLabel()->frame(), (gfx::Rect{59, 28, 200, 15}));
        const std::string time =
            c.timestamp ? DateNSDateExt::stringForFeed(*base::Date::make(static_cast<double>(c.timestamp) / 1000)) : "";
        EXPECT_EQ(cell->timeLabel()->text(), time);
        ASSERT_TRUE(layout->richText());
        EXPECT_EQ(cell->contentLabel()->layout(), layout->richText());
        EXPECT_EQ(cell->contentLabel()->frame(),
                  (gfx::Rect{59, 51, 320 - 24 - 12 - 35, layout->richText()->size().height + 1}));
        EXPECT_NE(cell->contentLabel()->displayedText().find(c.text), std::string::npos) << c.text;
        EXPECT_FALSE(cell->contentLabel()->userInteractionEnabled());
        EXPECT_DOUBLE_EQ(cell->innerView()->frame().height(), layout->height());
        EXPECT_DOUBLE_EQ(cell->contentView()->frame().height(), layout->height());
        EXPECT_DOUBLE_EQ(cell->bottomLine()->frame().maxY(), layout->height());
        EXPECT_EQ(cell->bottomLine()->backgroundColor(), hexColor("f1f1f1"));
        EXPECT_TRUE(cell->thanksButton()->hidden()) << "no thanks without the screen's flag";
    }
    shot("user-rows");
}

TEST_F(FGDetailUserRow, TheThanksButtonShowsForTheAnchorOnOthersSponsorshipsOnly) {
    const struct {
        const char* sponsor;
        bool showThanks;
        bool alreadyThanks;
        bool shown;
        const char* title;
        bool enabled;
    } cases[] = {
        {"10231", false, false, false, "答谢", true},
        {"10231", true, false, true, "答谢", true},
        {"10231", true, true, true, "已答谢", false},
        // The viewer's own sponsorship, whatever the flag says.
        {kViewer, true, false, false, "答谢", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sponsor) + (c.showThanks ? " show" : "") + (c.alreadyThanks ? " thanked" : ""));
        auto item = reward(c.sponsor, "观众甲", 5);
        item->showThanks = c.showThanks;
        item->alreadyThanks = c.alreadyThanks;
        auto cell = showRow<QVFGDetailUserCell>(userLayout(item));
        ASSERT_TRUE(cell);
        const auto& button = *cell->thanksButton();
        EXPECT_EQ(button.hidden(), !c.shown);
        EXPECT_EQ(button.currentTitle(), c.title);
        EXPECT_EQ(button.enabled(), c.enabled);
        EXPECT_EQ(button.frame(), (gfx::Rect{320 - 12 - 42, 12, 42, 25}));
        EXPECT_EQ(button.currentTitleColor(), c.enabled ? hexColor("0fabcf") : gfx::Color::fromWhite(0.749));
        if (c.shown) {
            const auto clicks = QVAnalytics::shared().countOfEvent("dynamicdetail_feedback_click");
            screen->log.clear();
            tap(centre(button));
            EXPECT_EQ(screen->log, c.enabled ? std::vector<std::string>{"thanks"} : std::vector<std::string>{});
            EXPECT_EQ(QVAnalytics::shared().countOfEvent("dynamicdetail_feedback_click"), clicks + (c.enabled ? 1 : 0));
        }
        if (c.shown && c.enabled) shot("user-row-thanks");
        if (c.shown && !c.enabled) shot("user-row-thanked");
        cell->removeFromSuperview();
    }
}

TEST_F(FGDetailUserRow, ALongPressOffersTheEntriesOfTheLayoutsBits) {
    const struct {
        const char* name;
        base::ObjectPtr item;
        std::uint64_t allow;
        std::vector<std::string> titles;
    } cases[] = {
        {"own comment", comment(kViewer, "看客老王", "好看"), 0, {"复制文字", "删除"}},
        {"a fan's comment", comment("10231", "观众甲", "好看"), 0, {"复制文字"}},
        {"a fan's comment, all rights", comment("10231", "观众甲", "好看"), 0xA0, {"复制文字", "删除", "踢出"}},
        {"a fan's comment, kick only", comment("10231", "观众甲", "好看"), 0x80, {"复制文字", "踢出"}},
        {"the anchor's comment, all rights", comment(kAnchor, "星光小鹿", "谢谢"), 0xA0, {"复制文字", "删除"}},
        {"a like", like("10231", "观众甲", 0), 0xA0, {}},
        {"a sponsorship", reward("10231", "观众甲", 3), 0xA0, {}},
    };
    for (const auto& c : cases) {
        auto cell = showRow<QVFGDetailUserCell>(userLayout(c.item, c.allow));
        ASSERT_TRUE(cell);
        press(cell->innerView()->convertPointToView({300, 40}, nullptr));
        EXPECT_EQ(menuTitles(), c.titles) << c.name;
        ui::EditMenu::shared().setMenuVisible(false, false);
        cell->removeFromSuperview();
    }
    // The menu's entries reach the screen; copy puts the comment's text away.
    auto cell = showRow<QVFGDetailUserCell>(userLayout(comment("10231", "观众甲", "周末现场见"), 0xA0));
    ASSERT_TRUE(cell);
    for (auto action : {QVFGCell::kCopyAction, QVFGCell::kDeleteAction, QVFGCell::kKickoutAction}) {
        press(cell->innerView()->convertPointToView({300, 40}, nullptr));
        EXPECT_TRUE(ui::EditMenu::shared().performMenuAction(action)) << action;
    }
    EXPECT_EQ(screen->log, (std::vector<std::string>{"delete", "kickout"}));
    EXPECT_TRUE(cell->canPerformMenuAction(QVFGCell::kReportAction));
    EXPECT_FALSE(cell->canPerformMenuAction("paste"));
    auto likeRow = showRow<QVFGDetailUserCell>(userLayout(like("10231", "观众甲", 0)), 200);
    ASSERT_TRUE(likeRow);
    EXPECT_FALSE(likeRow->canPerformMenuAction(QVFGCell::kCopyAction));
    EXPECT_TRUE(likeRow->canPerformMenuAction(QVFGCell::kDeleteAction));
}

TEST_F(FGDetailUserRow, TheAvatarAndNameOpenTheUserAndATapOnACommentReplies) {
    const struct {
        const char* name;
        base::ObjectPtr item;
        const char* where;
        std::vector<std::string> heard;
    } cases[] = {
        {"comment avatar", comment("10231", "观众甲", "好看"), "avatar", {"user 10231"}},
        {"comment name", comment("10231", "观众甲", "好看"), "name", {"user 10231"}},
        {"comment text", comment("10231", "观众甲", "好看"), "text", {"comment"}},
        {"comment beside", comment("10231", "观众甲", "好看"), "beside", {"comment"}},
        {"like avatar", like("10232", "观众乙", 0), "avatar", {"user 10232"}},
        {"like text", like("10232", "观众乙", 0), "text", {}},
        {"sponsorship text", reward("10233", "观众丙", 3), "text", {}},
        {"no user id", comment("", "匿名", "好看"), "avatar", {}},
    };
    for (const auto& c : cases) {
        auto cell = showRow<QVFGDetailUserCell>(userLayout(c.item));
        ASSERT_TRUE(cell);
        screen->log.clear();
        const std::string where = c.where;
        gfx::Point at;
        if (where == "avatar") at = centre(*cell->avatarView());
        else if (where == "name") at = cell->nameLabel()->convertPointToView({12, 12}, nullptr);
        else if (where == "text") at = cell->contentLabel()->convertPointToView({10, 8}, nullptr);
        else at = cell->innerView()->convertPointToView({200, 30}, nullptr);
        tap(at);
        EXPECT_EQ(screen->log, c.heard) << c.name;
        cell->removeFromSuperview();
    }
}

// ---- The sponsor rank row

using FGRewardRankRow = DetailRowsTest;

std::shared_ptr<QVFGFeedNormalItem> rankedPost(std::vector<std::shared_ptr<QVFGRewardItem>> rank, std::uint64_t total) {
    auto post = std::make_shared<QVFGFeedNormalItem>();
    post->type = QVFGFeedItem::kTypeNormal;
    post->fid = str("f1");
    post->bid = str("b1");
    post->rewardCount = total;
    post->setRewardRank(std::move(rank));
    return post;
}

TEST_F(FGRewardRankRow, TheSeatsShowTheFirstFourSponsorsOrWhatIsFree) {
    std::vector<std::shared_ptr<QVFGRewardItem>> six;
    const char* names[] = {"甲", "乙", "丙", "丁", "看客老王", "戊"};
    const char* uids[] = {"201", "202", "203", "204", kViewer, "206"};
    for (int i = 0; i < 6; ++i) six.push_back(reward(uids[i], names[i], 60 - 10 * i, 1000 + static_cast<std::uint64_t>(i)));
    std::vector<std::shared_ptr<QVFGRewardItem>> threeWithViewer = {reward("201", "甲", 9), reward(kViewer, "看客老王", 5),
                                                                     reward("203", "丙", 1)};
    std::vector<std::shared_ptr<QVFGRewardItem>> three = {reward("201", "甲", 9), reward("202", "乙", 5),
                                                          reward("203", "丙", 1)};
    const std::string X = "   X\u2008";
    const struct {
        const char* name;
        std::vector<std::shared_ptr<QVFGRewardItem>> rank;
        std::uint64_t total;
        bool canReward;
        std::vector<std::string> seatNames;
        std::vector<std::string> counts;  // "" for a hidden count
        bool crown;
        bool rewardButton;
        const char* totalText;
    } cases[] = {
        {"none", {}, 0, true, {"虚位以待", "虚位以待", "虚位以待", "我要上榜"}, {"", "", "", ""}, false, true, "0"},
        {"none, own post", {}, 0, false, {"虚位以待", "虚位以待", "虚位以待", "虚位以待"}, {"", "", "", ""}, false, false, "0"},
        {"six, the viewer fifth", six, 210, true, {"甲", "乙", "丙", "丁"}, {X + "60", X + "50", X + "40", X + "30"},
         true, false, "210"},
        {"three with the viewer", threeWithViewer, 15, true, {"甲", "看客老王", "丙", "虚位以待"},
         {X + "9", X + "5", X + "1", ""}, true, false, "15"},
        {"three, the anchor's own post", three, 15, false, {"甲", "乙", "丙", "虚位以待"}, {X + "9", X + "5", X + "1", ""},
         true, false, "15"},
        {"three, a fan's post", three, 15, true, {"甲", "乙", "丙", "我要上榜"}, {X + "9", X + "5", X + "1", ""}, true,
         true, "15"},
        {"a large sponsorship", {reward("201", "甲", 12345)}, 12346, true, {"甲", "虚位以待", "虚位以待", "我要上榜"},
         {X + "1.2万", "", "", ""}, true, true, "1.2万"},
    };
    auto empty = ImageResource::imageForKey("gift_candy_none");
    ASSERT_TRUE(empty);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = QVFGLayout::layoutWithType(QVFGLayout::kTypeRewardRank, QVFGLayout::kStyleDetail, nullptr);
        auto cell = showRow<QVFGRewardRankCell>(layout);
        ASSERT_TRUE(cell);
        cell->setCanRewardBtn(c.canReward);
        cell->setItem(rankedPost(c.rank, c.total));
        EXPECT_EQ(cell->totalLabel()->text(), c.totalText);
        EXPECT_EQ(cell->rewardItems().size(), c.rank.size());
        for (std::size_t i = 0; i < QVFGRewardRankCell::kSeats; ++i) {
            EXPECT_EQ(cell->nameLabels()[i]->text(), c.seatNames[i]) << "seat " << i;
            const bool counted = !c.counts[i].empty();
            EXPECT_EQ(cell->countLabels()[i]->hidden(), !counted) << "seat " << i;
            EXPECT_EQ(cell->countIcons()[i]->hidden(), !counted) << "seat " << i;
            if (counted) {
                EXPECT_EQ(cell->countLabels()[i]->text(), c.counts[i]) << "seat " << i;
                const auto& label = *cell->countLabels()[i];
                EXPECT_NEAR(cell->countIcons()[i]->center().x,
                            label.center().x - widthForFont(c.counts[i], label.font()) / 2 + 4, 1e-9);
            } else {
                EXPECT_EQ(cell->avatars()[i]->image(), empty) << "seat " << i;
            }
        }
        EXPECT_EQ(cell->crownView()->hidden(), !c.crown);
        EXPECT_EQ(cell->rewardBtn()->hidden(), !c.rewardButton);
        // The button takes the fourth seat's touches when it shows.
        EXPECT_EQ(cell->avatars()[3]->userInteractionEnabled(), !c.rewardButton);
        if (std::string(c.name) == "three, a fan's post") shot("rank-row-three");
        if (std::string(c.name) == "six, the viewer fifth") shot("rank-row-six");
        if (std::string(c.name) == "none") shot("rank-row-none");
        if (std::string(c.name) == "a large sponsorship") shot("rank-row-large");
        cell->removeFromSuperview();
    }
}

TEST_F(FGRewardRankRow, TheRowIsLaidOutAcrossTheScreen) {
    auto cell = QVFGCell::create<QVFGRewardRankCell>(ui::TableViewCellStyle::Default, "7");
    EXPECT_EQ(cell->frame().size, (gfx::Size{320, 149}));
    EXPECT_EQ(cell->contentView()->frame().size, (gfx::Size{320, 149}));
    EXPECT_EQ(cell->innerView()->frame().size, (gfx::Size{320, 138}));
    EXPECT_FALSE(cell->canRewardBtn());
    EXPECT_TRUE(cell->rewardItems().empty());
    EXPECT_EQ(cell->totalRewardCount(), 0u);
    EXPECT_EQ(cell->titleLabel()->text(), "赞助榜");
    EXPECT_DOUBLE_EQ(cell->titleLabel()->center().y, 21);
    const double titleWidth = widthForFont("赞助榜", cell->titleLabel()->font());
    EXPECT_DOUBLE_EQ(cell->titleIcon()->frame().minX(), 12 + titleWidth + 2);
    EXPECT_EQ(cell->titleIcon()->image(), ImageResource::imageForKey("lollipop"));
    EXPECT_DOUBLE_EQ(cell->xLabel()->frame().minX(), cell->titleIcon()->frame().maxX() + 2);
    EXPECT_EQ(cell->xLabel()->text(), "x");
    EXPECT_DOUBLE_EQ(cell->totalLabel()->frame().minX(), cell->xLabel()->frame().minX() + 10);
    const double gap = (320 - 4 * 56) / 5.0;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto avatar = cell->avatars()[i]->frame();
        EXPECT_NEAR(avatar.minX(), gap + static_cast<double>(i) * (56 + gap), 1e-9);
        EXPECT_EQ(avatar.minY(), 42);
        EXPECT_EQ(avatar.size, (gfx::Size{56, 56}));
        EXPECT_DOUBLE_EQ(cell->avatars()[i]->cornerRadius(), 28);
        EXPECT_DOUBLE_EQ(cell->countLabels()[i]->center().x, avatar.midX());
        EXPECT_DOUBLE_EQ(cell->countLabels()[i]->center().y, avatar.maxY() - 3);
        EXPECT_EQ(cell->countLabels()[i]->frame().size, (gfx::Size{57, 14}));
        EXPECT_EQ(cell->countLabels()[i]->backgroundColor(), hexColor("0cabd1"));
        EXPECT_DOUBLE_EQ(cell->countIcons()[i]->frame().maxY(), cell->countLabels()[i]->frame().maxY() - 1.5);
        EXPECT_DOUBLE_EQ(cell->nameLabels()[i]->center().x, std::floor(avatar.midX()));
        EXPECT_DOUBLE_EQ(cell->nameLabels()[i]->center().y, 117);
        EXPECT_EQ(cell->nameLabels()[i]->frame().size, (gfx::Size{80, 25}));
    }
    ASSERT_TRUE(cell->crownView()->image());
    EXPECT_EQ(cell->crownView()->image(), ImageResource::imageForKey("fans_crown"));
    EXPECT_DOUBLE_EQ(cell->crownView()->center().x, cell->avatars()[0]->frame().midX());
    EXPECT_DOUBLE_EQ(cell->crownView()->frame().maxY(), cell->avatars()[0]->frame().minY() + 1);
    EXPECT_EQ(cell->rewardBtn()->frame(), cell->avatars()[3]->frame());
    EXPECT_EQ(cell->rewardBtn()->imageForState(ui::ControlState::Normal), ImageResource::imageForKey("gift_candy_reward"));
    ASSERT_TRUE(cell->rewardBtn()->imageForState(ui::ControlState::Normal));
    EXPECT_EQ(cell->rewardControl()->frame(), cell->rewardBtn()->bounds());
    EXPECT_EQ(cell->rewardControl()->superview().get(), cell->rewardBtn().get());
    EXPECT_FALSE(cell->longPressGesture()->enabled());
}

TEST_F(FGRewardRankRow, ASeatOpensItsSponsorAndTheFreeSeatSponsors) {
    auto layout = QVFGLayout::layoutWithType(QVFGLayout::kTypeRewardRank, QVFGLayout::kStyleDetail, nullptr);
    auto cell = showRow<QVFGRewardRankCell>(layout, 64);
    ASSERT_TRUE(cell);
    cell->setCanRewardBtn(true);
    cell->setItem(rankedPost({reward("201", "甲", 9), reward("202", "乙", 5), reward("", "无名", 1)}, 15));
    const struct {
        const char* name;
        std::shared_ptr<ui::View> target;
        std::vector<std::string> heard;
    } cases[] = {
        {"first avatar", cell->avatars()[0], {"user 201"}},
        {"second name", cell->nameLabels()[1], {"user 202"}},
        {"a sponsor without id", cell->avatars()[2], {}},
        {"the free seat's name", cell->nameLabels()[3], {}},
    };
    for (const auto& c : cases) {
        screen->log.clear();
        tap(centre(*c.target));
        EXPECT_EQ(screen->log, c.heard) << c.name;
    }
    // Touches on the free seat reach the hold-to-send control, whose choice
    // goes to the screen with the event.
    EXPECT_EQ(window->hitTest(centre(*cell->rewardBtn())), cell->rewardControl());
    screen->log.clear();
    const auto clicks = QVAnalytics::shared().countOfEvent("dynamicdetail_upon_click");
    ASSERT_TRUE(cell->rewardControl()->didChoice());
    cell->rewardControl()->didChoice()(3, false);
    EXPECT_EQ(screen->log, std::vector<std::string>{"rewards 3"});
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("dynamicdetail_upon_click"), clicks + 1);
    // A long press opens no menu.
    press(centre(*cell->innerView()));
    EXPECT_TRUE(menuTitles().empty());

    // Once the viewer's sponsorship fills the fourth seat, it opens the viewer.
    cell->setItem(rankedPost({reward("201", "甲", 9), reward("202", "乙", 5), reward("", "无名", 1),
                              reward(kViewer, "看客老王", 1)},
                             16));
    EXPECT_TRUE(cell->rewardBtn()->hidden());
    screen->log.clear();
    tap(centre(*cell->avatars()[3]));
    EXPECT_EQ(screen->log, std::vector<std::string>{std::string("user ") + kViewer});
}

} // namespace feeddetail_rows_test
