#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

class BaseRequest;
class QVShareView;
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

    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int section) override;
    // The share panel's choice: a platform (0-4), copying the link (5) or closing (6).
    void shareTypeChosen(std::int64_t index);

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    UserSettingDataSource& settingDataSource() { return settingDataSource_; }
    const std::shared_ptr<QVShareView>& umShareView() const { return umShareView_; }
    // The download page the share offers, and the domain whose web cookies
    // sign-out deletes (the mobile site's, leading dot).
    static std::string downloadPageURL();
    static std::string cookieDomain();
    // What the share says of the app.
    static std::string shareText();

private:
    void enableAttentionPrivacy(const ui::IndexPath& path, bool on);
    void push(const std::shared_ptr<ui::ViewController>& screen);
    void shareApp();

    std::shared_ptr<ui::TableView> tableView_;
    UserSettingDataSource settingDataSource_;
    std::shared_ptr<QVShareView> umShareView_;
    std::shared_ptr<BaseRequest> privacyRequest_;
    std::shared_ptr<BaseRequest> touristRequest_;
};
