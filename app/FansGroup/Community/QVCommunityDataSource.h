#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseTableViewDataSource.h"
#include "platform/base/Error.h"

class QVCommunitySectionObject;
class QVCommunityNoticeObject;
class QVCommunityRankObject;
class QVComunityRankCircleObject;
class QVCommunityHotCricleObject;
class QVCommunityHotCircleSendObject;
class QVCommunityLevelObject;
class QVCommunityWealthObject;
class QVCommunityTitleObject;
class QVCommunityTaskSelectorObject;
class QVCommunityTaskObject;
class QVCommunityCellDelegate;

// The community panel's table data: its sections (notice, sign-in prompt,
// "我的信息", tasks, "社团信息"), the two task lists and the task badge
// count; the skeleton shown before any reply, placeholder tasks, the daily
// reset and the panel's lookups. Main thread; the panel owns it.
class QVCommunityDataSource : public BaseTableViewDataSource {
    QV_CLASS(QVCommunityDataSource, BaseTableViewDataSource)
public:
    std::uint64_t userRole = 0; // 4 is the anchor
    // Given to every community row; the panel.
    std::weak_ptr<QVCommunityCellDelegate> delegate;
    // The personal tasks; none until the first personal list arrives.
    std::optional<std::vector<std::shared_ptr<QVCommunityTaskObject>>> personalTaskArray;
    // Team tasks, plus the hot-circle sending row and the anchor title row the panel inserts.
    std::vector<base::ObjectPtr> teamTaskArray;

    std::int64_t allBadgeCount() const { return allBadgeCount_; }
    void setAllBadgeCount(std::int64_t count) { allBadgeCount_ = count < 0 ? 0 : count; }

    // Replaces the sections with the skeleton, then calls back (success, no error) before returning.
    void loadFakeData(const std::function<void(bool, const std::optional<base::Error>&)>& completion, bool isTeamTask);
    void mockTeamTask(QVCommunitySectionObject& section) const;
    void mockPersonalTask(QVCommunitySectionObject& section) const;

    // The row class of each row model (a team task before a task).
    const BaseTableViewCellClass& tableViewCellClassForObject(ui::TableView& tableView,
                                                              const base::ObjectPtr& object) override;
    void tableViewCellWillAppearAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                            const ui::IndexPath& indexPath) override;

    // ---- Lookups (null when the section or the row is missing)
    std::shared_ptr<QVCommunitySectionObject> getCommunitySectionObject(std::uint64_t type) const;
    std::shared_ptr<QVCommunityNoticeObject> getCommunityNoticeObject() const;
    std::shared_ptr<QVCommunityRankObject> getCommunityRankObject() const;
    // 0 the consume circle, 1 the active one; null for any other type.
    std::shared_ptr<QVComunityRankCircleObject> getCommunityRankCircleObject(std::uint64_t type) const;
    std::shared_ptr<QVCommunityHotCricleObject> getCommunityHotCricleObject() const;
    std::shared_ptr<QVCommunityLevelObject> getCommunityLevelObject() const;
    std::shared_ptr<QVCommunityWealthObject> getCommunityWealthObject() const;
    std::shared_ptr<QVCommunityTitleObject> getCommunityTitleObject(std::uint64_t type) const;
    std::shared_ptr<QVCommunityTaskSelectorObject> getCommunityTaskSelectorObject() const;
    std::shared_ptr<QVCommunityHotCircleSendObject> getCommunityHotCircleSendObject() const;
    // A personal task first, then a team task, with that id.
    std::shared_ptr<QVCommunityTaskObject> getCommunityTaskObject(const std::string& taskId) const;

    // Every task of both lists back to no progress and nothing earned.
    void cleanTask();
    std::int64_t getCommunityTaskFinishCount() const;
    std::int64_t getCommunityTaskAllCount() const;
    // The task section's title: "多人任务" for the anchor, else by following.
    void setCommunityTaskTitle(bool isFollow);

private:
    template <class T>
    std::shared_ptr<T> firstIn(std::uint64_t type) const;

    std::int64_t allBadgeCount_ = 0;
};
