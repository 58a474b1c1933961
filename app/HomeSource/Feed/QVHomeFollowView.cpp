#include "app/HomeSource/Feed/QVHomeFollowView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "app/BaseUI/QVTableView.h"
#include "app/BaseUI/VUNRefreshTableHeaderView.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedLiveItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/FansGroup/Views/QVFGPhotoAlbumView.h"
#include "app/HomeSource/Feed/QVHomeFeedCells.h"
#include "app/HomeSource/Feed/QVHomeFeedLayout.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/Reachability.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/ViewDealWithError.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Room/Models/ShowStatusInfo.h"
#include "app/Room/Views/QVMessageInputView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/Array.h"
#include "platform/base/Ascii.h"
#include "platform/base/Date.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kHUDSeconds = 1.5;
constexpr std::string_view kRoomPrefix = "qv://room/";

std::string listText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::shared_ptr<AppUser> currentUser() { return QVApp::sharedApp().currentUser(); }

std::shared_ptr<ui::NavigationController> contentNav() {
    auto navigator = QVApp::sharedApp().navigator();
    return navigator ? navigator->currentContentNav() : nullptr;
}

std::string anchorIdOf(const QVFGFeedItem& item) {
    if (auto post = dynamic_cast<const QVFGFeedNormalItem*>(&item)) {
        if (post->anchorId && !post->anchorId->utf8().empty()) return post->anchorId->utf8();
    }
    return listText(item.aid);
}

std::int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The UTF-16 length of a text, as the limit counts it.
std::size_t textLength(const std::string& text) { return base::String::make(text)->length(); }

} // namespace

// ---- Building

std::shared_ptr<QVHomeFollowView> QVHomeFollowView::create(std::uint64_t) {
    const auto& size = base::DeviceSettings::shared();
    auto view = std::make_shared<QVHomeFollowView>(
        gfx::Rect{0, 0, std::min(size.screenWidth(), size.screenHeight()), std::max(size.screenWidth(), size.screenHeight())});
    view->build();
    return view;
}

QVHomeFollowView::QVHomeFollowView(const gfx::Rect& frame) : BaseVUNRefreshView(frame) {}

QVHomeFollowView::~QVHomeFollowView() {
    if (inputText_) inputText_->removeFromSuperview();
}

void QVHomeFollowView::build() {
    setBackgroundColor(gfx::Color::fromRgb(0xf1f1f1));
    auto self = std::static_pointer_cast<QVHomeFollowView>(shared_from_this());
    std::weak_ptr<QVHomeFollowView> weak = self;
    tableView_ = QVTableView::create(bounds(), ui::TableViewStyle::Plain);
    tableView_->setContentInset({54, 0, 49, 0});
    tableView_->setScrollIndicatorInsets({54, 0, 49, 0});
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setBackgroundColor(gfx::Color::clearColor());
    tableView_->setSeparatorColor(gfx::Color::clearColor());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    addSubview(tableView_);

    loadmoreCell_ = QVHomeFeedLoadMoreCell::create("kCellLoadMoreId");
    loadmoreCell_->setFrame({0, 0, bounds().width(), 40});
    loadmoreCell_->contentView()->setFrame({0, 0, bounds().width(), 40});
    loadmoreCell_->setHidden(true);
    // A failed next page is asked for again by a tap on its row.
    auto retry = std::make_shared<ui::TapGestureRecognizer>();
    retry->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::kGestureRecognized) return;
        auto list = weak.lock();
        if (list && list->loadMoreFailed_) list->refreshWithLoadMore(true);
    });
    loadmoreCell_->addGestureRecognizer(retry);

    setupRefresh(tableView_);

    auto& center = base::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver("AttentionActorNotification", nullptr, [weak](const base::Notification&) {
        if (auto list = weak.lock()) list->refresh();
    }));
    observers_.push_back(center.addObserver("com.korvu.quenvar.QVLoginSignInCompletionNotification", nullptr,
                                            [weak](const base::Notification&) {
                                                auto list = weak.lock();
                                                if (!list) return;
                                                if (isLogin()) list->refresh();
                                                else list->resetList();
                                            }));
    auto config = QVApp::sharedApp().config();
    if (config) reachability_ = Reachability::reachabilityWithHostName(config->webHostName());
}

void QVHomeFollowView::layoutSubviews() {
    BaseVUNRefreshView::layoutSubviews();
    if (tableView_) tableView_->setFrame(bounds());
}

bool QVHomeFollowView::isNetworkAvaliable() const {
    return !reachability_ || reachability_->currentReachabilityStatus() != NotReachable;
}

bool QVHomeFollowView::isLogin() {
    auto user = currentUser();
    return user && user->isLogined();
}

void QVHomeFollowView::showHUD(const std::string& text) {
    showTimedHUD(std::static_pointer_cast<ui::View>(shared_from_this()), true, text, kHUDSeconds);
}

void QVHomeFollowView::showSpinner() { showChrysanthemumHUD(std::static_pointer_cast<ui::View>(shared_from_this()), true); }

void QVHomeFollowView::removeSpinner(bool animated) { removeAllHUDViews(*this, animated); }

void QVHomeFollowView::showError(const base::Error& error) {
    removeSpinner(false);
    dealWithError(std::static_pointer_cast<ui::View>(shared_from_this()), &error);
}

// ---- Paging

void QVHomeFollowView::refreshVun() {
    if (isRefreshing()) return;
    if (auto d = delegate()) d->hiddenFollowErrView();
    headerBeginRefreshing();
}

void QVHomeFollowView::refresh() {
    if (!isRefreshing()) refreshWithLoadMore(false);
}

void QVHomeFollowView::vunRefreshTableHeaderDidTriggerRefresh(ui::View&) { refreshWithLoadMore(false); }

void QVHomeFollowView::endVUNRefresh() {
    if (refreshHeaderView() && scrollView())
        refreshHeaderView()->vunRefreshScrollViewDataSourceDidFinishedLoading(*scrollView());
}

void QVHomeFollowView::restoreButtons() {
    for (const auto& view : btnArr_) view->setUserInteractionEnabled(true);
    btnArr_.clear();
}

void QVHomeFollowView::refreshWithLoadMore(bool loadMore) {
    if (isRefreshing()) return;
    restoreButtons();
    for (const auto& control : grArr_) control->setEnabled(true);
    grArr_.clear();
    if (!loadMore) lastLoadFid_.reset();
    setIsRefreshing(true);
    loadMoreFailed_ = false;
    const std::int64_t pageNo = loadMore ? lastLoadPage_ + 1 : 1;
    loadmoreCell_->setHidden(!loadMore);
    loadmoreCell_->setLoading(loadMore);
    std::string anchorIds;
    for (const auto& aid : lidArr_) anchorIds += (anchorIds.empty() ? "" : ",") + aid;
    std::weak_ptr<QVHomeFollowView> weak = std::static_pointer_cast<QVHomeFollowView>(shared_from_this());
    const auto fid = loadMore ? lastLoadFid_ : std::nullopt;
    request_ = HomeRequestManager::getHomeListWithFeedID(
        fid ? std::optional<std::string_view>(*fid) : std::nullopt, kPageSize, pageNo, std::string_view(anchorIds),
        false, std::string_view(timestamp_),
        [weak, loadMore, pageNo](const base::ObjectPtr& data) {
            if (auto list = weak.lock()) list->applyPage(base::as<base::Dictionary>(data), loadMore, pageNo);
        },
        [weak, loadMore](const base::Error& error) {
            if (auto list = weak.lock()) list->pageFailed(error, loadMore);
        });
}

void QVHomeFollowView::resetList() {
    setIsRefreshing(false);
    endVUNRefresh();
    layouts_.clear();
    loadmoreCell_->setHidden(true);
    loadmoreCell_->setLoading(false);
    tableView_->reloadData();
}

void QVHomeFollowView::applyPage(const std::shared_ptr<base::Dictionary>& page, bool loadMore, std::int64_t pageNo) {
    request_.reset();
    const ModelValueDictionary reply(page);
    timestamp_ = std::to_string(longLongForKey(reply, "timestamp"));
    if (!loadMore) lidArr_.clear();
    if (auto d = delegate()) {
        d->followViewDidAnswer();
        d->hiddenFollowErrView();
    }
    const std::int64_t followed = integerForKey(reply, "anchroNo");
    std::vector<base::ObjectPtr> entries;
    if (auto groups = page ? page->objectForKeyAs<base::Array>("items") : nullptr) {
        for (const auto& group : *groups)
            if (auto inner = base::as<base::Array>(group))
                for (const auto& entry : *inner) entries.push_back(entry);
    }
    if (followed <= 1 && entries.empty()) {
        if (!loadMore) layouts_.clear();
        if (auto d = delegate()) d->NotFollowPeople();
        resetList();
        return;
    }
    if (!loadMore && entries.empty()) {
        if (auto d = delegate()) d->NotFollowMsg();
        resetList();
        return;
    }
    std::vector<std::shared_ptr<QVHomeFeedLayout>> made;
    std::vector<std::string> live;
    for (const auto& entry : entries) {
        auto dictionary = base::as<base::Dictionary>(entry);
        // An entry that gives no item or row is skipped; the rest stand.
        if (!dictionary) continue;
        auto copy = base::MutableDictionary::make();
        copy->addEntriesFromDictionary(*dictionary);
        if (integerForKey(ModelValueDictionary(copy), "dataT") == 15) copy->removeObjectForKey("al");
        auto item = QVFGFeedItem::itemWithDic(copy);
        if (!item) continue;
        auto layout = QVHomeFeedLayout::layoutWithType(item->type, QVHomeFeedLayout::kStyleFollowed, item);
        if (!layout) continue;
        if (item->dataT == 15 && item->fid) lastLoadFid_ = item->fid->utf8();
        if (!loadMore && item->dataT == 14 && item->aid) live.push_back(item->aid->utf8());
        made.push_back(std::move(layout));
    }
    if (!loadMore) lidArr_ = std::move(live);
    const auto hasNext = page ? page->objectForKey("hasNext") : nullptr;
    if (auto text = base::as<base::String>(hasNext)) {
        noMore_ = !base::equalsIgnoringAsciiCase(text->utf8(), "true");
    } else if (auto number = base::as<base::Number>(hasNext)) {
        noMore_ = !number->boolValue();
    }
    if (entries.empty()) noMore_ = true;
    if (loadMore) {
        layouts_.insert(layouts_.end(), made.begin(), made.end());
    } else {
        layouts_ = std::move(made);
        base::NotificationCenter::defaultCenter().postOnMainThread("MQTTEventNewDynamicPublishedNotification",
                                                                   base::Number::make(0));
        const std::int64_t fresh = integerForKey(reply, "freshNo");
        if (fresh != 0)
            if (auto d = delegate()) d->showUpdateNum(fresh);
    }
    reloadData();
    endVUNRefresh();
    loadmoreCell_->label()->setText(kLoadMoreText);
    loadmoreCell_->setHidden(noMore_);
    loadmoreCell_->setLoading(false);
    setIsRefreshing(false);
    lastLoadPage_ = pageNo;
}

void QVHomeFollowView::pageFailed(const base::Error& error, bool loadMore) {
    request_.reset();
    if (auto d = delegate()) d->followViewDidAnswer();
    setIsRefreshing(false);
    endVUNRefresh();
    if (codeForError(error) == std::optional<std::string>("LOGIN_INNEED")) {
        loadmoreCell_->setHidden(true);
        loadmoreCell_->label()->setText(kLoadMoreText);
        layouts_.clear();
        reloadData();
        return;
    }
    if (loadMore) {
        // The rows stay; the load-more row offers the page again.
        loadMoreFailed_ = true;
        loadmoreCell_->setLoading(false);
        loadmoreCell_->label()->setText(kLoadMoreFailedText);
        loadmoreCell_->setHidden(false);
        return;
    }
    loadmoreCell_->setLoading(false);
    loadmoreCell_->setHidden(true);
    layouts_.clear();
    tableView_->reloadData();
    if (auto d = delegate()) d->NotNetWork();
}

void QVHomeFollowView::reloadData() {
    reloadPending_ = true;
    std::weak_ptr<QVHomeFollowView> weak = std::static_pointer_cast<QVHomeFollowView>(shared_from_this());
    base::DispatchQueue::main().async([weak] {
        auto list = weak.lock();
        if (!list) return;
        list->tableView_->reloadData();
        list->reloadPending_ = false;
    });
}

void QVHomeFollowView::reloadSection(std::size_t section) {
    tableView_->reloadSections({static_cast<int>(section)}, ui::TableViewRowAnimation::None);
}

// ---- Table

int QVHomeFollowView::numberOfSectionsInTableView(ui::TableView&) { return static_cast<int>(layouts_.size()) + 1; }

int QVHomeFollowView::numberOfRowsInSection(ui::TableView&, int section) {
    const auto index = static_cast<std::size_t>(section);
    if (index >= layouts_.size()) return 1;
    return 1 + static_cast<int>(layouts_[index]->subLayouts().size());
}

std::optional<double> QVHomeFollowView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    const auto index = static_cast<std::size_t>(path.section);
    if (index >= layouts_.size()) return 40.0;
    const auto& layout = layouts_[index];
    if (path.row == 0) return std::ceil(layout->height());
    const auto child = static_cast<std::size_t>(path.row - 1);
    return child < layout->subLayouts().size() ? std::ceil(layout->subLayouts()[child]->height()) : 0.0;
}

std::shared_ptr<ui::TableViewCell> QVHomeFollowView::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& path) {
    const auto index = static_cast<std::size_t>(path.section);
    if (index >= layouts_.size()) return loadmoreCell_;
    std::shared_ptr<QVHomeFeedLayout> layout = layouts_[index];
    if (path.row > 0) {
        const auto child = static_cast<std::size_t>(path.row - 1);
        layout = child < layout->subLayouts().size() ? layout->subLayouts()[child] : nullptr;
    }
    std::shared_ptr<QVHomeFeedCell> cell;
    if (layout) {
        cell = std::dynamic_pointer_cast<QVHomeFeedCell>(table.dequeueReusableCell(std::to_string(layout->type())));
        if (!cell) {
            cell = QVHomeFeedCell::cellWithLayout(
                layout, std::weak_ptr<QVHomeFeedCellDelegate>(std::static_pointer_cast<QVHomeFollowView>(shared_from_this())));
        }
        if (cell) cell->setLayout(layout);
    }
    if (cell) return cell;
    auto empty = table.dequeueReusableCell("empty");
    return empty ? empty : std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "empty");
}

void QVHomeFollowView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    BaseVUNRefreshView::scrollViewDidScroll(scrollView);
    // The table's size is the old one until a pending reload ran.
    if (layouts_.empty() || isRefreshing() || noMore_ || loadMoreFailed_ || reloadPending_) return;
    const auto offset = scrollView.contentOffset();
    if (offset.y + scrollView.contentInset().top < 0) return;
    if (scrollView.contentSize().height - offset.y - scrollView.bounds().height() < 100) refreshWithLoadMore(true);
}

void QVHomeFollowView::scrollViewWillBeginDragging(ui::ScrollView&) { hideInput(); }

void QVHomeFollowView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) {
    BaseVUNRefreshView::scrollViewDidEndDragging(scrollView, decelerate);
}

void QVHomeFollowView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    BaseVUNRefreshView::scrollViewDidEndDecelerating(scrollView);
}

// ---- Items of rows

std::shared_ptr<QVFGFeedItem> QVHomeFollowView::itemOf(const QVHomeFeedCell& cell) const {
    return cell.layout() ? base::as<QVFGFeedItem>(cell.layout()->item()) : nullptr;
}

std::shared_ptr<QVFGFeedItem> QVHomeFollowView::postItemOf(const QVHomeFeedCell& cell) const {
    if (!cell.layout()) return nullptr;
    if (auto parent = cell.layout()->superLayout()) return base::as<QVFGFeedItem>(parent->item());
    return base::as<QVFGFeedItem>(cell.layout()->item());
}

std::optional<std::size_t> QVHomeFollowView::indexForItemInLayout(const QVFGFeedItem* item) const {
    for (std::size_t i = 0; item && i < layouts_.size(); ++i)
        if (layouts_[i]->item().get() == item) return i;
    return std::nullopt;
}

void QVHomeFollowView::relayout(const std::shared_ptr<QVFGFeedItem>& item) {
    auto index = indexForItemInLayout(item.get());
    if (!index) return;
    if (auto layout = QVHomeFeedLayout::layoutWithType(item->type, QVHomeFeedLayout::kStyleFollowed, item)) {
        layouts_[*index] = layout;
        reloadSection(*index);
    }
}

// ---- Row actions

void QVHomeFollowView::cellDidClickImage(QVHomeFeedCell& cell, const std::shared_ptr<ui::View>& image, std::size_t) {
    QVAnalytics::shared().logEvent("v30_attention_click_dy_pic");
    hideInput();
    auto post = std::dynamic_pointer_cast<QVFGFeedNormalItem>(itemOf(cell));
    if (!post || !image) return;
    auto* followed = dynamic_cast<QVHomeFeedFollowedCell*>(&cell);
    std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>> pages;
    for (std::size_t i = 0; i < post->photos.size() && i < 9; ++i) {
        const auto& photo = post->photos[i];
        if (!photo) continue;
        auto page = std::make_shared<QVFGPhotoAlbumPageInfo>();
        page->thumbSize = photo->thumbSize;
        page->largeURL = listText(photo->largeURL);
        page->largeSize = photo->largeSize;
        if (followed) page->thumbView = followed->images()[i];
        else if (i == 0) page->thumbView = std::dynamic_pointer_cast<ui::ImageView>(image);
        pages.push_back(page);
    }
    auto album = QVFGPhotoAlbumView::create();
    album->setPageInfos(std::move(pages));
    album->showFromImageView(image, window());
}

void QVHomeFollowView::cellDidClickLink(QVHomeFeedCell&, const std::string& link) {
    hideInput();
    // Only web pages open from a post's text.
    if (!QVFGCell::isWebLink(link)) return;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->presentToWebURL(link);
}

void QVHomeFollowView::goDetail(const std::shared_ptr<QVFGFeedItem>& item, bool enterToComment, bool moveToTab,
                                std::uint64_t tab) {
    if (!isLogin() || !item) return;
    const std::string anchorId = anchorIdOf(*item);
    if (anchorId.empty()) return;
    QVAnalytics::shared().logEvent("dynamicfollow_enterdetail_click");
    showSpinner();
    std::weak_ptr<QVHomeFollowView> weak = std::static_pointer_cast<QVHomeFollowView>(shared_from_this());
    QVFansGroupRequestManager::getEnterInfo(
        anchorId,
        [weak, item, enterToComment, moveToTab, tab](const std::shared_ptr<QVFGEnterInfo>& info) {
            auto list = weak.lock();
            if (!list) return;
            list->removeSpinner(false);
            if (!info) {
                list->showHUD("服务器错误,请稍后重试");
                return;
            }
            auto detail = QVFGFeedDetailController::create();
            detail->item = item;
            detail->enterInfo = info;
            detail->detailDelegate = std::weak_ptr<QVFGFeedDetailDelegate>(list);
            detail->enterToComment = enterToComment;
            detail->moveToTab = moveToTab;
            detail->enterTabType = tab;
            if (auto nav = contentNav()) nav->pushViewController(detail, true);
        },
        [weak](const base::Error& error) {
            if (auto list = weak.lock()) list->showError(error);
        });
}

void QVHomeFollowView::cellDidClickSeeMore(QVHomeFeedCell& cell, bool) {
    if (!isLogin()) return;
    hideInput();
    // The post's own "查看全部" (and its text) open the post; a see-all row opens its comments.
    bool moveToTab = true;
    if (auto* followed = dynamic_cast<QVHomeFeedFollowedCell*>(&cell))
        moveToTab = followed->seeMoreButon()->titleForState(ui::ControlState::Normal) != std::optional<std::string>("查看全部");
    goDetail(postItemOf(cell), false, moveToTab, 1);
}

void QVHomeFollowView::cellDidClickChangeBgColor(QVHomeFeedCell& cell, std::int64_t status) {
    if (status != 1 && status != 2) return;
    auto path = tableView_->indexPathForCell(cell);
    if (!path) return;
    for (int row = 0; row <= 100; ++row) {
        auto shown = std::dynamic_pointer_cast<QVHomeFeedCell>(tableView_->cellForRowAtIndexPath({path->section, row}));
        if (!shown) break;
        shown->innerView()->setBackgroundColor(gfx::Color::fromWhite(status == 2 ? 0.925 : 1.0, 1));
    }
}

void QVHomeFollowView::cellDidClickLike(QVHomeFeedCell& cell) {
    QVAnalytics::shared().logEvent("v30_attention_click_dy_like");
    if (!isLogin()) return;
    hideInput();
    auto item = itemOf(cell);
    if (!item || item->isLiked || anchorIdOf(*item).empty() || !item->bid) return;
    if (!isNetworkAvaliable()) {
        showHUD(kNoNetworkText);
        return;
    }
    item->isLiked = true;
    item->likeCount += 1;
    cell.playLikeAnim();
    QVAnalytics::shared().logEvent("dynamic_like_click");
    std::weak_ptr<QVHomeFollowView> weak = std::static_pointer_cast<QVHomeFollowView>(shared_from_this());
    QVFansGroupRequestManager::doLikeWithAnchorId(
        anchorIdOf(*item), item->bid->utf8(), item->type, [](const base::ObjectPtr&) {},
        [weak, item](const base::Error& error) {
            // A refused like is taken back.
            item->isLiked = false;
            if (item->likeCount > 0) item->likeCount -= 1;
            auto list = weak.lock();
            if (!list) return;
            list->relayout(item);
            list->showError(error);
        });
}

void QVHomeFollowView::cellDidClickRewards(QVHomeFeedCell& cell, std::size_t count, bool) {
    QVAnalytics::shared().logEvent("v30_attention_sponsor_count");
    if (!isLogin()) return;
    hideInput();
    auto item = itemOf(cell);
    if (!item || !item->fid || item->fid->utf8().empty()) return;
    if (!isNetworkAvaliable()) {
        showHUD(kNoNetworkText);
        return;
    }
    std::weak_ptr<QVHomeFollowView> weak = std::static_pointer_cast<QVHomeFollowView>(shared_from_this());
    std::weak_ptr<QVHomeFeedCell> weakCell = std::static_pointer_cast<QVHomeFeedCell>(cell.shared_from_this());
    const auto n = static_cast<std::int64_t>(count);
    QVFansGroupRequestManager::doRewardToFeed(
        item->fid->utf8(), n,
        [weak, weakCell, item, n](const std::optional<std::string>& message) {
            auto list = weak.lock();
            if (!list) return;
            QVAnalytics::shared().logEvent("v30_attention_sponsor_succ_count");
            item->rewardCount += static_cast<std::uint64_t>(n);
            auto cellNow = weakCell.lock();
            if (cellNow && cellNow->layout() && cellNow->layout()->item() == item) cellNow->playRewardAnim();
            auto user = currentUser();
            auto rank = item->rewardRank().value_or(std::vector<std::shared_ptr<QVFGRewardItem>>{});
            const std::string me = user ? user->userIdText() : std::string();
            auto mine = std::find_if(rank.begin(), rank.end(), [&](const auto& e) { return e && listText(e->uid) == me; });
            if (mine != rank.end()) {
                (*mine)->count = static_cast<std::int32_t>(std::min<std::int64_t>(
                    std::numeric_limits<std::int32_t>::max(), static_cast<std::int64_t>((*mine)->count) + n));
            } else {
                auto entry = std::make_shared<QVFGRewardItem>();
                entry->uid = base::String::make(me);
                entry->rid = base::String::make("-1");
                entry->count = static_cast<std::int32_t>(n);
                entry->userLevel = user ? user->nobleLevel() : 0;
                entry->userName = user ? user->userName() : nullptr;
                entry->avatarURL = user ? user->headUrl() : nullptr;
                entry->timestamp = nowMilliseconds();
                rank.push_back(entry);
            }
            item->setRewardRank(std::move(rank));
            list->relayout(item);
            // The coins went whatever the table shows now.
            if (user) user->setCoins(std::max<std::int64_t>(0, user->coins() - 100 * n));
            list->showHUD(message && !message->empty() ? *message : "您本次赠送" + std::to_string(n) + "个棒棒糖");
            QVAnalytics::shared().logEvent("dynamic_sponsor_fromattention");
            QVAnalytics::shared().logEvent("dynamic_spon_success");
        },
        [weak](const base::Error& error) {
            auto list = weak.lock();
            if (!list) return;
            if (codeForError(error) == std::optional<std::string>("COIN_INNEED")) {
                list->alert_ = ui::AlertView::create(kRechargeTitle, "", std::weak_ptr<ui::AlertViewDelegate>(list),
                                                     std::string("取消"), {"去充值"});
                list->alert_->show();
                return;
            }
            list->showError(error);
        });
}

std::optional<std::string> QVHomeFollowView::roomIdOfLink(const std::string& link) {
    if (link.size() <= kRoomPrefix.size() || link.compare(0, kRoomPrefix.size(), kRoomPrefix) != 0) return std::nullopt;
    std::string id = link.substr(kRoomPrefix.size());
    if (auto query = id.find_first_of("?#/"); query != std::string::npos) id.resize(query);
    if (id.empty() || !std::all_of(id.begin(), id.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return id;
}

void QVHomeFollowView::cellDidClickEnter(QVHomeFeedCell& cell) {
    QVAnalytics::shared().logEvent("v30_attention_click_big_image");
    if (!isNetworkAvaliable()) {
        showHUD(kNoNetworkText);
        return;
    }
    hideInput();
    auto item = itemOf(cell);
    std::optional<std::string> room;
    std::optional<std::string> cover;
    if (auto live = std::dynamic_pointer_cast<QVFGFeedLiveItem>(item)) {
        room = roomIdOfLink(listText(live->linkRoom));
        cover = listText(live->headUrl ? live->headUrl : live->nHeadUrl);
    } else if (auto post = std::dynamic_pointer_cast<QVFGFeedNormalItem>(item)) {
        room = roomIdOfLink(listText(post->linkRoom));
        cover = listText(post->avatarURL);
    }
    if (room) goRoomWithNeedRmID(*room, cover);
}

void QVHomeFollowView::goRoomWithNeedRmID(const std::string& roomId, const std::optional<std::string>& cover) {
    if (roomId.empty()) return;
    showSpinner();
    std::weak_ptr<QVHomeFollowView> weak = std::static_pointer_cast<QVHomeFollowView>(shared_from_this());
    LiveHouseRequestManager::getShowStatus(
        roomId,
        [weak, roomId, cover](const std::shared_ptr<ShowStatusInfo>& status) {
            auto list = weak.lock();
            if (!list) return;
            list->removeSpinner(false);
            if (status && status->isKickedOut) {
                const auto message = listText(status->kickOutMsg);
                list->showHUD(message.empty() ? "你已经被管理员踢出" : message);
                return;
            }
            if (auto navigator = QVApp::sharedApp().navigator())
                navigator->navToRoom(roomId, status ? static_cast<std::int64_t>(status->roomType) : 0, cover);
        },
        [weak](const base::Error& error) {
            if (auto list = weak.lock()) list->showError(error);
        });
}

void QVHomeFollowView::cellDidClickWall(QVHomeFeedCell& cell) {
    if (!isLogin()) return;
    if (!isNetworkAvaliable()) {
        showHUD(kNoNetworkText);
        return;
    }
    hideInput();
    auto item = itemOf(cell);
    if (!item) return;
    const auto anchorId = anchorIdOf(*item);
    if (auto navigator = QVApp::sharedApp().navigator(); navigator && !anchorId.empty())
        navigator->navToUserPage(anchorId);
    QVAnalytics::shared().logEvent("dynamic_enterdynamic_fromattention");
}

void QVHomeFollowView::cellDidClickAttention(QVHomeFeedCell& cell) {
    if (!isLogin()) return;
    auto* card = dynamic_cast<QVHomeFeedPublicCell*>(&cell);
    auto post = std::dynamic_pointer_cast<QVFGFeedNormalItem>(itemOf(cell));
    if (!card || !post) return;
    showSpinner();
    std::weak_ptr<QVHomeFollowView> weak = std::static_pointer_cast<QVHomeFollowView>(shared_from_this());
    std::weak_ptr<QVHomeFeedPublicCell> weakCard = std::static_pointer_cast<QVHomeFeedPublicCell>(card->shared_from_this());
    const auto anchorId = anchorIdOf(*post);
    LiveHouseRequestManager::sendAttention(
        anchorId,
        [weak, weakCard, post, anchorId] {
            auto list = weak.lock();
            if (!list) return;
            list->removeSpinner(true);
            list->attentItem_ = post;
            if (auto shown = weakCard.lock()) {
                const auto& button = shown->attentBtn();
                button->unfold();
                post->attented = 1;
                button->setUserInteractionEnabled(true);
                button->addFansCount();
                button->select([weak, post, anchorId] {
                    post->fansCount += 1;
                    if (auto again = weak.lock()) again->refreshOtherAttentBtnsWithAnchorId(anchorId, true);
                });
            }
            list->showHUD("已关注,可以收到直播提醒哦");
        },
        [weak](const base::Error& error) {
            if (auto list = weak.lock()) list->showError(error);
        });
}

void QVHomeFollowView::refreshOtherAttentBtnsWithAnchorId(const std::string& anchorId, bool followed) {
    for (std::size_t i = 0; i < layouts_.size(); ++i) {
        auto post = base::as<QVFGFeedNormalItem>(layouts_[i]->item());
        if (!post || post == attentItem_ || anchorIdOf(*post) != anchorId) continue;
        post->attented = followed ? 1 : 0;
        reloadSection(i);
    }
}

void QVHomeFollowView::cellDidClickPersonalPage(QVHomeFeedCell& cell, const std::shared_ptr<ui::View>& sender) {
    QVAnalytics::shared().logEvent("v30_attention_click_to_page");
    // A second tap cannot open the page twice.
    if (sender) {
        if (!sender->userInteractionEnabled()) return;
        sender->setUserInteractionEnabled(false);
        btnArr_.push_back(sender);
    }
    auto item = itemOf(cell);
    const std::string aid = item ? listText(item->aid) : std::string();
    if (auto navigator = QVApp::sharedApp().navigator(); navigator && !aid.empty()) navigator->navToUserPage(aid);
    if (auto user = currentUser()) user->setNewFeeds(0);
}

void QVHomeFollowView::detailDidChangeItem(const std::shared_ptr<QVFGFeedItem>& item) { relayout(item); }

void QVHomeFollowView::detailDidDeleteItem(const std::shared_ptr<QVFGFeedItem>& item) {
    auto index = indexForItemInLayout(item.get());
    if (!index) return;
    layouts_.erase(layouts_.begin() + static_cast<std::ptrdiff_t>(*index));
    tableView_->deleteSections({static_cast<int>(*index)}, ui::TableViewRowAnimation::None);
}

void QVHomeFollowView::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (!isLogin()) return;
    if (alert.title() == kFollowPromptTitle) {
        if (index == alert.cancelButtonIndex()) {
            removeSpinner(true);
            // Nothing is sent, but the words stay in a bar of their own.
            reopenRefused();
        } else {
            followAndResend();
        }
        return;
    }
    if (alert.buttonTitleAtIndex(index) == "去充值") {
        if (auto nav = contentNav()) nav->pushViewController(std::make_shared<InAppPurchasesViewController>(), true);
    }
}

// ---- Comments

void QVHomeFollowView::hideInput() {
    if (auto shown = window()) shown->endEditing(true);
    if (!inputText_) return;
    auto bar = std::move(inputText_);
    inputText_.reset();
    if (ui::EditMenu::shared().isMenuVisible()) ui::EditMenu::shared().setMenuVisible(false, true);
    bar->changeKeyboardSizeBlock = nullptr;
    bar->sendActionBlock = nullptr;
    if (bar->isBecomeFirstResponder()) bar->cancelFirstResponder();
    base::DispatchQueue::main().after(std::chrono::milliseconds(500), [bar] { bar->removeFromSuperview(); });
}

void QVHomeFollowView::cellDidClickComment(QVHomeFeedCell& cell) {
    QVAnalytics::shared().logEvent("v30_attention_click_dy_comment");
    if (!isLogin()) return;
    auto replied = cell.layout() ? base::as<QVFGCommentItem>(cell.layout()->item()) : nullptr;
    auto post = postItemOf(cell);
    if (!post || anchorIdOf(*post).empty()) return;
    auto user = currentUser();
    if (replied && user && listText(replied->uid) == user->userIdText()) {
        // One's own comment opens the post instead.
        hideInput();
        showSpinner();
        std::weak_ptr<QVHomeFollowView> weak = std::static_pointer_cast<QVHomeFollowView>(shared_from_this());
        QVFansGroupRequestManager::getUserRole(
            anchorIdOf(*post),
            [weak, post](const std::shared_ptr<QVFGEnterInfo>& info) {
                auto list = weak.lock();
                if (!list) return;
                list->removeSpinner(false);
                if (!info) {
                    list->showHUD("服务器错误,请稍后重试");
                    return;
                }
                auto detail = QVFGFeedDetailController::create();
                detail->item = post;
                detail->enterInfo = info;
                detail->detailDelegate = std::weak_ptr<QVFGFeedDetailDelegate>(list);
                detail->moveToTab = true;
                if (auto nav = contentNav()) nav->pushViewController(detail, true);
            },
            [weak](const base::Error& error) {
                if (auto list = weak.lock()) list->showError(error);
            });
        return;
    }
    if (inputText_ && inputText_->isBecomeFirstResponder()) {
        hideInput();
        return;
    }
    attempt_ = CommentAttempt{replied, post, tableView_->indexPathForCell(cell), cell.frame(),
                              dynamic_cast<QVHomeFeedCommentCell*>(&cell) != nullptr};
    if (!post->bid || post->bid->utf8().empty()) return;
    openInput(attempt_.fromCommentRow && replied ? "回复" + listText(replied->name) : "可输入150个汉字", "");
}

void QVHomeFollowView::openInput(const std::string& placeHolder, const std::string& text) {
    if (inputText_) {
        auto old = std::move(inputText_);
        inputText_.reset();
        old->sendActionBlock = nullptr;
        old->changeKeyboardSizeBlock = nullptr;
        if (old->isBecomeFirstResponder()) old->cancelFirstResponder();
        old->removeFromSuperview();
    }
    auto navigator = QVApp::sharedApp().navigator();
    auto tabs = navigator ? navigator->homeTabBarController() : nullptr;
    std::shared_ptr<ui::View> host = tabs ? tabs->view() : std::static_pointer_cast<ui::View>(shared_from_this());
    inputText_ = QVMessageInputView::create();
    host->addSubview(inputText_);
    std::weak_ptr<QVHomeFollowView> weak = std::static_pointer_cast<QVHomeFollowView>(shared_from_this());
    inputText_->changeKeyboardSizeBlock = [weak](double, double covered) {
        if (auto list = weak.lock()) list->keepRowVisible(covered);
    };
    inputText_->sendActionBlock = [weak](const std::string& typed) {
        if (auto list = weak.lock()) list->sendComment(typed);
    };
    inputText_->textView()->setPlaceHolder(placeHolder);
    if (!text.empty()) inputText_->textView()->setText(text);
    host->bringSubviewToFront(inputText_);
    inputText_->makeFirstResponder();
}

void QVHomeFollowView::keepRowVisible(double covered) {
    if (covered <= 0) return;
    const double y = std::max(0.0, covered + attempt_.cellFrame.origin.y + attempt_.cellFrame.height() -
                                       bounds().height() - 48);
    const auto table = tableView_;
    const double x = table->contentOffset().x;
    ui::View::animate(0.2, 0,
                      ui::AnimationOptions::AllowUserInteraction | ui::AnimationOptions::BeginFromCurrentState |
                          ui::AnimationOptions::CurveEaseOut,
                      [table, x, y] { table->setContentOffset({x, y}); });
}

void QVHomeFollowView::sendComment(const std::string& typed) {
    const std::string text = stringByTrim(typed);
    if (text.empty()) {
        showHUD("内容不能为空");
        return;
    }
    if (const auto length = textLength(text); length > kCommentMax) {
        showHUD("超出了" + std::to_string(length - kCommentMax) + "个字");
        return;
    }
    if (!isNetworkAvaliable()) {
        showHUD("网络不可用");
        return;
    }
    auto post = attempt_.post.lock();
    if (!post || !post->bid) return;
    const auto anchorId = anchorIdOf(*post);
    if (anchorId.empty()) return;
    showSpinner();
    auto replied = attempt_.replied.lock();
    const std::string toUser = replied ? listText(replied->uid) : std::string();
    std::weak_ptr<QVHomeFollowView> weak = std::static_pointer_cast<QVHomeFollowView>(shared_from_this());
    QVFansGroupRequestManager::doCommentWithAnchorId(
        anchorId, post->bid->utf8(), post->type, text,
        toUser.empty() ? std::nullopt : std::optional<std::string_view>(toUser),
        [weak, text, anchorId](const base::ObjectPtr& data) {
            auto list = weak.lock();
            if (!list) return;
            QVAnalytics::shared().logEvent("v30_attention_comment_succ_count");
            QVFansGroupRequestManager::getUserRole(
                anchorId,
                [weak, data, text](const std::shared_ptr<QVFGEnterInfo>& info) {
                    if (auto again = weak.lock()) again->commentAccepted(data, text, info ? info->role : 0);
                },
                [weak, data, text](const base::Error&) {
                    if (auto again = weak.lock()) again->commentAccepted(data, text, 0);
                });
        },
        [weak, text](const base::Error& error) {
            if (auto list = weak.lock()) list->commentRefused(error, text);
        });
}

void QVHomeFollowView::commentAccepted(const base::ObjectPtr& data, const std::string& text, std::uint64_t role) {
    removeSpinner(true);
    auto reply = base::as<base::Dictionary>(data);
    if (!reply) return;
    const ModelValueDictionary d(reply);
    auto id = stringForKey(d, "id");
    if (!id) return;
    auto post = attempt_.post.lock();
    auto replied = attempt_.replied.lock();
    auto user = currentUser();
    auto comment = std::make_shared<QVFGCommentItem>();
    comment->cid = id;
    comment->uid = user ? user->userId() : nullptr;
    comment->level = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->nobleLevel())) : 0;
    comment->role = role;
    comment->gender = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->gender())) : 0;
    comment->name = user ? user->userName() : nullptr;
    comment->text = base::String::make(text);
    if (replied) {
        comment->toUid = replied->uid;
        comment->toName = replied->name;
    }
    comment->timestamp = longLongForKey(d, "tt");
    comment->isFirst = true;
    comment->item = post;
    if (!post) return;
    if (!post->comments) post->comments.emplace();
    auto& comments = *post->comments;
    if (!comments.empty() && comments.front()) comments.front()->isFirst = false;
    if (comments.empty()) comment->isLast = true;
    comments.insert(comments.begin(), comment);
    post->commentCount += 1;
    while (comments.size() > 3) comments.pop_back();
    if (comments.size() == 3 && comments.back()) comments.back()->isLast = true;
    for (std::size_t i = 0; i + 1 < comments.size(); ++i)
        if (comments[i]) comments[i]->isLast = false;
    auto index = indexForItemInLayout(post.get());
    if (!index) return;
    if (auto layout = QVHomeFeedLayout::layoutWithType(post->type, QVHomeFeedLayout::kStyleFollowed, post)) {
        layouts_[*index] = layout;
        reloadSection(*index);
    }
    if (inputText_) inputText_->clearText();
    hideInput();
}

void QVHomeFollowView::commentRefused(const base::Error& error, const std::string& text) {
    removeSpinner(true);
    hideInput();
    if (codeForError(error) == std::optional<std::string>("FANS_INNEED")) {
        refusedText_ = text;
        auto post = attempt_.post.lock();
        alertAnchorId_ = post ? anchorIdOf(*post) : std::string();
        alert_ = ui::AlertView::create(kFollowPromptTitle, "",
                                       std::weak_ptr<ui::AlertViewDelegate>(
                                           std::static_pointer_cast<QVHomeFollowView>(shared_from_this())),
                                       std::string("取消"), {"关注"});
        alert_->show();
        return;
    }
    showError(error);
    // The typed words come back in a bar of their own.
    refusedText_ = text;
    reopenRefused();
}

void QVHomeFollowView::reopenRefused() {
    const std::string text = std::exchange(refusedText_, std::string());
    if (text.empty()) return;
    auto replied = attempt_.replied.lock();
    openInput(attempt_.fromCommentRow && replied ? "回复" + listText(replied->name) : "可输入150个汉字", text);
}

void QVHomeFollowView::followAndResend() {
    if (alertAnchorId_.empty()) return;
    showSpinner();
    std::weak_ptr<QVHomeFollowView> weak = std::static_pointer_cast<QVHomeFollowView>(shared_from_this());
    const std::string text = refusedText_;
    LiveHouseRequestManager::sendAttention(
        alertAnchorId_,
        [weak, text] {
            auto list = weak.lock();
            if (!list) return;
            list->removeSpinner(true);
            list->refusedText_.clear();
            list->sendComment(text);
        },
        [weak](const base::Error& error) {
            auto list = weak.lock();
            if (!list) return;
            list->showError(error);
            list->reopenRefused();
        });
}
