#include "app/LiveHouse/Views/QVInformationDetailCell.h"

#include <algorithm>
#include <cstdio>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/LiveHouse/Views/NoticeBoardView.h"
#include "app/LiveHouse/Views/QVInformationLayout.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/GestureRecognizerQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/Category/QVImageContext.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Screen.h"

QVInformationProgressView::QVInformationProgressView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clearColor());
}

void QVInformationProgressView::setProgress(double progress) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void QVInformationProgressView::draw(gfx::Context& context, const gfx::Rect&) {
    const auto size = bounds().size;
    const double radius = size.height / 2;
    context.setFillColor(anchor_look::hex("ededed"));
    context.fillPath(gfx::Path::withRoundedRect({0, 0, size.width, size.height}, radius));
    if (progress_ <= 0) return;
    context.setFillColor(anchor_look::hex("f6bb41"));
    context.fillPath(gfx::Path::withRoundedRect({0, 0, std::max(size.height, size.width * progress_), size.height}, radius));
}

QVInformationDetailCell::QVInformationDetailCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVBaseInformationCell(style, std::move(reuseIdentifier)) {
    const double W = DeviceQVAdd::screenSize().width;
    const auto& card = innerView();
    avatarView_ = QVWebImageView::create({10, 15, 63, 63});
    avatarView_->setBackgroundColor(gfx::Color::fromWhite(0.909));
    avatarView_->setCornerRadius(31.5);
    avatarView_->setClipsToBounds(true);
    avatarView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    card->addSubview(avatarView_);
    const double avatarRight = right(*avatarView_);

    nameLabel_ = anchor_look::label({avatarRight + 10, top(*avatarView_) + 2, 250, 11}, 10, anchor_look::hex("2d2d2d"), ui::TextAlignment::Left, true);
    card->addSubview(nameLabel_);
    actorLevelImgView_ = ui::ImageView::create();
    actorLevelImgView_->setFrame({0, 0, 22, 12});
    actorLevelImgView_->setContentMode(ui::ContentMode::Left);
    setCenterY(*actorLevelImgView_, centerY(*nameLabel_) - 0.5);
    card->addSubview(actorLevelImgView_);
    userLevelImgView_ = ui::ImageView::create();
    userLevelImgView_->setFrame({0, 0, 22, 15});
    userLevelImgView_->setContentMode(ui::ContentMode::Left);
    setCenterY(*userLevelImgView_, centerY(*actorLevelImgView_));
    card->addSubview(userLevelImgView_);

    progressView_ = std::make_shared<QVInformationProgressView>(gfx::Rect{avatarRight + 6.5, bottom(*nameLabel_) + 3.5, 200, 13});
    card->addSubview(progressView_);
    upgradeLabel_ = anchor_look::label({avatarRight + 10, bottom(*progressView_) - 2, 250, 20}, 10, anchor_look::hex("828282"), ui::TextAlignment::Left, true);
    card->addSubview(upgradeLabel_);

    coinImageView_ = ui::ImageView::create(anchor_look::skin("xingxing"));
    coinImageView_->setFrame({avatarRight + 10, 0, 13, 13});
    coinImageView_->setContentMode(ui::ContentMode::Left);
    setBottom(*coinImageView_, bottom(*avatarView_) - 0.5);
    card->addSubview(coinImageView_);
    coinLabel_ = anchor_look::label({right(*coinImageView_) + 5, 0, 150, 11}, 10, anchor_look::hex("828282"), ui::TextAlignment::Left, true);
    setCenterY(*coinLabel_, centerY(*coinImageView_));
    card->addSubview(coinLabel_);
    segmentLine_ = ui::ImageView::create(vLineImage());
    segmentLine_->setFrame({0, 0, 0.5, 23});
    setCenterY(*segmentLine_, centerY(*coinLabel_));
    card->addSubview(segmentLine_);
    attentImageView_ = ui::ImageView::create(anchor_look::skin("fensi"));
    attentImageView_->setFrame({0, 0, 12, 12});
    attentImageView_->setContentMode(ui::ContentMode::Left);
    setCenterY(*attentImageView_, centerY(*coinImageView_));
    card->addSubview(attentImageView_);
    attentLabel_ = anchor_look::label({0, 0, 150, 11}, 10, anchor_look::hex("828282"), ui::TextAlignment::Left, true);
    setCenterY(*attentLabel_, centerY(*attentImageView_));
    card->addSubview(attentLabel_);

    noBoardView_ = NoticeBoardView::create({0, 15, W - 20, 16});
    longGestureView_ = ui::View::create({10, bottom(*avatarView_), W - 20, 45});
    longGestureView_->setBackgroundColor(gfx::Color::clearColor());
    longGestureView_->addSubview(noBoardView_);
    card->addSubview(longGestureView_);
    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    longGestureView_->addGestureRecognizer(press);
}

std::string QVInformationDetailCell::upgradeText(std::int64_t needBeans) {
    return "差" + segmentString(std::to_string(needBeans)) + "星豆升级";
}

void QVInformationDetailCell::setLayout(std::shared_ptr<QVInformationLayout> layout) {
    QVBaseInformationCell::setLayout(layout);
    // The long press reaches this cell weakly; bound on the first layout, when the cell is owned.
    if (auto press = longGestureView_->gestureRecognizers().empty() ? nullptr : longGestureView_->gestureRecognizers().front()) {
        removeAllActionBlocks(*press);
        std::weak_ptr<QVInformationDetailCell> weak = std::static_pointer_cast<QVInformationDetailCell>(sharedView());
        addActionBlock(*press, [weak](const base::ObjectPtr& sender) {
            auto self = weak.lock();
            auto recognizer = std::dynamic_pointer_cast<ui::GestureRecognizer>(sender);
            if (!self || !recognizer || recognizer->state() != ui::GestureRecognizerState::Began) return;
            self->doShowMenu(std::static_pointer_cast<ui::View>(self->noBoardView_->richLabel()));
        });
    }
    if (!layout || !layout->room()) return;
    auto anchor = layout->room()->anchorObject;
    if (!anchor) return;
    avatarView_->setImageWithURL(anchor_look::text(anchor->headUrl));
    const std::string name = anchor_look::text(anchor->nickName);
    nameLabel_->setText(name);
    setLeft(*actorLevelImgView_, left(*nameLabel_) + std::min(width(*nameLabel_), anchor_look::textWidth(*nameLabel_, name)) + 3);
    actorLevelImgView_->setImage(LevelImageManager::getLevelImage(anchor->anchorlevel, 0));
    setLeft(*userLevelImgView_, right(*actorLevelImgView_) + 3);
    userLevelImgView_->setImage(LevelImageManager::getLevelImage(anchor->userlevel, 1));
    if (anchor->needBeans + anchor->hadBeans > 0)
        progressView_->setProgress(static_cast<float>(anchor->hadBeans) /
                                   static_cast<float>(anchor->needBeans + anchor->hadBeans));
    upgradeLabel_->setText(upgradeText(anchor->needBeans));
    coinLabel_->setText(std::to_string(anchor->starNum));
    attentLabel_->setText(std::to_string(anchor->fansNum));
    layoutCoinAndAttent();
    const auto& rich = layout->richText();
    const double h = rich ? rich->size().height : 0;
    setHeight(*noBoardView_, h + 16);
    setHeight(*longGestureView_, h + 45);
    noBoardView_->richLabel()->setLayout(rich);
    setHeight(*noBoardView_->richLabel(), h);
}

void QVInformationDetailCell::layoutCoinAndAttent() {
    setLeft(*segmentLine_, left(*coinLabel_) + anchor_look::textWidth(*coinLabel_, coinLabel_->text()) + 10);
    setLeft(*attentImageView_, right(*segmentLine_) + 10);
    setLeft(*attentLabel_, right(*attentImageView_) + 5);
}

std::shared_ptr<gfx::Image> QVInformationDetailCell::vLineImage() {
    static const std::shared_ptr<gfx::Image> image = [] {
        const double scale = ui::Screen::main().scale();
        const double w = 1 / (scale > 0 ? scale : 1), h = 23;
        QVImageContext canvas({w, h}, false, scale);
        const auto clear = gfx::Color::fromWhite(0, 0);
        canvas.context().drawLinearGradient(
            gfx::Gradient::withColors({clear, gfx::Color::fromWhite(0, 0.2), clear}, {0, 0.5, 1}), {0, 0.2 * h},
            {0, 0.8 * h});
        return canvas.image();
    }();
    return image;
}
