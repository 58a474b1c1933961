#include "app/FansGroup/Wall/QVFGFeedListTopView.h"

#include <algorithm>

#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Wall/QVAvatarRefreshView.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/DispatchQueue.h"
#include "platform/gfx/BlendMode.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

// The text's own shadow (a layer shadow would shade the label's whole box).
void textShadow(const std::shared_ptr<ui::Label>& label, double opacity) {
    label->setShadowColor(gfx::Color::blackColor().withAlpha(opacity));
    label->setShadowOffset({0, 1});
}

// The dashed line under the counts, drawn once per process.
std::shared_ptr<gfx::Image> dashedLine(double width) {
    return ImageQVAdd::imageWithSize({width, 1}, [width](gfx::Context& context) {
        context.setStrokeColor(gfx::Color::fromWhite(1, 0.5));
        context.setLineWidth(2);
        for (double x = 0; x < width; x += 8) context.strokeLine({x, 0.5}, {std::min(width, x + 7), 0.5});
    });
}

} // namespace

std::shared_ptr<QVFGFeedListTopView> QVFGFeedListTopView::create() {
    auto view = std::make_shared<QVFGFeedListTopView>();
    view->build();
    return view;
}

QVFGFeedListTopView::QVFGFeedListTopView() : ui::View(gfx::Rect{0, 0, QVFGCell::screenWidth(), kOpenHeight}) {}

std::shared_ptr<gfx::Image> QVFGFeedListTopView::blurredCover(const std::shared_ptr<gfx::Image>& image) {
    if (!image) return nullptr;
    return ImageQVAdd::imageByBlurRadius(image, image->size().height / 10, gfx::Color::fromWhite(0.84, 0.36),
                                         gfx::BlendMode::Normal, 1.8, nullptr);
}

void QVFGFeedListTopView::build() {
    const double w = QVFGCell::screenWidth();
    std::weak_ptr<QVFGFeedListTopView> weak = std::static_pointer_cast<QVFGFeedListTopView>(shared_from_this());
    setBackgroundColor(gfx::Color::clearColor());
    setClipsToBounds(true);

    coverView_ = QVWebImageView::create(bounds());
    coverView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    coverView_->setClipsToBounds(true);
    coverView_->setIgnoreHolder(true);
    coverView_->setImageAction = [weak](QVWebImageView&, std::int64_t, std::shared_ptr<gfx::Image> image) {
        if (auto header = weak.lock()) header->coverLoaded(image);
    };
    coverBackView_ = ui::ImageView::create();
    coverBackView_->setFrame(bounds());
    coverBackView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    coverBackView_->setClipsToBounds(true);
    coverBackView_->setBackgroundColor(gfx::Color::fromWhite(0.956));

    parallexView_ = ui::View::create(bounds());
    avatarView_ = QVAvatarRefreshView::create({14, 130, QVAvatarRefreshView::kSide, QVAvatarRefreshView::kSide});
    avatarView_->avatarView()->setBackgroundColor(gfx::Color::fromWhite(0.91, 0.14));
    parallexView_->addSubview(avatarView_);
    levelView_ = ui::ImageView::create();
    levelView_->setFrame({0, 0, 20, 20});
    levelView_->setContentMode(ui::ContentMode::Center);
    levelView_->setCenter({110, 155});
    parallexView_->addSubview(levelView_);

    nameLabel_ = ui::Label::create({125, 155 - 12, 200, 24});
    nameLabel_->setFont(typeset::Font::boldSystemFont(15));
    nameLabel_->setTextColor(gfx::Color::whiteColor());
    nameLabel_->setTextAlignment(ui::TextAlignment::Left);
    nameLabel_->setBackgroundColor(gfx::Color::clearColor());
    textShadow(nameLabel_, 0.6);

    infoLabel_ = ui::Label::create({125, 165, 200, 20});
    infoLabel_->setFont(typeset::Font::systemFont(12));
    infoLabel_->setTextColor(gfx::Color::whiteColor());
    infoLabel_->setBackgroundColor(gfx::Color::clearColor());
    textShadow(infoLabel_, 0.6);
    parallexView_->addSubview(infoLabel_);

    static const auto line = dashedLine(w - 36);
    lineView_ = ui::ImageView::create(line);
    lineView_->setFrame({18, kOpenHeight - 42 - 0.5, w - 36, 1});
    parallexView_->addSubview(lineView_);

    timeLabel_ = ui::Label::create({20, 239 - 10, 140, 20});
    timeLabel_->setFont(typeset::Font::systemFont(14));
    timeLabel_->setTextColor(gfx::Color::whiteColor());
    timeLabel_->setBackgroundColor(gfx::Color::clearColor());
    textShadow(timeLabel_, 0.6);
    parallexView_->addSubview(timeLabel_);

    enterButton_ = ui::Button::create(ui::ButtonType::Custom, {w - 20 - 80, 239 - 15, 80, 30});
    enterButton_->setExclusiveTouch(true);
    enterButton_->titleLabel()->setFont(typeset::Font::systemFont(14));
    textShadow(enterButton_->titleLabel(), 0.6);
    enterButton_->setTitle("进入频道");
    enterButton_->setTitleColor(gfx::Color::whiteColor());
    enterButton_->setTitleColor(gfx::Color::fromWhite(0.842), ui::ControlState::Highlighted);
    parallexView_->addSubview(enterButton_);
    auto arrowImage = ImageResource::imageForKey("fans_live_in");
    auto arrow = ui::ImageView::create(arrowImage);
    const gfx::Size arrowSize = arrowImage ? arrowImage->size() : gfx::Size{7, 11};
    arrow->setFrame({w - 27, 239 - arrowSize.height / 2, arrowSize.width, arrowSize.height});
    arrow->setUserInteractionEnabled(false);
    parallexView_->addSubview(arrow);

    backButton_ = ui::Button::create(ui::ButtonType::Custom, {28 - 22, 42 - 22, 44, 44});
    backButton_->setExclusiveTouch(true);
    backButton_->setImage(ImageResource::imageForKey("btn_alive2_back"));
    heartButton_ = ui::Button::create(ui::ButtonType::Custom, {w - 28 - 22, 42 - 22, 44, 44});
    heartButton_->setExclusiveTouch(true);
    heartButton_->setImage(ImageResource::imageForKey("btn_alive2_follow"));
    heartButton_->setImage(ImageResource::imageForKey("btn_alive2_followed"), ui::ControlState::Selected);
    heartButton_->setAlpha(0);

    bottomLine_ = ui::View::create({0, kOpenHeight - 0.5, w, 0.5});
    bottomLine_->setBackgroundColor(gfx::Color::fromWhite(0, 0.1));

    for (const std::shared_ptr<ui::View>& child : std::initializer_list<std::shared_ptr<ui::View>>{
             coverBackView_, coverView_, parallexView_, nameLabel_, backButton_, heartButton_, bottomLine_})
        addSubview(child);
    built_ = true;
    layoutForHeight();
}

void QVFGFeedListTopView::coverLoaded(const std::shared_ptr<gfx::Image>& image) {
    if (!image) {
        coverView_->setImage(nullptr);
        return;
    }
    const bool first = coverView_->image() == nullptr;
    std::weak_ptr<QVFGFeedListTopView> weak = std::static_pointer_cast<QVFGFeedListTopView>(shared_from_this());
    base::DispatchQueue::global().async([weak, image, first] {
        auto blurred = blurredCover(image);
        base::DispatchQueue::main().async([weak, image, blurred, first] {
            auto header = weak.lock();
            if (!header) return;
            header->coverView_->setImage(image);
            if (!first) {
                header->coverBackView_->setImage(blurred);
                return;
            }
            header->coverView_->setAlpha(0);
            base::DispatchQueue::main().async([weak, blurred] {
                auto header = weak.lock();
                if (!header) return;
                auto cover = header->coverView_;
                ui::View::animate(
                    0.2, 0, ui::AnimationOptions::AllowUserInteraction | ui::AnimationOptions::BeginFromCurrentState,
                    [cover] { cover->setAlpha(1); },
                    [weak, blurred](bool) {
                        if (auto header = weak.lock()) header->coverBackView_->setImage(blurred);
                    });
            });
        });
    });
}

void QVFGFeedListTopView::setName(const std::string& name) {
    nameLabel_->setText(name);
    nameWidth_ = widthForFont(name, nameLabel_->font());
    layoutForHeight();
}

void QVFGFeedListTopView::setFrame(const gfx::Rect& frame) {
    const bool heightChanged = frame.height() != this->frame().height();
    ui::View::setFrame(frame);
    if (heightChanged && built_) layoutForHeight();
}

void QVFGFeedListTopView::layoutForHeight() {
    const double h = frame().height();
    const double w = frame().width();
    coverView_->setFrame({0, 0, w, h});
    coverBackView_->setFrame({0, 0, w, h});
    if (h < kOpenHeight) {
        const double p = (h - kSmallestHeight) / (kOpenHeight - kSmallestHeight);
        const double q = 1 - p;
        parallexView_->setTransform(gfx::AffineTransform::identity());
        parallexView_->setCenter({w / 2, h / 2});
        parallexView_->setTransform(gfx::AffineTransform::scale(1 - 0.2 * q, 1 - 0.2 * q));
        parallexView_->setAlpha(std::max(0.0, 1 - 1.5 * q));
        nameLabel_->setCenter({225 * p + q * (w + 220 - nameWidth_) / 2, 155 * p + 42 * q});
        nameLabel_->setTransform(gfx::AffineTransform::scale(1 + 0.1 * q, 1 + 0.1 * q));
        bottomLine_->setAlpha(0.5 + 0.5 * q);
        coverView_->setAlpha(1);
    } else {
        parallexView_->setTransform(gfx::AffineTransform::identity());
        const auto size = parallexView_->bounds().size;
        parallexView_->setCenter({w / 2, h - size.height / 2});
        parallexView_->setAlpha(1);
        nameLabel_->setTransform(gfx::AffineTransform::identity());
        nameLabel_->setCenter({225, h - 105});
        bottomLine_->setAlpha(0.2);
        const double t = (h - 280) / 60;
        coverView_->setAlpha(t <= 0 ? 1 : std::max(0.0, 1 - t));
    }
}
