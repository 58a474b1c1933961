#pragma once

// The speech-bubble pop-up: a rounded body with a small arrow whose tip
// stands 2 points above a rectangle, centred on the screen, drawn as a
// filled and stroked shape with a soft shadow, over a catcher view that
// closes it on a tap outside the bubble (telling the delegate) or when a
// screen of the app goes away (without telling). Main thread.

#include <memory>
#include <vector>

#include "app/Room/Views/CountCardPopView.h"
#include "platform/base/ObserverToken.h"
#include "platform/gfx/Path.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ShapeView.h"

namespace ui {
class TapGestureRecognizer;
}

class QVPresentPopView : public ui::ShapeView, public ui::GestureRecognizerDelegate {
public:
    static constexpr double kArrowGap = 8;
    static constexpr double kArrowHalfWidth = 4;
    static constexpr double kCornerRadius = 2.5;

    static std::shared_ptr<QVPresentPopView> initWithContentView(const std::shared_ptr<ui::View>& content);
    QVPresentPopView();

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    std::shared_ptr<QVPresentPopViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVPresentPopViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Fill and stroke of the shape.
    void setBubbleColor(const gfx::Color& color);
    gfx::Color bubbleColor() const { return fillColor(); }

    // The outline for a rectangle in the host (in host coordinates).
    void preparePopFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& host);
    // bottom-left, top-left, top-right, bottom-right, arrow right, arrow tip, arrow left.
    static gfx::Path newPathFromPoints(const std::vector<gfx::Point>& points, double radius);
    void popFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& host, bool animated);
    void dismiss() { dismissWithAnimated(true); }
    void dismissInside();
    void dismissByNotification();
    void dismissWithAnimated(bool animated);
    void removeViews();

    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;
    void touchesBegan(const ui::TouchSet&, const ui::Event&) override {}
    void touchesEnded(const ui::TouchSet&, const ui::Event&) override {}
    std::string dumpClassName() const override { return "QVPresentPopView"; }

private:
    void build();

    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    std::weak_ptr<QVPresentPopViewDelegate> delegate_;
    base::ObserverToken dismissObserver_;
};
