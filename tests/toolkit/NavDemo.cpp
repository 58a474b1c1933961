#include "tests/toolkit/NavDemo.h"

#include <fmt/format.h>

#include "platform/typeset/Font.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"

namespace demo {

namespace {

constexpr double kNavDemoHudSeconds = 1.2;

// A list of only the first `rows` rows.
class ShortCoverList : public CoverList {
public:
    explicit ShortCoverList(int rows) : rows_(rows) {}
    int numberOfRowsInSection(ui::TableView&, int) override { return rows_; }

private:
    int rows_;
};

// Tells the alert's answer on.
class NavDemoAlertDelegate : public ui::AlertViewDelegate {
public:
    explicit NavDemoAlertDelegate(std::function<void(const std::string&)> report) : report_(std::move(report)) {}
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override {
        report_("alert " + alert.buttonTitleAtIndex(index));
    }

private:
    std::function<void(const std::string&)> report_;
};

// A plain tab page with a line of text in the middle.
std::shared_ptr<ui::ViewController> navDemoPage(const std::string& title, const std::string& text) {
    auto page = std::make_shared<ui::ViewController>();
    page->setTitle(title);
    auto label = ui::Label::create({0, 300, ui::Screen::main().bounds().width(), 30});
    label->setText(text);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(typeset::Font::systemFont(17));
    page->view()->addSubview(label);
    return page;
}

} // namespace

ListController::ListController(std::function<void(const std::string&)> report, int rows)
    : report_(std::move(report)), rows_(rows) {
    setTitle("列表");
}

void ListController::loadView() {
    list_ = rows_ == kListRows ? std::make_shared<CoverList>() : std::make_shared<ShortCoverList>(rows_);
    table_ = makeCoverTable(ui::Screen::main().bounds(), list_);
    setView(table_);
}

void ListController::viewDidLoad() {
    std::weak_ptr<ListController> weakSelf = std::static_pointer_cast<ListController>(sharedController());
    list_->onSelect = [weakSelf](int row) {
        auto self = weakSelf.lock();
        if (!self) return;
        self->table_->deselectRowAtIndexPath({0, row}, true);
        if (auto nav = self->navigationController()) {
            nav->pushViewController(std::make_shared<DetailController>(row, self->report_), true);
            self->report_(fmt::format("nav push {}", row));
        }
    };
    auto tip = ui::BarButtonItem::withTitle("提示");
    // A handler through a custom view keeps the item free of selectors.
    auto button = ui::Button::create(ui::ButtonType::System, {0, 0, 44, 30});
    button->setTitle("提示");
    button->titleLabel()->setFont(typeset::Font::systemFont(17));
    button->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
        auto self = weakSelf.lock();
        if (!self) return;
        auto host = self->navigationController() ? self->navigationController()->view() : self->view();
        ui::ProgressHUD::hideAllHUDsForView(*host, false);
        auto hud = ui::ProgressHUD::showHUDAddedTo(host, true);
        hud->setMode(ui::ProgressHUDMode::Text);
        hud->setLabelText("已保存");
        hud->setRemoveFromSuperViewOnHide(true);
        hud->setBlocksTouches(false);
        hud->hide(true, kNavDemoHudSeconds);
        self->report_("hud 已保存");
    });
    tip->setCustomView(button);
    navigationItem()->setRightBarButtonItem(tip);
}

DetailController::DetailController(int row, std::function<void(const std::string&)> report)
    : row_(row), report_(std::move(report)) {
    setTitle(fmt::format("详情 {}", row));
    setEdgesForExtendedLayout(0);
}

void DetailController::loadView() {
    gfx::Rect b = ui::Screen::main().bounds();
    auto page = ui::View::create(b);
    page->setBackgroundColor(gfx::Color::fromRgb(0xEFEFF4));
    auto cover = ui::View::create({0, 0, 120, 120});
    cover->setContents(coverImage(row_ % kCoverCount));
    cover->setCornerRadius(12);
    cover->setClipsToBounds(true);
    cover->setCenter({b.width() / 2, 150});
    page->addSubview(cover);
    auto remove = ui::Button::create(ui::ButtonType::System, {0, 0, 160, 44});
    remove->setTitle("删除");
    remove->setTitleColor(gfx::Color::fromRgb(0xFF3B30));
    remove->titleLabel()->setFont(typeset::Font::systemFont(17));
    remove->setBackgroundColor(gfx::Color::whiteColor());
    remove->setCornerRadius(8);
    remove->setCenter({b.width() / 2, (b.height() - 64) / 2});
    alertDelegate_ = std::make_shared<NavDemoAlertDelegate>(report_);
    std::weak_ptr<ui::AlertViewDelegate> delegate = alertDelegate_;
    auto report = report_;
    remove->addHandler(ui::ControlEvent::TouchUpInside, [delegate, report](ui::Control&) {
        ui::AlertView::create("确定删除吗？", "", delegate, "取消", {"确定"})->show();
        report("alert shown");
    });
    page->addSubview(remove);
    setView(page);
}

void ShortListController::loadView() {
    list_ = std::make_shared<ShortCoverList>(rows_);
    setView(makeCoverTable(ui::Screen::main().bounds(), list_));
}

std::shared_ptr<ui::TabBarController> makeNavDemo(std::function<void(const std::string&)> report) {
    auto list = std::make_shared<ListController>(report);
    auto nav = ui::NavigationController::create(list);
    nav->tabBarItem()->setTitle("首页");
    auto tabs = ui::TabBarController::create();
    tabs->setViewControllers({nav, navDemoPage("发现", "发现页"), navDemoPage("我的", "我的页")});
    return tabs;
}

} // namespace demo
