// The community table's skeleton by role and sign-in, its lookups, the
// daily reset and the task counts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/Community/QVCommunityDataSource.h"
#include "app/FansGroup/Community/QVCommunityHotCricleObject.h"
#include "app/FansGroup/Community/QVCommunityRowObjects.h"
#include "app/FansGroup/Community/QVCommunitySectionObject.h"
#include "app/FansGroup/Community/QVCommunityTaskObject.h"
#include "app/FansGroup/Community/QVCommunityTeamTaskObject.h"
#include "app/FansGroup/Community/QVCommunityWealthObject.h"
#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "platform/base/String.h"

namespace {

class CommunityDataSource : public qvcore_testing::CoreTestEnvironment {
protected:
    void signIn(bool signedIn) {
        auto profile = QVProfile::initWithUserID("10231");
        profile->isLogged = signedIn;
        QVProfile::setCurrentProfile(profile);
    }
    static std::vector<std::uint64_t> sectionTypes(const QVCommunityDataSource& source) {
        std::vector<std::uint64_t> types;
        for (const auto& section : source.sections())
            types.push_back(std::dynamic_pointer_cast<QVCommunitySectionObject>(section)->communitySectionType);
        return types;
    }
    static std::vector<std::string> taskNames(const QVCommunityDataSource& source) {
        std::vector<std::string> names;
        for (const auto& item : source.getCommunitySectionObject(3)->items())
            if (auto task = std::dynamic_pointer_cast<QVCommunityTaskObject>(item)) names.push_back(task->name->utf8());
        return names;
    }
};

TEST_F(CommunityDataSource, SkeletonFollowsRoleSignInAndTheTaskFlag) {
    struct Case {
        const char* name;
        std::uint64_t role;
        bool signedIn;
        bool team;
        std::vector<std::uint64_t> sections;
        const char* taskTitle;
        std::size_t taskRows;
        const char* firstTask;
    } cases[] = {
        {"viewer signed in, personal", 0, true, false, {0, 2, 3, 4}, "每日任务(关注可开启任务)", 10, "累计观看直播10分钟"},
        {"viewer signed out, team", 0, false, true, {0, 1, 2, 3, 4}, "每日任务(关注可开启任务)", 4, "秀出热情"},
        {"anchor", 4, true, false, {0, 3, 4}, "多人任务", 3, "秀出热情"},
        {"anchor signed out", 4, false, false, {0, 1, 3, 4}, "多人任务", 3, "秀出热情"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(c.signedIn);
        QVCommunityDataSource source;
        source.userRole = c.role;
        bool called = false;
        source.loadFakeData([&](bool success, const std::optional<base::Error>& error) {
            called = success && !error;
        }, c.team);
        EXPECT_TRUE(called);
        EXPECT_EQ(sectionTypes(source), c.sections);
        EXPECT_EQ(source.getCommunityTitleObject(3)->title->utf8(), c.taskTitle);
        EXPECT_EQ(source.getCommunitySectionObject(3)->items().size(), c.taskRows);
        EXPECT_EQ(taskNames(source).front(), c.firstTask);
        EXPECT_EQ(source.getCommunityTaskAllCount(), static_cast<std::int64_t>(c.taskRows) - 2);
        EXPECT_EQ(source.getCommunityTaskFinishCount(), 0);
        EXPECT_EQ(static_cast<bool>(source.getCommunityTaskSelectorObject()), c.role != 4);
        EXPECT_EQ(static_cast<bool>(source.getCommunityRankCircleObject(1)), c.role != 4);
        EXPECT_TRUE(source.getCommunityWealthObject());
        EXPECT_TRUE(source.getCommunityNoticeObject());
    }
}

TEST_F(CommunityDataSource, LookupsResetAndTitles) {
    signIn(true);
    QVCommunityDataSource source;
    source.loadFakeData(nullptr, false);
    EXPECT_EQ(source.getCommunityRankCircleObject(0)->type, 0u);
    EXPECT_EQ(source.getCommunityRankCircleObject(1)->type, 1u);
    EXPECT_FALSE(source.getCommunityRankCircleObject(2));
    EXPECT_EQ(source.getCommunityHotCricleObject()->todayResidueNumber, 100u);
    EXPECT_EQ(source.getCommunityTitleObject(2)->desc->utf8(), "什么是社团");
    EXPECT_FALSE(source.getCommunityHotCircleSendObject());

    source.setAllBadgeCount(-5);
    EXPECT_EQ(source.allBadgeCount(), 0);

    auto personal = QVCommunityTaskObject::initOnceWithDic(nullptr);
    personal->taskId = base::String::make("7");
    personal->receiveCount = 1;
    personal->current = 3;
    auto team = std::make_shared<QVCommunityTeamTaskObject>();
    team->taskId = base::String::make("7");
    team->receiveCount = 2;
    auto other = std::make_shared<QVCommunityTeamTaskObject>();
    other->taskId = base::String::make("8");
    auto send = std::make_shared<QVCommunityHotCircleSendObject>();
    source.teamTaskArray = {team, send, other};
    EXPECT_EQ(source.getCommunityTaskObject("7"), team);  // no personal list yet
    source.personalTaskArray.emplace({personal});
    EXPECT_EQ(source.getCommunityTaskObject("7"), personal);
    EXPECT_EQ(source.getCommunityTaskObject("8"), other);
    EXPECT_FALSE(source.getCommunityTaskObject("9"));
    EXPECT_EQ(source.getCommunityHotCircleSendObject(), send);

    source.cleanTask();
    for (const auto& task : {personal, std::static_pointer_cast<QVCommunityTaskObject>(team)}) {
        EXPECT_EQ(task->receiveCount, -1);
        EXPECT_EQ(task->current, 0);
    }

    source.setCommunityTaskTitle(true);
    EXPECT_EQ(source.getCommunityTitleObject(3)->title->utf8(), "每日任务");
    source.setCommunityTaskTitle(false);
    EXPECT_EQ(source.getCommunityTitleObject(3)->title->utf8(), "每日任务(关注可开启任务)");
    source.userRole = 4;
    source.setCommunityTaskTitle(true);
    EXPECT_EQ(source.getCommunityTitleObject(3)->title->utf8(), "多人任务");

    // A reload keeps the task lists, the badge and the role.
    source.loadFakeData(nullptr, true);
    EXPECT_EQ(source.getCommunityTaskObject("7"), personal);
    EXPECT_EQ(source.userRole, 4u);
}

} // namespace
