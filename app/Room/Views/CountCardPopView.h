#pragma once

// The pop-up that holds a count card: it rests on top of a rectangle (the
// send bar) in a host view, over a full-size catcher view; a tap anywhere
// but on the card closes it (and tells the delegate), as does any screen of
// the app going away (without telling). It closes with a 0.1 s fade and
// slide and then removes its views. Main thread.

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

class CountCardPopView : public ui::View, public ui::GestureRecognizerDelegate {
public:
    static constexpr double kShowSeconds = 0.05;
    static constexpr double kHideSeconds = 0.1;

    static std::shared_ptr<CountCardPopView> init();
    static std::shared_ptr<CountCardPopView> initWithContentView(const std::shared_ptr<ui::View>& content);
    CountCardPopView();
    ~CountCardPopView() override;

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    std::shared_ptr<QVPresentPopViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVPresentPopViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void popFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& host, bool animated);
    void dismiss() { dismissWithAnimated(true); }
    void dismissInside();
    void dismissByNotification();
    void dismissWithAnimated(bool animated);
    void removeViews();

    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;
    std::string dumpClassName() const override { return "CountCardPopView"; }

private:
    void build();

    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    std::weak_ptr<QVPresentPopViewDelegate> delegate_;
    base::ObserverToken dismissObserver_;
};
