#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/TableViewController.h"
#include "tests/toolkit/DemoList.h"

namespace ui {
class AlertViewDelegate;
class TabBarController;
}

namespace demo {

// The list screen: the 10,000 rows titled "列表", with a right item "提示"
// that shows the timed HUD "已保存"; a tapped row pushes its detail screen.
class ListController : public ui::ViewController {
public:
    // Told of what the user did ("nav push 3", "hud 已保存", ...).
    explicit ListController(std::function<void(const std::string&)> report, int rows = kListRows);
    void loadView() override;
    void viewDidLoad() override;
    const std::shared_ptr<ui::TableView>& table() const { return table_; }

private:
    std::function<void(const std::string&)> report_;
    std::shared_ptr<CoverList> list_;
    std::shared_ptr<ui::TableView> table_;
    int rows_;
};

// "详情 i" with a centred button "删除" that asks "确定删除吗？".
class DetailController : public ui::ViewController {
public:
    DetailController(int row, std::function<void(const std::string&)> report);
    void loadView() override;

private:
    int row_;
    std::function<void(const std::string&)> report_;
    std::shared_ptr<ui::AlertViewDelegate> alertDelegate_;
};

// A screen holding a table of `rows` rows of the list (what the navigation benchmark pushes).
class ShortListController : public ui::ViewController {
public:
    explicit ShortListController(int rows) : rows_(rows) {}
    void loadView() override;

private:
    int rows_;
    std::shared_ptr<CoverList> list_;
};

// The page "nav": tabs "首页", "发现", "我的"; the first is a navigation
// controller over the list.
std::shared_ptr<ui::TabBarController> makeNavDemo(std::function<void(const std::string&)> report);

} // namespace demo
