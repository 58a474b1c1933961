#include "app/Room/Views/QVLandscapeGiftBottomView.h"

#include <algorithm>

#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

using gift_panel::hex;

namespace {

const gfx::Color kBarOutline = hex(0x169BC9);
const gfx::Color kBarField = hex(0xF4F5F6);

std::int64_t barCoins() {
    auto user = QVApp::sharedApp().currentUser();
    return user ? user->coins() : 0;
}

std::shared_ptr<gfx::Image> roundPlaceholder(const char* key) {
    return ImageQVAdd::imageWithSize({35, 35}, [key](gfx::Context& context) {
        context.setFillColor(kBarField);
        context.fillRoundedRect({0, 0, 35, 35}, 17);
        if (auto image = gift_panel::skinImage(key)) context.drawImage(*image, {7, 7, 20, 20});
    });
}

} // namespace

std::shared_ptr<gfx::Image> QVLandscapeGiftBottomView::giftPlaceholder() {
    static const auto image = roundPlaceholder("toolbar_gift_none");
    return image;
}

std::shared_ptr<gfx::Image> QVLandscapeGiftBottomView::portraitPlaceholder() {
    static const auto image = roundPlaceholder("toolbar_portrait_none");
    return image;
}

std::shared_ptr<gfx::Image> QVLandscapeGiftBottomView::dividerImage() {
    static const auto image = ImageQVAdd::imageWithSize({5, 45}, [](gfx::Context& context) {
        // A vertical line with a notch pointing left at mid-height.
        gfx::Path path;
        path.moveTo({4.5, 0});
        path.lineTo({4.5, 17});
        path.lineTo({0, 22});
        path.lineTo({4.5, 27});
        path.lineTo({4.5, 45});
        context.setStrokeColor(hex(0xCBCDCE));
        context.setLineWidth(1);
        context.strokePath(path);
    });
    return image;
}

std::shared_ptr<QVLandscapeGiftBottomView> QVLandscapeGiftBottomView::initWithFrame(const gfx::Rect& frame) {
    auto bar = std::make_shared<QVLandscapeGiftBottomView>(frame);
    bar->build();
    return bar;
}

QVLandscapeGiftBottomView::QVLandscapeGiftBottomView(const gfx::Rect& frame) : ui::View(frame) {}

void QVLandscapeGiftBottomView::build() {
    const double s = gift_panel::layoutScale();
    const double w = bounds().width();
    const double h = bounds().height();
    setBackgroundColor(gfx::Color::whiteColor());
    std::weak_ptr<QVLandscapeGiftBottomView> weak = std::static_pointer_cast<QVLandscapeGiftBottomView>(sharedView());

    coinLabel_ = ui::Label::create({15 * s, 0, 100, h});
    coinLabel_->setBackgroundColor(gfx::Color::clearColor());
    coinLabel_->setFont(gift_panel::systemFont(15));
    coinLabel_->setNumberOfLines(2);
    coinLabel_->setTextColor(hex(0x414141));
    addSubview(coinLabel_);

    rechargeButton_ = ui::Button::create(ui::ButtonType::Custom, {coinLabel_->frame().maxX() + 10, (h - 30) / 2, 60, 30});
    rechargeButton_->setCornerRadius(4);
    rechargeButton_->setClipsToBounds(true);
    rechargeButton_->setBackgroundColor(gfx::Color::clearColor());
    rechargeButton_->setTitle(std::string("充值"));
    rechargeButton_->titleLabel()->setFont(gift_panel::systemFont(15));
    rechargeButton_->setTitleColor(hex(0xF39700));
    rechargeButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    rechargeButton_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    auto arrow = gift_panel::skinImage("dynamic_sign_go");
    rechargeButton_->setImage(arrow);
    // The title first, the arrow after it.
    const double t = ToolsHelper::calculateSize("充值", gfx::Size{60, 30}, 15).width;
    const double i = arrow ? arrow->size().width : 0;
    const double p = (60 - i - t - 2) / 2;
    rechargeButton_->setImageEdgeInsets({0, t + p + 2, 0, 0});
    rechargeButton_->setTitleEdgeInsets({0, p - i - 2, 0, 0});
    rechargeButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto bar = weak.lock();
        if (bar && bar->rechageBlock) bar->rechageBlock();
    });
    addSubview(rechargeButton_);

    sendButton_ = ui::Button::create(ui::ButtonType::Custom, {w - 60 - 10 * s, (h - 30) / 2, 60, 30});
    sendButton_->setCornerRadius(4);
    sendButton_->setClipsToBounds(true);
    sendButton_->setBackgroundImage(gift_panel::colorImage(hex(0x0BABD1)));
    sendButton_->setBackgroundImage(gift_panel::colorImage(hex(0xCCCCCC)), ui::ControlState::Disabled);
    sendButton_->setTitle(std::string("赠送"));
    sendButton_->setTitleColor(gfx::Color::whiteColor());
    sendButton_->titleLabel()->setFont(gift_panel::systemFont(15));
    sendButton_->setEnabled(false);
    sendButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto bar = weak.lock();
        if (bar && bar->sendGiftBlock) bar->sendGiftBlock(bar->sendCount_);
    });
    addSubview(sendButton_);

    countButton_ = ui::Button::create(ui::ButtonType::Custom,
                                      {sendButton_->frame().minX() - 135 - 10 * s, (h - 30) / 2, 135, 30});
    countButton_->setCornerRadius(4);
    countButton_->setClipsToBounds(true);
    countButton_->setBackgroundColor(kBarField);
    countButton_->setBorderWidth(1);
    countButton_->setBorderColor(gfx::Color::clearColor());
    countButton_->setTitle(std::string(kChooseGiftTitle));
    countButton_->setTitleColor(hex(0xB6B6B6));
    countButton_->titleLabel()->setFont(gift_panel::systemFont(12));
    countButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto bar = weak.lock();
        if (bar && bar->keyboardBlock) bar->keyboardBlock();
    });
    addSubview(countButton_);

    auto round = [&](const std::shared_ptr<ui::View>& view) {
        view->setBackgroundColor(kBarField);
        view->setCornerRadius(17.5);
        view->setClipsToBounds(true);
        view->setBorderWidth(1);
        view->setBorderColor(gfx::Color::clearColor());
        view->setUserInteractionEnabled(true);
    };
    giftImageContainerView_ = ui::ImageView::create(nullptr);
    giftImageContainerView_->setFrame({countButton_->frame().minX() - 10 * s - 35, (h - 35) / 2, 35, 35});
    round(giftImageContainerView_);
    auto giftTap = std::make_shared<ui::TapGestureRecognizer>();
    giftTap->addHandler([weak](ui::GestureRecognizer&) {
        auto bar = weak.lock();
        if (bar && bar->clickImageBlock) bar->clickImageBlock(0);
    });
    giftImageContainerView_->addGestureRecognizer(giftTap);
    addSubview(giftImageContainerView_);
    giftImageView_ = QVWebImageView::create({5, 5, 25, 25});
    giftImageView_->setBackgroundColor(gfx::Color::clearColor());
    giftImageView_->setImage(giftPlaceholder());
    giftImageContainerView_->addSubview(giftImageView_);

    lineView_ = ui::ImageView::create(dividerImage());
    lineView_->setFrame({giftImageContainerView_->frame().minX() - 18, 0, 5, 45});
    lineView_->setHidden(true);
    addSubview(lineView_);

    anchorImageView_ = QVWebImageView::create(
        {giftImageContainerView_->frame().minX() - 30 * s - 35, (h - 35) / 2, 35, 35});
    round(anchorImageView_);
    anchorImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    anchorImageView_->setImage(portraitPlaceholder());
    anchorImageView_->setHidden(true);
    auto anchorTap = std::make_shared<ui::TapGestureRecognizer>();
    anchorTap->addHandler([weak](ui::GestureRecognizer&) {
        auto bar = weak.lock();
        if (bar && bar->clickImageBlock) bar->clickImageBlock(1);
    });
    anchorImageView_->addGestureRecognizer(anchorTap);
    addSubview(anchorImageView_);

    setSelected(0);
    updateCoins();
}

void QVLandscapeGiftBottomView::showBottomInfo(const std::string& imageUrl, std::int64_t sendCount,
                                               const std::optional<std::string>& sendDesc, double giftPrice) {
    sendCount_ = sendCount;
    giftPrice_ = giftPrice;
    giftImageView_->setImageWithURL(imageUrl, giftPlaceholder(), nullptr);
    const std::string count = "X" + std::to_string(sendCount);
    countButton_->setTitle(sendDesc ? count + " (" + *sendDesc + ")" : count);
    countButton_->setTitleColor(hex(0x6F6F6F));
}

void QVLandscapeGiftBottomView::setLine(const std::string& text, bool enough) {
    coinLabel_->setTextColor(hex(enough ? 0x414141 : 0x0BABD1));
    doLayoutByText(text);
}

void QVLandscapeGiftBottomView::updateCoins() {
    const std::int64_t coins = barCoins();
    const std::string balance = "余额 : " + ToolsHelper::shortPrice(coins);
    const bool enough = giftPrice_ * static_cast<double>(sendCount_) <= static_cast<double>(coins);
    sendButton_->setEnabled(enough && sendCount_ > 0);
    setLine(enough ? balance : balance + "(余额不足)", enough);
}

void QVLandscapeGiftBottomView::updateBottomInfoByPacket(std::uint64_t remainder, const std::string& giftName) {
    const bool enough = static_cast<std::uint64_t>(sendCount_) <= remainder;
    const std::string line = giftName + ": 剩余" + std::to_string(remainder) + "个";
    sendButton_->setEnabled(enough);
    setLine(enough ? line : line + " (数量不足)", enough);
}

void QVLandscapeGiftBottomView::doLayoutByText(const std::string& text) {
    const double edge = canMultiSendGift_ ? anchorImageView_->frame().minX() : giftImageContainerView_->frame().minX();
    // The line narrows (and wraps) before the avatar, or the gift, less a button's width.
    const double limit = edge - 60;
    gfx::Rect f = coinLabel_->frame();
    f.size.width = std::max(0.0, std::min(widthForFont(text, coinLabel_->font()), limit));
    coinLabel_->setFrame(f);
    coinLabel_->setText(text);
    gfx::Rect r = rechargeButton_->frame();
    r.origin.x = f.maxX();
    rechargeButton_->setFrame(r);
}

void QVLandscapeGiftBottomView::setCanMultiSendGift(bool multi) {
    canMultiSendGift_ = multi;
    anchorImageView_->setHidden(!multi);
    lineView_->setHidden(!multi);
    doLayoutByText(coinLabel_->text());
}

void QVLandscapeGiftBottomView::clearAllSelected() {
    anchorImageView_->setBorderColor(gfx::Color::clearColor());
    giftImageContainerView_->setBorderColor(gfx::Color::clearColor());
    countButton_->setBorderColor(gfx::Color::clearColor());
}

void QVLandscapeGiftBottomView::setSelected(std::int64_t page) {
    clearAllSelected();
    if (page == 0)
        anchorImageView_->setBorderColor(kBarOutline);
    else if (page == 1)
        giftImageContainerView_->setBorderColor(kBarOutline);
    else
        countButton_->setBorderColor(kBarOutline);
}

void QVLandscapeGiftBottomView::setAnchorImageUrl(const std::string& url) {
    anchorImageView_->setImageWithURL(url, portraitPlaceholder(), nullptr);
}
