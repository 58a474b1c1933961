// The online-user rows, the title row and the empty row of the audience page.
#include <gtest/gtest.h>

#include <optional>

#include "app/Room/Audience/OnlineUserObject.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowCell.h"
#include "app/Room/Audience/QVAudienceBaseModel.h"
#include "app/Room/Audience/QVAudienceFansRankShowCell.h"
#include "app/Room/Audience/QVAudienceGroup.h"
#include "app/Room/Audience/QVAudienceHotCell.h"
#include "app/Room/Audience/QVAudienceUcShowCell.h"
#include "app/Room/Models/RoomObject.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/base/testing/JsonFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

using base::testing::jsonFixture;

std::shared_ptr<RoomObject> showRoom(std::uint64_t rights) {
    return RoomObject::initWithDic(jsonFixture(R"({"room":{"id":"20001","type":0},"anchor":{"id":"10101"},
        "user":{"rights":)" + std::to_string(rights) + R"(},"screen":{"onlineNum":88}})"));
}

class RecordingCellDelegate : public QVBaseAudienceCellDelegate {
public:
    int yingTaps = 0;
    void tapYingButton() override { ++yingTaps; }
};

template <class Cell>
std::shared_ptr<Cell> makeCell(std::int64_t kind, const std::shared_ptr<QVBaseAudienceCellDelegate>& delegate) {
    auto cell = std::dynamic_pointer_cast<Cell>(
        QVBaseAudienceCell::cellWithGroup(QVAudienceGroup::initWithType(kind), delegate));
    return cell;
}

std::shared_ptr<QVAudienceUcShowCell> onlineRow(const std::string& entry, std::uint64_t rights = 0) {
    auto cell = makeCell<QVAudienceUcShowCell>(3, nullptr);
    cell->setFrame({0, 0, 375, QVAudienceUcShowCell::kRowHeight});
    cell->setLiveHouseObject(showRoom(rights));
    cell->setModels(OnlineUserObject::initWithDic(jsonFixture(entry)));
    cell->layoutIfNeeded();
    return cell;
}

TEST(AudienceRows, TheRowKindsHaveTheirCellsAndReuseIds) {
    struct Case {
        std::int64_t kind;
        const base::Class* cls;
    };
    auto delegate = std::make_shared<RecordingCellDelegate>();
    for (const Case& c : {Case{0, &QVAudienceAnchorRankShowCell::classObject()},
                          Case{1, &QVAudienceFansRankShowCell::classObject()}, Case{2, &QVAudienceTitleCell::classObject()},
                          Case{3, &QVAudienceUcShowCell::classObject()}, Case{4, &QVAudienceHotCell::classObject()},
                          Case{5, &QVAudienceNullCell::classObject()}}) {
        EXPECT_EQ(QVBaseAudienceCell::clsForType(c.kind), c.cls) << c.kind;
        auto cell = QVBaseAudienceCell::cellWithGroup(QVAudienceGroup::initWithType(c.kind), delegate);
        ASSERT_TRUE(cell) << c.kind;
        EXPECT_EQ(cell->reuseIdentifier(), std::to_string(c.kind));
        EXPECT_EQ(cell->delegate.lock(), delegate);
    }
}

TEST(AudienceRows, BadgesAndThePresenceMarkFollowTheName) {
    struct Case {
        const char* entry;
        std::optional<double> userBadge;  // left of the user level badge, from the name's right
        double presence;
    };
    for (const Case& c : {
             Case{R"({"uid":57,"nickname":"观众甲","ontype":1})", std::nullopt, 3},
             Case{R"({"uid":57,"nickname":"观众甲","ontype":1,"level":5,"anchorLevel":3})", 28, 68},
             Case{R"({"uid":57,"nickname":"观众甲","ontype":1,"level":5})", 3, 43},
         }) {
        auto cell = onlineRow(c.entry);
        const double nameRight = cell->userNameLbl()->frame().maxX();
        EXPECT_DOUBLE_EQ(cell->userNameLbl()->frame().minX(), 45) << c.entry;
        ASSERT_TRUE(cell->userYingImgView()->image()) << c.entry;
        EXPECT_DOUBLE_EQ(cell->userYingImgView()->frame().minX() - nameRight, c.presence) << c.entry;
        EXPECT_EQ(static_cast<bool>(cell->userLevelImgView()->image()), c.userBadge.has_value()) << c.entry;
        if (c.userBadge) {
            EXPECT_DOUBLE_EQ(cell->userLevelImgView()->frame().minX() - nameRight, *c.userBadge) << c.entry;
        }
    }
}

TEST(AudienceRows, ManageIsOfferedOnlyWithUserNameRoomAndRights) {
    struct Case {
        const char* entry;
        std::uint64_t rights;
        bool offered;
    };
    for (const Case& c : {
             Case{R"({"uid":57,"nickname":"观众甲"})", 1, true},
             Case{R"({"uid":57,"nickname":"观众甲"})", 0, false},
             Case{R"({"uid":57,"nickname":""})", 8, false},
             Case{R"({"uid":57})", 8, false},
         }) {
        auto cell = onlineRow(c.entry, c.rights);
        EXPECT_EQ(cell->rowView()->canPerformMenuAction("doAdmin:"), c.offered) << c.entry << " " << c.rights;
        EXPECT_FALSE(cell->rowView()->canPerformMenuAction("copyText:"));
    }
    auto roomless = makeCell<QVAudienceUcShowCell>(3, nullptr);
    roomless->setModels(OnlineUserObject::initWithDic(jsonFixture(R"({"uid":57,"nickname":"观众甲"})")));
    EXPECT_FALSE(roomless->canDoAdmin());
}

TEST(AudienceRows, AMedalIdMissingFromTheConfigurationAddsNone) {
    OnlineUserObject::setMedalLookup([](const std::string& id) -> std::optional<OnlineUserObject::Medal> {
        if (id == "7") return OnlineUserObject::Medal{2, "http://127.0.0.1/medal7.png"};
        return std::nullopt;
    });
    auto missing = OnlineUserObject::initWithDic(jsonFixture(R"({"uid":1,"medal":[99]})"));
    auto found = OnlineUserObject::initWithDic(jsonFixture(R"({"uid":1,"medal":[99,7]})"));
    OnlineUserObject::setMedalLookup(nullptr);
    EXPECT_TRUE(!missing->activeMedalUrl || missing->activeMedalUrl->utf8().empty());
    EXPECT_TRUE(!missing->goldMedalUrl || missing->goldMedalUrl->utf8().empty());
    ASSERT_TRUE(found->activeMedalUrl);
    EXPECT_EQ(found->activeMedalUrl->utf8(), "http://127.0.0.1/medal7.png");
}

TEST(AudienceRows, TheTitleRowShowsTheRoomsCountAndForwardsThePresenceButton) {
    auto delegate = std::make_shared<RecordingCellDelegate>();
    auto cell = makeCell<QVAudienceTitleCell>(2, delegate);
    ASSERT_TRUE(cell);
    cell->setFrame({0, 0, 375, QVAudienceTitleCell::kRowHeight});
    cell->setLiveHouseObject(showRoom(0));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->headerTitleLabel()->text(), "在线用户");
    EXPECT_EQ(cell->headerOnlineNumLabel()->text(), "(88)");
    EXPECT_DOUBLE_EQ(cell->headerOnlineNumLabel()->frame().minX(), cell->headerTitleLabel()->frame().maxX() + 2);
    EXPECT_DOUBLE_EQ(cell->btnYing()->frame().minX(), 375 - 98 - 15);
    cell->setOnlineNum(91);
    EXPECT_EQ(cell->headerOnlineNumLabel()->text(), "(91)");
    cell->btnYing()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(delegate->yingTaps, 1);
}

TEST(AudienceRows, TheEmptyRowCentresItsPictureAndText) {
    auto cell = makeCell<QVAudienceNullCell>(5, nullptr);
    ASSERT_TRUE(cell);
    cell->setFrame({0, 0, 375, 400});
    cell->layoutIfNeeded();
    ASSERT_TRUE(cell->nullImageView()->image());
    const gfx::Rect image = cell->nullImageView()->frame();
    EXPECT_DOUBLE_EQ(image.minX() + image.width() / 2, 187.5);
    EXPECT_DOUBLE_EQ(image.minY(), 200 - (image.height() + 26 + 35) / 2);
    EXPECT_EQ(cell->nullLabel()->text(), "暂无观众详情");
    EXPECT_DOUBLE_EQ(cell->nullLabel()->frame().minY(), image.maxY() + 12);
}

} // namespace

namespace {

TEST(AudienceRows, TheHotnessRowShowsOnlyHotnessModels) {
    auto cell = std::dynamic_pointer_cast<QVAudienceHotCell>(
        QVBaseAudienceCell::cellWithGroup(QVAudienceGroup::initWithType(4), {}));
    ASSERT_TRUE(cell);
    cell->setFrame({0, 0, 375, 35});
    cell->setModels(std::make_shared<QVAudienceBaseModel>());
    EXPECT_EQ(cell->hotLabel()->text(), "");
    struct Case {
        std::int64_t hot;
        const char* shown;
    };
    for (const Case& c : {Case{0, "(0)"}, Case{123456789, "(123456789)"}}) {
        cell->setModels(QVAudienceHotModel::withValue(c.hot));
        EXPECT_EQ(cell->hotLabel()->text(), c.shown);
        EXPECT_EQ(cell->titleLabel()->text(), "本场热度");
        EXPECT_DOUBLE_EQ(cell->hotLabel()->frame().minX(), cell->titleLabel()->frame().maxX() + 2);
        EXPECT_DOUBLE_EQ(cell->hotLabel()->frame().maxY(), cell->titleLabel()->frame().maxY());
    }
    cell->setModels(std::make_shared<QVAudienceBaseModel>());
    EXPECT_EQ(cell->hotLabel()->text(), "(123456789)");
}

} // namespace
