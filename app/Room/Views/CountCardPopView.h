#pragma once

// The pop-up that holds a count card: it rests on top of a rectangle (the
// send bar) in a host view, over a full-size catcher view; a tap anywhere
// but on the card closes it (and tells the delegate), as does any screen of
// the app going away (without telling). It closes with a 0.1 s fade and
// slide and then removes its views. Main thread.

#include <memory>

#include "app/Room/Views/PopOverView.h"

class CountCardPopView : public PopOverView<ui::View> {
public:
    static constexpr double kShowSeconds = 0.05;
    static constexpr double kHideSeconds = 0.1;

    static std::shared_ptr<CountCardPopView> init();
    static std::shared_ptr<CountCardPopView> initWithContentView(const std::shared_ptr<ui::View>& content);
    CountCardPopView();
    ~CountCardPopView() override;

    void popFromRect(const gfx::Rect& rect, const std::shared_ptr<ui::View>& host, bool animated);
    void dismissWithAnimated(bool animated) override;
    std::string dumpClassName() const override { return "CountCardPopView"; }

private:
    void build();
};
