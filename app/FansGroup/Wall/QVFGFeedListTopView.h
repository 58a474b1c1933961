#pragma once

// The wall's stretchable header: the anchor's cover over a blurred copy of
// it, the avatar with its pull ring, name, level badge, counts, next-show
// time, the enter-room button, and the back and follow buttons. Its host sets
// its height from the list's scroll offset: it collapses to 64 (the name
// gliding up to the bar line) and stretches beyond 260 (the cover fading out
// over the blurred copy). Main thread only; the blur runs on a worker and
// reaches the header only while it exists.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class QVAvatarRefreshView;
class QVWebImageView;

class QVFGFeedListTopView : public ui::View {
public:
    static constexpr double kOpenHeight = 260;
    static constexpr double kSmallestHeight = 64;

    static std::shared_ptr<QVFGFeedListTopView> create();
    QVFGFeedListTopView();

    // Re-lays the collapsing parts when the height changes.
    // Hides View::setFrame: the wall always holds the concrete view.
    void setFrame(const gfx::Rect& frame);
    void setName(const std::string& name);
    // The blurred copy of a cover picture (radius h/10, white tint, saturation 1.8).
    static std::shared_ptr<gfx::Image> blurredCover(const std::shared_ptr<gfx::Image>& image);

    const std::shared_ptr<ui::ImageView>& coverBackView() const { return coverBackView_; }
    const std::shared_ptr<QVWebImageView>& coverView() const { return coverView_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Button>& heartButton() const { return heartButton_; }
    const std::shared_ptr<ui::View>& parallexView() const { return parallexView_; }
    const std::shared_ptr<QVAvatarRefreshView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::ImageView>& levelView() const { return levelView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& infoLabel() const { return infoLabel_; }
    const std::shared_ptr<ui::ImageView>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Button>& enterButton() const { return enterButton_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }
    double nameWidth() const { return nameWidth_; }

private:
    void build();
    void coverLoaded(const std::shared_ptr<gfx::Image>& image);
    void layoutForHeight();

    std::shared_ptr<ui::ImageView> coverBackView_;
    std::shared_ptr<QVWebImageView> coverView_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> heartButton_;
    std::shared_ptr<ui::View> parallexView_;
    std::shared_ptr<QVAvatarRefreshView> avatarView_;
    std::shared_ptr<ui::ImageView> levelView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> infoLabel_;
    std::shared_ptr<ui::ImageView> lineView_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Button> enterButton_;
    std::shared_ptr<ui::View> bottomLine_;
    double nameWidth_ = 0;
    bool built_ = false;
};
