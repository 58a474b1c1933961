#include "app/Me/QVMeHomeViewController.h"

#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/Me/Cells/MeHomeCells.h"
#include "app/Me/MeHomeModel.h"
#include "app/Me/QVMeRequestManager.h"
#include "app/Me/Screens/QVMeUserLists.h"
#include "app/Me/Views/MeLook.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/Reachability.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Date.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"
#include "platform/ui/TabBarItem.h"

namespace {


QVMeHomeViewController::SettingsFactory& settingsFactory() {
    static QVMeHomeViewController::SettingsFactory factory;
    return factory;
}

} // namespace

void QVMeHomeViewController::setSettingsFactory(SettingsFactory factory) { settingsFactory() = std::move(factory); }

QVMeHomeViewController::QVMeHomeViewController() {
    const auto& item = tabBarItem();
    item->setTitle("我");
    item->setImage(ImageResource::QVImageNamed("TabBar_mine"));
    item->setSelectedImage(ImageResource::QVImageNamed("TabBar_mine_selected"));
    setTitle("我");
}

QVMeHomeViewController::~QVMeHomeViewController() {
    if (request_) request_->cancel();
    if (enterRequest_) enterRequest_->cancel();
    if (reachability()) reachability()->stopNotifier();
}

void QVMeHomeViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    initialize();
    if (const auto& monitor = reachability()) {
        monitor->startNotifier();
        std::weak_ptr<QVMeHomeViewController> weakSelf =
            std::static_pointer_cast<QVMeHomeViewController>(shared_from_this());
        reachabilityToken_ = base::NotificationCenter::defaultCenter().addObserver(
            std::string(kNetworkReachabilityChangedNotification), nullptr,
            [weakSelf](const base::Notification& notification) {
                if (auto self = weakSelf.lock()) self->networkChanged(notification);
            });
    }
}

void QVMeHomeViewController::initialize() { initTableView(); }

void QVMeHomeViewController::initTableView() {
    const gfx::Rect bounds = view()->bounds();
    tableView_ = QVTableView::create({0, 0, bounds.size.width, bounds.size.height - 49}, ui::TableViewStyle::Grouped);
    tableView_->setAllowsSelection(true);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setBackgroundColor(meColor("f1f1f1"));
    tableView_->setSectionIndexColor(meColor("808080"));
    auto self = std::static_pointer_cast<QVMeHomeViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setContentInset({64, 0, 49, 0});
    view()->addSubview(tableView_);
}

void QVMeHomeViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    // Under the bar and above the tab bar, whatever size the view was given.
    if (tableView_) tableView_->setFrame(view()->bounds());
}

void QVMeHomeViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (tableView_) tableView_->reloadData();
    if (request_) {
        request_->cancel();
        ++cancelCount_;
    }
    refreshAction();
}

void QVMeHomeViewController::networkChanged(const base::Notification& notification) {
    if (notification.object != reachability() || !reachability()) return;
    if (reachability()->currentReachabilityStatus() != 1) refreshAction();
}

void QVMeHomeViewController::refreshAction() {
    ++refreshCount_;
    std::weak_ptr<QVMeHomeViewController> weakSelf =
        std::static_pointer_cast<QVMeHomeViewController>(shared_from_this());
    request_ = QVMeRequestManager::getMeParam(
        nullptr,
        [weakSelf](const std::shared_ptr<MeHomeModel>& summary) {
            if (auto self = weakSelf.lock()) self->loaded(summary);
        },
        [weakSelf](const base::Error& error) {
            if (auto self = weakSelf.lock()) self->failed(error);
        });
}

void QVMeHomeViewController::loaded(const std::shared_ptr<MeHomeModel>& summary) {
    notFirstLoad_ = true;
    model_ = summary;
    if (auto current = QVProfile::currentProfile()) {
        if (auto copy = std::dynamic_pointer_cast<QVProfile>(current->copy())) {
            copy->idealMoney = static_cast<std::int64_t>(std::min<std::uint64_t>(summary->coins, INT64_MAX));
            copy->refreshDate = base::Date::now();
            QVProfile::setCurrentProfile(copy);
        }
    }
    if (tableView_) tableView_->reloadData();
    UserGlobalSetting::setCloseAttentionPrivacy(meText(summary->fanAuth) != "0");
}

void QVMeHomeViewController::failed(const base::Error& error) {
    if (!notFirstLoad_) dealWithError(&error);
    notFirstLoad_ = true;
}

bool QVMeHomeViewController::showsLikes() const {
    return model_ && !meText(model_->userId).empty() && meText(model_->isAnchor) == "0";
}

int QVMeHomeViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 1) return showsLikes() ? 4 : 3;
    return 1;
}

std::shared_ptr<ui::TableViewCell> QVMeHomeViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& indexPath) {
    std::string identifier = "MeHomeNormalCell";
    if (indexPath.section == 0) identifier = "MeHomeHeadCell";
    if (indexPath.section == 1 && indexPath.row == 3) identifier = "MeHomeAdmireCell";
    auto cell = std::dynamic_pointer_cast<QVMeBaseCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        if (indexPath.section == 0) {
            cell = makeMeCell<MeHomeHeadCell>(identifier);
        } else if (identifier == "MeHomeAdmireCell") {
            cell = makeMeCell<MeHomeAdmireCell>(identifier);
        } else {
            cell = makeMeCell<MeHomeNormalCell>(identifier);
        }
    }
    cell->setIndexPath(indexPath);
    cell->setData(model_);
    cell->setIsLastCell(indexPath.section != 1 || indexPath.row + 1 == numberOfRowsInSection(table, 1));
    return cell;
}

std::optional<double> QVMeHomeViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.section == 0 ? MeHomeHeadCell::cellHeight() : MeHomeNormalCell::cellHeight();
}

std::optional<double> QVMeHomeViewController::heightForHeaderInSection(ui::TableView&, int section) {
    return section == 0 ? 0.00000001 : 10;
}

std::shared_ptr<ui::View> QVMeHomeViewController::viewForHeaderInSection(ui::TableView& table, int section) {
    if (section == 0) return nullptr;
    auto strip = ui::View::create({0, 0, table.bounds().size.width, 10});
    strip->setBackgroundColor(meColor("f1f1f1"));
    return strip;
}

void QVMeHomeViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const int section = indexPath.section;
    const int row = indexPath.row;
    const bool needsNetwork = section == 0 || (section == 1 && row <= 2) || section == 2;
    if (needsNetwork && !isNetworkAvaliable()) {
        showTimedHUD(true, kMeNoNetwork);
        return;
    }
    auto push = [this](const std::shared_ptr<ui::ViewController>& screen) {
        if (auto nav = navigationController()) nav->pushViewController(screen, true);
    };
    if (section == 0) {
        openOwnPage();
    } else if (section == 1 && row == 0) {
        QVAnalytics::shared().logEvent("v30_click_mine_selfattention");
        push(std::make_shared<QVMeAttentionViewController>());
    } else if (section == 1 && row == 1) {
        QVAnalytics::shared().logEvent("v30_click_mine_selffans");
        push(std::make_shared<QVMeFansViewController>());
    } else if (section == 1 && row == 2) {
        QVAnalytics::shared().logEvent("v30_click_mine_selfvisithistroy");
        push(std::make_shared<QVMeBrowseViewController>());
    } else if (section == 2) {
        QVAnalytics::shared().logEvent("v30_click_mine_selfwallet");
        auto navigator = QVApp::sharedApp().navigator();
        auto config = QVApp::sharedApp().config();
        if (navigator && config) navigator->navToWebURL(config->mobileSiteBase() + "/settlement/w-index", 1);
    } else if (section == 3) {
        QVAnalytics::shared().logEvent("v30_click_mine_setting");
        if (settingsFactory()) {
            if (auto screen = settingsFactory()()) push(screen);
        }
    }
}

void QVMeHomeViewController::openOwnPage() {
    const std::string userId = model_ ? meText(model_->userId) : std::string();
    if (userId.empty()) return;
    showChrysanthemumHUD(true);
    std::weak_ptr<QVMeHomeViewController> weakSelf =
        std::static_pointer_cast<QVMeHomeViewController>(shared_from_this());
    enterRequest_ = QVFansGroupRequestManager::getEnterInfo(
        userId,
        [weakSelf](const std::shared_ptr<QVFGEnterInfo>& info) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->enterRequest_.reset();
            if (!info) return;
            auto page = std::make_shared<QVPersonalPageViewController>();
            page->setEnterInfo(info);
            if (auto nav = self->navigationController()) nav->pushViewController(page, true);
        },
        [weakSelf](const base::Error& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->enterRequest_.reset();
            self->dealWithError(&error);
        });
    if (!enterRequest_) removeAllHUDViews(true);
}
