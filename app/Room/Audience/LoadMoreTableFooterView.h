#pragma once
// The strip under the audience list's last row that asks for the next page
// of online users when the list is dragged past its end and shows what the
// paging does. The owner forwards the list's scroll callbacks and reports
// pages; the footer asks its delegate (held weakly) whether a load runs.
// Main thread only.

#include <memory>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

namespace ui {
class ActivityIndicatorView;
class Label;
class ScrollView;
}
class LoadMoreTableFooterView;

class LoadMoreTableFooterDelegate {
public:
    virtual ~LoadMoreTableFooterDelegate() = default;
    virtual void loadMoreTableFooterDidTriggerLoadMore(LoadMoreTableFooterView& footer) = 0;
    virtual bool loadMoreTableFooterDataSourceIsLoading(LoadMoreTableFooterView& footer) = 0;
};

class LoadMoreTableFooterView : public ui::View {
public:
    enum : int { kPulling = 0, kNormal = 1, kLoading = 2, kFinished = 3 };
    static constexpr double kBeyondEnd = 5;

    // The footer with its parts added (the constructors only make them).
    static std::shared_ptr<LoadMoreTableFooterView> create(const gfx::Rect& frame);
    explicit LoadMoreTableFooterView(const gfx::Rect& frame);
    LoadMoreTableFooterView(const gfx::Rect& frame, const std::string& arrowImageName, const gfx::Color& textColor);

    int state() const { return state_; }
    void setState(int state);

    void loadMoreScrollViewDidScroll(ui::ScrollView& scrollView);
    void loadMoreScrollViewDidEndDragging(ui::ScrollView& scrollView);
    // A page arrived and more may follow.
    void loadMoreScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);
    // Everything is loaded (the list is left as it is).
    void loadFinish(ui::ScrollView& scrollView);

    std::shared_ptr<LoadMoreTableFooterDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LoadMoreTableFooterDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::View>& arrowImage() const { return arrowImage_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activityView_; }

    // Past the end: the offset is more than 5 points beyond the last screenful.
    static bool isBeyondEnd(const ui::ScrollView& scrollView);

private:
    void build(const std::string& arrowImageName, const gfx::Color& textColor);
    bool delegateIsLoading();

    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::View> arrowImage_;
    std::shared_ptr<ui::ActivityIndicatorView> activityView_;
    std::weak_ptr<LoadMoreTableFooterDelegate> delegate_;
    int state_ = kNormal;
};
