#include "app/LiveHouse/Views/QVActorInfoFeedView.h"

#include <algorithm>
#include <cmath>

#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/LoadErrorView.h"
#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Cells/QVFGLoadmoreCell.h"
#include "app/FansGroup/Checkin/QVFGCheckinViewer.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/Feed/QVFGSinglePicItem.h"
#include "app/FansGroup/Feed/QVFGSinglePicItemPage.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Views/QVActorInfoFeedMerge.h"
#include "app/LiveHouse/Views/QVActorInfoHeaderTabView.h"
#include "app/LiveHouse/Views/QVActorInfoPersonalDataView.h"
#include "app/LiveHouse/Views/QVActorInfoSuspendView.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/LoginGuide/QVUsersLibrary.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/Reachability.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/ViewDealWithError.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Room/Views/QVMessageInputView.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/GestureRecognizerQVAdd.h"
#include "app/Tools/Category/TableViewQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/Array.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

// The display mode the last panel was set to, shared by every panel.
bool& lastPictureMode() {
    static bool mode = false;
    return mode;
}

std::shared_ptr<QVPublishService> publishService() {
    return QVAppPersistence::getInstance().serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
}

gfx::Size screen() { return DeviceQVAdd::screenSize(); }

} // namespace

void QVActorInfoFeedView::resetLastModeForTesting() { lastPictureMode() = false; }

std::shared_ptr<QVActorInfoFeedView> QVActorInfoFeedView::create() {
    auto panel = std::make_shared<QVActorInfoFeedView>();
    panel->build();
    return panel;
}

QVActorInfoFeedView::QVActorInfoFeedView() : ui::View({0, 0, screen().width, screen().height}) {}

QVActorInfoFeedView::~QVActorInfoFeedView() {
    if (request_) request_->cancel();
    if (inputText_) {
        inputText_->sendActionBlock = nullptr;
        inputText_->changeKeyboardSizeBlock = nullptr;
    }
}

std::weak_ptr<QVActorInfoFeedView> QVActorInfoFeedView::weakSelf() { return self(); }

std::shared_ptr<QVActorInfoFeedView> QVActorInfoFeedView::self() {
    return std::static_pointer_cast<QVActorInfoFeedView>(shared_from_this());
}

double QVActorInfoFeedView::topEmptyInset() const {
    const double w = screen().width;
    return isLiveHouse_ ? std::floor(w * 9 * 0.0625) : std::floor(w * 3 * 0.25);
}

void QVActorInfoFeedView::build() {
    auto me = self();
    std::weak_ptr<QVActorInfoFeedView> weak = me;
    const gfx::Rect full = bounds();

    backBlackView_ = ui::View::create(full);
    backBlackView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.7));
    addSubview(backBlackView_);
    backWhiteView_ = ui::View::create({0, 0, full.width(), full.height() * 2});
    backWhiteView_->setBackgroundColor(gfx::Color::fromWhite(0.925, 1));
    addSubview(backWhiteView_);

    tableView_ = QVTableView::create(full, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(gfx::Color::clearColor());
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    tableView_->setContentInset({topTableInset(), 0, 0, 0});
    tableView_->setDelaysContentTouches(false);
    tableView_->setCanCancelContentTouches(true);
    addSubview(tableView_);

    inputText_ = QVMessageInputView::create();
    inputText_->setIsPermanent(false);
    addSubview(inputText_);

    errorView_ = LoadErrorView::create({0, 0, full.width(), full.height()});
    errorView_->setDelegate(std::static_pointer_cast<LoadErrorViewProtocol>(me));
    errorView_->setHidden(true);
    tableView_->addSubview(errorView_);

    topDataView_ = QVActorInfoPersonalDataView::create();
    topDataView_->setFrame({0, -(20 + topEmptyInset()), full.width(), kDataHeaderHeight});
    tableView_->addSubview(topDataView_);
    topTabView_ = QVActorInfoHeaderTabView::create();
    tableView_->addSubview(topTabView_);
    topTouchView_ = ui::View::create(full);
    tableView_->addSubview(topTouchView_);

    // Made and placed below the panel; not added (no screen shows the bar).
    suspendView_ = QVActorInfoSuspendView::create(full.width());
    setTop(*suspendView_, full.height());
    suspendView_->registerBtn()->setUserInteractionEnabled(false);
    suspendView_->releaseBtn()->setUserInteractionEnabled(false);
    suspendView_->registerBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto panel = weak.lock()) panel->doCheckIn();
    });
    suspendView_->releaseBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto panel = weak.lock(); panel && panel->isLogin()) panel->doPost();
    });
    suspendView_->didRegisterBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto panel = weak.lock()) panel->goCheckListController(2, std::nullopt);
    });

    topTabView_->titleTapAction = [weak] {
        auto panel = weak.lock();
        if (panel && panel->topTabView_->isTopMode) panel->tableView_->setContentOffset({0, -kTabHeaderHeight}, true);
    };
    topTabView_->tabTapAction = [weak](int index) {
        auto panel = weak.lock();
        if (!panel) return;
        const bool picture = index == 1;
        if (picture == panel->isPictureMode_) return;
        panel->setIsPictureMode(picture);
        if (picture && panel->isPictureModeNew()) panel->setIsPictureModeNew(false);
    };
    topTabView_->tapFollowAction = [weak] {
        if (auto panel = weak.lock()) panel->toggleFollow();
    };
    topTabView_->tapCloseAction = [weak] {
        if (auto panel = weak.lock()) panel->hide();
    };
    topTouchView_->addGestureRecognizer(initWithActionBlock<ui::TapGestureRecognizer>([weak](const base::ObjectPtr& sender) {
        auto panel = weak.lock();
        auto tap = std::dynamic_pointer_cast<ui::GestureRecognizer>(sender);
        if (panel && tap) panel->tapTopArea(tap->locationInView(panel.get()));
    }));

    reachability_ = Reachability::reachabilityForInternetConnection();
    scrollViewDidScroll(*tableView_);
    addNotification();
    setAlpha(0);
}

void QVActorInfoFeedView::addNotification() {
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    auto& center = base::NotificationCenter::defaultCenter();
    auto follow = [weak](bool followed) {
        return [weak, followed](const base::Notification& note) {
            auto panel = weak.lock();
            if (!panel || !panel->liveHouseObject_ || !panel->liveHouseObject_->anchorObject) return;
            auto anchor = panel->liveHouseObject_->anchorObject->anchorID;
            auto id = std::dynamic_pointer_cast<base::String>(note.object);
            // Only a change about this room's anchor.
            if (anchor && id && anchor->view() == id->view()) panel->setIsFollowed(followed);
        };
    };
    observers_.push_back(center.addObserver(std::string(kAttentionActorNotification), nullptr, follow(true)));
    observers_.push_back(center.addObserver(std::string(kCancelAttentionActorNotification), nullptr, follow(false)));
    observers_.push_back(center.addObserver("kDidEnterFullScreen", nullptr, [weak](const base::Notification&) {
        if (auto panel = weak.lock()) panel->hide();
    }));
    observers_.push_back(center.addObserver(std::string(QVLoginSignInCompletionNotification), nullptr,
                                            [weak](const base::Notification&) {
        if (auto panel = weak.lock(); panel && panel->isLogin()) panel->doRefreshWithLoadMore(false);
    }));
}

// ---- Feeding

void QVActorInfoFeedView::setIsLiveHouse(bool liveHouse) {
    isLiveHouse_ = liveHouse;
    const double bar = height(*suspendView_);
    tableView_->setContentInset({topTableInset(), 0, bar, 0});
    tableView_->setScrollIndicatorInsets({0, 0, bar, 0});
    setTop(*topDataView_, -(kDataHeaderHeight + kTabHeaderHeight));
    scrollViewDidScroll(*tableView_);
}

void QVActorInfoFeedView::setEnterInfo(std::shared_ptr<QVFGEnterInfo> enterInfo) {
    enterInfo_ = std::move(enterInfo);
    suspendView_->registerBtn()->setUserInteractionEnabled(true);
    suspendView_->releaseBtn()->setUserInteractionEnabled(true);
    suspendView_->setIsRegister(enterInfo_ && enterInfo_->checkRank != 0);
    if (enterInfo_) topTabView_->setActorName(enterInfo_->nickName.value_or(""));
    topDataView_->setEnterInfo(enterInfo_);
}

void QVActorInfoFeedView::setLiveHouseObject(std::shared_ptr<RoomObject> room) {
    liveHouseObject_ = std::move(room);
    if (!liveHouseObject_) return;
    if (liveHouseObject_->anchorObject && liveHouseObject_->anchorObject->nickName)
        topTabView_->setActorName(liveHouseObject_->anchorObject->nickName->utf8());
    topDataView_->setLiveHouseObject(liveHouseObject_);
    topTabView_->setIsFollowed(liveHouseObject_->userObject && liveHouseObject_->userObject->isAttention);
}

void QVActorInfoFeedView::setIsFollowed(bool followed) {
    auto anchor = liveHouseObject_ && liveHouseObject_->anchorObject ? liveHouseObject_->anchorObject->anchorID : nullptr;
    if (anchor && !anchor->utf8().empty()) {
        std::weak_ptr<QVActorInfoFeedView> weak = self();
        QVFansGroupRequestManager::getEnterInfo(anchor->utf8(), [weak](const std::shared_ptr<QVFGEnterInfo>& info) {
            auto panel = weak.lock();
            if (panel && info) panel->setEnterInfo(info);
        }, [](const base::Error&) {});
    }
    topTabView_->setIsFollowed(followed);
    if (liveHouseObject_ && liveHouseObject_->userObject) liveHouseObject_->userObject->isAttention = followed;
}

// ---- Showing and hiding

void QVActorInfoFeedView::show() {
    if (isShow_) return;
    isShow_ = true;
    if (!firstLoaded_) {
        firstLoaded_ = true;
        isPictureMode_ = lastPictureMode();
        topTabView_->setIsPictureMode(isPictureMode_);
        topTabView_->setIsPictureModeNew(isPictureModeNew());
        topTabView_->setAllowFollow(!(enterInfo_ && (enterInfo_->role & QVFGEnterInfo::kRoleAnchor)));
    }
    setIsPictureMode(false);
    scrollToTopAnimated(*tableView_, false);
    scrollViewDidScroll(*tableView_);
    setTop(*tableView_, height(*this));
    setOpaque(false);
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    const double empty = topEmptyInset();
    ui::View::animate(0.3, 0, ui::AnimationOptions::None, [this, empty] {
        setAlpha(1);
        setTop(*tableView_, 0);
        setTop(*backWhiteView_, empty);
        setBottom(*topTouchView_, empty - tableView_->contentInset().top);
    }, [weak](bool) {
        auto panel = weak.lock();
        if (!panel) return;
        panel->reloadData();
        panel->doRefreshWithLoadMore(false);
        panel->scrollViewDidScroll(*panel->tableView_);
        panel->picItems_.clear();
        panel->picItemNoMore_ = false;
    });
}

void QVActorInfoFeedView::hide() {
    if (!isShow_) return;
    isShow_ = false;
    setOpaque(false);
    hideInput();
    ui::View::animate(0.3, 0, ui::AnimationOptions::None, [this] {
        setAlpha(0);
        setTop(*tableView_, height(*this));
    });
}

void QVActorInfoFeedView::tapTopArea(gfx::Point point) {
    const double headerTop = -tableView_->contentOffset().y - (topTableInset() - topEmptyInset());
    if (point.y < headerTop) hide();
}

// ---- Modes

void QVActorInfoFeedView::setIsPictureMode(bool pictureMode) {
    lastPictureMode() = pictureMode;
    if (pictureMode == isPictureMode_) return;
    isPictureMode_ = pictureMode;
    topTabView_->setIsPictureMode(pictureMode);
    hideInput();
    if (auto base = baseVC()) base->removeAllHUDViews(false);
    cancelRequest();
    reloadData();
    if (!hasDataInCurrentMode()) doRefreshWithLoadMore(true);
}

bool QVActorInfoFeedView::isPictureModeNew() const { return QVActorInfoHeaderTabView::sharedPictureModeNew(); }

void QVActorInfoFeedView::setIsPictureModeNew(bool isNew) {
    QVActorInfoHeaderTabView::setSharedPictureModeNew(isNew);
    topTabView_->setIsPictureModeNew(isNew);
}

bool QVActorInfoFeedView::hasDataInCurrentMode() const {
    if (isPictureMode_) return !picItems_.empty() || picItemNoMore_;
    return feedLayoutGroups_.size() >= 2 || feedItemNoMore_;
}

// ---- Small services

void QVActorInfoFeedView::hideInput() {
    endEditing(true);
    if (ui::EditMenu::shared().isMenuVisible()) ui::EditMenu::shared().setMenuVisible(false, true);
    inputText_->changeKeyboardSizeBlock = nullptr;
    inputText_->sendActionBlock = nullptr;
    if (inputText_->isBecomeFirstResponder()) inputText_->cancelFirstResponder();
}

bool QVActorInfoFeedView::isNetworkAvaliable() const {
    if (networkOverride_) return *networkOverride_;
    return !reachability_ || reachability_->currentReachabilityStatus() != NotReachable;
}

std::shared_ptr<BaseViewController> QVActorInfoFeedView::baseVC() const {
    return std::dynamic_pointer_cast<BaseViewController>(viewController(*this));
}

bool QVActorInfoFeedView::isNotFans() const {
    const std::uint64_t role = enterInfo_ ? enterInfo_->role : 0;
    return !(role & QVFGEnterInfo::kRoleFan) && !(role & QVFGEnterInfo::kRoleAnchor);
}

bool QVActorInfoFeedView::isLogin() const {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined();
}

std::string QVActorInfoFeedView::currentUserId() const {
    auto user = QVApp::sharedApp().currentUser();
    return user ? user->userIdText() : std::string();
}

std::shared_ptr<QVFGLayout> QVActorInfoFeedView::layoutForIndexPath(const ui::IndexPath& path) const {
    if (path.section < 0 || static_cast<std::size_t>(path.section) >= feedLayoutGroups_.size()) return nullptr;
    const auto& layouts = feedLayoutGroups_[static_cast<std::size_t>(path.section)]->layouts();
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= layouts.size()) return nullptr;
    return layouts[static_cast<std::size_t>(path.row)];
}

void QVActorInfoFeedView::cancelRequest() {
    if (request_) request_->cancel();
    request_ = nullptr;
    feedIsInRequest_ = false;
    picIsInRequest_ = false;
}

void QVActorInfoFeedView::reloadData() {
    tableView_->reloadData();
    const double minimum = height(*this) - height(*suspendView_) - kTabHeaderHeight;
    const gfx::Point offset = tableView_->contentOffset();
    gfx::Size content = tableView_->contentSize();
    if (content.height < minimum) tableView_->setContentSize({content.width, minimum});
    tableView_->setContentOffset(offset);
}

void QVActorInfoFeedView::showError(bool show, std::int64_t code) {
    errorView_->setErrorCode(code);
    errorView_->setFrame({0, 0, width(*this), height(*this) - height(*suspendView_) - kTabHeaderHeight});
    errorView_->setHidden(!show);
}

void QVActorInfoFeedView::showTimedHUD(bool animated, const std::string& message, double offset,
                                       bool userInteractEnabled) {
    ui::ProgressHUD::hideAllHUDsForView(*this, animated);
    auto hud = ui::ProgressHUD::create(self());
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setLabelText(message);
    hud->setYOffset(offset);
    hud->setRemoveFromSuperViewOnHide(true);
    if (userInteractEnabled) {
        hud->setBlocksTouches(false);
        hud->setMargin(8);
    }
    addSubview(hud);
    hud->show(true);
    hud->hide(true, 1.5);
}

const std::shared_ptr<QVFGLoadmoreCell>& QVActorInfoFeedView::picLoadMoreCell() {
    if (!picLoadMoreCell_) {
        auto layout = QVFGLayout::layoutWithType(QVFGLayout::kTypeLoadMore, QVFGLayout::kStyleList,
                                                 base::Number::make(static_cast<std::uint64_t>(QVFGLoadmoreCell::kStateMore)));
        picLoadMoreCell_ = std::dynamic_pointer_cast<QVFGLoadmoreCell>(QVFGCell::cellWithLayout(layout, {}));
        if (!picLoadMoreCell_) picLoadMoreCell_ = QVFGCell::create<QVFGLoadmoreCell>(ui::TableViewCellStyle::Default, "picLoadMore");
        picLoadMoreCell_->setState(QVFGLoadmoreCell::kStateMore);
    }
    return picLoadMoreCell_;
}

// ---- Loading

void QVActorInfoFeedView::doRefreshWithLoadMore(bool loadMore) {
    if (isPictureMode_) doRefreshPicWithLoadMore(loadMore);
    else doRefreshFeedWithLoadMore(loadMore);
}

void QVActorInfoFeedView::doRefreshFeedWithLoadMore(bool loadMore) {
    if (request_ || (loadMore && feedItemNoMore_) || !enterInfo_ || !enterInfo_->anchorId || enterInfo_->anchorId->empty())
        return;
    std::optional<std::string> cursor = loadMore ? lastFeedId_ : std::nullopt;
    const std::uint64_t pageNo = loadMore ? pageNumber_ + 1 : 1;
    showError(false, 0);
    feedIsInRequest_ = true;
    const std::uint64_t generation = ++feedGeneration_;
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    request_ = QVFansGroupRequestManager::getPersonalPage(
        *enterInfo_->anchorId, cursor, pageNo,
        [weak, loadMore, generation](const base::ObjectPtr& reply) {
            auto panel = weak.lock();
            if (!panel || generation != panel->feedGeneration_) return;
            QVActorInfoFeedMergeInput input;
            input.reply = reply;
            input.loadMore = loadMore;
            if (loadMore) {
                input.fakeItems = panel->fakeItems_;
            } else if (auto service = publishService()) {
                input.fakeItems = service->getQVFGFeedNormalList();
            }
            input.lastRealItem = panel->lastRealItem_;
            input.groups = panel->feedLayoutGroups_;
            input.notice = panel->notice_;
            input.noticeHasClosed = panel->noticeHasClosed_;
            input.enterInfo = panel->enterInfo_ ? std::make_shared<QVFGEnterInfo>(*panel->enterInfo_) : nullptr;
            input.viewer = QVFGCheckinViewer::capture();
            base::DispatchQueue::global(base::QualityOfService::UserInitiated)
                .async([weak, generation, input = std::move(input)]() mutable {
                    auto out = std::make_shared<QVActorInfoFeedMergeOutput>(QVActorInfoFeedMerge::merge(std::move(input)));
                    base::DispatchQueue::main().async([weak, generation, out] {
                        if (auto panel = weak.lock()) panel->applyMerge(generation, std::move(*out));
                    });
                });
        },
        [weak, generation](const base::Error& error) {
            auto panel = weak.lock();
            if (!panel || generation != panel->feedGeneration_) return;
            panel->request_ = nullptr;
            panel->feedIsInRequest_ = false;
            panel->dealWithError(error);
            if (panel->feedLayoutGroups_.empty()) panel->showError(true, error.code);
        });
    if (!request_) feedIsInRequest_ = false;
}

void QVActorInfoFeedView::showFeedReply(const base::ObjectPtr& reply, bool loadMore,
                                        std::vector<std::shared_ptr<QVFGFeedNormalItem>> localPosts) {
    QVActorInfoFeedMergeInput input;
    input.reply = reply;
    input.loadMore = loadMore;
    input.fakeItems = loadMore ? fakeItems_ : std::move(localPosts);
    input.lastRealItem = lastRealItem_;
    input.groups = feedLayoutGroups_;
    input.notice = notice_;
    input.noticeHasClosed = noticeHasClosed_;
    input.enterInfo = enterInfo_ ? std::make_shared<QVFGEnterInfo>(*enterInfo_) : nullptr;
    input.viewer = QVFGCheckinViewer::capture();
    applyMerge(feedGeneration_, QVActorInfoFeedMerge::merge(std::move(input)));
}

void QVActorInfoFeedView::applyMerge(std::uint64_t generation, QVActorInfoFeedMergeOutput out) {
    if (generation != feedGeneration_) return;
    feedIsInRequest_ = false;
    request_ = nullptr;
    feedLayoutGroups_ = std::move(out.groups);
    fakeItems_ = std::move(out.fakeItems);
    lastRealItem_ = std::move(out.lastRealItem);
    notice_ = std::move(out.notice);
    lastFeedId_ = std::move(out.lastFeedId);
    pageNumber_ = out.pageNo;
    feedItemNoMore_ = !out.hasNext;
    if (auto service = publishService())
        for (const auto& published : out.publishedFakes) service->deleteByQVFGFeedNormal(published);
    if (!isPictureMode_) reloadData();
    showPostView();
}

void QVActorInfoFeedView::setLoadingState(std::uint64_t state) {
    if (feedLayoutGroups_.empty()) return;
    auto& last = feedLayoutGroups_.back();
    if (QVActorInfoFeedMerge::groupType(*last) != QVFGLayout::kTypeLoadMore) return;
    last = QVActorInfoFeedMerge::singleRowGroup(QVFGLayout::kTypeLoadMore, base::Number::make(state));
    if (!isPictureMode_) tableView_->reloadSections({static_cast<int>(feedLayoutGroups_.size() - 1)}, ui::TableViewRowAnimation::None);
}

void QVActorInfoFeedView::doRefreshPicWithLoadMore(bool loadMore) {
    if (request_ || (loadMore && picItemNoMore_) || !enterInfo_ || !enterInfo_->anchorId || enterInfo_->anchorId->empty())
        return;
    std::optional<std::string> cursor;
    if (loadMore && !picItems_.empty() && picItems_.back()->dataID) cursor = picItems_.back()->dataID->utf8();
    showError(false, 0);
    picLoadMoreCell()->setState(QVFGLoadmoreCell::kStateLoading);
    picIsInRequest_ = true;
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    request_ = QVFansGroupRequestManager::getFeedPicList(
        *enterInfo_->anchorId, cursor,
        [weak, loadMore](const std::shared_ptr<QVFGSinglePicItemPage>& page) {
            if (auto panel = weak.lock()) panel->picturePageArrived(loadMore, page);
        },
        [weak](const base::Error& error) {
            if (auto panel = weak.lock()) panel->picturePageFailed(error);
        });
    if (!request_) picIsInRequest_ = false;
}

void QVActorInfoFeedView::picturePageArrived(bool loadMore, const std::shared_ptr<QVFGSinglePicItemPage>& page) {
    request_ = nullptr;
    picIsInRequest_ = false;
    if (!loadMore) picItems_.clear();
    const bool hasNext = page && page->hasNext;
    bool brought = false;
    if (page && page->items)
        for (std::size_t i = 0; i < page->items->count(); ++i)
            if (auto item = std::dynamic_pointer_cast<QVFGSinglePicItem>(page->items->objectAtIndex(i))) {
                picItems_.push_back(item);
                brought = true;
            }
    picItemNoMore_ = !hasNext || !brought;
    picLoadMoreCell()->setState(hasNext ? QVFGLoadmoreCell::kStateMore : QVFGLoadmoreCell::kStateNoMore);
    if (isPictureMode_) reloadData();
    showPostView();
}

void QVActorInfoFeedView::picturePageFailed(const base::Error& error) {
    request_ = nullptr;
    picIsInRequest_ = false;
    dealWithError(error);
    // The next drag asks again.
    picLoadMoreCell()->setState(QVFGLoadmoreCell::kStateMore);
    if (picItems_.empty()) showError(true, error.code);
}

// ---- The table

int QVActorInfoFeedView::numberOfSectionsInTableView(ui::TableView&) {
    return isPictureMode_ ? 1 : static_cast<int>(feedLayoutGroups_.size());
}

int QVActorInfoFeedView::numberOfRowsInSection(ui::TableView&, int section) {
    if (isPictureMode_) return static_cast<int>(QVActorInfoFeedMerge::pictureRows(picItems_.size(), picItemNoMore_).rows);
    if (section < 0 || static_cast<std::size_t>(section) >= feedLayoutGroups_.size()) return 0;
    return static_cast<int>(feedLayoutGroups_[static_cast<std::size_t>(section)]->layouts().size());
}

std::optional<double> QVActorInfoFeedView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (isPictureMode_) {
        if (QVActorInfoFeedMerge::pictureRows(picItems_.size(), picItemNoMore_).placeholder) return screen().height - 100;
        return std::ceil(screen().width / 3);
    }
    auto layout = layoutForIndexPath(path);
    return layout ? layout->height() : 44;
}

std::shared_ptr<ui::TableViewCell> QVActorInfoFeedView::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
    if (isPictureMode_) {
        const auto rows = QVActorInfoFeedMerge::pictureRows(picItems_.size(), picItemNoMore_);
        if (rows.placeholder) {
            if (!picEmptyCell_) picEmptyCell_ = QVFGSinglePicEmptyCell::create(ui::TableViewCellStyle::Default, "picEmptyCell");
            return picEmptyCell_;
        }
        const auto row = static_cast<std::size_t>(path.row);
        if (row >= rows.pictureRows) return picLoadMoreCell();
        auto cell = std::dynamic_pointer_cast<QVFGSinglePicCell>(table.dequeueReusableCell("QVFGSinglePicCell"));
        if (!cell) {
            cell = QVFGSinglePicCell::create();
            cell->setDelegate(std::static_pointer_cast<QVFGSinglePicCellDelegate>(self()));
        }
        std::vector<std::shared_ptr<QVFGSinglePicItem>> items;
        for (std::size_t i = 3 * row; i < std::min(3 * row + 3, picItems_.size()); ++i) items.push_back(picItems_[i]);
        cell->setItems(std::move(items));
        return cell;
    }
    auto layout = layoutForIndexPath(path);
    std::shared_ptr<ui::TableViewCell> result;
    if (layout) {
        auto cell = std::dynamic_pointer_cast<QVFGCell>(table.dequeueReusableCell(std::to_string(layout->type())));
        if (!cell) cell = QVFGCell::cellWithLayout(layout, std::static_pointer_cast<QVFGCellDelegate>(self()));
        if (cell) {
            cell->setDelegate(std::static_pointer_cast<QVFGCellDelegate>(self()));
            cell->setLayout(layout);
        }
        result = cell;
    }
    if (!result) {
        result = table.dequeueReusableCell("empty");
        if (!result) result = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "empty");
    }
    return result;
}

void QVActorInfoFeedView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != tableView_.get()) return;
    const double y = tableView_->contentOffset().y;
    if (y + kTabHeaderHeight >= 0) {
        setTop(*topTabView_, y);
        // Pinned over the rows that scroll under it.
        tableView_->bringSubviewToFront(topTabView_);
        topTabView_->setIsTopMode(true);
        setOpaque(true);
    } else {
        setTop(*topTabView_, -kTabHeaderHeight);
        topTabView_->setIsTopMode(false);
        setOpaque(false);
    }
    const gfx::Point tabTop = tableView_->convertPointToView(topTabView_->frame().origin, this);
    setTop(*backWhiteView_, tabTop.y - kDataHeaderHeight);
}

void QVActorInfoFeedView::scrollViewWillEndDragging(ui::ScrollView& scrollView, gfx::Point, gfx::Point&) {
    if (&scrollView != tableView_.get()) return;
    const auto inset = tableView_->contentInset();
    const double y = tableView_->contentOffset().y;
    if (y < -kPullToClose - inset.top) {
        hide();
    } else if (tableView_->contentSize().height - y - height(*tableView_) + inset.bottom < 0) {
        doRefreshWithLoadMore(true);
    }
}
