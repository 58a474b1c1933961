#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/BaseUI/BaseTableViewDataSource.h"
#include "platform/base/Error.h"

class BaseRequest;

// One medal ranking of an anchor (consume or active): one section whose rows
// are the reply's rank objects in order. Main thread.
class QVCommunityMedalDataSource : public BaseTableViewDataSource {
    QV_CLASS(QVCommunityMedalDataSource, BaseTableViewDataSource)
public:
    using Completion = std::function<void(bool, const std::optional<base::Error>&)>;

    QVCommunityMedalDataSource();

    const std::shared_ptr<BaseTableViewSectionObject>& sectionObject() const { return sectionObject_; }
    // Ranking 0 is the consume ranking, any other the active one; a success
    // replaces the rows, a failure keeps them.
    void loadData(Completion completion, std::int64_t ranking, const std::string& anchorId);

    const BaseTableViewCellClass& tableViewCellClassForObject(ui::TableView& tableView,
                                                              const base::ObjectPtr& object) override;

private:
    std::shared_ptr<BaseTableViewSectionObject> sectionObject_;
    std::shared_ptr<BaseRequest> request_;
};
