#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/BaseUI/BaseViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
}

// Testers' screens, reachable from the about screen in developer builds only.

// Opens a live room from a typed room id; may offer the API URL list.
class TurnToRoomWithIDViewController : public BaseViewController, public ui::TextFieldDelegate {
    QV_CLASS(TurnToRoomWithIDViewController, BaseViewController)
public:
    void viewDidLoad() override;
    void confirmBtnClick();
    bool textFieldShouldReturn(ui::TextField& field) override;
    // Asks the navigator for the room (it ignores an id whose number is 0).
    void turnToLiveHouseifShowing(const std::string& roomId, const std::optional<std::string>& cover);
    void selectApiAction();

    bool hasSelectApiEntrance() const { return hasSelectApiEntrance_; }
    void setHasSelectApiEntrance(bool value) { hasSelectApiEntrance_ = value; }
    const std::shared_ptr<ui::TextField>& roomIDField() const { return roomIDField_; }
    const std::shared_ptr<ui::Button>& selectApiBtn() const { return selectApiBtn_; }

private:
    bool hasSelectApiEntrance_ = false;
    std::shared_ptr<ui::TextField> roomIDField_;
    std::shared_ptr<ui::Button> selectApiBtn_;
};

// The API base URLs of the configuration, the one in use checked.
class ApiUrlSelectViewController : public BaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    QV_CLASS(ApiUrlSelectViewController, BaseViewController)
public:
    ~ApiUrlSelectViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void addBtnClick();

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    std::shared_ptr<ui::TableView> tableView_;
};

// Adds an API base URL (https on the configuration's allowed hosts), kept across launches.
class ApiUrlAddViewController : public BaseViewController {
    QV_CLASS(ApiUrlAddViewController, BaseViewController)
public:
    void viewDidLoad() override;
    void confirmBtnClick();
    const std::shared_ptr<ui::TextField>& textFiled() const { return textFiled_; }

private:
    std::shared_ptr<ui::TextField> textFiled_;
};
