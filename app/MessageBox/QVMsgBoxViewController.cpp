#include "app/MessageBox/QVMsgBoxViewController.h"

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "app/BaseUI/QVTableView.h"
#include "app/MessageBox/Screens/QVDynamicMsgViewController.h"
#include "app/MessageBox/Screens/QVMsgBoxListController.h"
#include "app/MessageBox/Services/QVMessageCenterSessionService.h"
#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/AttachedValues.h"
#include "platform/base/ClassRegistration.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

QV_REGISTER_CLASS(QVMsgBoxViewController)

namespace {
constexpr std::int64_t kMsgBoxNoMessagesKind = 4;
constexpr std::int64_t kMsgBoxDiscoverTab = 1;
constexpr double kMsgBoxTopInset = 64;
} // namespace

QVMsgBoxViewController::QVMsgBoxViewController() {
    setTitle("消息");
    const auto& item = tabBarItem();
    item->setTitle("消息");
    item->setImage(ImageResource::QVImageNamed("TabBar_message"));
    // The selected picture is drawn in its own colours, not the bar's tint.
    if (auto selected = ImageResource::QVImageNamed("TabBar_message_selected"))
        item->setSelectedImage(selected->withRenderingMode(gfx::ImageRenderingMode::AlwaysOriginal));
    const auto font = typeset::Font::systemFont(10);
    item->setTitleTextAttributes({font, gfx::Color(1, 1, 1, 0.5)}, ui::ControlState::Normal);
    item->setTitleTextAttributes({font, gfx::Color::whiteColor()}, ui::ControlState::Selected);
    dataSource_ = std::make_shared<QVMsgBoxDataSource>();
    tableView_ = QVTableView::create({}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    tableView_->setSeparatorColor(gfx::Color::clearColor());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setTableFooterView(ui::View::create({}));
    tableView_->setDataSource(dataSource_);
}

QVMsgBoxViewController::~QVMsgBoxViewController() {
    if (auto service = boundService_.lock()) service->setUpdateBlock(nullptr);
    dataSource_->dataSourceDelegate.reset();
    tableView_->setDataSource({});
    tableView_->setDelegate({});
}

std::weak_ptr<QVMsgBoxViewController> QVMsgBoxViewController::weakSelf() {
    return std::static_pointer_cast<QVMsgBoxViewController>(shared_from_this());
}

std::shared_ptr<QVMessageCenterSessionService> QVMsgBoxViewController::sessionService() const {
    return QVAppPersistence::getInstance().serviceAs<QVMessageCenterSessionService>(
        QVAppPersistence::ServiceKind::MessageCenterSession);
}

void QVMsgBoxViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto me = std::static_pointer_cast<QVMsgBoxViewController>(shared_from_this());
    dataSource_->dataSourceDelegate = std::static_pointer_cast<RightEditProtocol>(me);
    dataSource_->msgBoxDelegate = std::static_pointer_cast<QVMsgBoxTableViewCellDelegate>(me);
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));

    const auto& root = view();
    root->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    tableView_->setFrame(root->bounds());
    tableView_->setContentInset({kMsgBoxTopInset, 0, 0, 0});
    tableView_->setScrollIndicatorInsets({kMsgBoxTopInset, 0, 0, 0});
    root->addSubview(tableView_);
    emptyView_ = QVHomeFollowErrorView::create(
        {0, -kMsgBoxTopInset, root->bounds().width(), root->bounds().height()});
    emptyView_->setRetDelegate(std::static_pointer_cast<QVHomeFollowErrorProtocol>(me));
    emptyView_->setErrorType(kMsgBoxNoMessagesKind);
    tableView_->addSubview(emptyView_);
    bindSessionService();
}

void QVMsgBoxViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // A user who signed in after the tab was made has a service of his own.
    bindSessionService();
}

void QVMsgBoxViewController::bindSessionService() {
    auto service = sessionService();
    if (service == boundService_.lock() && service) return;
    if (auto old = boundService_.lock()) old->setUpdateBlock(nullptr);
    boundService_ = service;
    std::weak_ptr<QVMsgBoxViewController> weak = weakSelf();
    dataSource_->loadData([weak](bool, const base::Error*) {
        if (auto screen = weak.lock()) screen->reloadData();
    });
    if (!service) return;
    service->setUpdateBlock([weak](const QVMessageCenterSessionService::Sessions& sessions) {
        auto screen = weak.lock();
        if (!screen) return;
        std::vector<base::ObjectPtr> rows(sessions.begin(), sessions.end());
        screen->dataSource_->sectionObject()->setItems(std::move(rows));
        screen->reloadData();
    });
    // A fresh list through the block, with any session the store lost restored.
    service->updateSessions();
}

void QVMsgBoxViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    const auto bounds = view()->bounds();
    if (tableView_->frame() != bounds) tableView_->setFrame(bounds);
    const gfx::Rect panel{0, -kMsgBoxTopInset, bounds.width(), bounds.height()};
    if (emptyView_ && emptyView_->frame() != panel) {
        emptyView_->setFrame(panel);
        // The panel centres its block for the size it has when the kind is set.
        emptyView_->setErrorType(kMsgBoxNoMessagesKind);
    }
}

void QVMsgBoxViewController::reloadData() {
    const bool empty = dataSource_->sectionObject()->items().empty();
    if (emptyView_) {
        emptyView_->setHidden(!empty);
        if (empty) tableView_->bringSubviewToFront(emptyView_);
    }
    tableView_->reloadData();
}

void QVMsgBoxViewController::goLookLive() {
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->switchToHomeTab(kMsgBoxDiscoverTab);
}

std::optional<double> QVMsgBoxViewController::heightForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) {
    return dataSource_->rowHeightAtIndexPath(tableView, indexPath);
}

void QVMsgBoxViewController::didSelectObject(const base::ObjectPtr& object, const std::optional<ui::IndexPath>&) {
    auto session = std::dynamic_pointer_cast<QVMessageSessionPersistenceObject>(object);
    if (!session) return;
    std::shared_ptr<ui::ViewController> screen;
    if (session->sessionType == QVMessageSessionPersistenceObject::kDynamicSessionType) {
        QVAnalytics::shared().logEvent("v30_message_click_dy");
        auto dynamic = std::make_shared<QVDynamicMsgViewController>();
        dynamic->style = QVDynamicMsgViewController::kStyleStore;
        screen = dynamic;
    } else {
        if (session->sessionType == 7) QVAnalytics::shared().logEvent("v30_message_click_dy_report");
        screen = QVMsgBoxListController::initWithType(session->sessionType);
    }
    if (!screen) return;
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void QVMsgBoxViewController::msgBoxTableViewCellDidMarkRead(QVMsgBoxTableViewCell& cell) {
    auto session = std::dynamic_pointer_cast<QVMessageSessionPersistenceObject>(cell.object());
    if (!session) return;
    session->unReadCount = 0;
    if (cell.indexPath()) tableView_->reloadRows({*cell.indexPath()}, ui::TableViewRowAnimation::Fade);
    if (auto service = sessionService()) service->setAllMessageReaded(session->sessionType);
}

void QVMsgBoxViewController::msgBoxTableViewCellDidDelete(QVMsgBoxTableViewCell& cell) {
    auto session = std::dynamic_pointer_cast<QVMessageSessionPersistenceObject>(cell.object());
    if (!session) return;
    auto me = std::static_pointer_cast<ui::ActionSheetDelegate>(
        std::static_pointer_cast<QVMsgBoxViewController>(shared_from_this()));
    auto sheet = ui::ActionSheet::create(kDeleteTitle, me, "取消", "确认");
    base::setAttachedValue(*sheet, kSessionKey, session);
    deleteSheet_ = sheet;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->actionSheetArray().push_back(sheet);
    sheet->showInView(view());
}

void QVMsgBoxViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    auto session = std::dynamic_pointer_cast<QVMessageSessionPersistenceObject>(base::attachedValue(sheet, kSessionKey));
    if (index != 0 || !session) return;
    auto service = sessionService();
    if (!service) return;
    showChrysanthemumHUD(true);
    std::weak_ptr<QVMsgBoxViewController> weak = weakSelf();
    service->deleteSession(
        session->sessionType,
        [weak] {
            if (auto screen = weak.lock()) {
                screen->removeAllHUDViews(true);
                screen->reloadData();
            }
        },
        [weak](const base::Error& error) {
            if (auto screen = weak.lock()) {
                screen->removeAllHUDViews(true);
                screen->dealWithError(&error);
            }
        });
}

void QVMsgBoxViewController::didDismissWithButtonIndex(ui::ActionSheet& sheet, int) {
    if (auto navigator = QVApp::sharedApp().navigator())
        std::erase_if(navigator->actionSheetArray(), [&](const auto& held) { return held.get() == &sheet; });
    if (deleteSheet_.get() == &sheet) deleteSheet_.reset();
}
