#pragma once

// The detail page's own navigation bar: the skin's bar background, a centred
// white title and a hidden button on each side that the page sets up; 64
// points high with the status bar's 20 above the title and buttons. Main
// thread only.

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class QVNavBar : public ui::View {
public:
    static constexpr double kHeight = 64;
    static constexpr double kStatusBarHeight = 20;

    static std::shared_ptr<QVNavBar> create();
    QVNavBar();
    ~QVNavBar() override;

    const std::shared_ptr<ui::ImageView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& leftButton() const { return leftButton_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

    // The background fills the bar and the hairline stays on its bottom edge.
    void layoutSubviews() override;

private:
    void buildViews();

    std::shared_ptr<ui::ImageView> backgroundView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::View> bottomLine_;
};
