#include "app/Room/Vote/VoteMainView.h"

#include <algorithm>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/NetWork/Socket/SocketIO/SocketIORoomFilter.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Audience/VoteInfoObject.h"
#include "app/Room/Audience/VoteOptionsInfoObject.h"
#include "app/Room/Vote/VoteBaseTableViewCell.h"
#include "app/Room/Vote/VoteChargeTableViewCell.h"
#include "app/Room/Vote/VoteTitleView.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Error.h"
#include "platform/base/Notification.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

constexpr std::int64_t kEmptyBlockTag = 1238;

std::string voteKey(std::int64_t voteId) { return std::to_string(voteId); }

std::shared_ptr<VoteOptionsInfoObject> optionOf(const std::shared_ptr<VoteInfoObject>& vote, std::int64_t optionId) {
    for (const auto& item : vote->items())
        if (auto option = base::as<VoteOptionsInfoObject>(item); option && option->voteId == optionId) return option;
    return nullptr;
}

} // namespace

// ---- Data source

int VoteDataSource::numberOfRowsInSection(ui::TableView&, int section) {
    auto vote = getSectionObjectByIndex(section);
    if (!vote || !getGroupSectionStatus(vote->voteId)) return 0;
    return static_cast<int>(vote->items().size());
}

std::shared_ptr<ui::TableViewCell> VoteDataSource::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto vote = getSectionObjectByIndex(indexPath.section);
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto option = vote && row < vote->items().size() ? vote->items()[row] : nullptr;
    const bool free = vote && vote->isFree;
    const std::string reuse = free ? "VoteFreeTableViewCell" : "VoteChargeTableViewCell";
    auto cell = std::dynamic_pointer_cast<VoteBaseTableViewCell>(table.dequeueReusableCell(reuse));
    if (cell) {
        cell->closeTimer();
    } else {
        if (free) cell = std::make_shared<VoteFreeTableViewCell>(ui::TableViewCellStyle::Default, reuse);
        else cell = std::make_shared<VoteChargeTableViewCell>(ui::TableViewCellStyle::Default, reuse);
        cell->didCreate();
    }
    cell->setSectionObject(vote);
    cell->setIndexPath(indexPath);
    cell->setObject(option);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

bool VoteDataSource::getGroupSectionStatus(std::int64_t voteId) const {
    auto header = getSectionTitleView(voteId);
    return header && header->isExpand();
}

std::shared_ptr<VoteInfoObject> VoteDataSource::getSectionObjectById(std::int64_t voteId) const {
    for (const auto& vote : sections)
        if (vote->voteId == voteId) return vote;
    return nullptr;
}

std::shared_ptr<VoteInfoObject> VoteDataSource::getSectionObjectByIndex(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(sections.size())) return nullptr;
    return sections[static_cast<std::size_t>(index)];
}

std::int64_t VoteDataSource::indexOfVote(std::int64_t voteId) const {
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i]->voteId == voteId) return static_cast<std::int64_t>(i);
    return -1;
}

std::shared_ptr<VoteTitleView> VoteDataSource::getSectionTitleView(std::int64_t voteId) const {
    auto found = headers.find(voteKey(voteId));
    return found == headers.end() ? nullptr : found->second;
}

void VoteDataSource::closePreviousExpand(std::int64_t voteId) {
    for (const auto& vote : sections) {
        auto header = getSectionTitleView(vote->voteId);
        if (header && vote->voteId != voteId && header->isExpand()) {
            header->setIsExpand(false);
            return;
        }
    }
}

std::optional<ui::IndexPath> VoteDataSource::indexPathOfOption(std::int64_t voteId, std::int64_t optionId) const {
    const std::int64_t section = indexOfVote(voteId);
    if (section < 0) return std::nullopt;
    const auto& items = sections[static_cast<std::size_t>(section)]->items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (auto option = base::as<VoteOptionsInfoObject>(items[i]); option && option->voteId == optionId)
            return ui::IndexPath{static_cast<int>(section), static_cast<int>(i)};
    return std::nullopt;
}

void VoteDataSource::dismissAlerts() {
    const auto alerts = alertViewArray;
    alertViewArray.clear();
    for (const auto& alert : alerts)
        if (alert->isVisible()) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
}

// ---- The page

std::shared_ptr<VoteMainView> VoteMainView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<VoteMainView>(frame);
    view->build();
    return view;
}

VoteMainView::VoteMainView(const gfx::Rect& frame) : ui::View(frame), voteDataSource_(std::make_shared<VoteDataSource>()) {}

VoteMainView::~VoteMainView() {
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>{});
    }
}

void VoteMainView::build() {
    setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    tableView_ = ui::TableView::create(bounds(), ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(gfx::Color::clearColor());
    tableView_->setContentInset({35, 0, 0, 0});
    auto me = std::static_pointer_cast<VoteMainView>(sharedView());
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    tableView_->setDataSource(voteDataSource_);
    addSubview(tableView_);

    emptyView_ = std::make_shared<ui::ScrollView>(bounds());
    emptyView_->setBackgroundColor(gfx::Color::clearColor());
    emptyView_->setHidden(true);
    auto block = std::make_shared<ui::View>(gfx::Rect{0, 0, bounds().width(), 125});
    block->setTag(kEmptyBlockTag);
    auto image = std::make_shared<ui::ImageView>(gfx::Rect{(bounds().width() - 80) / 2, 0, 80, 80});
    image->setImage(ImageResource::imageForKey("vote_empty"));
    auto label = std::make_shared<ui::Label>(gfx::Rect{(bounds().width() - 200) / 2, 95, 200, 30});
    label->setFont(typeset::Font::systemFont(15));
    label->setTextColor(gfx::Color::fromRgb(0x828282));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText("暂无投票 请您等候");
    block->addSubview(image);
    block->addSubview(label);
    emptyView_->addSubview(block);
    addSubview(emptyView_);

    std::weak_ptr<VoteMainView> weak = me;
    auto& center = base::NotificationCenter::defaultCenter();
    messageToken_ = center.addObserver(std::string(kSocketIONewMessageNotification), nullptr, [weak](const base::Notification& note) {
        auto view = weak.lock();
        if (!view || !note.userInfo) return;
        auto type = base::as<base::String>(note.userInfo->objectForKey("type"));
        auto data = base::as<base::Dictionary>(note.userInfo->objectForKey("data"));
        // Another room's vote is not this page's.
        if (type && socketMessageIsForRoom(data, view->roomId_)) view->receiveVoteMessage(type->utf8(), data);
    });
    disconnectToken_ = center.addObserver(std::string(kSocketIODidDisconnectNotification), nullptr, [weak](const base::Notification&) {
        if (auto view = weak.lock()) view->socketDisconnected();
    });
}

void VoteMainView::layoutEmptyView() {
    emptyView_->setHidden(!voteDataSource_->sections.empty());
    if (emptyView_->hidden()) return;
    if (auto block = emptyView_->viewWithTag(kEmptyBlockTag)) block->setFrame({0, (bounds().height() - 125) / 2, bounds().width(), 125});
}

void VoteMainView::loadData() {
    if (roomId_.empty()) return;
    std::weak_ptr<VoteMainView> weak = std::static_pointer_cast<VoteMainView>(sharedView());
    LiveHouseRequestManager::sendGetVoteList(
        roomId_,
        [weak](const std::vector<std::shared_ptr<VoteInfoObject>>& votes) {
            auto view = weak.lock();
            if (!view) return;
            view->voteDataSource_->sections = votes;
            view->firstNeedExtend_ = true;
            view->voteDataSource_->dismissAlerts();
            view->voteDataSource_->headers.clear();
            view->reloadData();
        },
        [weak](const base::Error& error) {
            auto view = weak.lock();
            auto d = view ? view->delegate() : nullptr;
            if (d) d->dealWithError(error);
        });
}

void VoteMainView::reloadData() {
    tableView_->reloadData();
    tableView_->layoutIfNeeded();
    const auto& votes = voteDataSource_->sections;
    if (votes.size() == 1 && firstNeedExtend_) {
        auto header = voteDataSource_->getSectionTitleView(votes[0]->voteId);
        if (header && !header->isExpand()) {
            firstNeedExtend_ = false;
            headerTapped(*header);
        }
    }
    layoutEmptyView();
}

std::shared_ptr<ui::View> VoteMainView::viewForHeaderInSection(ui::TableView& table, int section) {
    auto vote = voteDataSource_->getSectionObjectByIndex(section);
    if (!vote) return nullptr;
    auto header = voteDataSource_->getSectionTitleView(vote->voteId);
    if (!header) {
        header = std::make_shared<VoteTitleView>(gfx::Rect{0, 0, table.bounds().width(), VoteTitleView::kHeight});
        header->didCreate();
        voteDataSource_->headers[voteKey(vote->voteId)] = header;
    }
    header->setTag(vote->voteId);
    header->setUI(vote, section);
    return header;
}

void VoteMainView::headerTapped(VoteTitleView& tapped) {
    auto vote = voteDataSource_->getSectionObjectById(tapped.tag());
    auto header = voteDataSource_->getSectionTitleView(tapped.tag());
    if (!vote || !header) return;
    voteDataSource_->closePreviousExpand(vote->voteId);
    header->setIsExpand(!header->isExpand());
    if (vote->items().empty()) fetchOptions(vote, header);
    tableView_->reloadData();
    const std::int64_t section = voteDataSource_->indexOfVote(vote->voteId);
    if (header->isExpand() && !vote->items().empty() && section >= 0) {
        tableView_->layoutIfNeeded();
        tableView_->scrollToRowAtIndexPath({static_cast<int>(section), 0}, ui::TableViewScrollPosition::Top, true);
    }
    layoutEmptyView();
}

void VoteMainView::fetchOptions(const std::shared_ptr<VoteInfoObject>& vote, const std::shared_ptr<VoteTitleView>& header) {
    header->loadOptionData(vote, tableView_);
    std::weak_ptr<VoteMainView> weak = std::static_pointer_cast<VoteMainView>(sharedView());
    std::weak_ptr<VoteInfoObject> weakVote = vote;
    std::weak_ptr<VoteTitleView> weakHeader = header;
    LiveHouseRequestManager::sendGetVoteOptions(
        vote->voteId,
        [weak, weakVote, weakHeader](const std::vector<std::shared_ptr<VoteOptionsInfoObject>>& options) {
            auto view = weak.lock();
            auto target = weakVote.lock();
            auto head = weakHeader.lock();
            if (!view || !target) return;
            target->setItems(std::vector<base::ObjectPtr>(options.begin(), options.end()));
            if (!head || !head->isExpand()) return;
            head->showWaitingView(false);
            view->tableView_->reloadData();
            const std::int64_t section = view->voteDataSource_->indexOfVote(target->voteId);
            if (!options.empty() && section >= 0) {
                view->tableView_->layoutIfNeeded();
                view->tableView_->scrollToRowAtIndexPath({static_cast<int>(section), 0}, ui::TableViewScrollPosition::Top, true);
            }
        },
        [weak](const base::Error& error) {
            auto view = weak.lock();
            auto d = view ? view->delegate() : nullptr;
            if (d) d->dealWithError(error);
        });
}

// ---- Messages: every change is made here, on the main queue.

void VoteMainView::receiveVoteMessage(const std::string& type, const std::shared_ptr<base::Dictionary>& message) {
    auto body = message ? base::as<base::Dictionary>(message->objectForKey("body")) : nullptr;
    if (!body) return;
    if (type == "voteStatus") voteStatusChanged(body);
    else if (type == "voteTop") voteToTop(body);
    else if (type == "vote") updateVoteCountChanged(body);
}

void VoteMainView::voteStatusChanged(const std::shared_ptr<base::Dictionary>& body) {
    const std::int64_t status = intForKey(body, "st");
    if (status == 2) {
        addVoteInfoObject(base::as<base::Dictionary>(body->objectForKey("v")));
        return;
    }
    auto vote = voteDataSource_->getSectionObjectById(intForKey(body, "vi"));
    if (!vote) return;
    if (status == 4 || status == 9) {
        vote->status = VoteInfoObject::kStatusClosed;
        auto& votes = voteDataSource_->sections;
        votes.erase(std::remove(votes.begin(), votes.end(), vote), votes.end());
        firstNeedExtend_ = true;
        reloadData();
    } else if (status == 3) {
        vote->status = VoteInfoObject::kStatusEnded;
        reloadData();
    }
}

void VoteMainView::addVoteInfoObject(const std::shared_ptr<base::Dictionary>& object) {
    auto vote = VoteInfoObject::initWithDic(object);
    if (!vote) return;
    auto& votes = voteDataSource_->sections;
    if (auto listed = voteDataSource_->getSectionObjectById(vote->voteId)) {
        listed->status = VoteInfoObject::kStatusRunning;
        votes.erase(std::remove(votes.begin(), votes.end(), listed), votes.end());
        votes.insert(votes.begin(), listed);
        firstNeedExtend_ = true;
        reloadData();
        return;
    }
    std::weak_ptr<VoteMainView> weak = std::static_pointer_cast<VoteMainView>(sharedView());
    LiveHouseRequestManager::sendGetVoteOptions(
        vote->voteId,
        [weak, vote](const std::vector<std::shared_ptr<VoteOptionsInfoObject>>& options) {
            auto view = weak.lock();
            if (!view || view->voteDataSource_->getSectionObjectById(vote->voteId)) return;
            vote->setItems(std::vector<base::ObjectPtr>(options.begin(), options.end()));
            if (std::any_of(options.begin(), options.end(), [](const auto& o) { return o->voteNumberOfPerson > 0; })) {
                vote->isVoted = true;
                vote->isShowResult = true;
            }
            auto& list = view->voteDataSource_->sections;
            list.insert(list.begin(), vote);
            view->reloadData();
        },
        [weak](const base::Error& error) {
            auto view = weak.lock();
            auto d = view ? view->delegate() : nullptr;
            if (d) d->dealWithError(error);
        });
}

void VoteMainView::voteToTop(const std::shared_ptr<base::Dictionary>& body) {
    auto vote = voteDataSource_->getSectionObjectById(intForKey(body, "vi"));
    auto& votes = voteDataSource_->sections;
    if (!vote || votes.front() == vote) return;
    votes.erase(std::remove(votes.begin(), votes.end(), vote), votes.end());
    votes.insert(votes.begin(), vote);
    reloadData();
}

void VoteMainView::updateVoteCountChanged(const std::shared_ptr<base::Dictionary>& body) {
    auto vote = voteDataSource_->getSectionObjectById(intForKey(body, "vi"));
    const std::int64_t voted = intForKey(body, "pi");
    const std::int64_t voter = longLongForKey(body, "u");
    auto user = QVApp::sharedApp().currentUser();
    const bool own = user && voter != 0 && std::atoll(user->userIdText().c_str()) == voter;
    if (!vote) return;
    if (own) {
        vote->isVoted = true;
        vote->isShowResult = true;
        if (auto header = voteDataSource_->getSectionTitleView(vote->voteId)) header->setVoteStatus(vote);
    }
    const std::int64_t total = intForKey(body, "q");
    const std::int64_t added = intForKey(body, "oq");
    auto entries = base::as<base::Array>(body->objectForKey("options"));
    const bool open = voteDataSource_->getGroupSectionStatus(vote->voteId);
    for (std::size_t i = 0; entries && i < entries->count(); ++i) {
        auto entry = base::as<base::Dictionary>(entries->objectAtIndex(i));
        if (!entry) continue;
        auto option = optionOf(vote, intForKey(entry, "oi"));
        if (!option) continue;
        option->num = intForKey(entry, "q");
        option->totalNum = total;
        option->percent = floatForKey(entry, "pc");
        const bool ownOption = own && option->voteId == voted;
        // The viewer's own count grows whether or not its row shows.
        if (ownOption) option->voteNumberOfPerson += added;
        if (open) refreshOptionRow(vote, option, ownOption, added);
    }
}

void VoteMainView::refreshOptionRow(const std::shared_ptr<VoteInfoObject>& vote, const std::shared_ptr<VoteOptionsInfoObject>& option,
                                    bool ownVote, std::int64_t) {
    auto indexPath = voteDataSource_->indexPathOfOption(vote->voteId, option->voteId);
    if (!indexPath) return;
    auto cell = std::dynamic_pointer_cast<VoteBaseTableViewCell>(tableView_->cellForRowAtIndexPath(*indexPath));
    if (!cell) return;
    if (ownVote && vote->isFree) cell->setCurrentStatus(1);
    else cell->setObject(option);
}

void VoteMainView::socketDisconnected() { voteDataSource_->dismissAlerts(); }
