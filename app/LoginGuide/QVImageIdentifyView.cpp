#include "app/LoginGuide/QVImageIdentifyView.h"

#include <numbers>

#include "app/NetWork/HomeRequestManager.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ControlQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/QVImageContext.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kIdentifyDefaultWidth = 135;
constexpr double kIdentifyDefaultHeight = 40;
constexpr double kIdentifyButtonSpace = 40;
constexpr double kIdentifyImageInset = 4;
constexpr gfx::Size kIdentifyRefreshIconSize{14, 17};
constexpr gfx::Size kIdentifyPlaceholderSize{95, 40};
constexpr double kIdentifyTurnSeconds = 0.7;
constexpr double kIdentifyTurnRepeats = 9999;
}  // namespace

std::shared_ptr<QVImageIdentifyView> QVImageIdentifyView::defaultImageIdentifyView(std::function<void()> block) {
    return create({0, 0, kIdentifyDefaultWidth, kIdentifyDefaultHeight}, std::move(block));
}

std::shared_ptr<QVImageIdentifyView> QVImageIdentifyView::create(const gfx::Rect& frame,
                                                                 std::function<void()> refreshBlock) {
    auto view = std::make_shared<QVImageIdentifyView>(frame);
    view->block_ = std::move(refreshBlock);
    view->buildSubviews();
    view->refreshImage();
    return view;
}

QVImageIdentifyView::QVImageIdentifyView(const gfx::Rect& frame) : ui::View(frame) {}

void QVImageIdentifyView::buildSubviews() {
    const double w = frame().width();
    const double h = frame().height();
    imageView_ = ui::ImageView::create();
    imageView_->setFrame({0, kIdentifyImageInset, w - kIdentifyButtonSpace, h - 2 * kIdentifyImageInset});
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    addSubview(imageView_);

    refreshButton_ = ui::Button::create(ui::ButtonType::Custom, {imageView_->frame().maxX(), 0, h, h});
    refreshButton_->setBackgroundColor(gfx::Color::clearColor());
    std::weak_ptr<QVImageIdentifyView> weak = std::static_pointer_cast<QVImageIdentifyView>(self());
    addBlockForControlEvents(*refreshButton_, ui::ControlEvent::TouchUpInside, [weak](const base::ObjectPtr&) {
        if (auto view = weak.lock()) view->refreshImage();
    });
    addSubview(refreshButton_);

    refreshImageView_ = ui::ImageView::create(ImageResource::imageForKey("shuaxin"));
    refreshImageView_->setFrame({(h - kIdentifyRefreshIconSize.width) / 2, (h - kIdentifyRefreshIconSize.height) / 2,
                                 kIdentifyRefreshIconSize.width, kIdentifyRefreshIconSize.height});
    refreshImageView_->setUserInteractionEnabled(false);
    refreshButton_->addSubview(refreshImageView_);
}

void QVImageIdentifyView::refreshImage() {
    ui::BasicAnimation turn("transform.rotation.z");
    turn.fromValue = 0.0;
    turn.toValue = 2 * std::numbers::pi;
    turn.duration = kIdentifyTurnSeconds;
    turn.repeatCount = kIdentifyTurnRepeats;
    refreshImageView_->addAnimation(turn, kRefreshAnimationKey);
    refreshButton_->setEnabled(false);

    std::weak_ptr<QVImageIdentifyView> weak = std::static_pointer_cast<QVImageIdentifyView>(self());
    // The handlers hold the view weakly: a view gone before the reply is left alone.
    HomeRequestManager::getCaptcha(
        [weak](const std::shared_ptr<gfx::Image>& image) {
            // A reply that is no picture counts as a failed download.
            if (auto view = weak.lock()) view->downloadEnded(image);
        },
        [weak](const base::Error&) {
            if (auto view = weak.lock()) view->downloadEnded(nullptr);
        });
}

void QVImageIdentifyView::downloadEnded(std::shared_ptr<gfx::Image> image) {
    refreshImageView_->removeAllAnimations();
    refreshButton_->setEnabled(true);
    imageView_->setImage(image ? std::move(image) : failurePlaceholder());
    if (block_) block_();
}

std::shared_ptr<gfx::Image> QVImageIdentifyView::failurePlaceholder() {
    static const std::shared_ptr<gfx::Image> placeholder = [] {
        QVImageContext canvas(kIdentifyPlaceholderSize, true, 0);
        if (!canvas.isValid()) return std::shared_ptr<gfx::Image>();
        auto& context = canvas.context();
        const gfx::Rect all{{0, 0}, kIdentifyPlaceholderSize};
        context.setFillColor(QVColorFromHex(0xCCCCCC));
        context.fillRect(all);
        auto label = ui::Label::create(all);
        label->setText("加载失败");
        label->setTextColor(gfx::Color::whiteColor());
        label->setFont(typeset::Font::systemFont(12));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->draw(context, all);
        return canvas.image();
    }();
    return placeholder;
}
