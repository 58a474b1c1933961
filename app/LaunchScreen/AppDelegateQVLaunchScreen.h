#pragma once
// The application's answers to the launch screen: it covers the window, runs
// the guide video on the first launch of each short version, never asks for
// an ad, and opens the link an ad carried once the launch has finished.

#include <memory>

#include "app/LaunchScreen/QVLaunchController.h"

namespace ui {
class Window;
}

class AppDelegateQVLaunchScreen : public QVLaunchControllerDelegate {
public:
    explicit AppDelegateQVLaunchScreen(std::weak_ptr<ui::Window> window) : window_(std::move(window)) {}

    std::shared_ptr<ui::View> launchingFromContainer(QVLaunchController& controller) override;
    // Once per short version: the first-opened flag is set before the guide shows.
    std::optional<bool> shouldDisplayGuideWithOptions(QVLaunchController& controller,
                                                      const base::Dictionary* options) override;
    std::shared_ptr<ui::View> guideViewWithAssets(QVLaunchController& controller,
                                                  const std::vector<std::shared_ptr<QVLGuideAsset>>& assets) override;
    std::shared_ptr<ui::View> adViewWithAssets(QVLaunchController& controller,
                                               const std::vector<std::shared_ptr<QVLAdAsset>>& assets) override;
    // "qv://room/<id>": the room, of the type its show status gives; any other link: the web screen.
    void didFinishLaunchingWithOptions(QVLaunchController& controller,
                                       const std::shared_ptr<base::MutableDictionary>& options) override;

private:
    std::weak_ptr<ui::Window> window_;
};
