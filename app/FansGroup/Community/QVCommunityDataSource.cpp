#include "app/FansGroup/Community/QVCommunityDataSource.h"

#include "app/FansGroup/Community/CommunityText.h"
#include "app/BaseUI/BaseTableViewCellClass.h"
#include "app/FansGroup/Community/QVCommunityCell.h"
#include "app/FansGroup/Community/QVCommunityHotCircleCells.h"
#include "app/FansGroup/Community/QVCommunityHotCricleObject.h"
#include "app/FansGroup/Community/QVCommunityRankCell.h"
#include "app/FansGroup/Community/QVCommunitySimpleCells.h"
#include "app/FansGroup/Community/QVCommunityTaskCells.h"
#include "app/FansGroup/Community/QVCommunityTeamTaskCell.h"
#include "app/FansGroup/Community/QVCommunityWealthCells.h"
#include "app/FansGroup/Community/QVCommunityLevelObject.h"
#include "app/FansGroup/Community/QVCommunityNoticeObject.h"
#include "app/FansGroup/Community/QVCommunityRankObject.h"
#include "app/FansGroup/Community/QVCommunityRowObjects.h"
#include "app/FansGroup/Community/QVCommunitySectionObject.h"
#include "app/FansGroup/Community/QVCommunityTaskObject.h"
#include "app/FansGroup/Community/QVCommunityTeamTaskObject.h"
#include "app/FansGroup/Community/QVCommunityWealthObject.h"
#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVCommunityDataSource, QV_PROPERTY(userRole))

namespace {


std::shared_ptr<QVCommunityTitleObject> communityTitle(const char* title, const char* desc, bool hasLine) {
    auto made = std::make_shared<QVCommunityTitleObject>();
    made->title = base::String::make(title);
    if (desc) made->desc = base::String::make(desc);
    made->hasLine = hasLine;
    return made;
}

} // namespace

template <class T>
std::shared_ptr<T> QVCommunityDataSource::firstIn(std::uint64_t type) const {
    auto section = getCommunitySectionObject(type);
    if (!section) return nullptr;
    for (const auto& item : section->items())
        if (auto found = std::dynamic_pointer_cast<T>(item)) return found;
    return nullptr;
}

void QVCommunityDataSource::loadFakeData(const std::function<void(bool, const std::optional<base::Error>&)>& completion,
                                         bool isTeamTask) {
    std::vector<std::shared_ptr<BaseTableViewSectionObject>> made;
    const bool anchor = userRole == kCommunityAnchorRole;

    auto notice = QVCommunitySectionObject::initWithSectionType(0);
    auto noticeObject = std::make_shared<QVCommunityNoticeObject>();
    noticeObject->content = base::String::make("欢迎来到我们的小社团,做任务,送礼物,填满小金库,抢红包!");
    notice->items().push_back(noticeObject);
    made.push_back(notice);

    auto user = QVApp::sharedApp().currentUser();
    if (user && !user->isLogined()) {
        auto login = QVCommunitySectionObject::initWithSectionType(1);
        auto prompt = std::make_shared<QVCommunityLoginObject>();
        prompt->content = base::String::make("快来登录,开启你的社团身份");
        login->items().push_back(prompt);
        made.push_back(login);
    }

    if (!anchor) {
        auto mine = QVCommunitySectionObject::initWithSectionType(2);
        mine->items().push_back(communityTitle("我的信息", "什么是社团", true));
        mine->items().push_back(QVCommunityRankObject::makeWithCircles());
        auto hot = std::make_shared<QVCommunityHotCricleObject>();
        hot->todayResidueNumber = 100;
        mine->items().push_back(hot);
        made.push_back(mine);
    }

    auto tasks = QVCommunitySectionObject::initWithSectionType(3);
    if (anchor) {
        tasks->items().push_back(communityTitle("多人任务", nullptr, false));
        mockTeamTask(*tasks);
    } else {
        tasks->items().push_back(communityTitle("每日任务(关注可开启任务)", nullptr, false));
        auto selector = std::make_shared<QVCommunityTaskSelectorObject>();
        selector->isTeamTask = isTeamTask;
        tasks->items().push_back(selector);
        if (isTeamTask) mockTeamTask(*tasks);
        else mockPersonalTask(*tasks);
    }
    auto bottom = std::make_shared<QVCommunityTaskBottomObject>();
    bottom->content = base::String::make(kCommunityTaskBottomText);
    tasks->items().push_back(bottom);
    made.push_back(tasks);

    auto info = QVCommunitySectionObject::initWithSectionType(4);
    info->items().push_back(communityTitle("社团信息", nullptr, true));
    info->items().push_back(std::make_shared<QVCommunityLevelObject>());
    info->items().push_back(std::make_shared<QVCommunityWealthObject>());
    made.push_back(info);

    setSections(std::move(made));
    if (completion) completion(true, std::nullopt);
}

const BaseTableViewCellClass& QVCommunityDataSource::tableViewCellClassForObject(ui::TableView& tableView,
                                                                                const base::ObjectPtr& object) {
    using Cells = BaseTableViewCellClass;
    if (std::dynamic_pointer_cast<QVCommunityNoticeObject>(object)) return Cells::of<QVCommunityNoticeCell>();
    if (std::dynamic_pointer_cast<QVCommunityLoginObject>(object)) return Cells::of<QVCommunityLoginCell>();
    if (std::dynamic_pointer_cast<QVCommunityTitleObject>(object)) return Cells::of<QVCommunityTitleCell>();
    if (std::dynamic_pointer_cast<QVCommunityRankObject>(object)) return Cells::of<QVCommunityRankCell>();
    if (std::dynamic_pointer_cast<QVCommunityHotCricleObject>(object)) return Cells::of<QVCommunityHotCricleCell>();
    if (std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(object)) return Cells::of<QVCommunityTeamTaskCell>();
    if (std::dynamic_pointer_cast<QVCommunityTaskObject>(object)) return Cells::of<QVCommunityTaskCell>();
    if (std::dynamic_pointer_cast<QVCommunityLevelObject>(object)) return Cells::of<QVCommunityLevelCell>();
    if (std::dynamic_pointer_cast<QVCommunityWealthObject>(object)) return Cells::of<QVCommunityWealthCell>();
    if (std::dynamic_pointer_cast<QVCommunityTaskBottomObject>(object)) return Cells::of<QVCommunityTaskBottomCell>();
    if (std::dynamic_pointer_cast<QVCommunityTaskSelectorObject>(object)) return Cells::of<QVCommunityTaskSelectorCell>();
    if (std::dynamic_pointer_cast<QVCommunityHotCircleSendObject>(object))
        return Cells::of<QVCommunityHotCircleSendCell>();
    if (std::dynamic_pointer_cast<QVCommutnityAnchorTaskTitleObject>(object))
        return Cells::of<QVCommutnityAnchorTaskTitleCell>();
    return BaseTableViewDataSource::tableViewCellClassForObject(tableView, object);
}

void QVCommunityDataSource::tableViewCellWillAppearAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                               const ui::IndexPath& indexPath) {
    if (auto* row = dynamic_cast<QVCommunityCell*>(&cell)) row->setDelegate(delegate);
    BaseTableViewDataSource::tableViewCellWillAppearAtIndexPath(tableView, cell, indexPath);
}

void QVCommunityDataSource::mockTeamTask(QVCommunitySectionObject& section) const {
    auto task = std::make_shared<QVCommunityTeamTaskObject>();
    task->name = base::String::make("秀出热情");
    task->current = 0;
    task->max = 3;
    task->teamTaskDesc = base::String::make("30分钟内，当前频道累积积攒300热情度");
    task->teamTaskStatus = 0;
    section.items().push_back(task);
}

void QVCommunityDataSource::mockPersonalTask(QVCommunitySectionObject& section) const {
    struct Placeholder {
        const char* name;
        std::uint64_t type;
        std::int64_t max;
        std::int64_t experience;
    } placeholders[] = {
        {"累计观看直播10分钟", 1, 0, 1},
        {"累计观看直播30分钟", 1, 0, 1},
        {"累计观看直播90分钟", 1, 0, 2},
        {"一次性赠送10颗星星", 2, 2, 1},
        {"在一次性赠送50颗星星", 2, 1, 3},
        {"赠送任意数量礼物,不包括包裹内的礼物", 2, 1, 2},
        {"在移动端,完成当前播客的动态墙签到", 2, 1, 1},
    };
    for (const auto& placeholder : placeholders) {
        auto task = std::make_shared<QVCommunityTaskObject>();
        task->name = base::String::make(placeholder.name);
        task->taskType = placeholder.type;
        task->max = placeholder.max;
        task->receiveExperience = placeholder.experience;
        task->receiveCount = -1;
        section.items().push_back(task);
    }
}

std::shared_ptr<QVCommunitySectionObject> QVCommunityDataSource::getCommunitySectionObject(std::uint64_t type) const {
    for (const auto& section : sections()) {
        auto community = std::dynamic_pointer_cast<QVCommunitySectionObject>(section);
        if (community && community->communitySectionType == type) return community;
    }
    return nullptr;
}

std::shared_ptr<QVCommunityNoticeObject> QVCommunityDataSource::getCommunityNoticeObject() const {
    return firstIn<QVCommunityNoticeObject>(0);
}

std::shared_ptr<QVCommunityRankObject> QVCommunityDataSource::getCommunityRankObject() const {
    return firstIn<QVCommunityRankObject>(2);
}

std::shared_ptr<QVComunityRankCircleObject> QVCommunityDataSource::getCommunityRankCircleObject(std::uint64_t type) const {
    auto rank = getCommunityRankObject();
    return rank ? rank->circleOfType(type) : nullptr;
}

std::shared_ptr<QVCommunityHotCricleObject> QVCommunityDataSource::getCommunityHotCricleObject() const {
    return firstIn<QVCommunityHotCricleObject>(2);
}

std::shared_ptr<QVCommunityLevelObject> QVCommunityDataSource::getCommunityLevelObject() const {
    return firstIn<QVCommunityLevelObject>(4);
}

std::shared_ptr<QVCommunityWealthObject> QVCommunityDataSource::getCommunityWealthObject() const {
    return firstIn<QVCommunityWealthObject>(4);
}

std::shared_ptr<QVCommunityTitleObject> QVCommunityDataSource::getCommunityTitleObject(std::uint64_t type) const {
    return firstIn<QVCommunityTitleObject>(type);
}

std::shared_ptr<QVCommunityTaskSelectorObject> QVCommunityDataSource::getCommunityTaskSelectorObject() const {
    return firstIn<QVCommunityTaskSelectorObject>(3);
}

std::shared_ptr<QVCommunityHotCircleSendObject> QVCommunityDataSource::getCommunityHotCircleSendObject() const {
    for (const auto& item : teamTaskArray)
        if (auto found = std::dynamic_pointer_cast<QVCommunityHotCircleSendObject>(item)) return found;
    return nullptr;
}

std::shared_ptr<QVCommunityTaskObject> QVCommunityDataSource::getCommunityTaskObject(const std::string& taskId) const {
    if (personalTaskArray) {
        for (const auto& task : *personalTaskArray)
            if (task && task->taskIdText() == taskId) return task;
    }
    for (const auto& item : teamTaskArray) {
        auto team = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(item);
        if (team && team->taskIdText() == taskId) return team;
    }
    return nullptr;
}

void QVCommunityDataSource::cleanTask() {
    auto reset = [](QVCommunityTaskObject& task) {
        task.current = 0;
        task.receiveCount = -1;
    };
    if (personalTaskArray) {
        for (const auto& task : *personalTaskArray)
            if (task) reset(*task);
    }
    for (const auto& item : teamTaskArray)
        if (auto task = std::dynamic_pointer_cast<QVCommunityTaskObject>(item)) reset(*task);
}

std::int64_t QVCommunityDataSource::getCommunityTaskFinishCount() const {
    auto section = getCommunitySectionObject(3);
    if (!section) return 0;
    std::int64_t count = 0;
    for (const auto& item : section->items()) {
        auto task = std::dynamic_pointer_cast<QVCommunityTaskObject>(item);
        if (task && task->progressStatus() != 0) ++count;
    }
    return count;
}

std::int64_t QVCommunityDataSource::getCommunityTaskAllCount() const {
    auto section = getCommunitySectionObject(3);
    if (!section || section->items().size() <= 2) return 0;
    return static_cast<std::int64_t>(section->items().size()) - 2;
}

void QVCommunityDataSource::setCommunityTaskTitle(bool isFollow) {
    auto title = getCommunityTitleObject(3);
    if (!title) return;
    const char* text = userRole == kCommunityAnchorRole ? "多人任务" : isFollow ? "每日任务" : "每日任务(关注可开启任务)";
    title->title = base::String::make(text);
}
