#pragma once

#include "app/FansGroup/Community/QVCommunityTaskObject.h"

// A team task ("多人任务"): built by the model mapper from a team task list,
// opened and closed by state pushes, counted down by the panel's timer.
// Type 3 is the hot-circle task, types above 4 the anchor's own. Main thread.
class QVCommunityTeamTaskObject : public QVCommunityTaskObject {
    QV_CLASS(QVCommunityTeamTaskObject, QVCommunityTaskObject)
public:
    std::shared_ptr<base::String> teamTaskDesc;      // "d"
    std::uint64_t teamTaskStatus = 0;                // "s": 0 closed, 1 counting, 2 done
    std::int64_t childProcess = 0;                   // "c"
    std::int64_t childPurpose = 0;                   // "g"
    std::int64_t restTime = 0;                       // "t", seconds
    std::shared_ptr<base::String> rewardDesc;        // "r"
    std::shared_ptr<base::String> resetTeamTaskDesc; // "rd"
    std::uint64_t role = 0;                          // the viewer's room role; 4 hides the button

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    // The team tasks of a list; elements that are no dictionaries are skipped.
    static std::vector<std::shared_ptr<QVCommunityTeamTaskObject>> arrayWithList(const base::ObjectPtr& list);

    // A state push for this task; an empty "d" keeps the description.
    void updateStatusDic(const base::ObjectPtr& body);
};
