// The community tab's models: tasks, hot circles, circles and levels, the
// pond, notice and group colours, from replies and pushes as the server
// writes them, and from malformed ones.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FansGroup/Community/QVCommunityGroupColorObject.h"
#include "app/FansGroup/Community/QVCommunityHotCricleObject.h"
#include "app/FansGroup/Community/QVCommunityLevelObject.h"
#include "app/FansGroup/Community/QVCommunityNoticeObject.h"
#include "app/FansGroup/Community/QVCommunityRankObject.h"
#include "app/FansGroup/Community/QVCommunityRowObjects.h"
#include "app/FansGroup/Community/QVCommunityTaskObject.h"
#include "app/FansGroup/Community/QVCommunityTeamTaskObject.h"
#include "app/FansGroup/Community/QVCommunityWealthObject.h"
#include "app/FansGroup/QVCommunityActiveStageObject.h"
#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"

namespace {

base::ObjectPtr json(std::string_view text) {
    auto parsed = base::Json::parse(text);
    return parsed ? *parsed : nullptr;
}

// The coloured stretches of a text as (start, length, colour) in UTF-16 units.
struct Stretch {
    std::size_t start, length;
    std::uint32_t rgb;
    bool operator==(const Stretch&) const = default;
};

std::vector<Stretch> colouredStretches(const typeset::AttributedString& text, std::optional<std::uint32_t> base) {
    std::vector<Stretch> out;
    for (const auto& run : text.runs()) {
        auto colour = run.attributes.foregroundColor();
        if (!colour) continue;
        const auto rgb = (static_cast<std::uint32_t>(colour->red * 255 + 0.5) << 16) |
                         (static_cast<std::uint32_t>(colour->green * 255 + 0.5) << 8) |
                         static_cast<std::uint32_t>(colour->blue * 255 + 0.5);
        if (base && rgb == *base) continue;
        out.push_back({run.range.location, run.range.length, rgb});
    }
    return out;
}

class CommunityModels : public qvcore_testing::CoreTestEnvironment {
protected:
    void signIn(bool signedIn) {
        auto profile = QVProfile::initWithUserID("10231");
        profile->isLogged = signedIn;
        QVProfile::setCurrentProfile(profile);
    }
};

TEST_F(CommunityModels, PersonalTaskListKeepsStagesInCaseInsensitiveKeyOrder) {
    auto tasks = QVCommunityTaskObject::arrayWithDic(json(R"({"t": 0, "data": [
        {"pid": 1, "id": 11, "ty": 2, "n": "累计观看", "cur": 4, "max": 10, "tc": 3},
        {"pid": "2", "ty": 1, "data": {
            "2": {"id": 22, "d": "第二档", "tc": 5, "re": 1},
            "10": {"id": 210, "d": "第十档", "tc": 7, "re": 0},
            "B": {"id": 23, "d": "第三档"}}},
        "not a task"]})"));
    ASSERT_EQ(tasks.size(), 4u);
    struct Expected {
        const char* id;
        const char* pid;
        std::uint64_t type;
        const char* content;
        std::int64_t re;
        std::uint64_t status;
    } expected[] = {
        {"11", "1", 2, "累计观看(4/10)", -1, 0},
        {"210", "2", 1, "第十档(1/1)", 0, 2},
        {"22", "2", 1, "第二档(1/1)", 1, 1},
        {"23", "2", 1, "第三档(0/1)", -1, 0},
    };
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(tasks[i]->taskIdText(), expected[i].id);
        EXPECT_EQ(tasks[i]->pid->utf8(), expected[i].pid);
        EXPECT_EQ(tasks[i]->taskType, expected[i].type);
        EXPECT_EQ(tasks[i]->contentDesc(), expected[i].content);
        EXPECT_EQ(tasks[i]->receiveCount, expected[i].re);
        EXPECT_EQ(tasks[i]->progressStatus(), expected[i].status);
    }
    EXPECT_EQ(tasks[0]->imageName(), "dailytask_time");
    EXPECT_EQ(tasks[1]->imageName(), "dailytask_star");
    EXPECT_TRUE(QVCommunityTaskObject::arrayWithDic(nullptr).empty());
    EXPECT_TRUE(QVCommunityTaskObject::arrayWithDic(json(R"({"data": {"x": 1}})")).empty());
    EXPECT_TRUE(QVCommunityTaskObject::arrayWithAccumlate(json(R"({"pid": 1})")).empty());
}

TEST_F(CommunityModels, TaskRewardStateGivesTheButtonsLook) {
    struct Case {
        const char* body;
        std::uint64_t status;
        const char* right;
        const char* fill;
        const char* border;
        const char* rightColor;
        bool enabled;
    } cases[] = {
        {R"({"id": 1, "ty": 1, "n": "a", "tc": 3})", 0, "活跃+3", "ffffff", "cccccc", "CCCCCC", false},
        {R"({"id": 1, "ty": 1, "n": "a", "tc": 3, "re": 2})", 1, "活跃+3", "ffd855", "ffd855", "000000", true},
        {R"({"id": 1, "ty": 1, "n": "a", "tc": 3, "re": 0})", 2, "已领取", "f5f5f5", "cccccc", "9d9e9f", false},
        {R"({"id": 1, "ty": 3, "n": "a", "tc": 3, "re": 0})", 0, "活跃+3", "ffffff", "cccccc", "CCCCCC", false},
        {R"({"id": 1, "ty": 3, "n": "a", "tc": 3, "re": 4})", 1, "活跃+3", "ffd855", "ffd855", "000000", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto task = QVCommunityTaskObject::initOnceWithDic(json(c.body));
        EXPECT_EQ(task->progressStatus(), c.status);
        EXPECT_EQ(task->rightDesc(), c.right);
        EXPECT_EQ(task->fillColor(), *gfx::Color::fromHex(c.fill));
        EXPECT_EQ(task->borderColor(), *gfx::Color::fromHex(c.border));
        EXPECT_EQ(task->rightDescColor(), *gfx::Color::fromHex(c.rightColor));
        EXPECT_EQ(task->enabled(), c.enabled);
    }
    auto empty = QVCommunityTaskObject::initOnceWithDic(json("[1, 2]"));
    EXPECT_FALSE(empty->taskId);
    EXPECT_EQ(empty->receiveCount, 0);
}

TEST_F(CommunityModels, ProgressAndStatePushesChangeOnlyWhatTheyCarry) {
    auto task = QVCommunityTaskObject::initOnceWithDic(json(R"({"id": 5, "ty": 2, "cur": 1, "max": 3})"));
    task->updateByDic(json(R"({"ty": 3, "re": 1, "cur": 9})"));
    EXPECT_EQ(task->receiveCount, 1);
    EXPECT_EQ(task->current, 1);
    task->updateByDic(json(R"({"cur": 2})"));
    EXPECT_EQ(task->receiveCount, -1);
    EXPECT_EQ(task->current, 2);
    task->updateByDic(nullptr);
    EXPECT_EQ(task->current, 2);

    auto teams = QVCommunityTeamTaskObject::arrayWithList(json(R"([
        {"id": 7, "ty": 3, "n": "热情环", "d": "送出热情环", "s": 1, "c": 2, "g": 10, "t": 60, "r": "抱抱"}, 3])"));
    ASSERT_EQ(teams.size(), 1u);
    auto team = teams[0];
    EXPECT_EQ(team->taskIdText(), "7");
    EXPECT_EQ(team->taskType, 3u);
    EXPECT_EQ(team->teamTaskStatus, 1u);
    EXPECT_EQ(team->childPurpose, 10);
    EXPECT_EQ(team->restTime, 60);
    EXPECT_EQ(team->rewardDesc->utf8(), "抱抱");
    // A once-only team task announced without "re" waits to be earned; it is not "已领取".
    auto added = QVCommunityTeamTaskObject::arrayWithList(json(R"([{"id": 8, "ty": 1, "n": "冲榜", "tc": 2}])"));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->progressStatus(), 0u);
    EXPECT_EQ(added[0]->rightDesc(), "活跃+2");
    EXPECT_FALSE(added[0]->enabled());
    team->updateStatusDic(json(R"({"s": 2, "c": 4, "d": "", "t": 0, "g": 12})"));
    EXPECT_EQ(team->teamTaskStatus, 2u);
    EXPECT_EQ(team->current, 4);
    EXPECT_EQ(team->teamTaskDesc->utf8(), "送出热情环");
    EXPECT_EQ(team->childPurpose, 12);
    EXPECT_EQ(team->childProcess, 2);  // the panel resets it

    QVCommunityTaskSelectorObject selector;
    selector.setPersonalTaskBadgeCount(-5);
    selector.setTeamTaskBadgeCount(2);
    EXPECT_EQ(selector.personalTaskBadgeCount(), 0);
    EXPECT_EQ(selector.teamTaskBadgeCount(), 2);
}

TEST_F(CommunityModels, HotCircleMergeKeepsNegativesAndZeroesMissingKeys) {
    signIn(true);
    QVCommunityHotCricleObject hot;
    hot.todayResidueNumber = 100;
    hot.updateWithInitDictionary(json(R"({"body": {"c": 3, "t": 5, "a": 1, "l": 1}})"));
    EXPECT_EQ(hot.todayNumber(), 3u);
    EXPECT_EQ(hot.tomorromNumber(), 3u);
    EXPECT_EQ(hot.myNumber, 5u);
    EXPECT_EQ(hot.todayResidueNumber, 0u);  // missing "pc" is 0, not the 100 it started with
    EXPECT_FALSE(hot.message);
    EXPECT_EQ(hot.getButtonNomalTitle(), "今日可以领取3个");
    EXPECT_TRUE(hot.getButtonIsEnable());
    EXPECT_EQ(hot.tomorromText(), "明日可领取3个");
    auto mine = hot.myNumberText();
    EXPECT_EQ(mine->string(), "热情环5个");
    EXPECT_EQ(colouredStretches(*mine, 0x2D2D2D), (std::vector<Stretch>{{3, 1, 0x7BC8E0}}));

    hot.updateWithDictionary(json(R"({"c": -1, "t": -1, "f": -1, "a": -1, "l": -1, "pc": 40, "msg": "好"})"));
    EXPECT_EQ(hot.todayNumber(), 3u);
    EXPECT_EQ(hot.myNumber, 5u);
    EXPECT_TRUE(hot.isFollowing);
    EXPECT_EQ(hot.todayResidueNumber, 40u);
    EXPECT_EQ(hot.message->utf8(), "好");

    // "o" 1 never raises the owned count: the whole body is dropped.
    hot.showAnimation = true;
    hot.updateWithDictionary(json(R"({"o": 1, "t": 9, "c": 0, "a": 1, "l": 1, "pc": 40})"));
    EXPECT_EQ(hot.myNumber, 5u);
    EXPECT_EQ(hot.todayNumber(), 3u);
    EXPECT_FALSE(hot.showAnimation);
    hot.updateWithDictionary(json(R"({"o": 1, "t": 4, "c": 3, "a": 1, "l": 1, "pc": 39})"));
    EXPECT_EQ(hot.myNumber, 4u);
    EXPECT_EQ(hot.todayResidueNumber, 39u);

    // A claim arms the animation with the number just claimed.
    hot.updateWithTakeDictionary(json(R"({"c": 0, "t": 7, "f": 1, "a": 1, "l": 1, "pc": 39})"));
    EXPECT_TRUE(hot.showAnimation);
    EXPECT_EQ(hot.animateText->utf8(), "热情环+3");
    EXPECT_EQ(hot.tomorromNumber(), 0u);
    EXPECT_FALSE(hot.getButtonIsEnable());
    EXPECT_EQ(hot.getButtonDesableTitle(), "今日已领取");
    EXPECT_EQ(hot.getButtonNomalTitle(), "LOL");

    hot.isMeetTheConditions = false;
    EXPECT_EQ(hot.getButtonDesableTitle(), "升级活跃LV3领取每日热情环");
    EXPECT_EQ(hot.tomorromText(), "");
    EXPECT_EQ(hot.myNumberText()->string(), "热情环");
    signIn(false);
    EXPECT_EQ(hot.getButtonDesableTitle(), "关注主播领取每日免费热情环");

    // Empty and malformed bodies change nothing.
    const auto before = hot.myNumber;
    for (auto body : {"{}", "[]", "\"x\""}) {
        hot.updateWithDictionary(json(body));
        hot.updateWithTakeDictionary(json(body));
        hot.updateWithInitDictionary(json(body));
    }
    hot.updateWithInitDictionary(json(R"({"body": {}})"));
    hot.updateWithInitDictionary(json(R"({"c": 1, "t": 1})"));
    EXPECT_EQ(hot.myNumber, before);
}

TEST_F(CommunityModels, CircleRepliesPushesToastsAndStageRenames) {
    signIn(true);
    auto rank = QVCommunityRankObject::makeWithCircles();
    auto consume = rank->circleOfType(0);
    auto active = rank->circleOfType(1);
    EXPECT_FALSE(rank->circleOfType(2));
    EXPECT_EQ(consume->toast()->string(), "消费星币点亮你的消费等级");

    consume->updateGoldByDic(json(R"({"body": {"rs": {"ul": 2, "rk": 7, "ue": 8000, "se": 5000, "ee": 20000, "mi": 3}}})"));
    EXPECT_EQ(consume->level, 2);
    EXPECT_EQ(consume->medalId->utf8(), "3");
    auto toast = consume->toast();
    EXPECT_EQ(toast->string(), "还需1.2万星币升级消费LV3");
    EXPECT_EQ(colouredStretches(*toast, std::nullopt), (std::vector<Stretch>{{10, 5, 0xF39700}}));
    consume->updateGoldByDic(json(R"({"body": {}})"));  // no "rs": unchanged
    EXPECT_EQ(consume->level, 2);

    active->initActiveStageArray(json(R"({"roomid": "20004", "body": {"rs": {"sgs": [
        {"sg": 1, "sgn": "路人"}, {"sg": 2, "sgn": "铁粉"}]}}})"));
    EXPECT_EQ(active->roomId->utf8(), "20004");
    active->updateActiveByDic(json(R"({"body": {"rs": {"ul": 2, "us": 1, "ns": 2, "ue": 100, "se": 0, "ee": 12100, "isF": 1}}})"));
    EXPECT_EQ(active->title(), "路人");
    toast = active->toast();
    EXPECT_EQ(toast->string(), "还需1.2万活跃值升级铁粉LV3");
    EXPECT_EQ(colouredStretches(*toast, std::nullopt), (std::vector<Stretch>{{11, 5, 0x8BC44A}}));

    active->updateActiveStageArray(json(R"({"sg": 2, "sgn": "挚爱"})"));
    EXPECT_EQ(active->nextStageName(), "挚爱");
    active->updateActiveStageArray(json(R"({"sg": 9, "sgn": "新档"})"));  // unknown: nothing added
    EXPECT_EQ(UserGlobalSetting::medalStageArray("20004", QVCommunityActiveStageObject::archivedListClasses())->count(), 2u);

    active->updateActiveByBody(json(R"({"ul": 2, "ue": 100, "ee": 50, "isF": 1})"));
    EXPECT_EQ(active->toast()->string(), "已达到当前最高级别");
    active->updateActiveByBody(json(R"({"ul": 2})"));
    EXPECT_EQ(active->toast()->string(), "关注播客开启你的活跃等级");
    signIn(false);
    EXPECT_EQ(consume->toast()->string(), "登录开启你的消费等级");
}

TEST_F(CommunityModels, CommunityLevelTexts) {
    QVCommunityLevelObject level;
    level.updataWithInitDictionary(json(R"({"body": {"l": 3, "exp": 1200, "nexp": 5000, "pal": 5, "p": 2, "np": 10}})"));
    EXPECT_EQ(level.levelText(), "LV.3");
    EXPECT_EQ(level.pami, 0u);
    auto honor = level.honorAttributedText();
    EXPECT_EQ(honor->string(), "升级需荣誉值：1200/5000");
    EXPECT_EQ(colouredStretches(*honor, 0x2D2D2D), (std::vector<Stretch>{{7, 9, 0xF39700}}));
    EXPECT_EQ(level.upgradeAttributedText()->string(), "升级需活跃LV5及以上用户：2/10人");
    level.updataWithDictionary(json(R"({"exp": 1300, "l": 9})"));
    EXPECT_EQ(level.currentExperience, 1300);
    EXPECT_EQ(level.levelNumber, 3u);
    level.updataWithInitDictionary(json(R"({"body": "x"})"));
    EXPECT_EQ(level.levelNumber, 3u);
}

TEST_F(CommunityModels, PondTextsColourTheirAmounts) {
    struct Case {
        std::int64_t wealth, count, coins;
        const char* wealthText;
        std::vector<Stretch> wealthColours;
        const char* bottomText;
        std::vector<Stretch> bottomColours;
    } cases[] = {
        {123456, 12, 5000, "社团财富: 12.3万星币", {{6, 5, 0xF39700}}, "我已抢到12个红包,共5000星币",
         {{4, 2, 0xF39700}, {11, 4, 0xF39700}}},
        {20000, 0, 30000, "社团财富: 2万星币", {{6, 2, 0xF39700}}, "我已抢到0个红包,共3万星币",
         {{4, 1, 0xF39700}, {10, 2, 0xF39700}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wealthText);
        QVCommunityWealthObject wealth;
        wealth.wealth = c.wealth, wealth.paperCount = c.count, wealth.paperCoin = c.coins;
        EXPECT_EQ(wealth.wealthDescription()->string(), c.wealthText);
        EXPECT_EQ(colouredStretches(*wealth.wealthDescription(), std::nullopt), c.wealthColours);
        EXPECT_EQ(wealth.bottomDesc()->string(), c.bottomText);
        EXPECT_EQ(colouredStretches(*wealth.bottomDesc(), std::nullopt), c.bottomColours);
    }
    QVCommunityWealthObject wealth;
    wealth.updatePondaByDic(json(R"({"body": {"pc": 10, "ap": 1}})"));
    EXPECT_TRUE(wealth.isSendingPaper);  // no "ca"
    EXPECT_TRUE(wealth.isSendRole);
    auto pond = std::make_shared<RMPondDataModel>();
    pond->pondCoins = 99, pond->currentAccess = true;
    wealth.updatePondaWithPondData(pond);
    EXPECT_EQ(wealth.wealth, 99);
    EXPECT_FALSE(wealth.isSendingPaper);
    EXPECT_FALSE(wealth.isSendRole);
    wealth.updateMyPacketByDic(json(R"({"nobody": 1})"));
    EXPECT_EQ(wealth.paperCount, 0);
}

TEST_F(CommunityModels, NoticeGroupColoursAndRowModels) {
    QVCommunityNoticeObject notice;
    notice.updateByDic(json(R"({"body": {"m": "今晚八点", "rs": {"ise": 1}}})"));
    EXPECT_EQ(notice.content->utf8(), "今晚八点");
    EXPECT_TRUE(notice.isEdit);
    notice.updateByDic(json(R"({"body": {}})"));
    EXPECT_EQ(notice.content->utf8(), "");
    EXPECT_TRUE(notice.isEdit);  // no "rs": kept
    notice.updateByDic(json(R"({"m": "x"})"));
    EXPECT_EQ(notice.content->utf8(), "");

    auto colours = modelWithJSON<QVCommunityGroupColorObject>(json(
        R"({"cur": 3, "color": [{"id": 3, "color": "ff0000"}, {"id": 4}, {"color": "00ff00"}, {"id": 3, "color": "0000ff"}]})"));
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->getCurrentColor()->utf8(), "0000ff");
    EXPECT_EQ(colours->colorDic->count(), 1u);
    colours->currentId = 4;
    EXPECT_FALSE(colours->getCurrentColor());

    QVCommunityRankCellModel cell;
    EXPECT_EQ(cell.height, 273);
    cell.setMode(3);
    EXPECT_EQ(cell.height, 123);
    cell.height = 1;
    cell.setMode(3);
    EXPECT_EQ(cell.height, 1);
    cell.setMode(0);
    EXPECT_EQ(cell.height, 273);
}

} // namespace
