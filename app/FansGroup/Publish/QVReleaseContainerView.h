#pragma once
// The new-post menu: a strip with one cell per offered kind (album, camera,
// mood) over a "取消" strip. It only reports the chosen kind's bit to its
// post action; the caller opens the picker, the camera or the composer, and
// attaches its own action to cancelBtn. Built once, on the first setTypes
// that changes the kinds. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// One kind: its image button (tag: the kind's bit) over its name. 65 x 85.
class QVActorPostViewCell : public ui::View {
public:
    static constexpr double kWidth = 65;
    static constexpr double kHeight = 85;
    QVActorPostViewCell();
    const std::shared_ptr<ui::Button>& button() const { return button_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    bool selected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }

private:
    friend class QVReleaseContainerView;
    std::shared_ptr<ui::Button> button_;
    std::shared_ptr<ui::Label> label_;
    bool selected_ = false;
};

class QVReleaseContainerView : public ui::View {
public:
    enum Kind : std::uint64_t { Album = 2, Camera = 4, Mood = 8 };

    // Lengths scale with the screen's height (x stands for height / 480 * x);
    // the screen's own unless given.
    static std::shared_ptr<QVReleaseContainerView> initWithFrame(const gfx::Rect& frame);
    static std::shared_ptr<QVReleaseContainerView> initWithFrame(const gfx::Rect& frame, double screenHeight);
    QVReleaseContainerView(const gfx::Rect& frame, double screenHeight);

    std::uint64_t types() const { return types_; }
    void setTypes(std::uint64_t types);
    void setPostAction(std::function<void(std::uint64_t)> action) { postAction_ = std::move(action); }
    void tapButton(const std::shared_ptr<ui::Button>& button);

    const std::vector<std::shared_ptr<QVActorPostViewCell>>& cells() const { return cells_; }
    const std::shared_ptr<ui::Button>& cancelBtn() const { return cancelBtn_; }
    const std::shared_ptr<ui::View>& componentBgView() const { return componentBgView_; }
    const std::shared_ptr<ui::View>& cancelView() const { return cancelView_; }

    void layoutSubviews() override;

private:
    void build();
    double scaled(double length) const { return screenHeight_ / 480 * length; }

    double screenHeight_;
    std::uint64_t types_ = 0;
    bool built_ = false;
    std::function<void(std::uint64_t)> postAction_;
    std::vector<std::shared_ptr<QVActorPostViewCell>> cells_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::View> componentBgView_;
    std::shared_ptr<ui::View> cancelView_;
};
