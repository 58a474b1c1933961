#include "app/FansGroup/Community/QVCommunityView.h"

#include <vector>

#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Community/CommunityText.h"
#include "app/FansGroup/Community/QVCommunityDataSource.h"
#include "app/FansGroup/Community/QVCommunityGroupColorObject.h"
#include "app/FansGroup/Community/QVCommunityHotCricleObject.h"
#include "app/FansGroup/Community/QVCommunityLevelObject.h"
#include "app/FansGroup/Community/QVCommunityNoticeObject.h"
#include "app/FansGroup/Community/QVCommunityRowObjects.h"
#include "app/FansGroup/Community/QVCommunitySectionObject.h"
#include "app/FansGroup/Community/QVCommunitySimpleCells.h"
#include "app/FansGroup/Community/QVCommunityTaskObject.h"
#include "app/FansGroup/Community/QVCommunityTeamTaskObject.h"
#include "app/FansGroup/Community/QVCommunityWealthObject.h"
#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/RedPacket/RMShowRedPackRequest.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/CheckedMath.h"
#include "platform/base/Dictionary.h"
#include "app/FansGroup/Community/QVCommunityHotCircleCells.h"
#include "app/FansGroup/Community/QVCommunityTeamTaskCell.h"
#include "app/FansGroup/Community/QVCommunityNoticeInputView.h"
#include "app/FansGroup/Community/QVCommunityPopoverContents.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/NetWork/Socket/SocketIO/SocketIORoomFilter.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/ui/Button.h"
#include "app/Tools/Views/QVPopoverView.h"
#include "platform/base/Array.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Timer.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"

namespace {

constexpr std::int64_t kCommunityDaySeconds = 86400;

QVCommunityView::Sender& communitySender() {
    static QVCommunityView::Sender sender;
    return sender;
}

// The operations the retry pass may run, by their state keys.
const std::map<std::string, void (QVCommunityView::*)()>& communityOperations() {
    static const std::map<std::string, void (QVCommunityView::*)()> operations{
        {"sendEventInitNoticeRequest", &QVCommunityView::sendEventInitNoticeRequest},
        {"sendGroupColorInitRequest", &QVCommunityView::sendGroupColorInitRequest},
        {"_sendEventCommunityHotCircleRequest", &QVCommunityView::_sendEventCommunityHotCircleRequest},
        {"_sendEventCommunityLevelRequest", &QVCommunityView::_sendEventCommunityLevelRequest},
        {"sendEventGoldRequest", &QVCommunityView::sendEventGoldRequest},
        {"sendEventActiveRequest", &QVCommunityView::sendEventActiveRequest},
        {"sendEventPersonalTaskRequest", &QVCommunityView::sendEventPersonalTaskRequest},
        {"sendEventTeamTaskRequest", &QVCommunityView::sendEventTeamTaskRequest},
        {"sendTaskRedBadgeCountRequest", &QVCommunityView::sendTaskRedBadgeCountRequest},
        {"sendEventPondaWealthRequest", &QVCommunityView::sendEventPondaWealthRequest},
        {"sendEventMyPacketWealthRequest", &QVCommunityView::sendEventMyPacketWealthRequest},
        {"sendEventActiveStage", &QVCommunityView::sendEventActiveStage},
    };
    return operations;
}

bool communitySignedIn() {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined();
}

std::shared_ptr<QVCommunityTaskBottomObject> taskBottom() {
    auto bottom = std::make_shared<QVCommunityTaskBottomObject>();
    bottom->content = base::String::make(kCommunityTaskBottomText);
    return bottom;
}

} // namespace

void QVCommunityView::setSenderForTesting(Sender sender) { communitySender() = std::move(sender); }

std::shared_ptr<QVCommunityView> QVCommunityView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVCommunityView>(frame);
    view->buildViews();
    return view;
}

QVCommunityView::QVCommunityView(const gfx::Rect& frame) : ui::View(frame) {}

QVCommunityView::~QVCommunityView() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    if (teamTaskTimer_) teamTaskTimer_->invalidate();
    if (timer_) timer_->invalidate();
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
}

void QVCommunityView::buildViews() {
    auto self = std::static_pointer_cast<QVCommunityView>(shared_from_this());
    dataSource_ = std::make_shared<QVCommunityDataSource>();
    dataSource_->delegate = std::static_pointer_cast<QVCommunityCellDelegate>(self);
    tableView_ = QVTableView::create({0, 0, bounds().width(), bounds().height()}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    tableView_->setSeparatorColor(gfx::Color::clearColor());
    tableView_->setTableFooterView(std::make_shared<ui::View>());
    tableView_->setDataSource(dataSource_);
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    addSubview(tableView_);
    std::weak_ptr<QVCommunityView> weak = self;
    base::NotificationCenter::defaultCenter().addObserver(
        this, std::string(kSocketIONewCommunityMessageNotification), nullptr, [weak](const base::Notification& note) {
            if (auto view = weak.lock()) view->receivSocketIOMessage(note);
        });
}

std::optional<std::int64_t> QVCommunityView::requestState(const std::string& key) const {
    auto found = requestDictionary_.find(key);
    if (found == requestDictionary_.end()) return std::nullopt;
    return found->second;
}

void QVCommunityView::setUserRole(std::uint64_t role) {
    if (role == userRole_) return;
    userRole_ = role;
    dataSource_->userRole = role;
}

// ---- Loading

void QVCommunityView::loadData() {
    bool team = false;
    if (!dataSource_->sections().empty()) {
        auto selector = dataSource_->getCommunityTaskSelectorObject();
        team = selector && selector->isTeamTask;
    }
    dataSource_->loadFakeData([this, team](bool, const std::optional<base::Error>&) { reloadTask(team ? true : userRole_ == kCommunityAnchorRole); },
                              team);
}

void QVCommunityView::reloadTask(bool team) {
    std::weak_ptr<QVCommunityView> weak = std::static_pointer_cast<QVCommunityView>(shared_from_this());
    base::DispatchQueue::main().async([weak, team] {
        auto view = weak.lock();
        if (!view) return;
        for (const char* key : {"sendEventInitNoticeRequest", "sendEventGoldRequest", "sendEventActiveRequest"})
            view->setState(key, 2);
        if (team) {
            if (view->requestState("sendEventTeamTaskRequest") || view->userRole_ == kCommunityAnchorRole)
                view->setState("sendEventTeamTaskRequest", 2);
        } else {
            view->setState("sendEventPersonalTaskRequest", 2);
        }
        for (const char* key : {"sendEventPondaWealthRequest", "sendEventMyPacketWealthRequest", "sendEventActiveStage",
                                "_sendEventCommunityHotCircleRequest", "_sendEventCommunityLevelRequest",
                                "sendTaskRedBadgeCountRequest", "sendGroupColorInitRequest"})
            view->setState(key, 2);
        view->tableView_->reloadData();
    });
    loadFailData();
}

void QVCommunityView::loadFailData() {
    std::weak_ptr<QVCommunityView> weak = std::static_pointer_cast<QVCommunityView>(shared_from_this());
    base::DispatchQueue::main().async([weak] {
        auto view = weak.lock();
        if (!view) return;
        std::vector<std::string> due;
        for (const auto& [key, state] : view->requestDictionary_)
            if (state == 2 && communityOperations().count(key)) due.push_back(key);
        for (const auto& key : due) {
            view->setState(key, 1);
            (view.get()->*communityOperations().at(key))();
        }
    });
}

void QVCommunityView::didTapTab() {
    const char* key = userRole_ == kCommunityAnchorRole ? "sendEventTeamTaskRequest" : "sendEventPersonalTaskRequest";
    if (!requestState(key)) {
        if (userRole_ == kCommunityAnchorRole) sendEventTeamTaskRequest();
        else sendEventPersonalTaskRequest();
    }
    loadFailData();
}

// ---- Requests

void QVCommunityView::send(const std::string& key, std::string_view event, std::shared_ptr<base::Dictionary> params,
                           Reply reply) {
    // A load request keeps the panel until its reply is handled.
    auto self = std::static_pointer_cast<QVCommunityView>(shared_from_this());
    auto completion = [self, key, reply = std::move(reply)](const std::shared_ptr<QVSocketIOResponse>& response) {
        base::DispatchQueue::main().async([self, key, reply, response] {
            self->setState(key, response && response->status == 0 ? 0 : 2);
            if (reply) reply(*self, response);
        });
    };
    if (const auto& sender = communitySender()) sender(event, params, std::move(completion));
    else SocketIOCenterUtility::sendEventRequest(event, params, std::move(completion));
}

namespace {

bool communityOk(const std::shared_ptr<QVSocketIOResponse>& response) { return response && response->status == 0; }

base::ObjectPtr communityData(const std::shared_ptr<QVSocketIOResponse>& response) {
    return response ? response->data : nullptr;
}

} // namespace

void QVCommunityView::sendEventInitNoticeRequest() {
    send("sendEventInitNoticeRequest", "CommunityNoticeGet", nullptr, [](QVCommunityView& view, const auto& response) {
        if (communityOk(response))
            if (auto notice = view.dataSource_->getCommunityNoticeObject()) notice->updateByDic(communityData(response));
        view.updateCommunitySection(0);
    });
}

void QVCommunityView::sendGroupColorInitRequest() {
    send("sendGroupColorInitRequest", "GroupColorInit", nullptr, [](QVCommunityView& view, const auto& response) {
        if (!communityOk(response)) return;
        auto body = qv_objectForKey<base::Dictionary>(ModelValueDictionary(communityData(response)), "body");
        if (auto colours = modelWithDictionary<QVCommunityGroupColorObject>(body)) view.groupColorObj_ = colours;
    });
}

void QVCommunityView::_sendEventCommunityHotCircleRequest() {
    send("_sendEventCommunityHotCircleRequest", "HotCircleInit", nullptr, [](QVCommunityView& view, const auto& response) {
        if (communityOk(response))
            if (auto hot = view.dataSource_->getCommunityHotCricleObject()) hot->updateWithInitDictionary(communityData(response));
        view.updateHotCircleRows();
    });
}

void QVCommunityView::_sendEventCommunityLevelRequest() {
    send("_sendEventCommunityLevelRequest", "CommunityLevelGet", nullptr, [](QVCommunityView& view, const auto& response) {
        if (communityOk(response))
            if (auto level = view.dataSource_->getCommunityLevelObject()) level->updataWithInitDictionary(communityData(response));
        view.updateCommunityLevelCell();
    });
}

void QVCommunityView::sendEventGoldRequest() {
    send("sendEventGoldRequest", "GoldExpUser", nullptr, [](QVCommunityView& view, const auto& response) {
        if (communityOk(response))
            if (auto circle = view.dataSource_->getCommunityRankCircleObject(0)) circle->updateGoldByDic(communityData(response));
        view.updateCommunityRankCircle(0);
    });
}

void QVCommunityView::sendEventActiveRequest() {
    send("sendEventActiveRequest", "ActiveLevelGet", nullptr, [](QVCommunityView& view, const auto& response) {
        if (communityOk(response))
            if (auto circle = view.dataSource_->getCommunityRankCircleObject(1)) circle->updateActiveByDic(communityData(response));
        view.updateCommunityRankCircle(1);
    });
}

void QVCommunityView::sendEventActiveStage() {
    send("sendEventActiveStage", "ActiveStageGet", nullptr, [](QVCommunityView& view, const auto& response) {
        if (communityOk(response))
            if (auto circle = view.dataSource_->getCommunityRankCircleObject(1)) circle->initActiveStageArray(communityData(response));
        view.updateCommunityRankCircle(1);
    });
}

void QVCommunityView::sendEventPersonalTaskRequest() {
    // The list itself comes as a "daily_task_init" push.
    send("sendEventPersonalTaskRequest", "DailyTaskInit", base::Dictionary::make({{"t", base::String::make("0")}}), nullptr);
}

void QVCommunityView::sendEventTeamTaskRequest() {
    send("sendEventTeamTaskRequest", "DailyTaskInit", base::Dictionary::make({{"t", base::String::make("1")}}), nullptr);
}

void QVCommunityView::sendTaskRedBadgeCountRequest() {
    send("sendTaskRedBadgeCountRequest", "TaskRedPointCount", nullptr, [](QVCommunityView& view, const auto& response) {
        if (!communityOk(response)) return;
        auto body = qv_objectForKey<base::Dictionary>(ModelValueDictionary(communityData(response)), "body");
        view.dataSource_->setAllBadgeCount(longLongForKey(ModelValueDictionary(body), "c", 0));
        if (view.updateRedBadgeAction) view.updateRedBadgeAction(view.dataSource_->allBadgeCount());
        view.updateBadge();
        view.updateTaskSelectorCell();
    });
}

void QVCommunityView::sendEventPondaWealthRequest() {
    auto self = std::static_pointer_cast<QVCommunityView>(shared_from_this());
    RMShowRedPackRequest::requestForPondDataWithSuccess(
        [self](const std::string&, const std::shared_ptr<RMPondDataModel>& pond, const std::shared_ptr<base::Dictionary>& data) {
            base::DispatchQueue::main().async([self, pond, data] {
                if (auto wealth = self->dataSource_->getCommunityWealthObject()) wealth->updatePondaWithPondData(pond);
                if (self->wealthAction) self->wealthAction(data);
                self->setState("sendEventPondaWealthRequest", 0);
                self->updateCommunitySection(4);
            });
        },
        [self](const base::Error&) {
            base::DispatchQueue::main().async([self] {
                self->setState("sendEventPondaWealthRequest", 2);
                self->updateCommunitySection(4);
            });
        });
}

void QVCommunityView::sendEventMyPacketWealthRequest() {
    // Only a signed-in viewer has packets of its own; the state keeps its value.
    if (!communitySignedIn()) return;
    auto self = std::static_pointer_cast<QVCommunityView>(shared_from_this());
    RMShowRedPackRequest::requestForMyRedPackWithSuccess(
        [self](const std::string&, const std::shared_ptr<RMMyRedPackModel>& mine, const std::shared_ptr<base::Dictionary>&) {
            base::DispatchQueue::main().async([self, mine] {
                if (auto wealth = self->dataSource_->getCommunityWealthObject()) wealth->updateMyPackedWithMyRedPack(mine);
                self->setState("sendEventMyPacketWealthRequest", 0);
                self->updateCommunitySection(4);
            });
        },
        [self](const base::Error&) {
            base::DispatchQueue::main().async([self] {
                self->setState("sendEventMyPacketWealthRequest", 2);
                self->updateCommunitySection(4);
            });
        });
}

// ---- Rows

void QVCommunityView::updateCommunitySection(std::uint64_t type) {
    auto section = dataSource_->getCommunitySectionObject(type);
    if (!section) return;
    const auto& sections = dataSource_->sections();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i] != section) continue;
        if (static_cast<int>(i) < tableView_->numberOfSections())
            tableView_->reloadSections({static_cast<int>(i)}, ui::TableViewRowAnimation::None);
        else
            tableView_->reloadData();
        return;
    }
}

void QVCommunityView::updateTask() {
    auto section = dataSource_->getCommunitySectionObject(3);
    if (!section) return;
    auto title = dataSource_->getCommunityTitleObject(3);
    auto selector = dataSource_->getCommunityTaskSelectorObject();
    auto& items = section->items();
    items.clear();
    if (title) items.push_back(title);
    if (selector) {
        items.push_back(selector);
        if (selector->isTeamTask) {
            items.insert(items.end(), dataSource_->teamTaskArray.begin(), dataSource_->teamTaskArray.end());
        } else if (dataSource_->personalTaskArray) {
            items.insert(items.end(), dataSource_->personalTaskArray->begin(), dataSource_->personalTaskArray->end());
        }
    } else {
        items.insert(items.end(), dataSource_->teamTaskArray.begin(), dataSource_->teamTaskArray.end());
    }
    items.push_back(taskBottom());
}

void QVCommunityView::showTaskList(bool team) {
    auto section = dataSource_->getCommunitySectionObject(3);
    if (!section) return;
    auto title = dataSource_->getCommunityTitleObject(3);
    auto selector = dataSource_->getCommunityTaskSelectorObject();
    auto& items = section->items();
    items.clear();
    if (title) items.push_back(title);
    if (selector) items.push_back(selector);
    if (team) {
        if (dataSource_->teamTaskArray.empty()) dataSource_->mockTeamTask(*section);
        else items.insert(items.end(), dataSource_->teamTaskArray.begin(), dataSource_->teamTaskArray.end());
    } else {
        if (!dataSource_->personalTaskArray || dataSource_->personalTaskArray->empty()) dataSource_->mockPersonalTask(*section);
        else items.insert(items.end(), dataSource_->personalTaskArray->begin(), dataSource_->personalTaskArray->end());
    }
    items.push_back(taskBottom());
    tableView_->reloadData();
}

void QVCommunityView::cellDidClickPersonalTask(QVCommunityCell&) { showTaskList(false); }

void QVCommunityView::cellDidClickTeamTask(QVCommunityCell&) {
    auto state = requestState("sendEventTeamTaskRequest");
    if (!state || *state == 2) sendEventTeamTaskRequest();
    showTaskList(true);
}

void QVCommunityView::updateBadge() {
    const std::int64_t old = dataSource_->allBadgeCount();
    std::int64_t personal = 0;
    const bool hasPersonal = dataSource_->personalTaskArray && !dataSource_->personalTaskArray->empty();
    if (userRole_ != kCommunityAnchorRole && dataSource_->personalTaskArray) {
        for (const auto& task : *dataSource_->personalTaskArray)
            if (task && task->progressStatus() == 1) personal = base::saturatingAdd(personal, task->receiveCount);
    }
    std::int64_t team = 0;
    for (const auto& item : dataSource_->teamTaskArray) {
        auto task = std::dynamic_pointer_cast<QVCommunityTaskObject>(item);
        if (task && task->progressStatus() == 1) team = base::saturatingAdd(team, task->receiveCount);
    }
    const bool hasTeam = !dataSource_->teamTaskArray.empty();
    std::int64_t count;
    if (hasPersonal && hasTeam) count = base::saturatingAdd(personal, team);
    else if (userRole_ == kCommunityAnchorRole && hasTeam) count = team;
    else count = std::max({old, personal, team});
    dataSource_->setAllBadgeCount(count);
    const std::int64_t stored = dataSource_->allBadgeCount();
    if (auto selector = dataSource_->getCommunityTaskSelectorObject()) {
        selector->setPersonalTaskBadgeCount(personal);
        selector->setTeamTaskBadgeCount(stored - personal);
    }
    if (!updateRedBadgeAction) return;
    if (old < stored) updateRedBadgeAction(stored);
    else if (stored == 0) updateRedBadgeAction(0);
}

void QVCommunityView::addHotCircleSendObject() {
    auto& list = dataSource_->teamTaskArray;
    for (auto it = list.begin(); it != list.end(); ++it) {
        auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(*it);
        if (!task || task->taskType != 3) continue;
        auto send = std::make_shared<QVCommunityHotCircleSendObject>();
        send->hotCircleObject = dataSource_->getCommunityHotCricleObject();
        send->isTaskOpened = task->teamTaskStatus == 1 && userRole_ != kCommunityAnchorRole;
        list.insert(it + 1, send);
        return;
    }
}

std::optional<double> QVCommunityView::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    return dataSource_->rowHeightAtIndexPath(tableView, indexPath);
}

// ---- Pushes

void QVCommunityView::receivSocketIOMessage(const base::Notification& notification) {
    const ModelValueDictionary info(notification.userInfo.get());
    auto data = qv_objectForKey<base::Dictionary>(info, "data");
    auto type = stringForKey(info, "type");
    if (!data || !type || !socketMessageIsForRoom(data, roomId_)) return;
    auto body = qv_objectForKey<base::Dictionary>(ModelValueDictionary(data), "body");
    if (!body) return;
    std::weak_ptr<QVCommunityView> weak = std::static_pointer_cast<QVCommunityView>(shared_from_this());
    base::DispatchQueue::main().async([weak, kind = type->utf8(), body] {
        if (auto view = weak.lock()) view->handleCommunityMessage(kind, body);
    });
}

void QVCommunityView::handleCommunityMessage(const std::string& type, const std::shared_ptr<base::Dictionary>& body) {
    const ModelValueDictionary values(body);
    const std::string id = std::to_string(longLongForKey(values, "id", 0));
    auto& source = *dataSource_;
    if (type == "community_notice_update") {
        auto text = stringForKey(values, "nt");
        if (!text) text = base::String::make("");
        if (auto notice = source.getCommunityNoticeObject()) {
            notice->content = text;
            updateCommunitySection(0);
        } else {
            auto section = QVCommunitySectionObject::initWithSectionType(0);
            auto made = std::make_shared<QVCommunityNoticeObject>();
            made->content = text;
            section->items().push_back(made);
            source.sections().insert(source.sections().begin(), section);
            tableView_->reloadData();
        }
    } else if (type == "daily_task_init") {
        QVPopoverView::dismissAll();
        auto section = source.getCommunitySectionObject(3);
        if (!section) return;
        const std::int64_t t = longLongForKey(values, "t", 0);
        if (userRole_ == kCommunityAnchorRole && t == 0) return;
        auto title = source.getCommunityTitleObject(3);
        if (!title) title = std::make_shared<QVCommunityTitleObject>();
        auto& items = section->items();
        items.clear();
        items.push_back(title);
        std::shared_ptr<QVCommunityTaskSelectorObject> selector;
        if (userRole_ != kCommunityAnchorRole) {
            selector = std::make_shared<QVCommunityTaskSelectorObject>();
            selector->isTeamTask = t == 1;
            items.push_back(selector);
        }
        if (t != 0) {
            source.teamTaskArray.clear();
            for (auto& task : QVCommunityTeamTaskObject::arrayWithList(values.get()->objectForKey("data"))) {
                task->role = userRole_;
                source.teamTaskArray.push_back(task);
            }
            addHotCircleSendObject();
            if (userRole_ == kCommunityAnchorRole) {
                for (auto it = source.teamTaskArray.begin(); it != source.teamTaskArray.end(); ++it) {
                    auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(*it);
                    if (task && task->taskType > 4) {
                        source.teamTaskArray.insert(it, std::make_shared<QVCommutnityAnchorTaskTitleObject>());
                        break;
                    }
                }
            }
            startTeamTaskTimer();
        } else {
            source.personalTaskArray = QVCommunityTaskObject::arrayWithDic(body);
        }
        updateBadge();
        if (userRole_ != kCommunityAnchorRole && selector && !selector->isTeamTask) {
            if (source.personalTaskArray) items.insert(items.end(), source.personalTaskArray->begin(), source.personalTaskArray->end());
        } else {
            items.insert(items.end(), source.teamTaskArray.begin(), source.teamTaskArray.end());
        }
        items.push_back(taskBottom());
        isFollow = boolForKey(values, "isf", false);
        source.setCommunityTaskTitle(isFollow);
        if (!isFollow) {
            for (const auto& item : source.teamTaskArray)
                if (auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(item)) task->receiveCount = -1;
            if (source.personalTaskArray)
                for (const auto& task : *source.personalTaskArray) task->receiveCount = -1;
            updateBadge();
        }
        startTimer(longLongForKey(values, "toend", 0));
        tableView_->reloadData();
    } else if (type == "daily_task_update") {
        if (auto task = source.getCommunityTaskObject(id)) {
            const auto before = task->receiveCount;
            task->updateByDic(body);
            if (task->receiveCount < before)
                source.setAllBadgeCount(
                    base::saturatingSub(source.allBadgeCount(), base::saturatingSub(before, task->receiveCount)));
        } else {
            sendTaskRedBadgeCountRequest();
        }
        updateBadge();
        source.setCommunityTaskTitle(true);
        updateCommunityTask(id);
        updateCommunityTaskTitle();
        updateTaskSelectorCell();
    } else if (type == "gold_exp_update" || type == "active_level_update") {
        const bool gold = type == "gold_exp_update";
        auto circle = source.getCommunityRankCircleObject(gold ? 0 : 1);
        if (circle) {
            const auto before = circle->level;
            if (gold) circle->updateGoldByBody(body);
            else circle->updateActiveByBody(body);
            if (circle->level > before && circle->level > 0 && showLevelToast) {
                showLevelToast(gold ? "恭喜升级到消费LV" + std::to_string(circle->level)
                                    : "恭喜你升级到活跃" + circle->currentStageName() + "LV" + std::to_string(circle->level));
            }
        }
        updateCommunityRankCircle(gold ? 0 : 1);
    } else if (type == "active_stage_update") {
        if (auto circle = source.getCommunityRankCircleObject(1)) circle->updateActiveStageArray(body);
        updateCommunityRankCircle(1);
    } else if (type == "pond_remain_change") {
        if (auto wealth = source.getCommunityWealthObject()) wealth->wealth = longLongForKey(values, "rc", 0);
        updateCommunitySection(4);
    } else if (type == "community_collective_task_state_update") {
        if (longLongForKey(values, "s", 0) == 2 && groupColorObj_ && playTaskSuccessAnimation) {
            auto colour = groupColorObj_->getCurrentColor();
            if (colour && !colour->utf8().empty()) playTaskSuccessAnimation(colour->utf8());
        }
        if (auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(source.getCommunityTaskObject(id))) {
            task->updateStatusDic(body);
            task->childProcess = 0;
            if (task->taskType == 3) {
                if (auto send = source.getCommunityHotCircleSendObject()) {
                    send->isTaskOpened = task->teamTaskStatus == 1 && userRole_ != kCommunityAnchorRole;
                    updateSendHotCircleCell();
                }
            }
            startTeamTaskTimer();
            updateTeamTaskCell(task->taskIdText());
        }
    } else if (type == "community_collective_task_del") {
        auto task = source.getCommunityTaskObject(id);
        auto& list = source.teamTaskArray;
        auto at = std::find(list.begin(), list.end(), std::static_pointer_cast<base::Object>(task));
        if (task && at != list.end()) {
            list.erase(at);
            updateTask();
            tableView_->reloadData();
        }
    } else if (type == "community_collective_task_add") {
        if (source.getCommunityTaskObject(id)) return;
        for (auto& task : QVCommunityTeamTaskObject::arrayWithList(values.get()->objectForKey("data"))) {
            task->role = userRole_;
            source.teamTaskArray.push_back(task);
        }
        for (const auto& item : source.teamTaskArray)
            if (auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(item)) task->role = userRole_;
        updateTask();
        tableView_->reloadData();
    } else if (type == "community_exp_update") {
        if (auto level = source.getCommunityLevelObject()) {
            level->updataWithDictionary(body);
            updateCommunityLevelCell();
        }
    } else if (type == "hot_circle_update") {
        if (auto hot = source.getCommunityHotCricleObject()) {
            hot->updateWithDictionary(body);
            updateHotCircleRows();
        }
    } else if (type == "community_collective_task_update") {
        if (auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(source.getCommunityTaskObject(id))) {
            task->childProcess = longLongForKey(values, "c", 0);
            updateTeamTaskCell(task->taskIdText());
        }
    } else if (type == "group_color_change") {
        if (groupColorObj_) groupColorObj_->currentId = longLongForKey(values, "cur", 0);
    }
}

// ---- Timers

bool QVCommunityView::hadTeamTaskTimer() const {
    for (const auto& item : dataSource_->teamTaskArray) {
        auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(item);
        if (task && task->teamTaskStatus == 1 && task->restTime > 0) return true;
    }
    return false;
}

void QVCommunityView::startTeamTaskTimer() {
    stopTeamTaskTimer();
    if (!hadTeamTaskTimer()) return;
    // The timer reaches the panel weakly: a released panel is never called.
    std::weak_ptr<QVCommunityView> weak = std::static_pointer_cast<QVCommunityView>(shared_from_this());
    teamTaskTimer_ = base::Timer::scheduled(std::chrono::seconds(1), true, [weak](base::Timer& timer) {
        if (auto view = weak.lock()) view->teamTaskTimerAction();
        else timer.invalidate();
    });
}

void QVCommunityView::stopTeamTaskTimer() {
    if (teamTaskTimer_) teamTaskTimer_->invalidate();
    teamTaskTimer_.reset();
}

void QVCommunityView::teamTaskTimerAction() {
    for (const auto& item : dataSource_->teamTaskArray) {
        auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(item);
        if (!task || task->teamTaskStatus != 1 || task->restTime <= 0) continue;
        task->restTime -= 1;
        if (task->restTime < 1) {
            task->teamTaskStatus = 0;
            if (!hadTeamTaskTimer()) stopTeamTaskTimer();
        }
    }
    for (const auto& cell : tableView_->visibleCells())
        if (auto row = std::dynamic_pointer_cast<QVCommunityTeamTaskCell>(cell)) row->reload();
}

void QVCommunityView::startTimer(std::int64_t seconds) {
    if (seconds <= 0) return;
    stopTimer();
    // The tasks reset daily: the day's end is at most a day away, whatever the server says.
    seconds = base::clampTo<std::int64_t>(seconds, 1, kCommunityDaySeconds);
    std::weak_ptr<QVCommunityView> weak = std::static_pointer_cast<QVCommunityView>(shared_from_this());
    timer_ = base::Timer::scheduled(std::chrono::seconds(seconds), false, [weak](base::Timer&) {
        if (auto view = weak.lock()) view->cleanTask();
    });
}

void QVCommunityView::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void QVCommunityView::cleanTask() {
    dataSource_->cleanTask();
    startTimer(kCommunityDaySeconds);
    dataSource_->setCommunityTaskTitle(isFollow);
    if (auto hot = dataSource_->getCommunityHotCricleObject()) {
        hot->todayResidueNumber = 100;
        hot->isGot = false;
    }
    updateBadge();
    tableView_->reloadData();
}

// ---- The host's calls

void QVCommunityView::setSendPaperEnabled(bool enabled) {
    std::weak_ptr<QVCommunityView> weak = std::static_pointer_cast<QVCommunityView>(shared_from_this());
    base::DispatchQueue::main().async([weak, enabled] {
        auto view = weak.lock();
        if (!view) return;
        if (auto wealth = view->dataSource_->getCommunityWealthObject()) wealth->isSendingPaper = !enabled;
        view->updateCommunitySection(4);
    });
}

void QVCommunityView::setUserGrabedRedpack(const std::shared_ptr<const base::Dictionary>& packet) {
    auto user = QVApp::sharedApp().currentUser();
    if (!user || !user->isLogined() || !packet) return;
    const std::string me = user->userIdText();
    std::weak_ptr<QVCommunityView> weak = std::static_pointer_cast<QVCommunityView>(shared_from_this());
    base::DispatchQueue::main().async([weak, packet, me] {
        auto view = weak.lock();
        if (!view) return;
        const ModelValueDictionary values(packet);
        if (std::to_string(longLongForKey(values, "u", 0)) != me) return;
        if (auto wealth = view->dataSource_->getCommunityWealthObject()) {
            wealth->paperCount += 1;
            wealth->paperCoin += longLongForKey(values, "c", 0);
        }
        view->updateCommunitySection(4);
    });
}

void QVCommunityView::sendEventEditNotice(std::function<void(bool, const std::optional<base::Error>&)> completion,
                                          const std::string& notice) {
    auto done = [completion](const std::shared_ptr<QVSocketIOResponse>& response) {
        base::DispatchQueue::main().async([completion, response] {
            if (!completion) return;
            if (response && response->status == 0) return completion(true, std::nullopt);
            const std::string message = response && response->message ? response->message->utf8() : std::string();
            completion(false, errorWithCode("0", message));
        });
    };
    auto params = base::Dictionary::make({{"nt", base::String::make(notice)}});
    if (const auto& sender = communitySender()) sender("CommunityNoticeUpdate", params, std::move(done));
    else SocketIOCenterUtility::sendEventRequest("CommunityNoticeUpdate", params, std::move(done));
}

// ---- Row taps

void QVCommunityView::sendAction(std::string_view event, Reply reply) {
    std::weak_ptr<QVCommunityView> weak = std::static_pointer_cast<QVCommunityView>(shared_from_this());
    auto done = [weak, reply = std::move(reply)](const std::shared_ptr<QVSocketIOResponse>& response) {
        base::DispatchQueue::main().async([weak, reply, response] {
            auto view = weak.lock();
            if (view && reply) reply(*view, response);
        });
    };
    if (const auto& sender = communitySender()) sender(event, nullptr, std::move(done));
    else SocketIOCenterUtility::sendEventRequest(event, nullptr, std::move(done));
}

void QVCommunityView::showPopover(const std::shared_ptr<ui::View>& content, const std::shared_ptr<ui::View>& anchor) {
    lastPopover_ = QVPopoverView::initWithContentView(content);
    if (anchor && anchor->window()) lastPopover_->popFromView(anchor);
}

bool QVCommunityView::showTips(const std::shared_ptr<ui::View>& anchor) {
    if (!communitySignedIn()) {
        auto link = QVCommunityLinkHotCirclePopContentView::create();
        link->setStyle(1);
        std::weak_ptr<QVCommunityView> weak = std::static_pointer_cast<QVCommunityView>(shared_from_this());
        link->btnAction = [weak] {
            auto view = weak.lock();
            if (!view) return;
            if (view->lastPopover_) view->lastPopover_->dismiss();
            if (view->loginAction) view->loginAction();
        };
        showPopover(link, anchor);
        return true;
    }
    if (!isFollow) {
        auto tip = QVCommunityHotCirclePopoverContentView::create();
        tip->setText("请关注主播");
        showPopover(tip, anchor);
        return true;
    }
    return false;
}

void QVCommunityView::cellDidClickNotice(QVCommunityCell& cell) {
    auto notice = std::dynamic_pointer_cast<QVCommunityNoticeObject>(cell.object());
    if (!notice) return;
    if (notice->isEdit) {
        if (!keyboardView_) {
            keyboardView_ = QVCommunityNoticeInputView::create({0, bounds().height(), QVCommunityCell::screenWidth(), 45});
            addSubview(keyboardView_);
            std::weak_ptr<QVCommunityView> weak = std::static_pointer_cast<QVCommunityView>(shared_from_this());
            keyboardView_->sendAction = [weak](const std::string& text) {
                auto view = weak.lock();
                if (!view) return;
                view->sendEventEditNotice(
                    [weak](bool, const std::optional<base::Error>& error) {
                        auto panel = weak.lock();
                        if (panel && error) showTimedHUD(panel, true, titleForError(*error));
                    },
                    text);
            };
        }
        keyboardView_->setEditText(notice->content ? notice->content->utf8() : std::string());
        if (!keyboardView_->textView()->isFirstResponder()) keyboardView_->textView()->becomeFirstResponder();
        return;
    }
    const auto path = cell.indexPath();
    std::weak_ptr<QVCommunityView> weak = std::static_pointer_cast<QVCommunityView>(shared_from_this());
    base::DispatchQueue::main().async([weak, path] {
        auto view = weak.lock();
        if (!view || !path) return;
        auto& sections = view->dataSource_->sections();
        if (path->section < 0 || path->section >= static_cast<int>(sections.size())) return;
        sections.erase(sections.begin() + path->section);
        view->tableView_->reloadData();
    });
}

void QVCommunityView::cellDidClickRank(QVCommunityCell&) {
    QVAnalytics::shared().logEvent("community_level");
    if (auto host = delegate.lock()) host->clickLevel();
}

void QVCommunityView::cellDidClickTitle(QVCommunityCell&) {
    QVAnalytics::shared().logEvent("community_help");
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToWebURL(QVCommunityHotCricleCell::helpURL(), 0);
}

void QVCommunityView::cellDidClickWealth(QVCommunityCell&) {
    if (auto host = delegate.lock()) host->clickSendHongBao();
}

void QVCommunityView::didSelectLinkWithURL(QVCommunityCell&, const std::string& url) {
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToWebURL(url, 0);
}

void QVCommunityView::cellDidClickGetHotCircle(QVCommunityCell& cell) {
    if (!dynamic_cast<QVCommunityHotCricleCell*>(&cell) || !dataSource_->getCommunityHotCricleObject()) return;
    auto self = std::static_pointer_cast<ui::View>(shared_from_this());
    showChrysanthemumHUD(self, true);
    std::weak_ptr<QVCommunityHotCricleObject> hot = dataSource_->getCommunityHotCricleObject();
    sendAction("HotCircleTake", [hot](QVCommunityView& view, const std::shared_ptr<QVSocketIOResponse>& response) {
        removeAllHUDViews(view, true);
        auto body = qv_objectForKey<base::Dictionary>(ModelValueDictionary(response ? response->data : nullptr), "body");
        auto object = hot.lock();
        if (!object || !body || body->count() == 0) return;
        object->updateWithTakeDictionary(body);
        view.updateHotCircleRows();
    });
}

QVCommunityView::HotCircleTap QVCommunityView::hotCircleTap(QVCommunityCell& cell, bool free) {
    auto row = dynamic_cast<QVCommunityHotCircleSendCell*>(&cell);
    HotCircleTap tap;
    if (row) tap.anchor = std::static_pointer_cast<ui::View>(free ? row->freeHotCircle() : row->nonfreeHotCircle());
    if (showTips(tap.anchor)) return tap;
    auto send = std::dynamic_pointer_cast<QVCommunityHotCircleSendObject>(cell.object());
    if (send && send->hotCircleObject) tap.send = std::move(send);
    return tap;
}

void QVCommunityView::cellDidClickFreeHotCircle(QVCommunityCell& cell) {
    const HotCircleTap tap = hotCircleTap(cell, true);
    const auto& anchor = tap.anchor;
    const auto& send = tap.send;
    if (!send) return;
    if (send->hotCircleObject->myNumber == 0) {
        showPopover(QVCommunityHotCirclePopoverContentView::create(), anchor);
        return;
    }
    sendAction("HotCircleSend", [send](QVCommunityView& view, const std::shared_ptr<QVSocketIOResponse>& response) {
        if (!response || response->status != 0) return;
        send->hotCircleObject->updateWithDictionary(
            qv_objectForKey<base::Dictionary>(ModelValueDictionary(response->data), "body"));
        view.updateHotCircleRows();
    });
}

void QVCommunityView::cellDidClickNonfreeHotCircle(QVCommunityCell& cell) {
    const HotCircleTap tap = hotCircleTap(cell, false);
    const auto& anchor = tap.anchor;
    const auto& send = tap.send;
    if (!send) return;
    if (send->hotCircleObject->todayResidueNumber == 0) {
        auto full = QVCommunityHotCirclePopoverContentView::create();
        full->setText("今日已送出\n100个热情环\n不能再送啦");
        showPopover(full, anchor);
        return;
    }
    auto user = QVApp::sharedApp().currentUser();
    if (!user || user->coins() < 500) {
        auto recharge = QVCommunityLinkHotCirclePopContentView::create();
        std::weak_ptr<QVCommunityView> weak = std::static_pointer_cast<QVCommunityView>(shared_from_this());
        recharge->btnAction = [weak] {
            auto view = weak.lock();
            if (!view) return;
            if (view->lastPopover_) view->lastPopover_->dismiss();
            if (view->goRechargeAction) view->goRechargeAction();
        };
        showPopover(recharge, anchor);
        return;
    }
    std::weak_ptr<ui::View> weakAnchor = anchor;
    sendAction("BuyEnthusiasm", [weakAnchor](QVCommunityView& view, const std::shared_ptr<QVSocketIOResponse>& response) {
        if (response && response->status == 0) {
            // The row itself follows the "hot_circle_update" push.
            if (auto buyer = QVApp::sharedApp().currentUser()) buyer->setCoins(buyer->coins() - 500);
            return;
        }
        auto refusal = QVCommunityHotCirclePopoverContentView::create();
        refusal->setText(response && response->message ? response->message->utf8() : std::string());
        view.showPopover(refusal, weakAnchor.lock());
    });
}
