#pragma once
// Runs the launch screen: covers the window with the launch image, then
// plays the first-run guide, shows a launch ad, or lifts the cover after a
// second; then removes its views and hands the launch options back. Every
// decision and every view shown comes from its delegate.

#include <memory>
#include <optional>
#include <vector>

#include "app/LaunchScreen/QVLGuideManager.h"
#include "platform/base/MutableDictionary.h"

class QVLAdAsset;
class QVLAdManager;
class QVLGuideAsset;
class QVLRootView;
class QVLaunchController;
namespace ui {
class View;
}

// Launch option that, false, turns the launch screen off.
inline constexpr const char* kQVLSLaunchOptionsSwitchKey = "QVLSLaunchOptionsSwitchKey";
// Launch option holding the link of the ad that was shown.
inline constexpr const char* kQVLaunchOptionsLinkKey = "link";

class QVLaunchControllerDelegate {
public:
    virtual ~QVLaunchControllerDelegate();
    // The view the launch screen covers.
    virtual std::shared_ptr<ui::View> launchingFromContainer(QVLaunchController& controller) = 0;
    // Nothing: the delegate does not answer (which means no).
    virtual std::optional<bool> shouldDisplayGuideWithOptions(QVLaunchController&, const base::Dictionary*) {
        return std::nullopt;
    }
    virtual std::shared_ptr<ui::View> guideViewWithAssets(QVLaunchController&,
                                                          const std::vector<std::shared_ptr<QVLGuideAsset>>&) {
        return nullptr;
    }
    virtual std::optional<bool> shouldDisplayAdWithOptions(QVLaunchController&, const base::Dictionary*) {
        return std::nullopt;
    }
    virtual std::shared_ptr<ui::View> adViewWithAssets(QVLaunchController&,
                                                       const std::vector<std::shared_ptr<QVLAdAsset>>&) {
        return nullptr;
    }
    virtual void willFinishLaunchingWithOptions(QVLaunchController&, const std::shared_ptr<base::MutableDictionary>&) {}
    virtual void didFinishLaunchingWithOptions(QVLaunchController&, const std::shared_ptr<base::MutableDictionary>&) {}
};

class QVLaunchController : public QVLGuideManagerDelegate, public std::enable_shared_from_this<QVLaunchController> {
    struct Passkey {};

public:
    static constexpr double kCoverSeconds = 1.0;
    static constexpr double kFinishSeconds = 0.25;

    enum class Stage { Idle, Covering, Finishing, Finished };

    static const std::shared_ptr<QVLaunchController>& sharedInstance();
    // A controller of its own (tests); the shared one is made the same way.
    static std::shared_ptr<QVLaunchController> make();
    explicit QVLaunchController(Passkey);

    const std::shared_ptr<QVLRootView>& rootView() const { return rootView_; }
    std::shared_ptr<QVLAdManager> adManager() const { return adManager_.lock(); }
    QVLGuideManager& guideManager() const { return guideManager_; }
    const std::shared_ptr<base::MutableDictionary>& launchOptions() const { return launchOptions_; }
    std::shared_ptr<QVLaunchControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLaunchControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    Stage stage() const { return stage_; }

    // Starts the launch screen over the delegate's container; always true.
    bool applicationDidFinishLaunchingWithOptions(const base::Dictionary* launchOptions);
    // Ends the launch screen after 0.25 s; only the first request counts.
    void finishLaunching();

    void QVLGuideManagerDidFinishLoading(QVLGuideManager& manager,
                                         const std::vector<std::shared_ptr<QVLGuideAsset>>& assets) override;
    void QVLGuideManagerDidFailWithError(QVLGuideManager& manager, const base::Error& error) override;

private:
    std::shared_ptr<ui::View> _coverView();
    std::shared_ptr<ui::View> _fromContainerView();
    bool _shouldDisplayGuideWithOptions(const base::Dictionary* options);
    bool _shouldDisplayAdWithOptions(const base::Dictionary* options);
    void _showGuideViewWithAssets(const std::vector<std::shared_ptr<QVLGuideAsset>>& assets);
    void _showAdViewWithAsset(const std::shared_ptr<QVLAdAsset>& asset);
    std::shared_ptr<ui::View> _guideViewWithAssets(const std::vector<std::shared_ptr<QVLGuideAsset>>& assets);
    std::shared_ptr<ui::View> _adViewWithAsset(const std::shared_ptr<QVLAdAsset>& asset);
    void _finishLaunchingDelay(double seconds);

    std::shared_ptr<QVLRootView> rootView_;
    std::weak_ptr<QVLAdManager> adManager_;
    QVLGuideManager& guideManager_;
    std::shared_ptr<base::MutableDictionary> launchOptions_;
    std::weak_ptr<QVLaunchControllerDelegate> delegate_;
    Stage stage_ = Stage::Idle;
};
