#include "app/MessageBox/Screens/QVDynamicMsgViewController.h"

#include <climits>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/BaseTableViewCellClass.h"
#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Detail/QVFGFeedDetailController.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/MessageBox/Services/QVDynamicMessageService.h"
#include "app/MessageBox/Store/QVDynamicMessage.h"
#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVRouter.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

QV_REGISTER_CLASS(QVDynamicLoadMoreItem)
QV_REGISTER_CLASS(QVDynamicLoadMoreCell)
QV_REGISTER_CLASS(QVDynamicMsgDataSource)
QV_REGISTER_CLASS(QVDynamicMsgViewController)

namespace {
constexpr double kDynListTopInset = 64;

std::shared_ptr<QVDynamicLoadMoreItem> dynLoadMore(std::uint64_t state) {
    auto item = std::make_shared<QVDynamicLoadMoreItem>();
    item->state = state;
    return item;
}

// Links a live-house message may open: web pages and the app's own routes.
bool dynListRoutable(std::string_view link) {
    for (std::string_view scheme : {"http://", "https://", "qv://", "quenvar://"})
        if (link.substr(0, scheme.size()) == scheme) return true;
    return false;
}
} // namespace

// ---- The load-more row

QVDynamicLoadMoreCell::QVDynamicLoadMoreCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseTableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clearColor());
    const auto& content = contentView();
    // The row is the screen's width and the load-more row's height.
    const gfx::Rect bounds{0, 0, DeviceQVAdd::screenSize().width, QVDynamicMsgViewController::kLoadMoreHeight};
    stateLabel_ = ui::Label::create({(bounds.width() - 250) / 2, (bounds.height() - 30) / 2, 250, 30});
    stateLabel_->setFont(typeset::Font::systemFont(14));
    stateLabel_->setTextColor(gfx::Color::fromWhite(0.48, 1));
    stateLabel_->setTextAlignment(ui::TextAlignment::Center);
    stateLabel_->setBackgroundColor(gfx::Color::clearColor());
    stateLabel_->setHidden(true);
    content->addSubview(stateLabel_);
    indicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    indicator_->setCenter({bounds.width() / 2, bounds.height() / 2});
    indicator_->setHidesWhenStopped(true);
    indicator_->setHidden(true);
    content->addSubview(indicator_);
}

void QVDynamicLoadMoreCell::setObject(base::ObjectPtr object) {
    BaseTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QVDynamicLoadMoreItem>(object);
    if (!item) return;
    switch (item->state) {
    case QVDynamicLoadMoreItem::kNormal:
    case QVDynamicLoadMoreItem::kNoMore:
        stateLabel_->setText(item->state == QVDynamicLoadMoreItem::kNormal ? item->normalName : item->nomoreName);
        stateLabel_->setHidden(false);
        indicator_->stopAnimating();
        indicator_->setHidden(true);
        break;
    case QVDynamicLoadMoreItem::kLoading:
        stateLabel_->setHidden(true);
        indicator_->setHidden(false);
        indicator_->startAnimating();
        break;
    default:
        break;
    }
}

// ---- The rows

QVDynamicMsgDataSource::QVDynamicMsgDataSource() : sectionObject_(std::make_shared<BaseTableViewSectionObject>()) {
    sections().push_back(sectionObject_);
}

QVDynamicMsgDataSource::~QVDynamicMsgDataSource() = default;

std::shared_ptr<QVDynamicMessageService> QVDynamicMsgDataSource::service() {
    return QVAppPersistence::getInstance().serviceAs<QVDynamicMessageService>(
        QVAppPersistence::ServiceKind::DynamicMessage);
}

void QVDynamicMsgDataSource::loadData(Completion completion, std::uint64_t style) {
    auto dynamic = service();
    if (!dynamic) {
        const base::Error error("QVMessageBox", -1, "网络连接失败，请稍后再试");
        if (completion) completion(false, &error);
        return;
    }
    std::weak_ptr<QVDynamicMsgDataSource> weak =
        std::static_pointer_cast<QVDynamicMsgDataSource>(shared_from_this());
    if (style == QVDynamicMsgViewController::kStyleStore) {
        dynamic->loadHistoryDynamicMessageFromCenter(
            INT64_MAX,
            [weak, completion](const Rows& rows) {
                auto source = weak.lock();
                if (!source) return;
                source->parserPersistenceObjectArray(rows, false);
                if (completion) completion(true, nullptr);
            },
            [completion](const base::Error& error) {
                if (completion) completion(false, &error);
            });
        return;
    }
    dynamic->unReadDynamicMessageArray([weak, completion](const Rows& rows) {
        auto source = weak.lock();
        if (!source) return;
        source->parserPersistenceObjectArray(rows, false);
        if (completion) completion(true, nullptr);
    });
}

void QVDynamicMsgDataSource::loadMoreData(Completion completion, std::uint64_t style) {
    auto dynamic = service();
    if (!dynamic) {
        const base::Error error("QVMessageBox", -1, "网络连接失败，请稍后再试");
        if (completion) completion(false, &error);
        return;
    }
    std::weak_ptr<QVDynamicMsgDataSource> weak =
        std::static_pointer_cast<QVDynamicMsgDataSource>(shared_from_this());
    auto success = [weak, completion](const Rows& rows) {
        auto source = weak.lock();
        if (!source) return;
        source->parserPersistenceObjectArray(rows, true);
        if (completion) completion(true, nullptr);
    };
    auto failed = [completion](const base::Error& error) {
        if (completion) completion(false, &error);
    };
    if (style == QVDynamicMsgViewController::kStyleStore)
        dynamic->loadHistoryDynamicMessageFromCenter(lastMsgId_, success, failed);
    else
        dynamic->loadHistoryDynamicMessage(lastMsgId_, success, failed);
}

void QVDynamicMsgDataSource::refreshNoMoreData() {
    hasMore_ = false;
    auto& items = sectionObject_->items();
    if (items.empty()) return;
    if (auto more = std::dynamic_pointer_cast<QVDynamicLoadMoreItem>(items.back()))
        more->state = QVDynamicLoadMoreItem::kNoMore;
}

void QVDynamicMsgDataSource::parserPersistenceObjectArray(const Rows& rows, bool loadHistory) {
    if (rows.empty()) {
        refreshNoMoreData();
        return;
    }
    lastMsgId_ = rows.back()->messageId;
    hasMore_ = rows.back()->hasMore;
    firstMsgId_ = rows.front()->messageId;
    std::vector<base::ObjectPtr> made;
    for (const auto& row : rows) {
        if (!row->content) continue;
        auto parsed = base::Json::parse(row->contentText());
        auto dictionary = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
        if (!dictionary) continue;
        auto message = QVDynamicMessage::initWithDic(dictionary);
        if (!message) continue;
        made.push_back(message);
        layouts_.push_back(QVDynamicMsgLayout::layoutWithItem(message));
    }
    if (made.empty()) {
        refreshNoMoreData();
        return;
    }
    made.push_back(dynLoadMore(hasMore_ ? QVDynamicLoadMoreItem::kNormal : QVDynamicLoadMoreItem::kNoMore));
    auto& items = sectionObject_->items();
    if (!items.empty()) items.pop_back();
    items.insert(items.end(), made.begin(), made.end());
    if (!loadHistory)
        if (auto dynamic = service()) dynamic->setMessageReaded(firstMsgId_);
}

int QVDynamicMsgDataSource::numberOfSectionsInTableView(ui::TableView&) { return static_cast<int>(sections().size()); }

int QVDynamicMsgDataSource::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(layouts_.size()) + 1;
}

const BaseTableViewCellClass& QVDynamicMsgDataSource::tableViewCellClassForObject(ui::TableView& tableView,
                                                                                 const base::ObjectPtr& object) {
    if (std::dynamic_pointer_cast<QVDynamicMessage>(object)) return BaseTableViewCellClass::of<QVDynamicMsgCell>();
    if (std::dynamic_pointer_cast<QVDynamicLoadMoreItem>(object))
        return BaseTableViewCellClass::of<QVDynamicLoadMoreCell>();
    return BaseTableViewDataSource::tableViewCellClassForObject(tableView, object);
}

std::shared_ptr<ui::TableViewCell> QVDynamicMsgDataSource::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
    base::ObjectPtr object = tableViewObjectForRowAtIndexPath(tableView, indexPath);
    const BaseTableViewCellClass& cellClass = tableViewCellClassForObject(tableView, object);
    auto cell = tableView.dequeueReusableCell(cellClass.name());
    if (!cell) {
        cell = cellClass.create(ui::TableViewCellStyle::Default, cellClass.name());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    if (auto message = std::dynamic_pointer_cast<QVDynamicMsgCell>(cell)) {
        const auto row = static_cast<std::size_t>(std::max(indexPath.row, 0));
        if (row < layouts_.size()) message->setLayout(layouts_[row]);
        message->setDelegate(dataSourceDelegate);
        message->setIsLast(row + 1 == layouts_.size());
    }
    if (auto base = std::dynamic_pointer_cast<BaseTableViewCell>(cell)) {
        base->setObject(object);
        base->setIndexPath(indexPath);
    }
    return cell;
}

// ---- The screen

QVDynamicMsgViewController::QVDynamicMsgViewController() {
    dataSource_ = std::make_shared<QVDynamicMsgDataSource>();
    tableView_ = QVTableView::create({}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(gfx::Color::whiteColor());
    tableView_->setSeparatorColor(gfx::Color::clearColor());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setTableFooterView(ui::View::create({}));
    tableView_->setDataSource(dataSource_);
}

QVDynamicMsgViewController::~QVDynamicMsgViewController() {
    dataSource_->dataSourceDelegate.reset();
    tableView_->setDataSource({});
    tableView_->setDelegate({});
    if (detailRequest_) detailRequest_->cancel();
}

std::weak_ptr<QVDynamicMsgViewController> QVDynamicMsgViewController::weakSelf() {
    return std::static_pointer_cast<QVDynamicMsgViewController>(shared_from_this());
}

void QVDynamicMsgViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto me = std::static_pointer_cast<QVDynamicMsgViewController>(shared_from_this());
    dataSource_->dataSourceDelegate = std::static_pointer_cast<QVDynamicMsgCellDelegate>(me);
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    setTitle("动态消息");
    setGoBackBarButtonItem();
    const auto& root = view();
    tableView_->setFrame(root->bounds());
    tableView_->setContentInset({kDynListTopInset, 0, 0, 0});
    tableView_->setScrollIndicatorInsets({kDynListTopInset, 0, 0, 0});
    root->addSubview(tableView_);
    dataSource_->sectionObject()->items().push_back(dynLoadMore(QVDynamicLoadMoreItem::kLoading));
    tableView_->reloadData();
    std::weak_ptr<QVDynamicMsgViewController> weak = me;
    dataSource_->loadData(
        [weak](bool, const base::Error* error) {
            auto screen = weak.lock();
            if (!screen) return;
            if (error) screen->dealWithError(error);
            else screen->tableView_->reloadData();
        },
        style);
}

void QVDynamicMsgViewController::goBack() {
    QVAnalytics::shared().logEvent("dynamicnotify_back_click");
    BaseViewController::goBack();
}

void QVDynamicMsgViewController::refreshLoadMoreState(std::uint64_t state) {
    auto& items = dataSource_->sectionObject()->items();
    if (!items.empty())
        if (auto more = std::dynamic_pointer_cast<QVDynamicLoadMoreItem>(items.back())) more->state = state;
    tableView_->reloadData();
}

std::optional<double> QVDynamicMsgViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                          const ui::IndexPath& indexPath) {
    const auto& layouts = dataSource_->layouts();
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < layouts.size()) {
        const auto& layout = layouts[static_cast<std::size_t>(indexPath.row)];
        return layout ? layout->height : 0.0;
    }
    return kLoadMoreHeight;
}

void QVDynamicMsgViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < dataSource_->layouts().size()) {
        auto cell = std::dynamic_pointer_cast<QVDynamicMsgCell>(tableView.cellForRowAtIndexPath(indexPath));
        auto message = cell ? std::dynamic_pointer_cast<QVDynamicMessage>(cell->object()) : nullptr;
        if (!message) return;
        if (message->type == 10) cellDidEnterLiveHouse(*cell);
        else cellDidEnterFeedDetail(*cell);
        return;
    }
    if (hasLoading_ || !dataSource_->hasMore()) return;
    hasLoading_ = true;
    refreshLoadMoreState(QVDynamicLoadMoreItem::kLoading);
    std::weak_ptr<QVDynamicMsgViewController> weak = weakSelf();
    dataSource_->loadMoreData(
        [weak](bool, const base::Error* error) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->hasLoading_ = false;
            if (error) {
                screen->dealWithError(error);
                screen->refreshLoadMoreState(QVDynamicLoadMoreItem::kNormal);
                return;
            }
            screen->tableView_->reloadData();
        },
        style);
}

void QVDynamicMsgViewController::cellDidEnterFeedDetail(QVDynamicMsgCell& cell) {
    auto message = std::dynamic_pointer_cast<QVDynamicMessage>(cell.object());
    if (!message || !message->fid || message->fid->utf8().empty() || message->feedType == 0) return;
    showChrysanthemumHUD(true);
    std::weak_ptr<QVDynamicMsgViewController> weak = weakSelf();
    const std::uint64_t kind = message->type;
    detailRequest_ = QVFansGroupRequestManager::getFeedDetail(
        message->fid->utf8(), message->feedType,
        [weak, kind](const std::shared_ptr<QVFGFeedItem>& post) {
            auto screen = weak.lock();
            if (!screen) return;
            std::shared_ptr<base::String> anchor;
            if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(post)) anchor = normal->anchorId;
            else if (auto mood = std::dynamic_pointer_cast<QVFGFeedMoodItem>(post)) anchor = mood->anchorId;
            if (!anchor || anchor->utf8().empty()) {
                screen->removeAllHUDViews(true);
                return;
            }
            screen->detailRequest_ = QVFansGroupRequestManager::getEnterInfo(
                anchor->utf8(),
                [weak, kind, post](const std::shared_ptr<QVFGEnterInfo>& info) {
                    auto page = weak.lock();
                    if (!page) return;
                    page->removeAllHUDViews(true);
                    auto detail = QVFGFeedDetailController::create();
                    detail->moveToTab = true;
                    if (kind == 9 || kind == 10) detail->enterTabType = QVFGFeedDetailController::kTabRewards;
                    else if (kind == 5) detail->enterTabType = QVFGFeedDetailController::kTabComments;
                    else if (kind == 8) detail->enterTabType = QVFGFeedDetailController::kTabLikes;
                    detail->enterInfo = info;
                    detail->item = post;
                    if (auto nav = page->navigationController()) nav->pushViewController(detail, true);
                    QVAnalytics::shared().logEvent("dynamicnotify_news_click");
                },
                [weak](const base::Error& error) {
                    auto page = weak.lock();
                    if (!page) return;
                    page->removeAllHUDViews(true);
                    page->dealWithError(&error);
                });
        },
        [weak](const base::Error& error) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->removeAllHUDViews(true);
            if (codeForError(error) != std::optional<std::string>("DATA_DEL")) {
                screen->dealWithError(&error);
                return;
            }
            auto alert = ui::AlertView::create(kDeletedTitle, "",
                                               std::static_pointer_cast<ui::AlertViewDelegate>(screen), "知道了");
            if (auto navigator = QVApp::sharedApp().navigator()) navigator->alertViewArray().push_back(alert);
            alert->show();
        });
}

void QVDynamicMsgViewController::cellDidEnterLiveHouse(QVDynamicMsgCell& cell) {
    auto message = std::dynamic_pointer_cast<QVDynamicMessage>(cell.object());
    if (!message || !message->link) return;
    const std::string link = message->link->utf8();
    if (link.empty() || !dynListRoutable(link)) return;
    std::optional<std::string> cover;
    if (message->avatarUrl && !message->avatarUrl->utf8().empty()) cover = message->avatarUrl->utf8();
    QVRouter::openURL(link, cover, true);
}

void QVDynamicMsgViewController::didDismissWithButtonIndex(ui::AlertView& alert, int) {
    if (auto navigator = QVApp::sharedApp().navigator())
        std::erase_if(navigator->alertViewArray(), [&](const auto& held) { return held.get() == &alert; });
}
