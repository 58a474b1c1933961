// The cards' views: the current card's geometry, the loading cover, the
// community block and its gauges, and the medal row's wrapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/webimage/ImageManager.h"
#include "platform/webimage/MemoryCache.h"
#include "platform/ui/testing/Finger.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/UserCards/QVMedalView.h"
#include "app/UserCards/QVUCAvatarView.h"
#include "app/UserCards/QVUCBlockButton.h"
#include "app/UserCards/QVUCCommunityView.h"
#include "app/UserCards/QVUCFollowButton.h"
#include "app/UserCards/QVUCLoadingCoverView.h"
#include "app/UserCards/QVUCMedal.h"
#include "app/UserCards/QVUserCardsViewV2.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

class UserCardViewsTest : public qvcore_testing::CoreTestEnvironment {};

TEST_F(UserCardViewsTest, CurrentCardGeometryAtPhoneWidth) {
    auto card = QVUserCardsViewV2::create({0, 0, 355, 100});
    // A new card: mode 0, no homepage, follow or more button, placeholder texts.
    EXPECT_EQ(card->mode(), 0u);
    EXPECT_TRUE(card->homepageButton()->hidden());
    EXPECT_TRUE(card->followButton()->hidden());
    EXPECT_TRUE(card->moreButton()->hidden());
    EXPECT_FALSE(card->nameLabel()->text().empty());
    const double own = card->sizeThatFits({355, 100}).height;
    EXPECT_EQ(card->sizeThatFits({0, 0}), (gfx::Size{0, 0}));

    struct Case {
        std::uint64_t mode;
        bool homepageHidden;
        double homepageX, followX;
    } cases[] = {{1, false, 40, 189.5}, {1, true, -1, 114.75}};
    for (const auto& c : cases) {
        card->setMode(c.mode);
        card->homepageButton()->setHidden(c.homepageHidden);
        gfx::Size size = card->sizeThatFits({355, 100});
        EXPECT_DOUBLE_EQ(size.width, 355);
        EXPECT_DOUBLE_EQ(size.height, own + 46);
        card->setFrame({10, 300, size.width, size.height});
        card->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(card->followButton()->frame().width(), 125.5);
        EXPECT_DOUBLE_EQ(card->followButton()->frame().minX(), c.followX);
        if (!c.homepageHidden) {
            EXPECT_DOUBLE_EQ(card->homepageButton()->frame().minX(), c.homepageX);
        }
    }
    // The avatar stands half above the card; the corner buttons keep 5 points.
    EXPECT_DOUBLE_EQ(card->avatarView()->frame().minY(), -32);
    EXPECT_DOUBLE_EQ(card->avatarView()->frame().midX(), 355 / 2.0);
    EXPECT_DOUBLE_EQ(card->blockButton()->frame().minX(), 355 - 30 - 5);
    EXPECT_DOUBLE_EQ(card->feedbackButton()->frame().minX(), 355 - 30 - 5 - 30 - 5);
    EXPECT_DOUBLE_EQ(card->nameLabel()->frame().minY(), 32 + 4);
    // A mode that is neither leaves the buttons as they are.
    card->setMode(7);
    EXPECT_FALSE(card->followButton()->hidden());
}

TEST_F(UserCardViewsTest, AvatarsLoadOnlyWebAddresses) {
    auto avatar = QVUCAvatarView::create({0, 0, 64, 64});
    for (const char* refused : {"file:///etc/passwd", "ftp://127.0.0.1/a.png", "javascript:1", ""}) {
        avatar->setAvatarURL(refused);
        EXPECT_TRUE(avatar->imageView()->imageURL().empty()) << refused;
        EXPECT_TRUE(avatar->imageView()->image()) << refused;  // the placeholder
    }
    avatar->setAvatarURL("https://127.0.0.1/a.png");
    EXPECT_EQ(avatar->imageView()->imageURL(), "https://127.0.0.1/a.png");
    // The badge: female for 1, male for anything else.
    EXPECT_STREQ(userCardsGenderImageName(1), "dynamic_sex_female");
    for (int gender : {0, 2, -1}) EXPECT_STREQ(userCardsGenderImageName(gender), "dynamic_sex_man");
}

TEST_F(UserCardViewsTest, ButtonsKeepALookPerState) {
    auto follow = QVUCFollowButton::create({0, 0, 100, 30});
    follow->layoutIfNeeded();
    EXPECT_EQ(follow->currentTitle(), "关注");
    follow->setFollowed(true);
    follow->layoutIfNeeded();
    EXPECT_EQ(follow->currentTitle(), "取消关注");
    auto block = _QVUCBlockButton::create({0, 0, 30, 30});
    const int before = block->stateLayouts();
    block->setBlocking(false);  // unchanged: nothing to do
    EXPECT_EQ(block->stateLayouts(), before);
    block->setBlocking(true);
    EXPECT_EQ(block->stateLayouts(), before + 1);
}

TEST_F(UserCardViewsTest, LoadingCoverShowsTextOverItsAnchor) {
    auto cover = QVUCLoadingCoverView::create({0, 0, 200, 100});
    cover->layoutIfNeeded();
    EXPECT_TRUE(cover->actionButton()->hidden());
    EXPECT_TRUE(cover->activityIndicatorView()->isAnimating());
    EXPECT_EQ(cover->textLabel()->text(), "努力加载中...");
    EXPECT_DOUBLE_EQ(cover->textLabel()->frame().maxY(), cover->activityIndicatorView()->frame().minY() - 8);

    cover->setState(QVUCLoadingCoverView::kStateError);
    cover->layoutIfNeeded();
    EXPECT_FALSE(cover->actionButton()->hidden());
    EXPECT_FALSE(cover->activityIndicatorView()->isAnimating());
    EXPECT_EQ(cover->textLabel()->text(), "当前网络状态不给力，请稍后浏览。");
    EXPECT_DOUBLE_EQ(cover->actionButton()->center().y, 50);

    // A new text shows at the next layout.
    cover->setErrorText(std::string("出错了"));
    EXPECT_TRUE(cover->needsLayout());
    cover->layoutIfNeeded();
    EXPECT_EQ(cover->textLabel()->text(), "出错了");
    // No text leaves the button alone.
    cover->setErrorText(std::nullopt);
    cover->layoutIfNeeded();
    EXPECT_EQ(cover->textLabel()->text(), "");
    EXPECT_FALSE(cover->actionButton()->hidden());

    int taps = 0;
    cover->buttonClickedBlock = [&](ui::Button&) { ++taps; };
    cover->actionButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);
}

TEST_F(UserCardViewsTest, CommunityBlockIs127WithoutGuardianTimeAnd156WithIt) {
    auto block = QVUCCommunityView::create({0, 0, 300, 100});
    block->setRemainingTimeText(std::nullopt);
    EXPECT_DOUBLE_EQ(block->sizeThatFits({300, 0}).height, 127);
    block->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(block->leftProgressView()->frame().minY(), 18 + 12 + 15);
    EXPECT_DOUBLE_EQ(block->leftProgressView()->frame().minX(), (300 - 80) / 2.0 - 62);
    EXPECT_DOUBLE_EQ(block->rightProgressView()->frame().minX(), (300 - 80) / 2.0 + 80);

    block->setRemainingTimeText(std::string("守护时长:剩余3天"));
    EXPECT_DOUBLE_EQ(block->sizeThatFits({300, 0}).height, 156);
    block->layoutIfNeeded();
    EXPECT_EQ(block->remainingTimeLabel()->text(), "守护时长:剩余3天");
    EXPECT_DOUBLE_EQ(block->leftProgressView()->frame().minY(), 18 + 12 + 15 + 14 + 10);

    // The gauges keep the records and never show their own title.
    auto consumer = QVComunityRankCircleObject::initWithUserCardsConsumerDictionary(nullptr);
    block->setConsumerObject(consumer);
    EXPECT_EQ(block->consumerObject(), consumer);
    EXPECT_TRUE(block->leftProgressView()->titleLabel()->hidden());
    EXPECT_EQ(block->leftProgressView()->imageBottomLabel()->text(), "消费");
    EXPECT_DOUBLE_EQ(block->leftProgressView()->titleLabel()->frame().width(), 102);
    EXPECT_DOUBLE_EQ(block->leftProgressView()->titleLabel()->frame().minX(), -20);
}

std::vector<std::shared_ptr<QVUCMedal>> localMedals(const std::vector<double>& widths) {
    std::vector<std::shared_ptr<QVUCMedal>> medals;
    for (double w : widths) medals.push_back(QVUCMedal::initWithImage(ImageQVAdd::imageWithColor(gfx::Color::redColor(), {w, 14})));
    return medals;
}

TEST_F(UserCardViewsTest, MedalRowWrapsAtItsWidthWithASixteenPointPitch) {
    auto row = _QVMedalView::create({0, 0, 150, 20});
    EXPECT_TRUE(row->isEmpty());
    struct Case {
        std::vector<double> widths;
        std::vector<gfx::Point> origins;
        double height;
    } cases[] = {
        {{14, 14, 44}, {{(150 - 80) / 2.0, 0}, {(150 - 80) / 2.0 + 18, 0}, {(150 - 80) / 2.0 + 36, 0}}, 14},
        {{60, 60, 60}, {{13, 0}, {77, 0}, {45, 16}}, 30},
        {{60}, {{45, 0}}, 14},
    };
    for (const auto& c : cases) {
        row->setMedals(localMedals(c.widths));
        row->reload();
        ASSERT_EQ(row->imageViews().size(), c.origins.size());
        // Views of medals no longer shown are off the row.
        EXPECT_EQ(row->subviews().size(), c.origins.size());
        for (std::size_t i = 0; i < c.origins.size(); ++i) {
            EXPECT_DOUBLE_EQ(row->imageViews()[i]->frame().minX(), c.origins[i].x) << i;
            EXPECT_DOUBLE_EQ(row->imageViews()[i]->frame().minY(), c.origins[i].y) << i;
        }
        EXPECT_DOUBLE_EQ(row->sizeThatFits({150, 100}).height, c.height);
    }
    // The same list again changes nothing.
    auto same = row->medals();
    auto first = row->imageViews().front();
    row->setMedals(same);
    EXPECT_EQ(row->imageViews().front(), first);
}

TEST_F(UserCardViewsTest, MedalRowTakesThePicturesShapeAndLaysOutAgain) {
    base::ScopedVirtualClock clock;
    // Gold medals (kind 1, 18.6 × 14) whose pictures are 40 and 20 wide.
    auto table = base::MutableDictionary::make();
    for (auto [id, width] : {std::pair{"11", 40.0}, std::pair{"12", 20.0}}) {
        auto entry = std::make_shared<QVCommunityMedalConfigObject>();
        entry->medalId = base::String::make(id);
        const std::string url = std::string("http://medals.test/") + id + ".png";
        entry->url = base::String::make(url);
        entry->metaType = 10;
        entry->type = QVCommunityMedalConfigObject::kindForRawType(10);
        table->setObjectForKey(entry, id);
        webimage::ImageManager::shared().memoryCache().setImage(url, ImageQVAdd::imageWithColor(gfx::Color::redColor(), {width, 14}));
    }
    UserGlobalSetting::setMedalConfig(table);
    auto row = _QVMedalView::create({0, 0, 150, 20});
    auto wide = QVUCMedal::initWithMedalID(base::String::make("11"));
    auto near = QVUCMedal::initWithMedalID(base::String::make("12"));
    ASSERT_TRUE(wide->isWebImage);
    ASSERT_DOUBLE_EQ(wide->size.width, 18.6);
    row->setMedals({wide, near});
    row->reload();
    ui::testing::Finger::wait(clock, 10);
    // A ratio off by more than 1 takes the picture's shape; the other keeps its size.
    EXPECT_DOUBLE_EQ(wide->size.width, 40);
    EXPECT_DOUBLE_EQ(near->size.width, 18.6);
    // Laid out again: the row is centred for the new widths.
    EXPECT_DOUBLE_EQ(row->imageViews()[0]->frame().width(), 40);
    EXPECT_DOUBLE_EQ(row->imageViews()[0]->frame().minX(), (150 - (40 + 4 + 18.6)) / 2);
}

} // namespace
