#include "app/MessageBox/Screens/QVMsgBoxListController.h"

#include <algorithm>
#include <climits>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/QVTableView.h"
#include "app/MessageBox/Screens/QVMsgBoxListCell.h"
#include "app/MessageBox/Screens/QVMsgBoxListItem.h"
#include "app/MessageBox/Services/QVRemindMessageService.h"
#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVRouter.h"
#include "app/Tools/Category/BarButtonItemCustomImage.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/ClassRegistration.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

QV_REGISTER_CLASS(QVMsgBoxListLoadingCell)
QV_REGISTER_CLASS(QVMsgBoxListController, QV_METHOD(edit))

namespace {
constexpr const char* kMsgListCellIdentifier = "QVMsgBoxListCell";
constexpr double kMsgListAnimation = 0.3;
} // namespace

// ---- The spinner row

QVMsgBoxListLoadingCell::QVMsgBoxListLoadingCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    const double w = DeviceQVAdd::screenSize().width;
    setBackgroundColor(gfx::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(gfx::Color::clearColor());
    contentView()->setFrame({0, 0, w, kHeight});
    indicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    indicator_->setCenter({w / 2, kHeight / 2});
    indicator_->setHidden(true);
    contentView()->addSubview(indicator_);
}

void QVMsgBoxListLoadingCell::setIsLoading(bool loading) {
    isLoading_ = loading;
    indicator_->stopAnimating();
    indicator_->setHidden(!loading);
    if (loading) indicator_->startAnimating();
}

// ---- The screen

std::string QVMsgBoxListController::titleForType(std::uint64_t type) {
    switch (type) {
    case 1: return "礼物通知";
    case 2: return "成就奖励";
    case 3: return "系统通知";
    case 4: return "服务通知";
    case 5: return "播客消息";
    case 7: return "动态报告";
    case QVMessageSessionPersistenceObject::kDynamicSessionType: return "动态消息";
    default: return {};
    }
}

std::shared_ptr<QVMsgBoxListController> QVMsgBoxListController::initWithType(std::uint64_t type) {
    if (titleForType(type).empty()) return nullptr;
    auto screen = std::make_shared<QVMsgBoxListController>(type);
    auto weakScreen = std::weak_ptr<QVMsgBoxListController>(screen);
    // The bar buttons and the edit bar's handlers need the screen's shared owner.
    screen->setLeftBarButtonItem(BarButtonItemCustomImage::rsBarButtonItemWithTitle(
        std::nullopt, ImageResource::imageForKey("btn_alive2_back"), nullptr, nullptr, screen,
        base::Selector::named("goBack")));
    screen->setRightButton("btn_msg_edit");
    screen->tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(screen));
    screen->tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(screen));
    screen->editSelectAllBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weakScreen](ui::Control&) {
        if (auto s = weakScreen.lock()) s->selectAll();
    });
    screen->editDeleteBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weakScreen](ui::Control&) {
        if (auto s = weakScreen.lock()) s->deleteSelected();
    });
    return screen;
}

QVMsgBoxListController::QVMsgBoxListController(std::uint64_t type) : type_(type) {
    setTitle(titleForType(type));
    setAutomaticallyAdjustsScrollViewInsets(false);
    const gfx::Size screen = DeviceQVAdd::screenSize();
    loadingCell_ = std::make_shared<QVMsgBoxListLoadingCell>(ui::TableViewCellStyle::Default, "loading");

    tableView_ = QVTableView::create({0, 0, screen.width, screen.height}, ui::TableViewStyle::Plain);
    tableView_->setContentInset({kTopInset, 0, 0, 0});
    tableView_->setScrollIndicatorInsets({kTopInset, 0, 0, 0});
    tableView_->setBackgroundColor(gfx::Color::clearColor());
    tableView_->setTableFooterView(ui::View::create({}));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);

    editToolbar_ = ui::View::create({-1, 0, screen.width + 2, kEditBarHeight});
    editToolbar_->setBackgroundColor(gfx::Color::whiteColor());
    editToolbar_->setBorderWidth(0.4);
    editToolbar_->setBorderColor(gfx::Color::fromWhite(0.5, 0.26));
    const double half = editToolbar_->frame().width() / 2;
    auto barButton = [&](const char* title, gfx::Rect frame) {
        auto button = ui::Button::create(ui::ButtonType::Custom, frame);
        button->setExclusiveTouch(true);
        button->setTitle(title);
        button->titleLabel()->setFont(typeset::Font::systemFont(14));
        button->setTitleColor(QVColorFromHex(0x2d2d2d));
        button->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::fromWhite(0, 0.05)),
                                   ui::ControlState::Highlighted);
        editToolbar_->addSubview(button);
        return button;
    };
    editSelectAllBtn_ = barButton("全选", {0, 0, half, kEditBarHeight});
    editDeleteBtn_ = barButton("删除", {editToolbar_->frame().width() - half, 0, half, kEditBarHeight});
    auto divider = ui::View::create({screen.width / 2 + 0.5, (kEditBarHeight - 23) / 2, 0.5, 23});
    divider->setBackgroundColor(gfx::Color::fromWhite(0.748, 0.45));
    editToolbar_->addSubview(divider);

    emptyTipView_ = ui::ImageView::create(ImageResource::imageForKey("icon_coffee"));
    if (emptyTipView_->image()) {
        const gfx::Size size = emptyTipView_->image()->size();
        emptyTipView_->setFrame({0, 0, size.width, size.height});
    }
    emptyTipView_->setCenter({screen.width / 2, screen.height / 2 - 15});
    emptyTipView_->setAlpha(0);
    emptyTipLabel_ = ui::Label::create({0, 0, screen.width, 20});
    emptyTipLabel_->setTextAlignment(ui::TextAlignment::Center);
    emptyTipLabel_->setFont(typeset::Font::systemFont(12));
    emptyTipLabel_->setTextColor(gfx::Color::fromWhite(0, 0.33));
    emptyTipLabel_->setCenter({screen.width / 2, screen.height / 2 + 38});
    emptyTipLabel_->setAlpha(0);
}

QVMsgBoxListController::~QVMsgBoxListController() {
    if (tableView_) {
        tableView_->setDelegate({});
        tableView_->setDataSource({});
        tableView_->removeFromSuperview();
    }
}

std::weak_ptr<QVMsgBoxListController> QVMsgBoxListController::weakSelf() {
    return std::static_pointer_cast<QVMsgBoxListController>(shared_from_this());
}

std::shared_ptr<QVRemindMessageService> QVMsgBoxListController::service() const {
    return QVAppPersistence::getInstance().serviceAs<QVRemindMessageService>(
        QVAppPersistence::ServiceKind::RemindMessage);
}

void QVMsgBoxListController::setRightButton(const char* image) {
    setRightBarButtonItem(BarButtonItemCustomImage::rsBarButtonItemWithTitle(
        std::nullopt, ImageResource::imageForKey(image), nullptr, nullptr, self(), base::Selector::named("edit")));
}

void QVMsgBoxListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const auto& root = view();
    const double height = root->bounds().height();
    auto bar = editToolbar_->frame();
    bar.origin.y = height;
    editToolbar_->setFrame(bar);
    auto table = tableView_->frame();
    table.size.height = height;
    tableView_->setFrame(table);
    root->setBackgroundColor(QVColorFromHex(0xf1f1f1));
    root->addSubview(emptyTipView_);
    root->addSubview(emptyTipLabel_);
    root->addSubview(tableView_);
    root->addSubview(editToolbar_);
    setShowEmptyTip(true);
    refresh();
}

void QVMsgBoxListController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    tableView_->setContentOffset(lastOffset_);
}

void QVMsgBoxListController::viewWillDisappear(bool animated) {
    lastOffset_ = tableView_->contentOffset();
    BaseViewController::viewWillDisappear(animated);
}

// ---- Paging

void QVMsgBoxListController::refresh() {
    if (isLoading_ || isEditing_ || noMore_) return;
    isLoading_ = true;
    loadingCell_->setIsLoading(true);
    const std::int64_t lastId = items_.empty() ? INT64_MAX : items_.front()->messageId;
    auto weak = weakSelf();
    auto failed = [weak](const base::Error& error) {
        auto screen = weak.lock();
        if (!screen) return;
        screen->dealWithError(&error);
        screen->isLoading_ = false;
        screen->setLoadingHidden(true);
        screen->setShowEmptyTip(screen->items_.empty());
    };
    auto remind = service();
    if (!remind) {
        failed(base::Error("QVMessageBox", -1, "网络连接失败，请稍后再试"));
        return;
    }
    remind->loadHistoryRemindMessage(
        lastId, type_,
        [weak](const QVRemindMessageService::Messages& messages) {
            auto screen = weak.lock();
            if (!screen) return;
            std::vector<base::ObjectPtr> objects(messages.begin(), messages.end());
            screen->pageArrived(objects);
        },
        failed);
}

void QVMsgBoxListController::pageArrived(const std::vector<base::ObjectPtr>& objects) {
    std::vector<std::shared_ptr<QVMsgBoxListItem>> page;
    double added = 0;
    for (const auto& object : objects) {
        if (auto item = QVMsgBoxListItem::itemWithObject(object)) {
            added += item->height();
            page.push_back(std::move(item));
        }
    }
    if (page.empty()) {
        noMore_ = true;
        isLoading_ = false;
        setLoadingHidden(true);
        loadingCell_->setIsLoading(false);
        setShowEmptyTip(items_.empty());
        return;
    }
    std::sort(page.begin(), page.end(), [](const auto& a, const auto& b) { return a->messageId < b->messageId; });
    if (items_.empty() && !readMarkSent_ && page.back()->messageId != 0) {
        // Opening the list marks the whole type read, here and at the server.
        readMarkSent_ = true;
        if (auto remind = service()) remind->setMessageReaded(page.back()->messageId, type_, true);
    }
    if (isEditing_)
        for (const auto& item : page) item->isEditing = true;
    items_.insert(items_.begin(), page.begin(), page.end());
    isLoading_ = false;
    // Keep the notices on screen where they were.
    const double y = tableView_->contentOffset().y;
    tableView_->reloadData();
    const auto inset = tableView_->contentInset();
    const double tableHeight = tableView_->bounds().height();
    const double contentHeight = tableView_->contentSize().height;
    if (contentHeight <= tableHeight - inset.top - inset.bottom) {
        tableView_->setContentOffset({0, -22});
    } else {
        tableView_->setContentOffset({0, std::min(y + added, contentHeight - tableHeight)});
    }
    setShowEmptyTip(items_.empty());
}

bool QVMsgBoxListController::isLoadingCellVisible() const {
    return tableView_->contentOffset().y + tableView_->contentInset().top - QVMsgBoxListLoadingCell::kHeight < 0;
}

void QVMsgBoxListController::setLoadingHidden(bool hidden) {
    if (hidden == loadingHidden_) return;
    loadingHidden_ = hidden;
    const double top = hidden ? kTopInset - QVMsgBoxListLoadingCell::kHeight : kTopInset;
    auto table = tableView_;
    ui::View::animate(kMsgListAnimation, [table, top] {
        auto inset = table->contentInset();
        inset.top = top;
        table->setContentInset(inset);
        auto indicators = table->scrollIndicatorInsets();
        indicators.top = top;
        table->setScrollIndicatorInsets(indicators);
    });
}

void QVMsgBoxListController::setShowEmptyTip(bool show) {
    showEmptyTip_ = show;
    emptyTipLabel_->setText(noMore_ ? kEmptyText : kNotYetText);
    auto image = emptyTipView_;
    auto label = emptyTipLabel_;
    ui::View::animate(kMsgListAnimation, [image, label, show] {
        image->setAlpha(show ? 1 : 0);
        label->setAlpha(show ? 1 : 0);
    });
}

// ---- Edit mode

void QVMsgBoxListController::edit() {
    if (isLoading_) return;
    setIsEditing(!isEditing_);
}

void QVMsgBoxListController::forEachVisibleMessageCell(const std::function<void(QVMsgBoxListCell&)>& action) {
    for (const auto& cell : tableView_->visibleCells())
        if (auto message = std::dynamic_pointer_cast<QVMsgBoxListCell>(cell)) action(*message);
}

void QVMsgBoxListController::setEditBarShown(bool shown) {
    auto nav = QVApp::sharedApp().navigator() ? QVApp::sharedApp().navigator()->currentContentNav() : nullptr;
    if (!nav) nav = navigationController();
    std::shared_ptr<ui::View> navView = nav ? nav->view() : nullptr;
    if (navView) navView->setUserInteractionEnabled(false);
    auto bar = editToolbar_;
    auto table = tableView_;
    const double height = view()->bounds().height();
    ui::View::animate(
        kMsgListAnimation,
        [bar, table, height, shown] {
            auto frame = bar->frame();
            frame.origin.y = shown ? height - frame.height() : height;
            bar->setFrame(frame);
            auto inset = table->contentInset();
            inset.bottom = shown ? kEditBarHeight : 0;
            table->setContentInset(inset);
            auto indicators = table->scrollIndicatorInsets();
            indicators.bottom = inset.bottom;
            table->setScrollIndicatorInsets(indicators);
        },
        [navView](bool) {
            if (navView) navView->setUserInteractionEnabled(true);
        });
}

void QVMsgBoxListController::setIsEditing(bool editing) {
    if (editing == isEditing_) return;
    if (editing && items_.empty()) return;
    isEditing_ = editing;
    if (editing) {
        setTitle("编辑列表");
        setRightButton("btn_msg_cancel");
        loadingCell_->setIsLoading(false);
        setLoadingHidden(true);
        emptyTipView_->setAlpha(0);
        emptyTipLabel_->setAlpha(0);
        for (const auto& item : items_) {
            item->isEditing = true;
            item->isEditSelected = false;
        }
        forEachVisibleMessageCell([](QVMsgBoxListCell& cell) {
            cell.setEdit(true, true);
            cell.setEditSelected(false, false);
        });
        editSelectAllBtn_->setTitle("全选");
    } else {
        setTitle(titleForType(type_));
        setRightButton("btn_msg_edit");
        setShowEmptyTip(items_.empty());
        for (const auto& item : items_) {
            item->isEditing = false;
            item->isEditSelected = false;
        }
        forEachVisibleMessageCell([](QVMsgBoxListCell& cell) { cell.setEdit(false, true); });
    }
    setEditBarShown(editing);
}

void QVMsgBoxListController::updateSelectAllBtn() {
    const bool all = !items_.empty() && std::all_of(items_.begin(), items_.end(),
                                                     [](const auto& item) { return item->isEditSelected; });
    editSelectAllBtn_->setTitle(all ? "取消全选" : "全选");
}

void QVMsgBoxListController::selectAll() {
    const bool select = std::any_of(items_.begin(), items_.end(), [](const auto& item) { return !item->isEditSelected; });
    for (const auto& item : items_) {
        item->isEditing = true;
        item->isEditSelected = select;
    }
    forEachVisibleMessageCell([select](QVMsgBoxListCell& cell) {
        cell.setEdit(true, true);
        cell.setEditSelected(select, false);
    });
    updateSelectAllBtn();
}

void QVMsgBoxListController::deleteSelected() {
    std::vector<std::string> ids;
    std::vector<ui::IndexPath> paths;
    std::vector<std::int64_t> chosen;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i]->isEditSelected) continue;
        ids.push_back(std::to_string(items_[i]->messageId));
        chosen.push_back(items_[i]->messageId);
        paths.push_back({1, static_cast<int>(i)});
    }
    if (ids.empty()) return;
    showChrysanthemumHUD(true);
    auto weak = weakSelf();
    auto failed = [weak](const base::Error& error) {
        auto screen = weak.lock();
        if (!screen) return;
        screen->dealWithError(&error);
        screen->removeAllHUDViews(true);
    };
    auto remind = service();
    if (!remind) {
        failed(base::Error("QVMessageBox", -1, "网络连接失败，请稍后再试"));
        return;
    }
    remind->deleteMessages(
        ids, type_,
        [weak, chosen, paths] {
            auto screen = weak.lock();
            if (!screen) return;
            std::erase_if(screen->items_, [&](const auto& item) {
                return std::find(chosen.begin(), chosen.end(), item->messageId) != chosen.end();
            });
            screen->tableView_->deleteRows(paths, ui::TableViewRowAnimation::Fade);
            screen->removeAllHUDViews(true);
            if (screen->items_.empty()) screen->setIsEditing(false);
        },
        failed);
}

// ---- Table

int QVMsgBoxListController::numberOfRowsInSection(ui::TableView&, int section) {
    return section == 0 ? 1 : static_cast<int>(items_.size());
}

std::shared_ptr<ui::TableViewCell> QVMsgBoxListController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) return loadingCell_;
    auto cell = std::dynamic_pointer_cast<QVMsgBoxListCell>(tableView.dequeueReusableCell(kMsgListCellIdentifier));
    if (!cell) {
        cell = std::make_shared<QVMsgBoxListCell>(ui::TableViewCellStyle::Default, kMsgListCellIdentifier);
        auto weak = weakSelf();
        // After the cell's own toggle of its item.
        cell->msgSelectButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto screen = weak.lock()) screen->updateSelectAllBtn();
        });
    }
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < items_.size())
        cell->setItem(items_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::optional<double> QVMsgBoxListController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) return QVMsgBoxListLoadingCell::kHeight;
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= items_.size()) return 0.0;
    return items_[static_cast<std::size_t>(indexPath.row)]->height();
}

bool QVMsgBoxListController::shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.section != 0 && !isEditing_;
}

void QVMsgBoxListController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto cell = std::dynamic_pointer_cast<QVMsgBoxListCell>(tableView.cellForRowAtIndexPath(indexPath));
    if (!cell || isEditing_ || !cell->item() || cell->item()->linkURL.empty()) return;
    const auto& item = cell->item();
    QVRouter::openURL(item->linkURL, item->picURL.empty() ? std::nullopt : std::optional<std::string>(item->picURL),
                      true);
}

void QVMsgBoxListController::scrollViewDidEndDragging(ui::ScrollView&, bool) {
    if (isLoadingCellVisible()) refresh();
}
void QVMsgBoxListController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    if (isLoadingCellVisible()) refresh();
}
void QVMsgBoxListController::scrollViewDidEndScrollingAnimation(ui::ScrollView&) {
    if (isLoadingCellVisible()) refresh();
}
void QVMsgBoxListController::scrollViewDidScrollToTop(ui::ScrollView&) {
    if (isLoadingCellVisible()) refresh();
}
