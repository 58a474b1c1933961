#include "app/BaseUI/BaseTableViewController.h"

#include "app/BaseUI/BaseScreenHUD.h"

#include "app/BaseUI/BaseViewController.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/LUtility.h"
#include "platform/base/ClassRegistration.h"
#include "platform/gfx/Color.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenEdgePanGestureRecognizer.h"

QV_REGISTER_CLASS(BaseTableViewController, QV_METHOD(goBack))

namespace {

double baseTableFixedSpace() { return LUtility::isHigherIOS7() ? -5 : 15; }

} // namespace

BaseTableViewController::BaseTableViewController(ui::TableViewStyle style) : ui::TableViewController(style) {
    if (DeviceQVAdd::systemVersionByFloat() >= 7) setAutomaticallyAdjustsScrollViewInsets(false);
}

BaseTableViewController::~BaseTableViewController() = default;

std::shared_ptr<ui::BarButtonItem> BaseTableViewController::navigationBackButtonItemWithTarget(
    const std::shared_ptr<base::Object>& target, const char* action) {
    return BaseViewController::navigationBackButtonItemWithTarget(target, action);
}

void BaseTableViewController::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    if (DeviceQVAdd::systemVersionByFloat() >= 7) setAutomaticallyAdjustsScrollViewInsets(false);
    setEdgesForExtendedLayout(ui::RectEdge::Top);
    tableView()->setBackgroundColor(gfx::Color(244 / 255.0, 246 / 255.0, 240 / 255.0, 1));
    auto nav = navigationController();
    if (nav && nav->viewControllers().size() >= 2)
        navigationItem()->setLeftBarButtonItems({navigationBackButtonItemWithTarget(self(), "goBack")});
}

void BaseTableViewController::setLeftBarButtonItem(std::shared_ptr<ui::BarButtonItem> item) {
    if (item) {
        navigationItem()->setLeftBarButtonItems({ui::BarButtonItem::fixedSpace(baseTableFixedSpace()), std::move(item)});
        return;
    }
    auto nav = navigationController();
    if (nav && nav->viewControllers().size() >= 2) navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItems({});
}

void BaseTableViewController::setRightBarButtonItem(std::shared_ptr<ui::BarButtonItem> item) {
    std::vector<std::shared_ptr<ui::BarButtonItem>> items{ui::BarButtonItem::fixedSpace(baseTableFixedSpace())};
    if (item) items.push_back(std::move(item));
    navigationItem()->setRightBarButtonItems(std::move(items));
}

void BaseTableViewController::showTimedHUD(bool animated, const std::string& message) {
    removeAllHUDViews(animated);
    const auto& root = view();
    auto hud = ui::ProgressHUD::create(root);
    root->addSubview(hud);
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setDetailsLabelText(message);
    hud->setMargin(10);
    hud->setYOffset(0);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(animated);
    hud->hide(animated, kTimedHUDSeconds);
}

void BaseTableViewController::showChrysanthemumHUD(bool animated) {
    showChrysanthemumHUD(animated, 0, view()->bounds().height());
}

void BaseTableViewController::showChrysanthemumHUD(bool animated, double yOffset, double height) {
    showBaseScreenSpinnerHUD(view(), animated, yOffset, height);
}

void BaseTableViewController::removeAllHUDViews(bool animated) {
    if (auto root = viewIfLoaded()) ui::ProgressHUD::hideAllHUDsForView(*root, animated);
}

ui::InterfaceOrientationMask BaseTableViewController::supportedInterfaceOrientations() const {
    return ui::OrientationMask::Portrait;
}

bool BaseTableViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const {
    return orientation == ui::InterfaceOrientation::Portrait;
}

ui::InterfaceOrientation BaseTableViewController::preferredInterfaceOrientationForPresentation() const {
    return ui::InterfaceOrientation::Portrait;
}
