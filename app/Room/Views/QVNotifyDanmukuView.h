#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"

namespace ui {
class Label;
}
class QVBigGiftNotifyInfo;
class QVWebImageView;

// One banner: a horn with a loudspeaker icon, or a big-gift announcement with
// the gift's picture; outlined text in a bold font, larger in full screen.
class QVNotifyDanmukuView : public ui::ImageView {
public:
    static double calculateNotifyDamukuTextWidth(const std::string& text, bool isFullScreen);
    static double calculateWidth(const QVBigGiftNotifyInfo& info, bool isFullScreen);
    static double calculateHornWidth(const std::string& text, bool isFullScreen);

    static std::shared_ptr<QVNotifyDanmukuView> create(const gfx::Rect& frame, bool isFullScreen);
    QVNotifyDanmukuView(const gfx::Rect& frame, bool isFullScreen);

    void reset(bool isHorn);
    void setBigGiftNotifyInfo(const QVBigGiftNotifyInfo& info);
    void setHornMessage(const std::string& message);

    bool isFullScreen() const { return isFullScreen_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    const std::shared_ptr<QVWebImageView>& giftImageView() const { return giftImageView_; }
    const std::shared_ptr<ui::ImageView>& giftBackgroundImageView() const { return giftBackgroundImageView_; }

private:
    bool isFullScreen_ = false;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<QVWebImageView> giftImageView_;
    std::shared_ptr<ui::ImageView> giftBackgroundImageView_;
};
