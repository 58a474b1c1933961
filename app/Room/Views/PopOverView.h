#pragma once

// What the pop-ups of the gift panel share: a full-size catcher view under
// the pop-up in the host; a tap on the catcher outside the pop-up closes it
// and tells the delegate, a screen of the app going away closes it without
// telling. Each pop-up draws itself (plain or as a shape) and has its own
// show and hide animations. Main thread.

#include <memory>

#include "platform/base/ObserverToken.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace ui {
class TapGestureRecognizer;
}

class QVPresentPopViewDelegate {
public:
    virtual ~QVPresentPopViewDelegate() = default;
    virtual void dismissPop() {}
};

// Made for ui::View and ui::ShapeView (PopOverView.cpp).
template <class Base>
class PopOverView : public Base, public ui::GestureRecognizerDelegate {
public:
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    std::shared_ptr<QVPresentPopViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVPresentPopViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void dismiss() { dismissWithAnimated(true); }
    void dismissInside();
    void dismissByNotification();
    virtual void dismissWithAnimated(bool animated) = 0;
    void removeViews();

    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;

protected:
    // Once the view is shared: the catcher, its tap and the screen observer.
    void buildCatcher();
    void setContent(const std::shared_ptr<ui::View>& content);
    // Lays the catcher over the host with `background` and this view on it;
    // shown at once, the catcher dims. Whether to animate the showing.
    bool placeOnHost(const std::shared_ptr<ui::View>& host, const gfx::Color& background, bool animated);

    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::View> backView_;

private:
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    std::weak_ptr<QVPresentPopViewDelegate> delegate_;
    base::ObserverToken dismissObserver_;
};
