#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class Label;
} // namespace ui

// The white cover over a card while it loads (text over a spinner) or after
// loading failed (text over a button). Main thread only.
class QVUCLoadingCoverView : public ui::View {
public:
    static constexpr std::uint64_t kStateLoading = 0;
    static constexpr std::uint64_t kStateError = 1;

    static std::shared_ptr<QVUCLoadingCoverView> create(const gfx::Rect& frame);
    explicit QVUCLoadingCoverView(const gfx::Rect& frame);

    std::uint64_t state() const { return state_; }
    void setState(std::uint64_t state);
    const std::optional<std::string>& errorText() const { return errorText_; }
    void setErrorText(std::optional<std::string> text);
    const std::optional<std::string>& loadingText() const { return loadingText_; }
    void setLoadingText(std::optional<std::string> text);
    const std::string& buttonText() const { return buttonText_; }
    void setButtonText(std::string text);
    std::function<void(ui::Button& button)> buttonClickedBlock;

    std::shared_ptr<ui::Label> textLabel() const { return textLabel_.lock(); }
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicatorView() const { return activityIndicatorView_.lock(); }
    std::shared_ptr<ui::Button> actionButton() const { return actionButton_.lock(); }

    void layoutSubviews() override;
    // Layout passes so far (a second equal text asks for none).
    int layoutCount() const { return layoutCount_; }

private:
    void setUp();
    std::weak_ptr<ui::Label> textLabel_;
    std::weak_ptr<ui::ActivityIndicatorView> activityIndicatorView_;
    std::weak_ptr<ui::Button> actionButton_;
    std::optional<std::string> errorText_;
    std::optional<std::string> loadingText_;
    std::string buttonText_;
    std::uint64_t state_ = kStateLoading;
    int layoutCount_ = 0;
};
