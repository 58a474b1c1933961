#include "app/FansGroup/Community/QVCommunityMedalDataSource.h"

#include "app/BaseUI/BaseTableViewCellClass.h"
#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "app/FansGroup/Community/QVCommunityMedalCell.h"
#include "app/FansGroup/QVCommunityMedalRankObject.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/MutableArray.h"

QV_REGISTER_CLASS(QVCommunityMedalDataSource)

QVCommunityMedalDataSource::QVCommunityMedalDataSource()
    : sectionObject_(std::make_shared<BaseTableViewSectionObject>()) {
    sections().push_back(sectionObject_);
}

void QVCommunityMedalDataSource::loadData(Completion completion, std::int64_t ranking, const std::string& anchorId) {
    std::weak_ptr<QVCommunityMedalDataSource> weak = std::static_pointer_cast<QVCommunityMedalDataSource>(self());
    auto success = [weak, completion](const std::shared_ptr<base::MutableArray>& items) {
        auto source = weak.lock();
        if (!source) return;
        std::vector<base::ObjectPtr> rows;
        if (items)
            for (const auto& item : *items) rows.push_back(item);
        source->sectionObject_->setItems(std::move(rows));
        if (completion) completion(true, std::nullopt);
    };
    auto failed = [weak, completion](const base::Error& error) {
        if (!weak.lock()) return;
        if (completion) completion(false, error);
    };
    request_ = ranking == 0 ? HomeRequestManager::getCommunityGoldRankWithAnchorId(anchorId, success, failed)
                            : HomeRequestManager::getCommunityActiveRankWithAnchorId(anchorId, success, failed);
}

const BaseTableViewCellClass& QVCommunityMedalDataSource::tableViewCellClassForObject(ui::TableView& tableView,
                                                                                     const base::ObjectPtr& object) {
    if (std::dynamic_pointer_cast<QVCommunityMedalRankObject>(object)) return BaseTableViewCellClass::of<QVCommunityMedalCell>();
    return BaseTableViewDataSource::tableViewCellClassForObject(tableView, object);
}
