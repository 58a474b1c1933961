#include "app/HomeSource/Feed/QVHomeFeedCells.h"

#include <gtest/gtest.h>

#include "app/HomeSource/testing/ScopedScreenWidth.h"

#include <cmath>
#include <string>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedLiveItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/HomeSource/Feed/QVHomeFeedLayout.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"

namespace {

using namespace std::chrono_literals;

std::shared_ptr<base::String> str(const std::string& text) { return base::String::make(text); }

std::shared_ptr<QVFGFeedNormalItem> cellPost(std::size_t photos = 0) {
    auto item = std::make_shared<QVFGFeedNormalItem>();
    item->dataT = 15;
    for (std::size_t i = 0; i < photos; ++i) {
        auto photo = std::make_shared<QVFGPhotoItem>();
        photo->thumbSize = {600, 600};
        photo->thumbURL = str("http://127.0.0.1:9/p" + std::to_string(i) + ".png");
        item->photos.push_back(photo);
    }
    return item;
}

template <class Cell>
std::shared_ptr<Cell> cellFor(const base::ObjectPtr& item, std::uint64_t kind = 99) {
    auto layout = kind == 99 ? QVHomeFeedLayout::layoutWithType(0, 1, item)
                             : QVHomeFeedLayout::layoutWithCellType(kind, 1, item);
    return std::dynamic_pointer_cast<Cell>(QVHomeFeedCell::cellWithLayout(layout, {}));
}

TEST(QVHomeFeedCellRegistry, RowsComeByKindAndStyleAndUnknownPairsGetTheEmptyCard) {
    struct Case {
        std::uint64_t kind, style;
        const base::Class* cls;
    };
    const Case cases[] = {
        {0, 0, &QVHomeFeedPublicCell::classObject()},   {0, 1, &QVHomeFeedFollowedCell::classObject()},
        {1, 1, &QVHomeFeedCommentCell::classObject()},  {2, 1, &QVHomeFeedToolCell::classObject()},
        {5, 1, &QVHomeLiveNormalCell::classObject()},   {3, 1, nullptr},
        {4, 1, nullptr},                                {2, 0, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QVHomeFeedCell::classForType(c.kind, c.style), c.cls) << c.kind << "/" << c.style;
        auto item = c.kind == 4 ? base::ObjectPtr(std::make_shared<QVFGFeedMoodItem>()) : base::ObjectPtr(cellPost());
        auto cell = QVHomeFeedCell::cellWithLayout(QVHomeFeedLayout::layoutWithCellType(c.kind, c.style, item), {});
        ASSERT_TRUE(cell);
        EXPECT_EQ(&cell->objectClass(), c.cls ? c.cls : &QVHomeFeedCell::classObject()) << c.kind << "/" << c.style;
        EXPECT_EQ(cell->reuseIdentifier(), std::to_string(c.kind));
    }
    EXPECT_FALSE(QVHomeFeedCell::cellWithLayout(nullptr, {}));
}

TEST(QVHomeFeedToolCellTest, ButtonsShareTheWidthAndShowCountsOrWords) {
    home_testing::ScopedScreenWidth screen(320);
    auto item = cellPost();
    auto cell = cellFor<QVHomeFeedToolCell>(item, QVHomeFeedLayout::kTypeTool);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->likeBtn()->frame(), (gfx::Rect{0, 0, 104, 40}));
    EXPECT_EQ(cell->commentBtn()->frame(), (gfx::Rect{106, 0, 104, 40}));
    EXPECT_EQ(cell->rewardBtn()->frame(), (gfx::Rect{213, 0, 104, 40}));
    EXPECT_EQ(cell->separators()[0]->frame().origin.x, 106);
    EXPECT_EQ(cell->separators()[1]->frame().origin.x, 213);
    EXPECT_EQ(cell->likeBtn()->displayedText(), "喜欢");
    EXPECT_EQ(cell->commentBtn()->displayedText(), "评论");
    EXPECT_EQ(cell->rewardBtn()->displayedText(), "赞助");

    struct Count {
        std::uint64_t count;
        const char* shown;
    };
    for (const auto& c : {Count{9999, "9999"}, Count{10000, "1.0万"}, Count{123456, "12.3万"}}) {
        item->likeCount = item->commentCount = item->rewardCount = c.count;
        item->isLiked = true;
        cell->setLayout(QVHomeFeedLayout::layoutWithCellType(2, 1, item));
        EXPECT_EQ(cell->likeBtn()->displayedText(), c.shown);
        EXPECT_EQ(cell->commentBtn()->displayedText(), c.shown);
        EXPECT_EQ(cell->rewardBtn()->displayedText(), c.shown);
        EXPECT_EQ(QVHomeFeedCell::iconKeyOf(*cell->likeBtn()), "feed_liked");
    }
    cell->playRewardAnim();
    EXPECT_EQ(QVHomeFeedCell::iconKeyOf(*cell->rewardBtn()), "btn_icon_lollipop_fg");
    // The liked row reused for another post shows that post's state.
    auto other = cellPost();
    cell->setLayout(QVHomeFeedLayout::layoutWithCellType(2, 1, other));
    EXPECT_EQ(QVHomeFeedCell::iconKeyOf(*cell->likeBtn()), "feed_like");
    EXPECT_EQ(QVHomeFeedCell::iconKeyOf(*cell->rewardBtn()), "feed_support");
    EXPECT_EQ(cell->likeBtn()->displayedText(), "喜欢");
}

TEST(QVHomeLiveNormalCellTest, CityViewersAndCoverComeFromTheItem) {
    home_testing::ScopedScreenWidth screen(375);
    struct Case {
        const char* city;  // null: none
        std::uint64_t online;
        const char* cover;
        std::string cityShown, onlineShown, coverShown;
    };
    const Case cases[] = {
        {nullptr, 0, "", "北京", "0人观看", "http://x/head.png"},
        {"999999", 123456, "http://x/big.png", "", "123456人观看", "http://x/big.png"},
        {"330100", 7, nullptr, "杭州市", "7人观看", "http://x/head.png"},
    };
    for (const auto& c : cases) {
        auto live = std::make_shared<QVFGFeedLiveItem>();
        live->dataT = 14;
        live->name = str("星光小鹿");
        live->nHeadUrl = str("http://x/head.png");
        if (c.city) live->city = str(c.city);
        if (c.cover) live->bigbigCover = str(c.cover);
        live->online = c.online;
        auto cell = cellFor<QVHomeLiveNormalCell>(live);
        ASSERT_TRUE(cell);
        cell->layoutSubviews();
        EXPECT_EQ(cell->cityLabel()->text(), c.cityShown);
        EXPECT_EQ(cell->onlineLabel()->text(), c.onlineShown);
        EXPECT_EQ(cell->coverImageView()->imageURL(), c.coverShown);
        EXPECT_TRUE(cell->titleContainerView()->hidden());
        EXPECT_EQ(cell->picContainerView()->frame(), (gfx::Rect{12, 53, 351, 351}));
    }
}

TEST(QVHomeFeedFollowedCellTest, PicturesArePlacedByTheirCount) {
    home_testing::ScopedScreenWidth screen(375);
    const double s = QVHomeFeedLayout::imageSizeForMulti().width;
    struct Case {
        std::size_t photos;
        std::size_t shown;
        gfx::Point last;  // the last shown picture's place relative to the first
    };
    const Case cases[] = {{1, 1, {0, 0}}, {4, 4, {s + 4, s + 4}}, {5, 5, {s + 4, s + 4}}, {10, 9, {2 * (s + 4), 2 * (s + 4)}}};
    for (const auto& c : cases) {
        auto cell = cellFor<QVHomeFeedFollowedCell>(cellPost(c.photos));
        ASSERT_TRUE(cell);
        std::size_t shown = 0;
        for (const auto& image : cell->images()) shown += image->hidden() ? 0 : 1;
        EXPECT_EQ(shown, c.shown) << c.photos;
        const auto first = cell->images()[0]->frame();
        const auto last = cell->images()[c.shown - 1]->frame();
        EXPECT_NEAR(first.origin.x, 12, 1e-6) << c.photos;
        EXPECT_NEAR(first.origin.y, 60, 1e-6) << "no text: the pictures start under the header";
        EXPECT_NEAR(last.origin.x - first.origin.x, c.last.x, 1e-6) << c.photos;
        EXPECT_NEAR(last.origin.y - first.origin.y, c.last.y, 1e-6) << c.photos;
        if (c.photos == 1) EXPECT_EQ(first.size, QVHomeFeedLayout::imageSizeForSingle({600, 600}));
        else EXPECT_EQ(first.size, (gfx::Size{s, s}));
        EXPECT_TRUE(cell->sponsorView()->hidden());
    }
}

TEST(QVHomeFeedFollowedCellTest, TheSponsorStripNamesUpToFourSponsors) {
    home_testing::ScopedScreenWidth screen(375);
    auto item = cellPost();
    item->rewardCount = 3;
    std::vector<std::shared_ptr<QVFGRewardItem>> rank;
    for (const auto& [name, count] : {std::pair<const char*, int>{"甲", 2}, {"", 5}, {"乙", 1}}) {
        auto entry = std::make_shared<QVFGRewardItem>();
        entry->userName = str(name);
        entry->count = count;
        entry->timestamp = count;
        rank.push_back(entry);
    }
    item->setRewardRank(rank);
    auto cell = cellFor<QVHomeFeedFollowedCell>(item);
    ASSERT_TRUE(cell);
    const auto& strip = *cell->sponsorView();
    EXPECT_FALSE(strip.hidden());
    EXPECT_EQ(strip.frame(), (gfx::Rect{12, 75, 351, 15}));
    EXPECT_EQ(strip.titleLabel()->text(), "赞助榜");
    EXPECT_EQ(strip.countLabel()->displayedText(), "(3): ");
    const std::string line = strip.labelRank()->displayedText();
    EXPECT_NE(line.find("甲"), std::string::npos);
    EXPECT_NE(line.find("X2"), std::string::npos);
    EXPECT_NE(line.find("，乙"), std::string::npos);
    EXPECT_EQ(line.find("X5"), std::string::npos) << "an unnamed sponsor adds nothing";
}

// The count and the sponsors are attributed text: each label holds its whole
// line (nothing cut at the bottom) on the title's row.
TEST(QVHomeFeedFollowedCellTest, TheSponsorLinesAreNotCutAndShareTheTitlesRow) {
    home_testing::ScopedScreenWidth screen(375);
    auto item = cellPost();
    item->rewardCount = 3;
    auto entry = std::make_shared<QVFGRewardItem>();
    entry->userName = str("观众甲");
    entry->count = 20;
    item->setRewardRank(std::vector<std::shared_ptr<QVFGRewardItem>>{entry});
    auto cell = cellFor<QVHomeFeedFollowedCell>(item);
    ASSERT_TRUE(cell);
    const auto& strip = *cell->sponsorView();
    const double titleMid = strip.titleLabel()->frame().midY();
    for (const auto& label : {strip.countLabel(), strip.labelRank()}) {
        SCOPED_TRACE(label->displayedText());
        const auto needed = label->sizeThatFits({1000, 1000}).height;
        EXPECT_GE(label->frame().height(), needed);
        EXPECT_DOUBLE_EQ(label->frame().midY(), titleMid);
    }
    EXPECT_DOUBLE_EQ(strip.countLabel()->frame().minX(), strip.titleLabel()->frame().maxX());
    EXPECT_DOUBLE_EQ(strip.labelRank()->frame().minX(), strip.countLabel()->frame().maxX());
}

// Each named sponsor's lollipop is drawn 13 × 13 after the name, on the line.
TEST(QVHomeFeedFollowedCellTest, EachNamedSponsorShowsALollipop) {
    home_testing::ScopedScreenWidth screen(375);
    auto item = cellPost();
    item->rewardCount = 3;
    std::vector<std::shared_ptr<QVFGRewardItem>> rank;
    for (const auto& [name, count] : {std::pair<const char*, int>{"观众甲", 20}, {"", 5}, {"小李", 10}}) {
        auto entry = std::make_shared<QVFGRewardItem>();
        entry->userName = str(name);
        entry->count = count;
        rank.push_back(entry);
    }
    item->setRewardRank(rank);
    auto cell = cellFor<QVHomeFeedFollowedCell>(item);
    ASSERT_TRUE(cell);
    const auto& strip = *cell->sponsorView();
    const auto& pictures = strip.lollipops();
    ASSERT_EQ(pictures.size(), 2u);
    double after = 0;
    for (const auto& picture : pictures) {
        EXPECT_EQ(picture->superview().get(), strip.labelRank().get());
        EXPECT_TRUE(picture->image());
        EXPECT_EQ(picture->frame().size, (gfx::Size{13, 13}));
        EXPECT_GT(picture->frame().minX(), after);
        EXPECT_LE(picture->frame().maxX(), strip.labelRank()->frame().width());
        EXPECT_GE(picture->frame().minY(), 0);
        EXPECT_LE(picture->frame().maxY(), strip.labelRank()->frame().height());
        after = picture->frame().maxX();
    }
}

// The public card (style 0): the follow button or the live badge, the cover
// under a text of 0, 3 or 4 lines, the picture count, the sponsor pill and
// the like word, each from the item.
TEST(QVHomeFeedPublicCellTest, TheCardShowsTheItemsStateAndPlacesTheCoverUnderItsText) {
    home_testing::ScopedScreenWidth screen(375);
    auto profile = QVProfile::initWithUserID(str("10101"));
    profile->isLogged = true;
    QVProfile::setCurrentProfile(profile);
    QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
    struct Case {
        const char* name;
        const char* anchor;
        bool showing;
        std::uint64_t followed, fans;
        const char* text;  // "" for none
        std::size_t photos;
        std::uint64_t rewards, likes;
        // What shows.
        bool buttonShown;
        std::int64_t style;
        const char* fansText;
        bool seeMore;
        double coverGap;  // below the text (or the button); the cover's y when there is no text
        const char* pictures;  // null: hidden
        const char* pill;      // null: hidden
        const char* like;
    };
    const Case cases[] = {
        {"live", "10001", true, 0, 50, "", 1, 0, 0, false, -1, nullptr, false, 60, nullptr, nullptr, "喜欢"},
        {"own", "10101", false, 0, 50, "一", 2, 12345, 3, false, -1, nullptr, false, 8, "2图", "1.2万", "3"},
        {"ten fans", "10001", false, 0, 10, "一\n二\n三", 0, 1, 0, true, AttentIOnBtn::kStyleFolded, nullptr, false, 8,
         nullptr, "1", "喜欢"},
        {"eleven fans", "10001", false, 0, 11, "一\n二\n三\n四", 3, 0, 0, true, AttentIOnBtn::kStyleUnfolded, "11人", true,
         10, "3图", nullptr, "喜欢"},
        {"followed", "10001", false, 1, 11, "", 0, 0, 9999, false, -1, nullptr, false, 60, nullptr, nullptr, "9999"},
    };
    for (const auto& c : cases) {
        auto item = cellPost(c.photos);
        item->anchorId = str(c.anchor);
        item->isShowing = c.showing;
        item->attented = c.followed;
        item->fansCount = c.fans;
        if (*c.text) item->text = str(c.text);
        item->rewardCount = c.rewards;
        item->likeCount = c.likes;
        auto layout = QVHomeFeedLayout::layoutWithType(0, QVHomeFeedLayout::kStylePublic, item);
        auto cell = std::dynamic_pointer_cast<QVHomeFeedPublicCell>(QVHomeFeedCell::cellWithLayout(layout, {}));
        ASSERT_TRUE(cell) << c.name;
        EXPECT_EQ(!cell->showingLabel()->hidden(), c.showing) << c.name;
        const auto& button = *cell->attentBtn();
        EXPECT_EQ(!button.hidden(), c.buttonShown) << c.name;
        EXPECT_EQ(button.userInteractionEnabled(), c.buttonShown) << c.name;
        if (c.buttonShown) {
            EXPECT_EQ(button.style(), c.style) << c.name;
            EXPECT_EQ(button.frame().maxX(), 375 - 10) << c.name;
            EXPECT_EQ(button.label()->hidden(), c.fansText == nullptr) << c.name;
            if (c.fansText) EXPECT_EQ(button.label()->text(), c.fansText) << c.name;
        }
        EXPECT_EQ(!cell->seeMoreButon()->hidden(), c.seeMore) << c.name;
        const double above = c.seeMore ? cell->seeMoreButon()->frame().maxY()
                                       : (*c.text ? cell->richLabel()->frame().maxY() : 0);
        EXPECT_NEAR(cell->coverView()->frame().origin.y - above, c.coverGap, 1e-6) << c.name;
        EXPECT_EQ(cell->coverView()->frame().size, (gfx::Size{351, 351})) << c.name;
        EXPECT_EQ(!cell->picCountLabel()->hidden(), c.pictures != nullptr) << c.name;
        if (c.pictures) EXPECT_EQ(cell->picCountLabel()->text(), c.pictures) << c.name;
        EXPECT_EQ(!cell->rewardCountlabel()->hidden(), c.pill != nullptr) << c.name;
        if (c.pill) EXPECT_NE(cell->rewardCountlabel()->text().find(std::string("\u2008") + c.pill), std::string::npos) << c.name;
        EXPECT_EQ(cell->likeBtn()->displayedText(), c.like) << c.name;
    }
    QVApp::sharedApp().setCurrentUser(nullptr);
    QVProfile::setCurrentProfile(nullptr);
}

// The follow button: unfolding needs ten fans or more; a selection hides it
// half a second later, with or without a block.
TEST(QVHomeFeedPublicCellTest, TheFollowButtonUnfoldsCountsAndHidesAfterASelection) {
    home_testing::ScopedScreenWidth screen(375);
    base::ScopedVirtualClock clock;
    auto button = AttentIOnBtn::create({375 - 94, 15, 74, 25});
    button->setType(AttentIOnBtn::kStyleFolded);
    button->setFansCount(9);
    button->unfold();
    EXPECT_EQ(button->style(), AttentIOnBtn::kStyleFolded);
    button->addFansCount();
    button->unfold();
    EXPECT_EQ(button->style(), AttentIOnBtn::kStyleUnfolded);
    EXPECT_EQ(button->label()->text(), "10人");
    EXPECT_EQ(button->frame(), (gfx::Rect{375 - 10 - 74, 15, 74, 25}));
    for (const bool withBlock : {true, false}) {
        button->setHidden(false);
        int called = 0;
        button->select(withBlock ? std::function<void()>([&called] { ++called; }) : std::function<void()>());
        EXPECT_FALSE(button->userInteractionEnabled());
        clock.advance(400ms);
        EXPECT_EQ(called, 0);
        EXPECT_FALSE(button->hidden());
        clock.advance(700ms);
        EXPECT_EQ(called, withBlock ? 1 : 0);
        EXPECT_TRUE(button->hidden()) << withBlock;
    }
}

TEST(QVHomeFeedCellMenu, CopyingARowWithoutTextLeavesThePasteboardAlone) {
    ui::Pasteboard::general().setString("之前的内容");
    auto cell = cellFor<QVHomeFeedFollowedCell>(cellPost(1));
    ASSERT_TRUE(cell);
    cell->doCopy();
    EXPECT_EQ(ui::Pasteboard::general().string(), std::optional<std::string>("之前的内容"));
    auto withText = cellPost();
    withText->text = str("今晚八点见");
    cell->setLayout(QVHomeFeedLayout::layoutWithType(0, 1, withText));
    cell->doCopy();
    EXPECT_EQ(ui::Pasteboard::general().string(), std::optional<std::string>("今晚八点见"));
}

TEST(QVHomeFeedCommentCellTest, TheSeeAllRowNamesTheTotal) {
    auto item = cellPost();
    item->comments.emplace();
    auto comment = std::make_shared<QVFGCommentItem>();
    comment->name = str("听众");
    comment->text = str("好听");
    comment->item = item;
    item->comments->push_back(comment);
    item->commentCount = 27;
    auto layout = QVHomeFeedLayout::layoutWithType(0, 1, item);
    ASSERT_EQ(layout->subLayouts().size(), 3u);
    auto row = std::dynamic_pointer_cast<QVHomeFeedCommentCell>(QVHomeFeedCell::cellWithLayout(layout->subLayouts()[0], {}));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->richLabel()->hidden());
    EXPECT_TRUE(row->seeMoreButton()->hidden());
    row->setLayout(layout->subLayouts()[1]);
    EXPECT_TRUE(row->richLabel()->hidden());
    EXPECT_FALSE(row->seeMoreButton()->hidden());
    EXPECT_EQ(row->seeMoreButton()->titleForState(ui::ControlState::Normal), std::optional<std::string>("查看全部27条评论"));
}

} // namespace
