#pragma once

// The speech-bubble pop-up: a rounded body with a small arrow whose tip
// stands 2 points above a rectangle, centred on the screen, drawn as a
// filled and stroked shape with a soft shadow, over a catcher view that
// closes it on a tap outside the bubble (telling the delegate) or when a
// screen of the app goes away (without telling). Main thread.

#include <memory>
#include <vector>

#include "app/Room/Views/CountCardPopView.h"
#include "app/Room/Views/PopOverView.h"
#include "platform/gfx/Path.h"
#include "platform/ui/ShapeView.h"

class QVPresentPopView : public PopOverView<ui::ShapeView> {
public:
    static constexpr double kArrowGap = 8;
    static constexpr double kArrowHalfWidth = 4;
    static constexpr double kCornerRadius = 2.5;

    static std::shared_ptr<QVPresentPopView> initWithContentView(const std::shared_ptr<ui::View>& content);
    QVPresentPopView();

    // Fill and stroke of the shape.
    void setBubbleColor(const gfx::Color& color);
    gfx::Color bubbleColor() const { return fillColor(); }

    // The outline for a rectangle in the host (in host coordinates).
    void preparePopFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& host);
    // bottom-left, top-left, top-right, bottom-right, arrow right, arrow tip, arrow left.
    static gfx::Path newPathFromPoints(const std::vector<gfx::Point>& points, double radius);
    void popFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& host, bool animated);
    void dismissWithAnimated(bool animated) override;

    void touchesBegan(const ui::TouchSet&, const ui::Event&) override {}
    void touchesEnded(const ui::TouchSet&, const ui::Event&) override {}
    std::string dumpClassName() const override { return "QVPresentPopView"; }

private:
    void build();
};
