#pragma once
// A small content view inside a bubble whose arrow points at a spot: above
// the spot when there is room, else below it. One pop-over at a time in the
// whole app; it closes on a tap anywhere over the presenting view, on a
// swipe outside its bubble, when a base screen disappears and on dismissAll().

#include <memory>

#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class GestureRecognizer;
class ImageView;
}  // namespace ui

// Posted to close the shown pop-over (dismissAll).
inline constexpr const char* kQVPopoverViewDismissNotification = "QVPopoverViewDismiss";
// Posted by every base screen about to disappear.
inline constexpr const char* kQVViewControllerDismissNotification = "ViewControllerDismissNotification";

class QVPopoverView : public ui::View {
public:
    static constexpr double kMargin = 18;      // around the content; the bubble is drawn this far in
    static constexpr double kArrowHeight = 6;
    static constexpr double kArrowWidth = 12;
    static constexpr double kArrowInset = 38;  // least distance of the tip from either side

    static std::shared_ptr<QVPopoverView> create();
    static std::shared_ptr<QVPopoverView> initWithContentView(std::shared_ptr<ui::View> contentView);
    QVPopoverView();  // use create(): observers and recognisers need the shared owner
    ~QVPopoverView() override;

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    void setContentView(std::shared_ptr<ui::View> contentView);

    void popFromView(const std::shared_ptr<ui::View>& view);
    // `rect` in `inView`'s coordinates; its centre x is the arrow's target.
    void popFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& inView, bool animated);
    void dismiss() { dismissWithAnimated(true); }
    void dismissWithAnimated(bool animated);
    // Closes the shown pop-over from anywhere.
    static void dismissAll();
    // Whether any pop-over is shown (the process-wide flag).
    static bool isAnyPopoverShowing();

    void gestureAction(ui::GestureRecognizer& recognizer);
    void removeViews();
    void preparePopFromRect(const gfx::Rect& rect, const ui::View& inView);
    static std::shared_ptr<gfx::Image> backgroundWithSize(gfx::Size size, double arrowOrigin, bool isTop,
                                                          const gfx::Color& fill);

    // 0: above the spot, arrow pointing down; 1: below it, arrow pointing up.
    unsigned arrowDirection() const { return arrowDirection_; }
    double arrowOrigin() const { return arrowOrigin_; }
    bool shrinkEffectEnabled() const { return shrinkEffectEnabled_; }
    void setShrinkEffectEnabled(bool enabled) { shrinkEffectEnabled_ = enabled; }
    bool popoverVisiable() const { return popoverVisiable_; }
    const gfx::Color& popoverColor() const { return popoverColor_; }
    void setPopoverColor(const gfx::Color& color) { popoverColor_ = color; }
    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<ui::ImageView>& backgroundView() const { return backgroundView_; }

protected:
    // The base's views and recognisers; a subclass's create() runs it first.
    void setUp();

private:

    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::ImageView> backgroundView_;
    unsigned arrowDirection_ = 0;
    double arrowOrigin_ = 0;
    bool shrinkEffectEnabled_ = false;
    bool popoverVisiable_ = false;
    gfx::Color popoverColor_ = gfx::Color::whiteColor();
    std::shared_ptr<ui::View> contentView_;
};
