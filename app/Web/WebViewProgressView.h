#pragma once

#include <memory>

#include "platform/ui/View.h"

// A thin bar along the bottom of the navigation bar that fills with the load
// progress and fades out once the load is complete. Progress 0 empties it at
// once, dropping whatever animation was still running.
class WebViewProgressView : public ui::View {
public:
    static constexpr double kHeight = 2;
    static std::shared_ptr<WebViewProgressView> create(const gfx::Rect& frame);
    explicit WebViewProgressView(const gfx::Rect& frame);

    double progress() const { return progress_; }
    void setProgress(double progress, bool animated);
    const std::shared_ptr<ui::View>& barView() const { return bar_; }

private:
    std::shared_ptr<ui::View> bar_;
    double progress_ = 0;
};
