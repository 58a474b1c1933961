#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/gfx/Color.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// One personal daily task of the room's community tab, built from the task
// list push and kept current by progress pushes; it only holds data and
// works out what its row shows. Main thread.
class QVCommunityTaskObject : public base::Object {
    QV_CLASS(QVCommunityTaskObject, base::Object)
public:
    std::shared_ptr<base::String> pid;    // "pid", the icon's category
    std::shared_ptr<base::String> taskId; // "id"
    std::uint64_t taskType = 0;           // "ty": 1 once, 2 counted, team tasks more
    std::shared_ptr<base::String> name;   // "n"
    std::int64_t max = 0;                 // "max"
    std::int64_t current = 0;             // "cur"
    std::int64_t receiveExperience = 0;   // "tc"
    std::int64_t receiveCount = 0;        // "re": -1 not earned, 0 collected, >0 ready

    // A task from one dictionary; null leaves the zero task.
    static std::shared_ptr<QVCommunityTaskObject> initOnceWithDic(const base::ObjectPtr& dictionary);
    // One task per stage of a task that pays in stages, in case-insensitive key order.
    static std::vector<std::shared_ptr<QVCommunityTaskObject>> arrayWithAccumlate(const base::ObjectPtr& dictionary);
    // The personal list of a task-list push body.
    static std::vector<std::shared_ptr<QVCommunityTaskObject>> arrayWithDic(const base::ObjectPtr& body);
    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();

    // A progress push for this task.
    void updateByDic(const base::ObjectPtr& body);

    // 0 in progress, 1 reward ready, 2 collected.
    std::uint64_t progressStatus() const;
    std::string contentDesc() const;
    std::string imageName() const;
    std::string rightDesc() const;
    gfx::Color fillColor() const;
    gfx::Color borderColor() const;
    gfx::Color rightDescColor() const;
    bool enabled() const;

    std::string taskIdText() const;
};

// The row switching between personal and team tasks, with a badge for each.
class QVCommunityTaskSelectorObject : public base::Object {
    QV_CLASS(QVCommunityTaskSelectorObject, base::Object)
public:
    bool isTeamTask = false;
    std::int64_t personalTaskBadgeCount() const { return personalTaskBadgeCount_; }
    std::int64_t teamTaskBadgeCount() const { return teamTaskBadgeCount_; }
    // Negative counts are stored as 0.
    void setPersonalTaskBadgeCount(std::int64_t count) { personalTaskBadgeCount_ = count < 0 ? 0 : count; }
    void setTeamTaskBadgeCount(std::int64_t count) { teamTaskBadgeCount_ = count < 0 ? 0 : count; }

private:
    std::int64_t personalTaskBadgeCount_ = 0;
    std::int64_t teamTaskBadgeCount_ = 0;
};

// The footer row of the task section.
class QVCommunityTaskBottomObject : public base::Object {
    QV_CLASS(QVCommunityTaskBottomObject, base::Object)
public:
    std::shared_ptr<base::String> content;
};
