#include "app/FansGroup/QVActiveMedalImageView.h"

#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<QVActiveMedalImageView> QVActiveMedalImageView::medalImageViewWithOrigin(gfx::Point origin) {
    return medalImageViewWithName(std::nullopt, std::nullopt, origin);
}

std::shared_ptr<QVActiveMedalImageView> QVActiveMedalImageView::medalImageViewWithName(
    const std::optional<std::string>& name, const std::optional<std::string>& medalUrl, gfx::Point origin) {
    return create({origin.x, origin.y, kWidth, kHeight}, name, medalUrl);
}

std::shared_ptr<QVActiveMedalImageView> QVActiveMedalImageView::create(const gfx::Rect& frame,
                                                                       const std::optional<std::string>& name,
                                                                       const std::optional<std::string>& medalUrl) {
    auto view = std::make_shared<QVActiveMedalImageView>(frame);
    view->initial();
    view->setMedalName(name, medalUrl);
    return view;
}

QVActiveMedalImageView::QVActiveMedalImageView(const gfx::Rect& frame) : ui::View(frame) {}

void QVActiveMedalImageView::initial() {
    const gfx::Rect b = bounds();
    if (!backgroundImageView_) {
        backgroundImageView_ = ui::ImageView::create(ImageResource::imageForKey("community_active_default"));
        backgroundImageView_->setFrame(b);
        addSubview(backgroundImageView_);
    }
    if (!icon_) {
        icon_ = QVWebImageView::create({0, 0, kIconWidth, b.height()});
        icon_->setContentMode(ui::ContentMode::ScaleToFill);
        icon_->setClipsToBounds(true);
        addSubview(icon_);
    }
    if (!label_) {
        label_ = ui::Label::create({icon_->frame().maxX(), 0, b.width() - icon_->frame().width(), b.height()});
        label_->setBackgroundColor(gfx::Color::clearColor());
        label_->setFont(typeset::Font::systemFont(10));
        label_->setTextColor(gfx::Color::whiteColor());
        label_->setTextAlignment(ui::TextAlignment::Left);
        label_->setText("普通");
        addSubview(label_);
    }
}

void QVActiveMedalImageView::setMedalName(const std::optional<std::string>& name,
                                          const std::optional<std::string>& medalUrl) {
    if (medalUrl && icon_) icon_->setImageWithURL(*medalUrl);
    if (name && label_) label_->setText(*name);
}
