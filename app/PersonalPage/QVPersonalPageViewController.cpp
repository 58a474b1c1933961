#include "app/PersonalPage/QVPersonalPageViewController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/LoadErrorView.h"
#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Cells/QVFGLoadmoreCell.h"
#include "app/FansGroup/Checkin/QVFGCheckinViewer.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGFeedNoticeItem.h"
#include "app/FansGroup/Feed/QVFGFeedPage.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/Feed/QVFGSinglePicItem.h"
#include "app/FansGroup/Feed/QVFGSinglePicItemPage.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Views/QVActorInfoFeedMerge.h"
#include "app/LiveHouse/Views/QVActorInfoHeaderTabView.h"
#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/LoginGuide/QVUsersLibrary.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/PersonalPage/Profile/ProfileScreens.h"
#include "app/PersonalPage/QVPersonalInfoDetailView.h"
#include "app/PersonalPage/QVPersonalInfoView.h"
#include "app/PersonalPage/QVPersonalPageFollowView.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Views/QVMessageInputView.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/UIKitQVAdd.h"
#include "app/Tools/Views/QVBlockAlertView.h"
#include "platform/base/Array.h"
#include "platform/base/Date.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"

namespace {

constexpr double kHeaderInset = 258;  // the header and the tab header
constexpr double kPullDistance = 60;

std::shared_ptr<QVPublishService> pagePublishService() {
    return QVAppPersistence::getInstance().serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
}

} // namespace

// ---- Hooks other parts of the app fill

QVPersonalPageViewController::ScreenFactory& QVPersonalPageViewController::avatarViewerFactory() {
    static ScreenFactory factory = makePageAvatarPreview;
    return factory;
}
QVPersonalPageViewController::ScreenFactory& QVPersonalPageViewController::profileScreenFactory() {
    static ScreenFactory factory = makePageProfileScreen;
    return factory;
}
QVPersonalPageViewController::ScreenFactory& QVPersonalPageViewController::attentionListFactory() {
    static ScreenFactory factory;
    return factory;
}
QVPersonalPageViewController::ScreenFactory& QVPersonalPageViewController::fansListFactory() {
    static ScreenFactory factory;
    return factory;
}

// ---- Construction

QVPersonalPageViewController::QVPersonalPageViewController() { setHidesNavigationBarWhenPushed(*this, true); }

QVPersonalPageViewController::~QVPersonalPageViewController() {
    if (request_) request_->cancel();
}

std::weak_ptr<QVPersonalPageViewController> QVPersonalPageViewController::weakSelf() {
    return std::static_pointer_cast<QVPersonalPageViewController>(shared_from_this());
}

std::string QVPersonalPageViewController::subjectId() const {
    return enterInfo_ && enterInfo_->anchorId ? *enterInfo_->anchorId : std::string();
}

std::string QVPersonalPageViewController::currentUserId() const {
    auto user = QVApp::sharedApp().currentUser();
    return user ? user->userIdText() : std::string();
}

bool QVPersonalPageViewController::isLogin() const {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined();
}

bool QVPersonalPageViewController::isOwnPage() const { return QVPersonalInfoDetailView::isOwnPage(enterInfo_.get()); }

bool QVPersonalPageViewController::isLiveVisitor() const { return enterInfo_ && enterInfo_->isPlaying && !isOwnPage(); }

double QVPersonalPageViewController::headerInset() const { return kHeaderInset + (isLiveVisitor() ? kLiveExtra : 0); }

double QVPersonalPageViewController::headerHeight() const {
    return kHeaderHeight + (isLiveVisitor() ? kLiveExtra : 0) + (isDownUpdate_ ? kRefreshExtra : 0);
}

void QVPersonalPageViewController::setEnterInfo(std::shared_ptr<QVFGEnterInfo> info) {
    if (enterInfo_ && enterInfo_->anchorId && !enterInfo_->anchorId->empty() &&
        (!info || info->anchorId != enterInfo_->anchorId))
        return;
    enterInfo_ = std::move(info);
    if (topTabView_ && enterInfo_) topTabView_->setActorName(enterInfo_->nickName.value_or(std::string()));
    if (infoView_) infoView_->setEnterInfo(enterInfo_);
}

void QVPersonalPageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto root = view();
    const auto bounds = root->bounds();
    hasListData_ = false;

    backWhiteView_ = ui::View::create({0, 0, bounds.width(), bounds.height() * 2});
    backWhiteView_->setBackgroundColor(gfx::Color::fromWhite(0.925));
    root->addSubview(backWhiteView_);

    tableView_ = QVTableView::create(bounds, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(gfx::Color::clearColor());
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(selfAs<ui::TableViewDataSource>());
    tableView_->setDelegate(selfAs<ui::TableViewDelegate>());
    tableView_->setContentInset({headerInset(), 0, kFollowBarHeight, 0});
    tableView_->setContentOffset({0, -headerInset()});
    tableView_->setDelaysContentTouches(false);
    tableView_->setCanCancelContentTouches(true);
    root->addSubview(tableView_);

    buildHeader();
    wireHeader();

    errorView_ = LoadErrorView::create({0, 0, bounds.width(), bounds.height() - kFollowBarHeight - kTabHeight});
    errorView_->setDelegate(selfAs<LoadErrorViewProtocol>());
    errorView_->setHidden(true);
    tableView_->addSubview(errorView_);

    topTabView_ = QVActorInfoHeaderTabView::create();
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    topTabView_->tabTapAction = [weak](int index) {
        if (auto page = weak.lock()) page->tabTapped(index == 1);
    };
    topTabView_->setIsPictureModeNew(QVActorInfoHeaderTabView::sharedPictureModeNew());
    if (enterInfo_) topTabView_->setActorName(enterInfo_->nickName.value_or(std::string()));
    topTabView_->setZPosition(1);
    tableView_->addSubview(topTabView_);

    if (!isOwnPage()) {
        bottomFollowView_ = QVPersonalPageFollowView::initWithFrame(
            {0, bounds.height() - kFollowBarHeight, bounds.width(), kFollowBarHeight});
        bottomFollowView_->followDidClickBlock = [weak] {
            if (auto page = weak.lock()) page->toggleFollow();
        };
        root->addSubview(bottomFollowView_);
        bottomFollowView_->setHidden(false);
        bottomFollowView_->setIsFollow(enterInfo_ && enterInfo_->isRelation);
    }

    inputText_ = QVMessageInputView::create();
    inputText_->setIsPermanent(false);
    root->addSubview(inputText_);

    scrollViewDidScroll(*tableView_);
    observeNotifications();
    doRefreshWithLoadMore(false);
}

void QVPersonalPageViewController::buildHeader() {
    infoView_ = QVPersonalInfoView::create();
    infoView_->setBackgroundColor(gfx::Color::greenColor());
    aiView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::White);
    auto frame = aiView_->frame();
    aiView_->setFrame({infoView_->bounds().width() / 2 - frame.width() / 2, 74, frame.width(), frame.height()});
    aiView_->setHidden(true);
    infoView_->addSubview(aiView_);
    if (enterInfo_) infoView_->setEnterInfo(enterInfo_);
    auto headerFrame = infoView_->frame();
    headerFrame.origin.y = -tableView_->contentInset().top;
    infoView_->setFrame(headerFrame);
    // The header and the tab header stay in front of rows the table adds later.
    infoView_->setZPosition(2);
    tableView_->addSubview(infoView_);
}

void QVPersonalPageViewController::wireHeader() {
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    infoView_->backButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto page = weak.lock();
        if (!page) return;
        if (auto nav = page->navigationController()) nav->popViewController(true);
    });
    infoView_->moreButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto page = weak.lock()) page->showMoreMenu();
    });
    const auto& details = infoView_->detailView();
    details->imgBlock = [weak](const std::shared_ptr<gfx::Image>& image) {
        auto page = weak.lock();
        if (!page) return;
        QVAnalytics::shared().logEvent("v30_click_userpage_avatar");
        if (auto& factory = avatarViewerFactory())
            page->pushScreen(factory(*page, page->enterInfo_, image));
    };
    auto openProfile = [weak](const std::string& id, const char* event) {
        auto page = weak.lock();
        if (!page) return;
        QVAnalytics::shared().logEvent(event);
        if (auto& factory = profileScreenFactory())
            page->pushScreen(factory(*page, page->nEnterInfo_ ? page->nEnterInfo_ : page->enterInfo_, nullptr));
        (void)id;
    };
    details->editBlock = [weak, openProfile](const std::string& id) {
        auto page = weak.lock();
        if (!page) return;
        auto profile = QVProfile::currentProfile();
        const bool mine = profile && !id.empty() && profile->userIDText() == id;
        openProfile(id, mine ? "v30_click_userpage_edituserdata" : "v30_click_userpage_checkuserdata");
    };
    infoView_->editBlock = [openProfile](const std::string& id) { openProfile(id, "v30_click_userpage_checkuserdata"); };
    details->playingBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto page = weak.lock();
        if (!page) return;
        QVAnalytics::shared().logEvent("v30_click_userpage_living");
        const auto& info = page->infoView_->detailView()->enterInfo();
        page->goLive(info && info->roomId ? *info->roomId : std::string(),
                     info && info->avatarURL ? *info->avatarURL : std::string());
    });
    details->followBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto page = weak.lock();
        if (!page) return;
        QVAnalytics::shared().logEvent("v30_click_userpage_attention");
        if (auto& factory = attentionListFactory()) page->pushScreen(factory(*page, page->enterInfo_, nullptr));
    });
    details->fansBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto page = weak.lock();
        if (!page) return;
        QVAnalytics::shared().logEvent("v30_click_userpage_fans");
        if (auto& factory = fansListFactory()) page->pushScreen(factory(*page, page->enterInfo_, nullptr));
    });
    infoView_->signBlock = [weak] {
        if (auto page = weak.lock()) page->goCheckListController(1, 1);
    };
}

void QVPersonalPageViewController::pushScreen(const std::shared_ptr<ui::ViewController>& screen) {
    if (!screen) return;
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void QVPersonalPageViewController::observeNotifications() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    observers_.push_back(center.addObserver(std::string(kAttentionActorNotification), nullptr,
                                            [weak](const base::Notification& note) {
                                                if (auto page = weak.lock()) page->notificationHandle(true, note.object);
                                            }));
    observers_.push_back(center.addObserver(std::string(kCancelAttentionActorNotification), nullptr,
                                            [weak](const base::Notification& note) {
                                                if (auto page = weak.lock()) page->notificationHandle(false, note.object);
                                            }));
    observers_.push_back(center.addObserver(std::string(QVLoginSignInCompletionNotification), nullptr,
                                            [weak](const base::Notification&) {
                                                auto page = weak.lock();
                                                if (page && page->isLogin()) page->doRefreshWithLoadMore(false);
                                            }));
    observers_.push_back(center.addObserver(kDynamicCheckInSuccessNotification, nullptr,
                                            [weak](const base::Notification&) {
                                                if (auto page = weak.lock()) page->updateInfoData();
                                            }));
}

void QVPersonalPageViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    updateInfoData();
}

// ---- Modes

void QVPersonalPageViewController::tabTapped(bool pictureTab) {
    if (pictureTab == isPictureMode_) return;
    setIsPictureMode(pictureTab);
    if (pictureTab) {
        QVAnalytics::shared().logEvent("v30_click_userpage_picicon");
        if (QVActorInfoHeaderTabView::sharedPictureModeNew()) {
            QVActorInfoHeaderTabView::setSharedPictureModeNew(false);
            topTabView_->setIsPictureModeNew(false);
        }
    } else {
        QVAnalytics::shared().logEvent("v30_click_userpage_timeicon");
    }
}

void QVPersonalPageViewController::setIsPictureMode(bool pictureMode) {
    if (pictureMode == isPictureMode_) return;
    isPictureMode_ = pictureMode;
    if (topTabView_) topTabView_->setIsPictureMode(pictureMode);
    hideInput();
    removeAllHUDViews(false);
    if (request_) request_->cancel();
    request_.reset();
    ++listGeneration_;
    reloadData();
    if (!hasDataInCurrentMode()) doRefreshWithLoadMore(true);
}

bool QVPersonalPageViewController::hasDataInCurrentMode() const {
    if (isPictureMode_) return !picItems_.empty() || picItemNoMore_;
    return feedLayoutGroups_.size() > 1 || feedItemNoMore_;
}

// ---- Loading

void QVPersonalPageViewController::doRefreshWithLoadMore(bool loadMore) {
    if (isPictureMode_)
        doRefreshPicWithLoadMore(loadMore);
    else
        doRefreshFeedWithLoadMore(loadMore);
}

void QVPersonalPageViewController::doRefreshFeedWithLoadMore(bool loadMore) {
    const std::string subject = subjectId();
    if (request_ || (loadMore && feedItemNoMore_) || subject.empty()) {
        setIsDownUpdate(false);
        return;
    }
    std::optional<std::string> cursor = loadMore ? lastFeedId_ : std::nullopt;
    const std::uint64_t pageNo = loadMore ? pageNumber_ + 1 : 1;
    showError(false, 0);
    // The own page lists the user's own posts still in the publish queue.
    QVActorInfoFeedMergeInput input;
    input.loadMore = loadMore;
    input.enterInfo = enterInfo_;
    input.notice = notice_;
    input.noticeHasClosed = noticeHasClosed_;
    if (loadMore) {
        input.fakeItems = fakeItems_;
        input.lastRealItem = lastRealItem_;
        input.groups = feedLayoutGroups_;
    } else if (isOwnPage()) {
        if (auto service = pagePublishService())
            for (const auto& local : service->getQVFGFeedNormalList())
                if (local) input.fakeItems.push_back(local);
    }
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    const std::uint64_t generation = ++listGeneration_;
    request_ = QVFansGroupRequestManager::getPersonalPage(
        subject, cursor ? std::optional<std::string_view>(*cursor) : std::nullopt, pageNo,
        [weak, input, generation](const base::ObjectPtr& data) mutable {
            input.reply = data;
            input.viewer = QVFGCheckinViewer::capture();
            const bool loadMore = input.loadMore;
            base::DispatchQueue::global(base::QualityOfService::UserInitiated).async([weak, input, loadMore, generation] {
                auto result = std::make_shared<QVActorInfoFeedMergeOutput>(QVActorInfoFeedMerge::merge(input));
                base::DispatchQueue::main().async([weak, result, loadMore, generation] {
                    // A request cancelled while the worker ran (a mode switch) no longer counts.
                    auto page = weak.lock();
                    if (page && generation == page->listGeneration_) page->applyListResult(*result, loadMore);
                });
            });
        },
        [weak](const base::Error& error) {
            if (auto page = weak.lock()) page->listFailed(error);
        });
    if (!request_) setIsDownUpdate(false);
}

void QVPersonalPageViewController::applyListResult(const QVActorInfoFeedMergeOutput& result, bool loadMore) {
    // One step: the sections, cursors, notice and local posts of the reply.
    feedLayoutGroups_ = result.groups;
    if (!loadMore) notice_ = result.notice;
    fakeItems_ = result.fakeItems;
    lastRealItem_ = result.lastRealItem;
    lastFeedId_ = result.lastFeedId;
    hasListData_ = std::any_of(feedLayoutGroups_.begin(), feedLayoutGroups_.end(), [](const auto& group) {
        return QVActorInfoFeedMerge::groupType(*group) != QVFGLayout::kTypeLoadMore;
    });
    if (auto service = pagePublishService())
        for (const auto& published : result.publishedFakes) service->deleteByQVFGFeedNormal(published);
    setIsDownUpdate(false);
    request_.reset();
    pageNumber_ = result.pageNo;
    feedItemNoMore_ = !result.hasNext;
    reloadData();
}

void QVPersonalPageViewController::listFailed(const base::Error& error) {
    setIsDownUpdate(false);
    request_.reset();
    dealWithError(&error);
    if (feedLayoutGroups_.empty() && !isPictureMode_) showError(true, error.code);
}

void QVPersonalPageViewController::doRefreshPicWithLoadMore(bool loadMore) {
    const std::string subject = subjectId();
    if (request_ || (loadMore && picItemNoMore_) || subject.empty()) {
        setIsDownUpdate(false);
        return;
    }
    std::optional<std::string> cursor;
    if (loadMore && !picItems_.empty() && picItems_.back()->dataID) cursor = picItems_.back()->dataID->utf8();
    showError(false, 0);
    makePictureCells();
    picLoadMoreCell_->setState(QVFGLoadmoreCell::kStateLoading);
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    request_ = QVFansGroupRequestManager::getFeedPicList(
        subject, cursor ? std::optional<std::string_view>(*cursor) : std::nullopt,
        [weak, loadMore](const std::shared_ptr<QVFGSinglePicItemPage>& page) {
            if (auto self = weak.lock()) self->applyPicturePage(loadMore, page);
        },
        [weak](const base::Error& error) {
            if (auto page = weak.lock()) page->pictureFailed(error);
        });
    if (!request_) setIsDownUpdate(false);
}

void QVPersonalPageViewController::applyPicturePage(bool loadMore, const std::shared_ptr<QVFGSinglePicItemPage>& page) {
    setIsDownUpdate(false);
    request_.reset();
    if (!loadMore) picItems_.clear();
    std::size_t added = 0;
    if (page && page->items)
        for (std::size_t i = 0; i < page->items->count(); ++i)
            if (auto item = std::dynamic_pointer_cast<QVFGSinglePicItem>(page->items->objectAtIndex(i))) {
                picItems_.push_back(item);
                ++added;
            }
    const bool hasNext = page && page->hasNext;
    picItemNoMore_ = !hasNext || added == 0;
    if (picLoadMoreCell_)
        picLoadMoreCell_->setState(hasNext ? QVFGLoadmoreCell::kStateMore : QVFGLoadmoreCell::kStateNoMore);
    reloadData();
}

void QVPersonalPageViewController::pictureFailed(const base::Error& error) {
    setIsDownUpdate(false);
    request_.reset();
    // The next drag asks again.
    if (picLoadMoreCell_) picLoadMoreCell_->setState(QVFGLoadmoreCell::kStateMore);
    dealWithError(&error);
    if (picItems_.empty() && isPictureMode_) showError(true, error.code);
}

void QVPersonalPageViewController::setLoadingState(std::uint64_t state, bool refresh) {
    if (feedLayoutGroups_.empty()) return;
    auto row = feedLayoutGroups_.back()->firstLayout();
    if (!row || row->type() != QVFGLayout::kTypeLoadMore) return;
    row->setItem(base::Number::make(state));
    if (refresh && tableView_ && !isPictureMode_)
        tableView_->reloadSections({static_cast<int>(feedLayoutGroups_.size() - 1)}, ui::TableViewRowAnimation::None);
}

void QVPersonalPageViewController::showError(bool show, std::int64_t code) {
    if (!errorView_) return;
    errorView_->setErrorCode(code);
    auto frame = errorView_->frame();
    frame.size.height = view()->bounds().height() - kFollowBarHeight - kTabHeight;
    errorView_->setFrame(frame);
    errorView_->setHidden(!show);
}

void QVPersonalPageViewController::reloadData() {
    if (!tableView_) return;
    const auto offset = tableView_->contentOffset();
    tableView_->reloadData();
    auto size = tableView_->contentSize();
    size.height = std::max(size.height, view()->bounds().height() - kFollowBarHeight - kTabHeight);
    tableView_->setContentSize(size);
    // A shorter list (the other mode) is not left scrolled past its end.
    const auto inset = tableView_->contentInset();
    const double maxY = std::max(-inset.top, size.height - tableView_->bounds().height() + inset.bottom);
    tableView_->setContentOffset({offset.x, std::min(offset.y, maxY)});
    scrollViewDidScroll(*tableView_);
}

std::shared_ptr<QVFGLayout> QVPersonalPageViewController::layoutForIndexPath(const ui::IndexPath& indexPath) const {
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= feedLayoutGroups_.size()) return nullptr;
    const auto& rows = feedLayoutGroups_[static_cast<std::size_t>(indexPath.section)]->layouts();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return nullptr;
    return rows[static_cast<std::size_t>(indexPath.row)];
}

std::optional<std::size_t> QVPersonalPageViewController::sectionOfPost(const std::shared_ptr<QVFGFeedItem>& post) const {
    if (!post) return std::nullopt;
    for (std::size_t i = 0; i < feedLayoutGroups_.size(); ++i) {
        auto main = feedLayoutGroups_[i]->firstLayout();
        if (main && main->type() != QVFGLayout::kTypeRetry && main->item() == std::static_pointer_cast<base::Object>(post))
            return i;
    }
    return std::nullopt;
}

// ---- Pull-down refresh and the silent profile refresh

void QVPersonalPageViewController::setIsDownUpdate(bool update) {
    if (update == isDownUpdate_) return;
    isDownUpdate_ = update;
    if (update)
        startUpdate();
    else
        stopUpdate();
}

void QVPersonalPageViewController::startUpdate() {
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    base::DispatchQueue::main().async([weak] {
        auto page = weak.lock();
        if (!page || !page->tableView_) return;
        ui::View::animate(0.3, [page] {
            // The bottom keeps its 50 points: the follow bar never hides the list's end.
            page->tableView_->setContentInset({page->headerInset() + kPullDistance, 0, kFollowBarHeight, 0});
        });
    });
    if (aiView_) {
        aiView_->setHidden(false);
        aiView_->startAnimating();
    }
    updateInfoData();
    doRefreshWithLoadMore(false);
}

void QVPersonalPageViewController::stopUpdate() {
    if (aiView_) {
        aiView_->stopAnimating();
        aiView_->setHidden(true);
    }
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    base::DispatchQueue::main().async([weak] {
        auto page = weak.lock();
        if (!page || !page->tableView_) return;
        ui::View::animate(0.3, [page] {
            page->tableView_->setContentInset({page->headerInset(), 0, kFollowBarHeight, 0});
        });
    });
}

void QVPersonalPageViewController::updateInfoData() {
    const std::string subject = subjectId();
    if (subject.empty()) return;
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    QVFansGroupRequestManager::getEnterInfo(
        subject,
        [weak](const std::shared_ptr<QVFGEnterInfo>& fresh) {
            auto page = weak.lock();
            // Another subject's record (or none) changes nothing.
            if (!page || !fresh || fresh->anchorId != page->enterInfo_->anchorId || !page->infoView_) return;
            page->nEnterInfo_ = fresh;
            auto& shown = *page->enterInfo_;
            shown.isPlaying = fresh->isPlaying;
            page->infoView_->setIsPlaying(fresh->isPlaying);
            const auto& details = page->infoView_->detailView();
            details->setterHeight();
            shown.attrNum = fresh->attrNum;
            shown.fansNum = fresh->fansNum;
            shown.avatarURL = fresh->avatarURL;
            shown.avatarBigURL = fresh->avatarBigURL;
            shown.gender = fresh->gender;
            shown.age = fresh->age;
            shown.city = fresh->city;
            shown.cityID = fresh->cityID;
            shown.signature = fresh->signature;
            shown.checkRank = fresh->checkRank;
            page->infoView_->signButton()->setImage(
                ImageResource::imageForKey(fresh->checkRank != 0 ? "mine_title_signin_finish" : "mine_title_signin"));
            page->infoView_->setTitle(fresh->nickName.value_or(std::string()));
            details->updateLayout();
            if (page->bottomFollowView_) page->setIsFollowed(fresh->isRelation);
            shown.isRelation = fresh->isRelation;
            shown.fanBlack = fresh->fanBlack;
            if (page->tableView_) page->scrollViewDidScroll(*page->tableView_);
        },
        [](const base::Error&) {});
}

void QVPersonalPageViewController::loadInfo() {
    const std::string subject = subjectId();
    if (subject.empty()) return;
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    QVFansGroupRequestManager::getEnterInfo(
        subject,
        [weak](const std::shared_ptr<QVFGEnterInfo>& fresh) {
            if (auto page = weak.lock(); page && fresh) page->setEnterInfo(fresh);
        },
        [](const base::Error&) {});
}

void QVPersonalPageViewController::setterHeadCover() {
    loadInfo();
    removeAllHUDViews(true);
}

// ---- Scrolling

void QVPersonalPageViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != tableView_.get() || !infoView_) return;
    const double y = scrollView.contentOffset().y;
    const double inset = scrollView.contentInset().top;
    const double full = headerHeight();
    auto frame = infoView_->frame();
    frame.origin.y = y;
    frame.size.height = std::max(full - (y + inset), kBarHeight);
    infoView_->setFrame(frame);
    const auto& details = infoView_->detailView();
    auto detailFrame = details->frame();
    detailFrame.origin.y = frame.height() - detailFrame.height();
    details->setFrame(detailFrame);
    double alpha = 1;
    if (y < -full)
        alpha = 1;
    else if (y > -(kBarHeight + kTabHeight))
        alpha = 0;
    else
        alpha = std::abs(y + kBarHeight + kTabHeight) / full;
    details->setAlpha(alpha);
    if (topTabView_) {
        auto tabFrame = topTabView_->frame();
        if (y + kTabHeight + kBarHeight < 0) {
            tabFrame.origin.y = -kTabHeight;
            topTabView_->setIsTopMode(false);
            view()->setOpaque(false);
        } else {
            tabFrame.origin.y = y + kBarHeight;
            topTabView_->setIsTopMode(true);
            view()->setOpaque(true);
        }
        topTabView_->setFrame(tabFrame);
        if (backWhiteView_) {
            auto origin = tableView_->convertPointToView(tabFrame.origin, view().get());
            auto back = backWhiteView_->frame();
            back.origin.y = origin.y - 175;
            backWhiteView_->setFrame(back);
        }
    }
}

void QVPersonalPageViewController::scrollViewWillEndDragging(ui::ScrollView& scrollView, gfx::Point, gfx::Point&) {
    const double y = scrollView.contentOffset().y;
    const double inset = scrollView.contentInset().top;
    if (y < -kPullDistance - inset) {
        setIsDownUpdate(true);
        return;
    }
    if (scrollView.contentSize().height - y - scrollView.bounds().height() + scrollView.contentInset().bottom < 0)
        doRefreshWithLoadMore(true);
}

// ---- The table

void QVPersonalPageViewController::makePictureCells() {
    // Shared single rows, made once for the page's lifetime.
    if (!picEmptyCell_) picEmptyCell_ = QVFGSinglePicEmptyCell::create(ui::TableViewCellStyle::Default, "picEmptyCell");
    if (!picLoadMoreCell_) {
        picLoadMoreCell_ = QVFGCell::create<QVFGLoadmoreCell>(ui::TableViewCellStyle::Default, "picLoadMore");
        picLoadMoreCell_->setState(QVFGLoadmoreCell::kStateMore);
    }
}

int QVPersonalPageViewController::numberOfSectionsInTableView(ui::TableView&) {
    return isPictureMode_ ? 1 : static_cast<int>(feedLayoutGroups_.size());
}

int QVPersonalPageViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (isPictureMode_) return static_cast<int>(QVActorInfoFeedMerge::pictureRows(picItems_.size(), picItemNoMore_).rows);
    if (section < 0 || static_cast<std::size_t>(section) >= feedLayoutGroups_.size()) return 0;
    return static_cast<int>(feedLayoutGroups_[static_cast<std::size_t>(section)]->layouts().size());
}

std::optional<double> QVPersonalPageViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    const double tile = std::ceil(QVFGCell::screenWidth() / 3);
    if (isPictureMode_) {
        const auto rows = QVActorInfoFeedMerge::pictureRows(picItems_.size(), picItemNoMore_);
        if (rows.placeholder) return QVFGCell::screenHeight() - 100;
        // While more are to come the closing row is the 50-point load-more row.
        if (!picItemNoMore_ && static_cast<std::size_t>(path.row) == rows.pictureRows) return 50.0;
        return tile;
    }
    if (!hasListData_) return std::ceil(QVFGCell::screenHeight() - 100);
    auto layout = layoutForIndexPath(path);
    return layout ? std::ceil(layout->height()) : 44.0;
}

std::shared_ptr<ui::TableViewCell> QVPersonalPageViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& path) {
    makePictureCells();
    if (isPictureMode_) {
        const std::size_t n = picItems_.size();
        const auto rows = QVActorInfoFeedMerge::pictureRows(n, picItemNoMore_);
        if (rows.placeholder) return picEmptyCell_;
        if (static_cast<std::size_t>(path.row) >= rows.pictureRows) return picLoadMoreCell_;
        auto cell = std::dynamic_pointer_cast<QVFGSinglePicCell>(table.dequeueReusableCell("QVFGSinglePicCell"));
        if (!cell) {
            cell = QVFGSinglePicCell::create(ui::TableViewCellStyle::Default, "QVFGSinglePicCell");
            cell->setDelegate(selfAs<QVFGSinglePicCellDelegate>());
        }
        std::vector<std::shared_ptr<QVFGSinglePicItem>> items;
        for (std::size_t i = static_cast<std::size_t>(path.row) * 3; i < n && items.size() < 3; ++i)
            items.push_back(picItems_[i]);
        cell->setItems(std::move(items));
        return cell;
    }
    if (!hasListData_) return picEmptyCell_;
    auto layout = layoutForIndexPath(path);
    if (!layout) return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "empty");
    const std::string identifier = std::to_string(layout->type());
    auto cell = std::dynamic_pointer_cast<QVFGCell>(table.dequeueReusableCell(identifier));
    if (!cell) cell = QVFGCell::cellWithLayout(layout, selfAs<QVFGCellDelegate>());
    if (!cell) return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "empty");
    cell->setLayout(layout);
    return cell;
}

// ---- Follow, check-in and live entry

bool QVPersonalPageViewController::isFollowed() const { return bottomFollowView_ && bottomFollowView_->isFollow(); }

void QVPersonalPageViewController::setIsFollowed(bool followed) {
    if (bottomFollowView_) bottomFollowView_->setIsFollow(followed);
}

void QVPersonalPageViewController::notificationHandle(bool followed, const base::ObjectPtr& object) {
    auto id = base::as<base::String>(object);
    if (!id || id->utf8() != subjectId() || subjectId().empty()) return;
    setIsFollowed(followed);
}

void QVPersonalPageViewController::toggleFollow() {
    // Signed out, the server's answer decides.
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    const std::string subject = subjectId();
    if (isFollowed()) {
        auto alert = QVBlockAlertView::create("不再关注该主播?", "不再关注后，活跃等级会被清零", "取消", {"不再关注"});
        alert->setTag(2015);
        std::weak_ptr<QVBlockAlertView> weakAlert = alert;
        alert->setClickedButtonBlock([weak, weakAlert](std::int64_t index) {
            auto page = weak.lock();
            auto shown = weakAlert.lock();
            if (!page || !shown || shown->buttonTitleAtIndex(static_cast<int>(index)) != "不再关注") return;
            const std::string id = page->subjectId();
            if (id.empty()) return;
            LiveHouseRequestManager::sendCancelAttention(
                id,
                [weak] {
                    if (auto later = weak.lock()) later->showTimedHUD(true, "已取消关注", 0, false);
                },
                [weak](const base::Error& error) {
                    if (auto later = weak.lock()) later->dealWithError(&error);
                });
        });
        if (auto navigator = QVApp::sharedApp().navigator()) navigator->alertViewArray().push_back(alert);
        alert_ = alert;
        alert->show();
        return;
    }
    if (subject.empty()) return;
    if (subject == currentUserId()) {
        showTimedHUD(true, "不能关注自己", 0, false);
        return;
    }
    LiveHouseRequestManager::sendAttention(
        subject,
        [weak] {
            auto page = weak.lock();
            if (!page) return;
            page->showTimedHUD(true, "已关注、可以收到直播提醒哦", 0, false);
            QVAnalytics::shared().logEvent("v30_click_userpage_attentionicon");
        },
        [weak](const base::Error& error) {
            if (auto page = weak.lock()) page->dealWithError(&error);
        });
}

void QVPersonalPageViewController::goCheckListController(std::int64_t type, std::int64_t index) {
    QVAnalytics::shared().logEvent("v30_click_userpage_sign");
    auto calendar = std::make_shared<QVCheckInCalendarViewController>();
    calendar->podcastID = subjectId();
    calendar->podcastName = enterInfo_ ? enterInfo_->nickName.value_or(std::string()) : std::string();
    calendar->type = type;
    calendar->index = index;
    calendar->isFans = isFollowed();
    calendar->enterInfo = enterInfo_;
    calendar->delegate = selfAs<QVCheckInCalendarDelegate>();
    pushScreen(calendar);
}

void QVPersonalPageViewController::goLive(const std::string& roomId, const std::string& cover) {
    if (roomId.empty()) return;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToRoomWithRoomID(roomId, cover);
}

// ---- The more menu: report, black list

void QVPersonalPageViewController::showSheet(std::optional<std::string> destructive, std::vector<std::string> others) {
    sheet_ = ui::ActionSheet::create("", selfAs<ui::ActionSheetDelegate>(), "取消", std::move(destructive),
                                     std::move(others));
    sheet_->showInView(view());
}

void QVPersonalPageViewController::showMoreMenu() {
    // One's own page offers no report of oneself.
    if (isOwnPage() || !enterInfo_) return;
    showSheet("举报", {enterInfo_->fanBlack ? "已拉黑" : "拉黑"});
}

void QVPersonalPageViewController::pushReport(const std::string& showText, const std::string& postText,
                                              std::vector<std::pair<std::string, std::string>> remark) {
    auto fields = base::MutableDictionary::make();
    for (const auto& [key, value] : remark) fields->setObjectForKey(base::String::make(value), key);
    auto screen = QVFeedbackViewController::create();
    screen->setType(1);
    screen->setShowText(showText);
    screen->setPostText(postText);
    screen->setRemark(fields);
    pushScreen(screen);
}

void QVPersonalPageViewController::moreDidClickReport() {
    if (isOwnPage()) return;
    if (!isNetworkAvaliable()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    QVAnalytics::shared().logEvent("v30_click_userpage_report");
    auto profile = QVProfile::currentProfile();
    const std::string me = profile && profile->username ? profile->username->utf8() : std::string();
    const std::string name = enterInfo_ ? enterInfo_->nickName.value_or(std::string()) : std::string();
    const std::string date = DateQVAdd::stringWithFormat(*base::Date::now(), "yyyy.MM.dd HH:mm");
    pushReport("举报人:" + me + "\n被举报用户:" + name, "举报用户" + name + " \n时间:" + date,
               {{"targetUser", subjectId()}});
}

void QVPersonalPageViewController::makeBlackList() {
    auto alert = QVBlockAlertView::create("拉黑后该用户进入您的黑名单, 将不能互相关注, 确认要拉黑?", "", "取消", {"拉黑"});
    // Weak both ways: the page keeps the alert, which must not keep the page.
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    std::weak_ptr<QVBlockAlertView> weakAlert = alert;
    alert->setClickedButtonBlock([weak, weakAlert](std::int64_t index) {
        auto self = weak.lock();
        auto shown = weakAlert.lock();
        if (!self || !shown || shown->buttonTitleAtIndex(static_cast<int>(index)) != "拉黑") return;
        self->showChrysanthemumHUD(true);
        QVUsersLibrary::blockUser(self->subjectId(), [self](const std::shared_ptr<QVULUser>&,
                                                          const std::optional<base::Error>& error) {
            self->removeAllHUDViews(true);
            if (error) {
                self->BaseViewController::showTimedHUD(true, "拉黑失败, 请稍后重试", 1.2);
                return;
            }
            self->BaseViewController::showTimedHUD(true, "拉黑成功", 1.2);
            if (self->enterInfo_) self->enterInfo_->fanBlack = true;
        });
    });
    alert_ = alert;
    alert->show();
}

void QVPersonalPageViewController::removeBlackList() {
    auto self = std::static_pointer_cast<QVPersonalPageViewController>(shared_from_this());
    showChrysanthemumHUD(true);
    QVUsersLibrary::unblockUser(subjectId(), [self](const std::shared_ptr<QVULUser>&,
                                                    const std::optional<base::Error>& error) {
        self->removeAllHUDViews(true);
        if (error) {
            self->BaseViewController::showTimedHUD(true, "解除拉黑失败, 请稍后重试", 1.2);
            return;
        }
        self->BaseViewController::showTimedHUD(true, "已解除拉黑", 1.2);
        if (self->enterInfo_) self->enterInfo_->fanBlack = false;
    });
}

// ---- Toasts and the comment bar

void QVPersonalPageViewController::showTimedHUD(bool animated, const std::string& message, double offset,
                                                bool userInteractEnabled) {
    ui::ProgressHUD::hideAllHUDsForView(*view(), animated);
    auto hud = ui::ProgressHUD::create(view());
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setLabelText(message);
    hud->setYOffset(offset);
    if (userInteractEnabled) hud->setMargin(8);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setBlocksTouches(!userInteractEnabled);
    view()->addSubview(hud);
    hud->show(animated);
    hud->hide(animated, 1.5);
}

void QVPersonalPageViewController::hideInput() {
    if (isViewLoaded()) view()->endEditing(true);
    auto& menu = ui::EditMenu::shared();
    if (menu.isMenuVisible()) menu.setMenuVisible(false, true);
    if (!inputText_) return;
    inputText_->changeKeyboardSizeBlock = nullptr;
    inputText_->sendActionBlock = nullptr;
    if (inputText_->isBecomeFirstResponder()) inputText_->cancelFirstResponder();
}
