#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

class BaseRequest;
namespace ui {
class Label;
class Switch;
}

// One row of the settings list.
struct UserSettingItem {
    std::string itemTitle;
    std::string descText;
    bool hasNew = false;
    bool isClosed = false;
    std::uint64_t cellType = 0;
};

// The rows, rebuilt on each appearance so that sign-in and the notification
// permission are current.
class UserSettingDataSource {
public:
    UserSettingDataSource() { resetData(); }
    void resetData();
    std::vector<std::vector<UserSettingItem>> sections;
    // "已开启" when the device allows remote notifications.
    static bool notificationsAllowed();
};

class UserSettingViewController;

// Title, value, and an arrow or a switch.
class UserSettingTableViewCell : public ui::TableViewCell {
public:
    UserSettingTableViewCell();
    void setObject(const UserSettingItem& item, bool first, bool last);
    const std::shared_ptr<ui::Label>& itemTitleLabel() const { return itemTitleLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Switch>& switchView() const { return switchView_; }
    const std::shared_ptr<ui::View>& rightImageView() const { return rightImageView_; }

    std::weak_ptr<UserSettingViewController> owner;
    ui::IndexPath indexPath{0, 0};

private:
    std::shared_ptr<ui::Label> itemTitleLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::View> rightImageView_;
    std::shared_ptr<ui::View> updateFlagView_;
    std::shared_ptr<ui::Switch> switchView_;
    std::shared_ptr<ui::View> splitLine_;
    std::shared_ptr<ui::View> topSplitLine_;
};

// "设置": account, privacy and black list, gift effects, notifications,
// feedback and help, rating, about, the network diagnosis and sign-out.
class UserSettingViewController : public BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    UserSettingViewController();
    ~UserSettingViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    std::optional<double> heightForFooterInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // A switch of the row at `path` turned to `on`.
    void switchChange(const ui::IndexPath& path, bool on);
    void loginOut();
    // The sign-out itself: local first, so it works offline.
    void confirmLogOut();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    UserSettingDataSource& settingDataSource() { return settingDataSource_; }
    // The screens the about and help rows push, where they live elsewhere.
    using ScreenFactory = std::function<std::shared_ptr<ui::ViewController>()>;
    static void setAboutFactory(ScreenFactory factory);

private:
    void enableAttentionPrivacy(const ui::IndexPath& path, bool on);
    void push(const std::shared_ptr<ui::ViewController>& screen);

    std::shared_ptr<ui::TableView> tableView_;
    UserSettingDataSource settingDataSource_;
    std::shared_ptr<BaseRequest> privacyRequest_;
    std::shared_ptr<BaseRequest> touristRequest_;
};
