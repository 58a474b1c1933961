#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"

namespace webimage {
class ImageLoad;
}

// An avatar with a male or female frame laid over it; the avatar loads from
// its address through the image library. Main thread only.
class UserHeadImageView : public ui::ImageView {
public:
    static std::shared_ptr<UserHeadImageView> create(const gfx::Rect& frame = {});
    explicit UserHeadImageView(const gfx::Rect& frame = {});
    ~UserHeadImageView() override;

    void setManImage(const std::string& url);
    void setWomaImage(const std::string& url);
    // Gender 0 takes the male frame, any other the female one.
    void setHeadImage(const std::string& url, std::int64_t gender);
    void setEmpty();
    void setDefaultImage(std::shared_ptr<gfx::Image> image);

    const std::shared_ptr<ui::ImageView>& headBgImageView() const { return headBgImageView_; }

private:
    void load(const std::string& url);

    std::shared_ptr<ui::ImageView> headBgImageView_;
    std::shared_ptr<webimage::ImageLoad> load_;
};
