#include "app/Room/Screens/GoLive/QVLiveOverDisplayView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Room/Models/RoomObject.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

namespace {

struct LiveOverTaps : QVLiveOverDisplayViewDelegate {
    std::vector<std::string> taps;
    void liveOverDisplayViewDidTapBack(QVLiveOverDisplayView&) override { taps.push_back("back"); }
    void liveOverDisplayViewDidTapFollow(QVLiveOverDisplayView&) override { taps.push_back("follow"); }
};

std::vector<std::string> liveOverTexts(const std::vector<std::shared_ptr<ui::Label>>& labels) {
    std::vector<std::string> texts;
    for (const auto& label : labels) texts.push_back(label->hidden() ? "<hidden>" : label->text());
    return texts;
}

TEST(QVLiveOverDisplayView, DurationIsHoursMinutesSeconds) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},      {61, "00:01:01"},       {3599, "00:59:59"},
        {5400, "01:30:00"}, {36000, "10:00:00"},   {360000, "100:00:00"}, {-5, "00:00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(QVLiveOverDisplayView::durationText(seconds), text) << seconds;
}

TEST(QVLiveOverDisplayView, StatisticsShowUnderTheTitleOnlyWhenGiven) {
    auto view = QVLiveOverDisplayView::create({0, 0, 375, 667});
    EXPECT_EQ(view->titleLabel()->text(), "直播已结束");
    EXPECT_EQ(liveOverTexts(view->captionLabels()),
              (std::vector<std::string>{"<hidden>", "<hidden>", "<hidden>", "<hidden>"}))
        << "a viewer's page has none";

    // Numbers or texts, as a server may send them; a missing one reads 0.
    view->showWithStatistics(base::Dictionary::make({{"duration", base::Number::make(3725)},
                                                     {"uvTotal", base::String::make("4560")},
                                                     {"coins", base::Number::make(1314)},
                                                     {"audience", base::Number::make(99)}}));
    EXPECT_TRUE(view->hasStatistics());
    EXPECT_EQ(liveOverTexts(view->valueLabels()), (std::vector<std::string>{"01:02:05", "4560", "1314", "0"}));
    EXPECT_EQ(liveOverTexts(view->captionLabels()),
              (std::vector<std::string>{"直播时长", "观看人数", "收获星币", "新增粉丝"}));

    view->showWithStatistics(nullptr);
    EXPECT_FALSE(view->hasStatistics());
    EXPECT_EQ(liveOverTexts(view->valueLabels()),
              (std::vector<std::string>{"<hidden>", "<hidden>", "<hidden>", "<hidden>"}));
}

TEST(QVLiveOverDisplayView, FollowOnlyForAViewerNotFollowingAndButtonsReachTheDelegate) {
    auto view = QVLiveOverDisplayView::create({0, 0, 375, 667});
    auto taps = std::make_shared<LiveOverTaps>();
    view->setDelegate(taps);
    EXPECT_TRUE(view->followButton()->hidden());
    EXPECT_FALSE(view->backButton()->hidden());
    EXPECT_EQ(view->backButton()->displayedText(), "返回");

    view->setShowsFollow(true);
    EXPECT_FALSE(view->followButton()->hidden());
    EXPECT_EQ(view->followButton()->displayedText(), "关注");
    view->followButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    view->backButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps->taps, (std::vector<std::string>{"follow", "back"}));

    view->setShowsFollow(false);
    EXPECT_TRUE(view->followButton()->hidden());
    taps.reset();
    view->backButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);  // a gone delegate: nothing
}

TEST(QVLiveOverDisplayView, TheRoomGivesNameAvatarAndPicture) {
    auto room = RoomObject::initWithDic(base::Dictionary::make(
        {{"rid", base::String::make("20003")},
         {"anchor", base::Dictionary::make({{"nickName", base::String::make("手机主播小树")},
                                            {"faceUrl", base::String::make("http://127.0.0.1:1/face.png")},
                                            {"posterUrl", base::String::make("http://127.0.0.1:1/poster.png")}})}}));
    ASSERT_TRUE(room && room->anchorObject);
    auto view = QVLiveOverDisplayView::create({0, 0, 375, 667});
    view->setRoom(room);
    EXPECT_EQ(view->nameLabel()->text(), "手机主播小树");
    EXPECT_EQ(view->avatarView()->imageURL(), "http://127.0.0.1:1/face.png");
    EXPECT_EQ(view->pictureView()->imageURL(), "http://127.0.0.1:1/poster.png");
    // Without a poster the avatar stands behind.
    view->setAnchor("小叶", "http://127.0.0.1:1/leaf.png", "");
    EXPECT_EQ(view->pictureView()->imageURL(), "http://127.0.0.1:1/leaf.png");
}

} // namespace
