#pragma once

// The header of a personal page: the subject's cover, blurred under a dark
// veil with the sharp picture behind it, a 44-point row (back, the name centred
// on the screen, the check-in button, the more button on another's page) and
// the details block between them. The page sets its height on every scroll:
// below the full height it collapses towards the 64-point bar, above it the
// blurred cover fades out and the sharp one shows. The cover loads once, from
// the first record. Main thread; the blur is made on a worker and handed back
// on the main queue, and not after the header has gone.

#include <functional>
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
class TapGestureRecognizer;
} // namespace ui
class QVFGEnterInfo;
class QVPersonalInfoDetailView;
class QVWebImageView;

class QVPersonalInfoView : public ui::View {
public:
    static constexpr double kBaseHeight = 226;
    static constexpr double kNavigationHeight = 64;
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kLiveExtra = 38;

    // (0, 0, screen width, 226), built whole.
    static std::shared_ptr<QVPersonalInfoView> create();
    QVPersonalInfoView();

    const std::shared_ptr<QVFGEnterInfo>& enterInfo() const { return enterInfo_; }
    // Stores and shows the record (the cover only from the first one).
    void setEnterInfo(std::shared_ptr<QVFGEnterInfo> info);
    bool isPlaying() const { return isPlaying_; }
    // A changed flag sets the full height of the record.
    void setIsPlaying(bool playing);
    // 226, or 264 for a live subject seen by another user.
    double fullHeight() const;
    // The owner's resizing: collapse below the full height, stretch above it.
    void setHeight(double height);
    void setFrame(const gfx::Rect& frame);

    void didClickSign();
    void didClickEditBtn();

    // Run by the check-in button.
    std::function<void()> signBlock;
    // Run by a tap on the title, with the subject's id.
    std::function<void(const std::string&)> editBlock;

    const std::shared_ptr<QVWebImageView>& coverView() const { return coverView_; }
    const std::shared_ptr<ui::ImageView>& coverBackView() const { return coverBackView_; }
    const std::shared_ptr<ui::View>& parallexView() const { return parallexView_; }
    const std::shared_ptr<QVPersonalInfoDetailView>& detailView() const { return detailView_; }
    const std::shared_ptr<ui::View>& navContainerView() const { return navContainerView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }
    const std::shared_ptr<ui::Button>& signButton() const { return signButton_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

    // Puts the title's text, sized, centred on the screen in the row.
    void setTitle(const std::string& name);

private:
    void build();
    void applyCover(const std::shared_ptr<gfx::Image>& image);
    void applyHeight(double oldHeight);

    std::shared_ptr<QVFGEnterInfo> enterInfo_;
    bool isPlaying_ = false;
    std::shared_ptr<ui::ImageView> coverBackView_;
    std::shared_ptr<ui::View> coverBackVeil_;
    std::shared_ptr<QVWebImageView> coverView_;
    std::shared_ptr<ui::View> coverVeil_;
    std::shared_ptr<ui::View> parallexView_;
    std::shared_ptr<QVPersonalInfoDetailView> detailView_;
    std::shared_ptr<ui::View> navContainerView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::TapGestureRecognizer> ttGr_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> moreButton_;
    std::shared_ptr<ui::Button> signButton_;
    std::shared_ptr<ui::View> bottomLine_;
};
