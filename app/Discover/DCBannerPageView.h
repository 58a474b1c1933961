#pragma once

// One page of Discover's banner: the banner's picture filling the page.

#include <memory>

#include "app/Tools/Views/BaseCycleScrollViewContentView.h"

class QVWebImageView;

class DCBannerPageView : public BaseCycleScrollViewContentView {
public:
    static std::shared_ptr<DCBannerPageView> create(const gfx::Rect& frame);
    explicit DCBannerPageView(const gfx::Rect& frame);

    // A DCBannerObject; its picture loads.
    void setObject(base::ObjectPtr object) override;
    void layoutSubviews() override;
    const std::shared_ptr<QVWebImageView>& imageView() const { return image_; }

private:
    std::shared_ptr<QVWebImageView> image_;
};
