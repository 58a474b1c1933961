#pragma once

// Covers the landscape gift panel's strip while no catalogue shows: a picture,
// "当前网络状态不太给力,请稍后重试" and "刷新一下" (a spinner in its place while
// loading), over a copy of the panel's bottom bar so the balance and "充值"
// stay reachable. Main thread.

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
}
class QVLandscapeGiftBottomView;

class QVLandscapeGiftRefreshView : public ui::View {
public:
    static constexpr const char* kFailedText = "当前网络状态不太给力,请稍后重试";
    static constexpr const char* kRefreshTitle = "刷新一下";

    static std::shared_ptr<QVLandscapeGiftRefreshView> initWithFrame(const gfx::Rect& frame);
    explicit QVLandscapeGiftRefreshView(const gfx::Rect& frame);

    std::function<void()> refreshBlock;
    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading);
    void setCanMultiSendGift(bool multi);
    void refreshTapped();

    const std::shared_ptr<QVLandscapeGiftBottomView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    const std::shared_ptr<ui::Button>& refreshButton() const { return refreshButton_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activityView_; }

    std::string dumpClassName() const override { return "QVLandscapeGiftRefreshView"; }

private:
    void build();

    bool isLoading_ = false;
    std::shared_ptr<QVLandscapeGiftBottomView> bottomView_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::Button> refreshButton_;
    std::shared_ptr<ui::ActivityIndicatorView> activityView_;
};
