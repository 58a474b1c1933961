#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/BaseUI/LoadErrorViewProtocol.h"
#include "platform/base/ClassDeclaration.h"
#include "platform/ui/ViewController.h"

namespace base {
struct Error;
class Timer;
}
namespace ui {
class BarButtonItem;
class ImageView;
class Label;
class ProgressHUD;
}
class LoadErrorView;
class Reachability;

// Posted (object: the screen) whenever a base screen is about to disappear;
// pop-ups and the pop-over close on it.
inline constexpr const char* kViewControllerDismissNotification = "ViewControllerDismissNotification";

// The screen nearly every full screen derives from: the app's bar look and
// back item, portrait only, page-view analytics, the text and spinner HUDs,
// the short pass-through pop-up, the one way API errors reach the user
// (dealWithError), a network-error panel for subclasses to show, and the
// dismiss notification. Main thread only.
class BaseViewController : public ui::ViewController, public LoadErrorViewProtocol {
    QV_CLASS(BaseViewController, ui::ViewController)
public:
    using GoBackBlock = std::function<void(BaseViewController&)>;

    static constexpr double kTimedHUDSeconds = 1.2;
    static constexpr double kPopupSeconds = 2.0;

    // With a reachability monitor for the platform's web host (the phone's `init`).
    BaseViewController();
    // Without a monitor (the nib and coder initialisers): isNetworkAvaliable is always true.
    explicit BaseViewController(std::string nibName);
    ~BaseViewController() override;

    // ---- Life cycle
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    virtual void didReceiveMemoryWarning() {}

    // ---- Navigation bar
    // The back item: the skin's "titlebar_back" image, no title.
    static std::shared_ptr<ui::BarButtonItem> navigationBackButtonItemWithTarget(
        const std::shared_ptr<base::Object>& target, const char* action);
    void setGoBackBarButtonItem();
    void setBackBarButtonItem();
    void setLeftBarButtonItem(std::shared_ptr<ui::BarButtonItem> item);
    void setRightBarButtonItem(std::shared_ptr<ui::BarButtonItem> item);
    void setupCustomTitleView();
    virtual void goBack();
    virtual void customGoBack();

    // ---- HUDs (the first argument is the animated flag)
    std::shared_ptr<ui::ProgressHUD> showTimedHUD(bool animated, const std::string& message);
    // Seconds 0 or below: stays until removeAllHUDViews. Null for an empty text.
    std::shared_ptr<ui::ProgressHUD> showTimedHUD(bool animated, const std::string& message, double hideAfter);
    void showChrysanthemumHUD(bool animated);
    void showChrysanthemumHUD(bool animated, double yOffset, double height);
    void removeAllHUDViews(bool animated);
    // The 2-second pass-through message; a new one replaces the shown one.
    void _popupMessage(const std::string& message, double offsetY);
    void _dismissHUD();

    // ---- Errors and network
    void dealWithError(const base::Error* error);
    bool isNetworkAvaliable() const;

    // ---- Hooks for subclasses
    void requestToReLoadData() override {}
    virtual void unLoadViews() {}

    // ---- Orientation and the status bar
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const;
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    bool prefersStatusBarHidden() const override { return statusBarHidden_; }
    ui::StatusBarStyle preferredStatusBarStyle() const override;
    ui::StatusBarAnimation preferredStatusBarUpdateAnimation() const override;
    bool statusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden);

    // ---- Fields
    bool isViewAppear() const { return isViewAppear_; }
    void setIsViewAppear(bool appear) { isViewAppear_ = appear; }
    const GoBackBlock& goBackBlock() const { return goBackBlock_; }
    void setGoBackBlock(GoBackBlock block) { goBackBlock_ = std::move(block); }
    const std::shared_ptr<LoadErrorView>& loadErrorView() const { return loadErrorView_; }
    void setLoadErrorView(std::shared_ptr<LoadErrorView> view) { loadErrorView_ = std::move(view); }
    const std::shared_ptr<Reachability>& reachability() const { return reachability_; }
    void setReachability(std::shared_ptr<Reachability> reachability) { reachability_ = std::move(reachability); }
    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    void setBackgroundImageView(std::shared_ptr<ui::ImageView> view) { backgroundImageView_ = std::move(view); }
    const std::shared_ptr<ui::ProgressHUD>& errorHUD() const { return errorHUD_; }
    void setErrorHUD(std::shared_ptr<ui::ProgressHUD> hud) { errorHUD_ = std::move(hud); }
    const std::shared_ptr<ui::Label>& navigationTitleLabel() const { return navigationTitleLabel_; }
    void setNavigationTitleLabel(std::shared_ptr<ui::Label> label) { navigationTitleLabel_ = std::move(label); }

    // The name page views are logged under: the runtime class name.
    std::string pageViewName() const;

private:
    void setUpInsets();
    // The network-error panel of viewDidLoad (made, or taken off its superview when the view loads again).
    void prepareLoadErrorView();

    bool isViewAppear_ = false;
    bool statusBarHidden_ = false;
    GoBackBlock goBackBlock_;
    std::shared_ptr<LoadErrorView> loadErrorView_;
    std::shared_ptr<Reachability> reachability_;
    std::shared_ptr<ui::ImageView> backgroundImageView_;
    std::shared_ptr<ui::ProgressHUD> errorHUD_;
    std::shared_ptr<ui::Label> navigationTitleLabel_;
    // The pending delayed _dismissHUD, cancelled by the next message.
    std::shared_ptr<base::Timer> dismissTimer_;
};
