#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ActivityIndicatorView;
class Label;
}  // namespace ui

// The footer of paged lists: idle (no text), loading (a spinner and
// "加载中...") or at the end ("没有更多内容"). A new footer says "上拉加载更多"
// until its first state.
class QVLoadMore : public ui::View {
public:
    enum : std::uint64_t { kStateIdle = 0, kStateLoading = 1, kStateNoMoreData = 2 };

    static std::shared_ptr<QVLoadMore> create(const gfx::Rect& frame);
    explicit QVLoadMore(const gfx::Rect& frame);

    std::uint64_t state() const { return state_; }
    // Values other than the three only change the stored state.
    void setState(std::uint64_t state);

    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndicatorView() const { return activityIndicatorView_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    void buildSubviews();

    std::uint64_t state_ = kStateIdle;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicatorView_;
    std::shared_ptr<ui::Label> label_;
};
