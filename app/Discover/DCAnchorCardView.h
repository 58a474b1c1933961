#pragma once

// One anchor card of a Discover page: a square cover (with a mark on phone
// broadcasts), the name, the fans and "直播中" or the next show. It draws the
// view model it is given and sends a tap to its handler. Main thread only.

#include <functional>
#include <memory>

#include "platform/ui/Control.h"

class DCAnchorViewModel;
class QVWebImageView;
namespace ui {
class Label;
}

class DCAnchorCardView : public ui::Control {
public:
    static constexpr double kTextHeight = 48;

    static std::shared_ptr<DCAnchorCardView> create(const gfx::Rect& frame);
    explicit DCAnchorCardView(const gfx::Rect& frame);

    // Null hides the card.
    void setViewModel(std::shared_ptr<DCAnchorViewModel> model);
    const std::shared_ptr<DCAnchorViewModel>& viewModel() const { return model_; }
    void setTapped(std::function<void(const std::shared_ptr<DCAnchorViewModel>&)> tapped) { tapped_ = std::move(tapped); }

    const std::shared_ptr<QVWebImageView>& coverView() const { return cover_; }
    const std::shared_ptr<ui::Label>& phoneMark() const { return phoneMark_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return status_; }

    void layoutSubviews() override;

private:
    void build();

    std::shared_ptr<DCAnchorViewModel> model_;
    std::function<void(const std::shared_ptr<DCAnchorViewModel>&)> tapped_;
    std::shared_ptr<QVWebImageView> cover_;
    std::shared_ptr<ui::Label> phoneMark_, name_, fans_, status_;
};
