#include "app/Room/Views/QVNotifyDanmukuView.h"

#include "app/Room/Gift/QVBigGiftNotifyInfo.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ColorObject.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextLine.h"
#include "platform/ui/Label.h"

namespace {

constexpr gfx::Color kBannerOutline = gfx::Color::fromRgb(0x070002);
constexpr gfx::Color kBannerNameColor = gfx::Color::fromRgb(0x82EFEF);
constexpr gfx::Color kBannerHornColor = gfx::Color::fromRgb(0xF2EA6E);

std::shared_ptr<const typeset::Font> bannerFont(bool fullScreen) {
    return typeset::Font::boldSystemFont(fullScreen ? 15 : 12);
}

std::string bannerText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::size_t bannerUtf16Length(const std::string& text) { return typeset::AttributedString(text).length(); }

// The banner's text drawn filled with a dark outline around the letters.
std::shared_ptr<typeset::AttributedString> bannerOutlinedText(const std::string& text, bool fullScreen,
                                                        std::optional<gfx::Color> color) {
    auto attributed = typeset::AttributedString::make(text);
    const base::Range all{0, attributed->length()};
    attributed->setFont(all, bannerFont(fullScreen));
    if (color) attributed->setForegroundColor(all, color);
    attributed->addAttribute(typeset::attr::kStrokeWidth, base::Number::make(-1.0), all);
    attributed->addAttribute(typeset::attr::kStrokeColor, gfx::ColorObject::make(kBannerOutline), all);
    return attributed;
}

} // namespace

double QVNotifyDanmukuView::calculateNotifyDamukuTextWidth(const std::string& text, bool isFullScreen) {
    // A negative stroke outlines filled letters without widening them.
    return typeset::TextLine(text, bannerFont(isFullScreen)).width();
}

double QVNotifyDanmukuView::calculateWidth(const QVBigGiftNotifyInfo& info, bool isFullScreen) {
    return (isFullScreen ? 46 : 32) + calculateNotifyDamukuTextWidth(bannerText(info.descText), isFullScreen);
}

double QVNotifyDanmukuView::calculateHornWidth(const std::string& text, bool isFullScreen) {
    return (isFullScreen ? 60 : 50) + calculateNotifyDamukuTextWidth(text, isFullScreen);
}

std::shared_ptr<QVNotifyDanmukuView> QVNotifyDanmukuView::create(const gfx::Rect& frame, bool isFullScreen) {
    auto view = std::make_shared<QVNotifyDanmukuView>(frame, isFullScreen);
    view->addSubview(view->giftBackgroundImageView_);
    view->addSubview(view->giftImageView_);
    view->addSubview(view->descLabel_);
    return view;
}

QVNotifyDanmukuView::QVNotifyDanmukuView(const gfx::Rect& frame, bool isFullScreen)
    : ui::ImageView(frame), isFullScreen_(isFullScreen) {
    setBackgroundColor(gfx::Color::clearColor());
    giftBackgroundImageView_ = std::make_shared<ui::ImageView>();
    giftImageView_ = QVWebImageView::create();
    descLabel_ = ui::Label::create();
    descLabel_->setBackgroundColor(gfx::Color::clearColor());
    descLabel_->setFont(typeset::Font::boldSystemFont(15));
    descLabel_->setTextColor(gfx::Color::whiteColor());
}

void QVNotifyDanmukuView::reset(bool isHorn) {
    const double h = bounds().height();
    if (isFullScreen_) {
        giftBackgroundImageView_->setImage(isHorn ? ImageResource::imageForKey("icon_laba_fullscreen") : nullptr);
        giftBackgroundImageView_->setFrame({isHorn ? 10.0 : 6.0, (h - 28) / 2, 28, 28});
        giftImageView_->setFrame({8, (h - 24) / 2, 24, 24});
        descLabel_->setFont(typeset::Font::systemFont(15));
    } else {
        giftBackgroundImageView_->setImage(isHorn ? ImageResource::imageForKey("icon_laba") : nullptr);
        giftBackgroundImageView_->setFrame({isHorn ? 6.0 : 4.0, (h - 20) / 2, 20, 20});
        giftImageView_->setFrame({6, (h - 16) / 2, 16, 16});
        descLabel_->setFont(typeset::Font::systemFont(12));
    }
}

void QVNotifyDanmukuView::setBigGiftNotifyInfo(const QVBigGiftNotifyInfo& info) {
    giftImageView_->setImageWithURL(bannerText(info.giftUrl));
    const std::string text = bannerText(info.descText);
    descLabel_->setTextColor(gfx::Color::whiteColor());
    descLabel_->setFrame({giftBackgroundImageView_->frame().maxX() + (isFullScreen_ ? 6 : 4), 0,
                          calculateNotifyDamukuTextWidth(text, isFullScreen_), bounds().height()});
    auto attributed = bannerOutlinedText(text, isFullScreen_, gfx::Color::whiteColor());
    const std::size_t from = bannerUtf16Length(bannerText(info.fromUserName));
    const std::size_t to = bannerUtf16Length(bannerText(info.targetUserName));
    // The offsets follow the room's texts: "恭喜:" is 3 characters, "在" 1, "送给" 2.
    const bool lucky = info.type == 2;
    attributed->setForegroundColor({lucky ? 3u : 0u, from}, kBannerNameColor);
    attributed->setForegroundColor({from + (lucky ? 4u : 2u), to}, kBannerNameColor);
    descLabel_->setAttributedText(attributed);
}

void QVNotifyDanmukuView::setHornMessage(const std::string& message) {
    descLabel_->setFrame({giftBackgroundImageView_->frame().maxX() + (isFullScreen_ ? 10 : 6), 0,
                          calculateNotifyDamukuTextWidth(message, isFullScreen_), bounds().height()});
    descLabel_->setTextColor(kBannerHornColor);
    descLabel_->setAttributedText(bannerOutlinedText(message, isFullScreen_, kBannerHornColor));
}
