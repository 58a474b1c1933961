#pragma once
// A full-screen translucent overlay with a content area at its bottom; a
// touch above the content area slides the overlay off the screen.

#include <memory>

#include "platform/ui/View.h"

class QVScreenView : public ui::View {
public:
    static constexpr double kSlideSeconds = 0.8;

    static std::shared_ptr<QVScreenView> create(const gfx::Rect& frame = {});
    explicit QVScreenView(const gfx::Rect& frame = {});

    double contentHeight() const { return contentHeight_; }
    void setContentHeight(double height) { contentHeight_ = height; }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    double contentHeight_ = 0;
};
