#include "app/Room/Audience/QVAudienceView.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/BaseUI/QVVUNRefreshTableHeaderView.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/Reachability.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Audience/OnlineUserObject.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowModel.h"
#include "app/Room/Audience/QVAudienceBaseModel.h"
#include "app/Room/Audience/QVAudienceGroup.h"
#include "app/Room/Audience/QVAudienceTypeManage.h"
#include "app/Room/Audience/QVAudienceUcShowCell.h"
#include "app/Room/Audience/QVContributeRankModels.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/Array.h"
#include "platform/base/CheckedMath.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Error.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kRefreshEndDelaySeconds = 1;
constexpr const char* kNoNetworkToast = "网络连接失败,请稍候再试";

std::string audienceText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::shared_ptr<base::Array> listOf(const base::ObjectPtr& object) { return base::as<base::Array>(object); }

// A one-element list.
std::shared_ptr<base::MutableArray> single(base::ObjectPtr object) { return base::MutableArray::make({std::move(object)}); }

std::int64_t audienceRoomStatus() {
    auto config = QVApp::sharedApp().config();
    auto monitor = config ? Reachability::reachabilityWithHostName(config->webHostName()) : nullptr;
    return monitor ? monitor->currentReachabilityStatus() : static_cast<std::int64_t>(ReachableViaWiFi);
}

} // namespace

std::shared_ptr<QVAudienceView> QVAudienceView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVAudienceView>(frame);
    view->build();
    return view;
}

QVAudienceView::QVAudienceView(const gfx::Rect& frame) : ui::View(frame), fansList_(base::MutableArray::make()) {}

QVAudienceView::~QVAudienceView() {
    if (rootTableView_) {
        rootTableView_->setDataSource({});
        rootTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>{});
    }
}

std::shared_ptr<QVAudienceView> QVAudienceView::self() { return std::static_pointer_cast<QVAudienceView>(sharedView()); }

void QVAudienceView::build() {
    setBackgroundColor(gfx::Color::fromRgb(0xEDEDED));
    const gfx::Rect b = bounds();
    rootTableView_ = QVAudienceRootTableView::create({0, kListTop, b.width(), std::max(0.0, b.height() - kListTop)});
    rootTableView_->setBackgroundColor(gfx::Color::clearColor());
    rootTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    rootTableView_->setOpaque(false);
    auto me = self();
    rootTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    rootTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    addSubview(rootTableView_);

    const gfx::Rect list = rootTableView_->frame();
    refreshHeaderView_ = QVVUNRefreshTableHeaderView::create({0, -list.height(), list.width(), list.height()}, "",
                                                             gfx::Color::lightGrayColor());
    refreshHeaderView_->setDelegate(std::weak_ptr<VUNRefreshTableHeaderDelegate>(me));
    rootTableView_->addSubview(refreshHeaderView_);

    loadMoreTableFooterView_ = LoadMoreTableFooterView::create(
        gfx::Rect{0, rootTableView_->contentSize().height, b.width(), list.height()});
    loadMoreTableFooterView_->setDelegate(std::weak_ptr<LoadMoreTableFooterDelegate>(me));
    loadMoreTableFooterView_->setHidden(true);
    rootTableView_->addSubview(loadMoreTableFooterView_);
}

void QVAudienceView::layoutSubviews() {
    ui::View::layoutSubviews();
    const gfx::Rect b = bounds();
    rootTableView_->setFrame({0, kListTop, b.width(), std::max(0.0, b.height() - kListTop)});
}

std::int64_t QVAudienceView::roomType() const {
    if (!liveHouseObject_ || !liveHouseObject_->roomInfoObject) return -1;
    return static_cast<std::int64_t>(liveHouseObject_->roomInfoObject->type);
}

std::shared_ptr<QVAudienceGroup> QVAudienceView::groupAt(std::int64_t section) const {
    if (section < 0 || section >= static_cast<std::int64_t>(typeGroups_.size())) return nullptr;
    return typeGroups_[static_cast<std::size_t>(section)];
}

std::int64_t QVAudienceView::sectionOfKind(std::int64_t kind) const {
    for (std::size_t i = 0; i < typeGroups_.size(); ++i)
        if (typeGroups_[i]->type == kind) return static_cast<std::int64_t>(i);
    return -1;
}

// ---- Room screen calls

void QVAudienceView::setLiveHouseObject(std::shared_ptr<RoomObject> room) {
    liveHouseObject_ = std::move(room);
    refreshHeaderView_->setState(VUNPullRefreshLoading);
    vunRefreshTableHeaderDidTriggerRefresh(*refreshHeaderView_);
    std::weak_ptr<QVAudienceView> weak = self();
    ui::View::animate(
        0.2,
        [table = rootTableView_] {
            table->setContentOffset({0, -60});
            auto inset = table->contentInset();
            inset.top = 60;
            table->setContentInset(inset);
        },
        [weak](bool) {
            auto view = weak.lock();
            if (!view || view->roomType() != 3) return;
            auto info = view->liveHouseObject_->roomInfoObject;
            if (info->anchorRankShow || info->fansRankShow) return;
            base::DispatchQueue::main().after(std::chrono::milliseconds(1000), [weak] {
                if (auto later = weak.lock()) later->doneLoadingTableViewData();
            });
        });
}

void QVAudienceView::reloadDataWithIndex(std::int64_t index) {
    if (index < 0) {
        isRefreshing_ = false;
        rootTableView_->reloadData();
    } else if (index < static_cast<std::int64_t>(typeGroups_.size())) {
        rootTableView_->reloadSections({static_cast<int>(index)}, ui::TableViewRowAnimation::Fade);
    }
    moveFooter();
}

void QVAudienceView::setCurOnlineNum(std::int64_t number) {
    if (roomType() != 0) return;
    for (const auto& cell : rootTableView_->visibleCells()) {
        if (auto title = std::dynamic_pointer_cast<QVAudienceTitleCell>(cell)) {
            title->setOnlineNum(number);
            return;
        }
    }
}

void QVAudienceView::setCurHotValue(std::int64_t value) {
    if (!liveHouseObject_) return;
    // Shown only: a total past the 64-bit range stays at its end.
    liveHouseObject_->hotValue = value == 0 ? 0 : base::saturatingAdd(liveHouseObject_->hotValue, value);
    const std::int64_t hot = liveHouseObject_->hotValue;
    const std::int64_t type = roomType();
    if (type == 3 && liveHouseObject_->roomInfoObject->hotShow) {
        const base::Class* hotClass = QVBaseAudienceCell::clsForType(4);
        for (const auto& cell : cellArr_)
            if (hotClass && &cell->objectClass() == hotClass) cell->setModels(QVAudienceHotModel::withValue(hot));
    } else if (type == 0) {
        const base::Class* rankClass = QVBaseAudienceCell::clsForType(1);
        for (const auto& cell : cellArr_) {
            if (!rankClass || &cell->objectClass() != rankClass) continue;
            if (auto hotCell = std::dynamic_pointer_cast<QVAudienceHotValueShowing>(cell)) hotCell->setHotStr(std::to_string(hot));
        }
    }
}

// ---- Sections

void QVAudienceView::dataHandle() {
    pageNum_ = 0;
    maxOnlineNum_ = liveHouseObject_ ? liveHouseObject_->onlineNum : 0;
}

void QVAudienceView::typeHandle() {
    typeGroups_.clear();
    auto add = [this](std::int64_t kind, base::ObjectPtr models) {
        auto group = QVAudienceGroup::initWithType(kind);
        group->models = std::move(models);
        typeGroups_.push_back(group);
    };
    const std::int64_t type = roomType();
    if (type == 3) {
        if (!footerRemoved_) {
            loadMoreTableFooterView_->removeFromSuperview();
            footerRemoved_ = true;
        }
        auto info = liveHouseObject_->roomInfoObject;
        if (info->hotShow) {
            isDisplayHot_ = true;
            add(4, single(QVAudienceHotModel::withValue(liveHouseObject_->hotValue)));
        }
        if (info->anchorRankShow && info->fansRankShow) {
            if (info->showOrder) {
                add(0, base::MutableArray::make());
                add(1, base::MutableArray::make());
            } else {
                add(1, base::MutableArray::make());
                add(0, base::MutableArray::make());
            }
        } else if (info->anchorRankShow) {
            add(0, base::MutableArray::make());
        } else if (info->fansRankShow) {
            add(1, base::MutableArray::make());
        } else {
            add(5, single(std::make_shared<QVAudienceBaseModel>()));
            rootTableView_->reloadData();
            std::weak_ptr<QVAudienceView> weak = self();
            base::DispatchQueue::main().after(std::chrono::milliseconds(1000), [weak] {
                if (auto view = weak.lock()) view->doneLoadingTableViewData();
            });
        }
    } else if (type == 0) {
        add(1, base::MutableArray::make());
        add(2, single(std::make_shared<QVAudienceBaseModel>()));
        add(3, fansList_);
    }
    const std::vector<std::shared_ptr<QVAudienceGroup>> groups = typeGroups_;
    for (const auto& group : groups) {
        if (group->type == 0) sendRequestOfLivehouseAnchorsRank();
        else if (group->type == 1) sendContributeRank();
        else if (group->type == 3) sendRequestOfUcRank();
    }
}

void QVAudienceView::sendContributeRank() {
    if (roomType() == 3) {
        if (isALLSeg_) sendRequestOfLiveHouseFansHistoryRank();
        else sendRequestOfLiveHouseFansRank();
    } else {
        if (isALLSeg_) sendRequestOfNormalFansHistoryRank();
        else sendRequestOfNormalFansRank();
    }
}

std::int64_t QVAudienceView::typeDispose(std::int64_t kind, const base::ObjectPtr& data) {
    auto list = listOf(data);
    auto copied = list ? base::MutableArray::make(list->objects()) : base::MutableArray::make();
    const std::int64_t section = sectionOfKind(kind);
    if (copied->count() > 0) {
        if (auto group = groupAt(section)) group->models = copied;
        const base::Class* cls = QVBaseAudienceCell::clsForType(kind);
        for (const auto& cell : cellArr_)
            if (cls && &cell->objectClass() == cls) cell->setModels(copied->objectAtIndex(0));
    }
    return section;
}

void QVAudienceView::setterGroupData(std::int64_t kind, const base::ObjectPtr& data) {
    for (const auto& group : typeGroups_) {
        if (group->type != kind) continue;
        group->models = data;
        reloadAll();
    }
}

void QVAudienceView::rankErrorWithType(std::int64_t kind) {
    std::int64_t last = -1;
    const base::Class* cls = QVBaseAudienceCell::clsForType(kind);
    for (std::size_t i = 0; i < typeGroups_.size(); ++i) {
        auto group = typeGroups_[i];
        if (group->type != kind) continue;
        auto models = listOf(group->models);
        base::ObjectPtr current = models && models->count() > 0 ? models->objectAtIndex(0) : nullptr;
        auto list = listOf(current);
        base::ObjectPtr replaced = current;
        if (!list || list->count() == 0) {
            replaced = single(std::make_shared<QVAudienceBaseModel>());
        } else if (auto board = base::as<QVLiveHouseAllContributeRankModel>(list->objectAtIndex(0))) {
            board->setRank(base::Array::make());
        } else if (base::as<QVNormalAllContributeRankModel>(list->objectAtIndex(0))) {
            replaced = base::MutableArray::make();
        }
        group->models = single(replaced);
        for (const auto& cell : cellArr_)
            if (cls && &cell->objectClass() == cls) cell->setModels(replaced);
        last = static_cast<std::int64_t>(i);
    }
    if (last < 0) return;
    reloadRankSectionOrAll(last);
}

void QVAudienceView::reloadRankSectionOrAll(std::int64_t section) {
    if (segTmp_ == 1) reloadDataWithIndex(section);
    else reloadAll();
}

void QVAudienceView::reloadAll() { reloadDataWithIndex(-1); }

void QVAudienceView::moveFooter() {
    loadMoreTableFooterView_->setFrame(
        {0, rootTableView_->contentSize().height, bounds().width(), rootTableView_->frame().height()});
}

void QVAudienceView::hideHUDs() { ui::ProgressHUD::hideAllHUDsForView(*this, true); }

void QVAudienceView::doneLoadingTableViewData() {
    isRefreshing_ = false;
    refreshHeaderView_->vunRefreshScrollViewDataSourceDidFinishedLoading(*rootTableView_);
}

// ---- Requests

void QVAudienceView::sendRequestOfLivehouseAnchorsRank() {
    auto d = delegate_.lock();
    if (!d) return;
    std::weak_ptr<QVAudienceView> weak = self();
    d->sendRequestOfAnchorRankWithSuccess(
        [weak](const std::shared_ptr<QVAudienceAnchorRankShowModel>& model) {
            if (auto view = weak.lock()) view->anchorRankArrived(model);
        },
        [](const base::Error&) {});
}

namespace {

template <class Send>
void sendRank(const std::shared_ptr<QVAudienceView>& view, Send send, std::function<void(QVAudienceView&, const base::ObjectPtr&)> arrived) {
    std::weak_ptr<QVAudienceView> weak = view;
    send(
        [weak, arrived](const base::ObjectPtr& data) {
            if (auto later = weak.lock()) arrived(*later, data);
        },
        [weak](const base::Error&) {
            if (auto later = weak.lock()) later->rankFailed();
        });
}

} // namespace

void QVAudienceView::sendRequestOfLiveHouseFansRank() {
    const std::string rid = liveHouseObject_ && liveHouseObject_->roomInfoObject ? audienceText(liveHouseObject_->roomInfoObject->roomID) : "";
    sendRank(self(), [rid](auto done, auto failed) { LiveHouseRequestManager::getLiveHouseFansRankWithRoomID(rid, done, failed); },
             [](QVAudienceView& view, const base::ObjectPtr& data) { view.liveHouseRankArrived(data); });
}

void QVAudienceView::sendRequestOfLiveHouseFansHistoryRank() {
    const std::string rid = liveHouseObject_ && liveHouseObject_->roomInfoObject ? audienceText(liveHouseObject_->roomInfoObject->roomID) : "";
    sendRank(self(), [rid](auto done, auto failed) { LiveHouseRequestManager::getLiveHouseFansHistoryRankWithRoomID(rid, done, failed); },
             [](QVAudienceView& view, const base::ObjectPtr& data) { view.liveHouseRankArrived(data); });
}

void QVAudienceView::sendRequestOfNormalFansRank() {
    const std::string rid = liveHouseObject_ && liveHouseObject_->roomInfoObject ? audienceText(liveHouseObject_->roomInfoObject->roomID) : "";
    sendRank(self(), [rid](auto done, auto failed) { LiveHouseRequestManager::getNormalFansRankWithRoomID(rid, done, failed); },
             [](QVAudienceView& view, const base::ObjectPtr& data) { view.normalRankArrived(data, true); });
}

void QVAudienceView::sendRequestOfNormalFansHistoryRank() {
    const std::string aid = liveHouseObject_ && liveHouseObject_->anchorObject ? audienceText(liveHouseObject_->anchorObject->anchorID) : "";
    sendRank(self(), [aid](auto done, auto failed) { LiveHouseRequestManager::getNormalFansHistoryRankWithAid(aid, done, failed); },
             [](QVAudienceView& view, const base::ObjectPtr& data) { view.normalRankArrived(data, false); });
}

void QVAudienceView::sendRequestOfUcRank() {
    std::weak_ptr<QVAudienceView> weak = self();
    const std::uint64_t generation = refreshGeneration_;
    SocketIOCenter::getInstance().getOnlineUserList(static_cast<std::int64_t>(pageNum_),
                                                   [weak, generation](const std::shared_ptr<base::Array>& users) {
                                                       if (auto view = weak.lock()) view->onlineUsersArrived(users, generation);
                                                   });
}

// ---- Replies

void QVAudienceView::anchorRankArrived(const std::shared_ptr<QVAudienceAnchorRankShowModel>& model) {
    hideHUDs();
    doneLoadingTableViewData();
    if (!model) return;
    const std::int64_t section = typeDispose(0, single(single(model)));
    if (section < 0) return;
    const double count = model->rank ? static_cast<double>(model->rank->count()) : 0;
    const double rows = std::ceil(count / 3);
    anchorCellHeight_ = rows * 149 + rows * 20 + 30 + 10 + 5;
    reloadAll();
}

void QVAudienceView::liveHouseRankArrived(const base::ObjectPtr& data) {
    hideHUDs();
    doneLoadingTableViewData();
    auto model = QVLiveHouseAllContributeRankModel::withData(data);
    if (!model) model = std::make_shared<QVLiveHouseAllContributeRankModel>();
    if (!model->rank) model->setRank(base::Array::make());
    if (model->rank->count() == 0 && audienceText(model->title).empty()) {
        rankErrorWithType(1);
        return;
    }
    const std::int64_t section = typeDispose(1, single(single(model)));
    if (section >= 0) reloadRankSectionOrAll(section);
}

void QVAudienceView::normalRankArrived(const base::ObjectPtr& data, bool screen) {
    hideHUDs();
    doneLoadingTableViewData();
    auto list = QVNormalAllContributeRankModel::listWithData(data, screen);
    if (list->count() == 0) {
        rankErrorWithType(1);
        return;
    }
    const std::int64_t section = typeDispose(1, single(list));
    if (section >= 0) reloadRankSectionOrAll(section);
}

void QVAudienceView::rankFailed() {
    rankErrorWithType(1);
    hideHUDs();
    doneLoadingTableViewData();
}

void QVAudienceView::onlineUsersArrived(const std::shared_ptr<base::Array>& users, std::uint64_t generation) {
    hideHUDs();
    doneLoadingTableViewData();
    if (generation != refreshGeneration_) return;
    const std::int64_t online = liveHouseObject_ ? liveHouseObject_->onlineNum : 0;
    const std::size_t count = users ? users->count() : 0;
    if (pageNum_ != 0 && count == 0) {
        maxOnlineNum_ = online;
        loadMoreTableFooterView_->loadFinish(*rootTableView_);
        return;
    }
    if (count < kPageSize) {
        maxOnlineNum_ = online;
        loadMoreTableFooterView_->loadFinish(*rootTableView_);
    } else {
        loadMoreTableFooterView_->loadMoreScrollViewDataSourceDidFinishedLoading(*rootTableView_);
    }
    const std::uint64_t page = pageNum_;
    pageNum_ += 1;
    const std::string anchorId = liveHouseObject_ && liveHouseObject_->anchorObject ? audienceText(liveHouseObject_->anchorObject->anchorID) : "";
    if (page == 0) {
        fansList_->removeAllObjects();
        std::shared_ptr<OnlineUserObject> anchor;
        for (std::size_t i = 0; i < count; ++i) {
            auto user = base::as<OnlineUserObject>(users->objectAtIndex(i));
            if (!user) continue;
            if (audienceText(user->userId) == anchorId) anchor = user;
            else fansList_->addObject(user);
        }
        if (!anchor && liveHouseObject_ && liveHouseObject_->anchorObject) {
            auto a = liveHouseObject_->anchorObject;
            anchor = std::make_shared<OnlineUserObject>();
            anchor->userId = a->anchorID;
            anchor->level = a->userlevel;
            anchor->anchorLevel = a->anchorlevel;
            anchor->userName = a->nickName;
            anchor->gender = a->gender;
            anchor->headUrl = a->headUrl;
            anchor->isLogined = true;
        }
        if (anchor) fansList_->insertObject(anchor, 0);
    } else {
        // One entry per user (the later wins), highest level first, without the anchor.
        std::vector<std::shared_ptr<OnlineUserObject>> entries;
        std::map<std::string, std::size_t> at;
        for (std::size_t i = 0; i < count; ++i) {
            auto user = base::as<OnlineUserObject>(users->objectAtIndex(i));
            if (!user) continue;
            const std::string id = audienceText(user->userId);
            if (auto found = at.find(id); found != at.end()) {
                entries[found->second] = user;
            } else {
                at[id] = entries.size();
                entries.push_back(user);
            }
        }
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a->level > b->level; });
        for (const auto& user : entries)
            if (audienceText(user->userId) != anchorId) fansList_->addObject(user);
    }
    setterGroupData(3, fansList_);
    loadMoreTableFooterView_->setHidden(false);
    isLoadMoreing_ = false;
}

// ---- Table

int QVAudienceView::numberOfSectionsInTableView(ui::TableView&) { return static_cast<int>(typeGroups_.size()); }

int QVAudienceView::numberOfRowsInSection(ui::TableView&, int section) {
    auto group = groupAt(section);
    if (!group) return 0;
    if (group->type == 1) return 1;
    auto models = listOf(group->models);
    return models ? static_cast<int>(models->count()) : 0;
}

double QVAudienceView::getRowHeightWinthIndex(std::int64_t section) const {
    auto group = groupAt(section);
    if (!group) return 0;
    switch (group->type) {
    case 0:
        return anchorCellHeight_;
    case 1: {
        const std::int64_t type = roomType();
        if (type == 0) return 519;
        if (type != 3) return 0;
        auto models = listOf(group->models);
        auto list = models && models->count() > 0 ? listOf(models->objectAtIndex(0)) : nullptr;
        auto board = list && list->count() > 0 ? base::as<QVLiveHouseAllContributeRankModel>(list->objectAtIndex(0)) : nullptr;
        return board && !audienceText(board->desc).empty() ? 556 : 514;
    }
    case 2:
        return QVAudienceTitleCell::kRowHeight;
    case 3:
        return QVAudienceUcShowCell::kRowHeight;
    case 4:
        return 35;
    case 5:
        return bounds().height() - 35 - (isDisplayHot_ ? 35 : 0);
    default:
        return 0;
    }
}

std::optional<double> QVAudienceView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return getRowHeightWinthIndex(indexPath.section);
}

std::shared_ptr<ui::TableViewCell> QVAudienceView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto group = groupAt(indexPath.section);
    const std::string reuse = QVAudienceTypeManage::keyForKind(group ? group->type : -1);
    auto cell = std::dynamic_pointer_cast<QVBaseAudienceCell>(table.dequeueReusableCell(reuse));
    auto models = group ? listOf(group->models) : nullptr;
    if (!cell) {
        cell = QVBaseAudienceCell::cellWithGroup(group, std::weak_ptr<QVBaseAudienceCellDelegate>(self()));
        // A kind without a registered row still gets an empty one.
        if (!cell) cell = std::make_shared<QVBaseAudienceCell>(ui::TableViewCellStyle::Default, reuse);
        cell->setBackgroundColor(gfx::Color::clearColor());
        cell->setBackgroundView(nullptr);
        cell->setPatronusArray(patronusArray_);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto first = models && models->count() > 0 ? models->objectAtIndex(0) : nullptr;
        if (listOf(first) && static_cast<std::size_t>(indexPath.row) < models->count())
            cell->setModels(models->objectAtIndex(static_cast<std::size_t>(indexPath.row)));
        if (group && (group->type == 0 || group->type == 1)) {
            cellArr_.push_back(cell);
        } else if (group && group->type == 4) {
            cell->setModels(first);
            cellArr_.push_back(cell);
        }
    }
    cell->setLiveHouseObject(liveHouseObject_);
    if (group && group->type == 3 && models && static_cast<std::size_t>(indexPath.row) < models->count())
        cell->setModels(models->objectAtIndex(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

void QVAudienceView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto group = groupAt(indexPath.section);
    if (!group || group->type != 3) return;
    auto d = delegate_.lock();
    if (!d || static_cast<std::size_t>(indexPath.row) >= fansList_->count()) return;
    d->audienceOnlineRankCellDelegateAnchorFaceTapEventWithModel(fansList_, fansList_->objectAtIndex(static_cast<std::size_t>(indexPath.row)));
}

void QVAudienceView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    refreshHeaderView_->vunRefreshScrollViewDidScroll(scrollView);
    loadMoreTableFooterView_->loadMoreScrollViewDidScroll(scrollView);
}

void QVAudienceView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool /*decelerate*/) {
    refreshHeaderView_->vunRefreshScrollViewDidEndDragging(scrollView);
    if (!footerRemoved_) loadMoreTableFooterView_->loadMoreScrollViewDidEndDragging(scrollView);
}

// ---- Refresh and load-more

void QVAudienceView::vunRefreshTableHeaderDidTriggerRefresh(ui::View&) {
    const std::int64_t status = networkStatus_ ? networkStatus_() : audienceRoomStatus();
    if (status == NotReachable) {
        if (auto window = ui::Window::keyWindow()) showTimedHUD(window, true, kNoNetworkToast);
        std::weak_ptr<QVAudienceView> weak = self();
        base::DispatchQueue::main().after(std::chrono::milliseconds(1000), [weak] {
            if (auto view = weak.lock()) view->doneLoadingTableViewData();
        });
        return;
    }
    segTmp_ = -1;
    isRefreshing_ = true;
    pageNum_ = 0;
    ++refreshGeneration_;
    dataHandle();
    typeHandle();
}

std::optional<bool> QVAudienceView::vunRefreshTableHeaderDataSourceIsLoading(ui::View&) { return isRefreshing_; }

void QVAudienceView::loadMoreTableFooterDidTriggerLoadMore(LoadMoreTableFooterView& footer) {
    if (static_cast<std::int64_t>(fansList_->count()) == maxOnlineNum_ + 1) {
        isLoadMoreing_ = true;
        footer.loadFinish(*rootTableView_);
        return;
    }
    sendRequestOfUcRank();
}

bool QVAudienceView::loadMoreTableFooterDataSourceIsLoading(LoadMoreTableFooterView&) { return isLoadMoreing_; }

// ---- Cells

void QVAudienceView::didTapSegementWithTag(std::int64_t tag) {
    segTmp_ = 1;
    if (tag != 55 && tag != 56) return;
    isALLSeg_ = tag == 56;
    sendContributeRank();
}

void QVAudienceView::tapYingButton() {
    if (auto d = delegate_.lock()) d->QVAudienceViewDelegateTapYingButton();
}

void QVAudienceView::showHUD() { ui::ProgressHUD::showHUDAddedTo(sharedView(), true); }

void QVAudienceView::audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& model,
                                                                                  const base::ObjectPtr& item,
                                                                                  std::uint64_t index) {
    if (auto d = delegate_.lock()) d->audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(model, item, index);
}

void QVAudienceView::audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& model,
                                                                                  const base::ObjectPtr& item) {
    if (auto d = delegate_.lock()) d->audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(model, item);
}
