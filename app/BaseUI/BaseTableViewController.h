#pragma once

#include <memory>
#include <string>

#include "platform/base/ClassDeclaration.h"
#include "platform/ui/TableViewController.h"

namespace ui {
class BarButtonItem;
class ImageView;
}

// The base of table screens: the app's table background, the base screen's
// back item, bar items with the fixed space, the details-label HUD and
// portrait only. Main thread only.
class BaseTableViewController : public ui::TableViewController {
    QV_CLASS(BaseTableViewController, ui::TableViewController)
public:
    static constexpr double kTimedHUDSeconds = 1.3;

    explicit BaseTableViewController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~BaseTableViewController() override;

    static std::shared_ptr<ui::BarButtonItem> navigationBackButtonItemWithTarget(
        const std::shared_ptr<base::Object>& target, const char* action);

    void viewDidLoad() override;
    virtual void didReceiveMemoryWarning() {}

    void setLeftBarButtonItem(std::shared_ptr<ui::BarButtonItem> item);
    void setRightBarButtonItem(std::shared_ptr<ui::BarButtonItem> item);

    // A text HUD with the text as its details line, hidden after 1.3 s; an
    // empty text still shows (an empty HUD).
    void showTimedHUD(bool animated, const std::string& message);
    void showChrysanthemumHUD(bool animated);
    void showChrysanthemumHUD(bool animated, double yOffset, double height);
    void removeAllHUDViews(bool animated);

    // The back item's action; the base does nothing (screens that can be pushed go back here).
    virtual void goBack() {}

    int numberOfSectionsInTableView(ui::TableView&) override { return 0; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 0; }

    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const;
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    void setBackgroundImageView(std::shared_ptr<ui::ImageView> view) { backgroundImageView_ = std::move(view); }

private:
    std::shared_ptr<ui::ImageView> backgroundImageView_;
};
