#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace base {
class Timer;
}

namespace ui {

class ActivityIndicatorView;
class Label;
class ProgressView;

enum class ProgressHUDMode { Indeterminate, Determinate, CustomView, Text };

// A transient message over a view: a rounded dark bezel in the middle (moved
// by the offsets) holding a spinner, a progress bar, a view of the caller's,
// or nothing, over a label and a details label. The HUD covers its superview:
// a blocking HUD swallows the touches there, a pass-through one lets them by.
// Showing and hiding fade (when animated); hiding after a delay runs on the
// clock.
class ProgressHUD : public View {
public:
    static constexpr double kFadeDuration = 0.3;

    // A HUD covering `view` (not yet added).
    static std::shared_ptr<ProgressHUD> create(const std::shared_ptr<View>& view);
    explicit ProgressHUD(const gfx::Rect& frame = {});
    ~ProgressHUD() override;

    // Adds a HUD to `view` and shows it.
    static std::shared_ptr<ProgressHUD> showHUDAddedTo(const std::shared_ptr<View>& view, bool animated);
    // The HUDs among the direct subviews of `view`, back to front.
    static std::vector<std::shared_ptr<ProgressHUD>> allHUDsForView(const View& view);
    // Hides them all; how many there were.
    static std::size_t hideAllHUDsForView(const View& view, bool animated);

    ProgressHUDMode mode() const { return mode_; }
    void setMode(ProgressHUDMode mode);
    const std::string& labelText() const { return labelText_; }
    void setLabelText(std::string text);
    const std::string& detailsLabelText() const { return detailsText_; }
    void setDetailsLabelText(std::string text);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    double progress() const { return progress_; }
    void setProgress(double progress);
    double margin() const { return margin_; }
    void setMargin(double margin);
    double xOffset() const { return xOffset_; }
    void setXOffset(double offset);
    double yOffset() const { return yOffset_; }
    void setYOffset(double offset);
    double bezelCornerRadius() const { return bezelRadius_; }
    void setBezelCornerRadius(double radius);
    // A dimmed (rather than clear) background over the covered view.
    bool dimBackground() const { return dimBackground_; }
    void setDimBackground(bool dim);
    // Whether touches on the covered view stop at the HUD (the default) or pass through.
    bool blocksTouches() const { return blocksTouches_; }
    void setBlocksTouches(bool blocks) { blocksTouches_ = blocks; }
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
    // Told once the HUD is hidden.
    std::function<void()> completionBlock;

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    bool isShowing() const { return showing_; }

    // The bezel's frame, in the HUD's coordinates.
    gfx::Rect bezelFrame() const;
    const std::shared_ptr<Label>& label() const { return label_; }
    const std::shared_ptr<Label>& detailsLabel() const { return detailsLabel_; }

    void layoutSubviews() override;
    std::shared_ptr<View> hitTest(gfx::Point point, const Event* event = nullptr) override;
    std::string displayedText() const override { return labelText_; }

private:
    void build();
    void updateIndicator();
    void done();

    ProgressHUDMode mode_ = ProgressHUDMode::Indeterminate;
    std::string labelText_;
    std::string detailsText_;
    std::shared_ptr<View> customView_;
    double progress_ = 0;
    double margin_ = 20;
    double xOffset_ = 0;
    double yOffset_ = 0;
    double bezelRadius_ = 10;
    bool dimBackground_ = false;
    bool blocksTouches_ = true;
    bool removeOnHide_ = false;
    bool showing_ = false;
    bool built_ = false;
    std::uint64_t generation_ = 0;
    std::shared_ptr<View> bezel_;
    std::shared_ptr<View> indicator_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<Label> detailsLabel_;
    std::shared_ptr<base::Timer> hideTimer_;
};

} // namespace ui
