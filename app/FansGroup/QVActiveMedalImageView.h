#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui
class QVWebImageView;

// The active-level medal badge: a 44 × 14 pill with the medal's icon on the
// left and the stage's name on the right. Main thread only; the icon loads
// through the image library and is dropped with the view.
class QVActiveMedalImageView : public ui::View {
public:
    static constexpr double kWidth = 44;
    static constexpr double kHeight = 14;
    static constexpr double kIconWidth = 18;

    static std::shared_ptr<QVActiveMedalImageView> medalImageViewWithOrigin(gfx::Point origin);
    static std::shared_ptr<QVActiveMedalImageView> medalImageViewWithName(const std::optional<std::string>& name,
                                                                          const std::optional<std::string>& medalUrl,
                                                                          gfx::Point origin);
    static std::shared_ptr<QVActiveMedalImageView> create(const gfx::Rect& frame,
                                                          const std::optional<std::string>& name = std::nullopt,
                                                          const std::optional<std::string>& medalUrl = std::nullopt);
    explicit QVActiveMedalImageView(const gfx::Rect& frame = {});

    // A missing part leaves what is shown.
    void setMedalName(const std::optional<std::string>& name, const std::optional<std::string>& medalUrl);
    // Builds the subviews that do not exist yet.
    void initial();

    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<QVWebImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::ImageView> backgroundImageView_;
    std::shared_ptr<QVWebImageView> icon_;
    std::shared_ptr<ui::Label> label_;
};
