#pragma once

#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"

namespace ui {

class ScrollView;

// The scroll view's drag: tells the view when a finger comes down and lifts
// (tracking), and moves the content while it pans.
class ScrollViewPanRecognizer : public PanGestureRecognizer {
public:
    explicit ScrollViewPanRecognizer(const std::shared_ptr<ScrollView>& scrollView);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    void reset() override;
    bool shouldBeginWithMovement(gfx::Point delta) const override;

private:
    void handle();
    void fingersGone();

    std::weak_ptr<ScrollView> scrollView_;
};

// Holds a touch back from the content for a moment, so that a drag that
// starts at once never reaches the content at all: fails (letting the touch
// through) after the delay or when the finger lifts, and swallows the touch
// when a drag begins or when the finger stopped moving content.
class ScrollViewDelayRecognizer : public GestureRecognizer {
public:
    explicit ScrollViewDelayRecognizer(const std::shared_ptr<ScrollView>& scrollView);
    ~ScrollViewDelayRecognizer() override;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    // The drag began: the content never sees this touch.
    void swallow();
    // Whether the content got the current touch.
    bool deliveredToContent() const { return delivered_; }

    bool canPreventGestureRecognizer(const GestureRecognizer&) const override { return false; }
    bool canBePreventedByGestureRecognizer(const GestureRecognizer&) const override { return false; }

protected:
    void reset() override;

private:
    void release(const TouchSet& touches, const Event* event);

    std::weak_ptr<ScrollView> scrollView_;
    bool delivered_ = false;
    std::uint64_t generation_ = 0;
};

// Pinching scales the scroll view's zooming view.
class ScrollViewPinchRecognizer : public PinchGestureRecognizer {
public:
    explicit ScrollViewPinchRecognizer(const std::shared_ptr<ScrollView>& scrollView);

private:
    std::weak_ptr<ScrollView> scrollView_;
};

} // namespace ui
