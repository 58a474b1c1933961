#include "app/PersonalPage/QVPersonalInfoView.h"

#include <algorithm>

#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/PersonalPage/QVPersonalInfoDetailView.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/DispatchQueue.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/BlendMode.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/AnimationOptions.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr double kRowHeight = 44;
constexpr double kVeilAlpha = 0.35;

std::shared_ptr<ui::Button> rowButton() {
    auto button = ui::Button::create();
    button->setExclusiveTouch(true);
    return button;
}

} // namespace

std::shared_ptr<QVPersonalInfoView> QVPersonalInfoView::create() {
    auto view = std::make_shared<QVPersonalInfoView>();
    view->build();
    return view;
}

QVPersonalInfoView::QVPersonalInfoView() = default;

void QVPersonalInfoView::build() {
    const double width = QVFGCell::screenWidth();
    View::setFrame({0, 0, width, kBaseHeight});
    setBackgroundColor(gfx::Color::clearColor());
    setClipsToBounds(true);
    const gfx::Rect full{0, 0, width, kBaseHeight};

    coverBackView_ = ui::ImageView::create();
    coverBackView_->setFrame(full);
    coverBackView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    coverBackView_->setClipsToBounds(true);
    coverBackView_->setBackgroundColor(gfx::Color::fromWhite(0.956));
    coverBackVeil_ = ui::View::create(full);
    coverBackVeil_->setBackgroundColor(gfx::Color::blackColor().withAlpha(kVeilAlpha));
    coverBackView_->addSubview(coverBackVeil_);
    addSubview(coverBackView_);

    coverView_ = QVWebImageView::create(full);
    coverView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    coverView_->setClipsToBounds(true);
    coverView_->setIgnoreHolder(false);
    std::weak_ptr<QVPersonalInfoView> weak = std::static_pointer_cast<QVPersonalInfoView>(shared_from_this());
    coverView_->setImageAction = [weak](QVWebImageView&, std::int64_t, std::shared_ptr<gfx::Image> image) {
        if (auto self = weak.lock()) self->applyCover(image);
    };
    coverVeil_ = ui::View::create(full);
    coverVeil_->setBackgroundColor(gfx::Color::blackColor().withAlpha(kVeilAlpha));
    coverView_->addSubview(coverVeil_);
    addSubview(coverView_);

    parallexView_ = ui::View::create(full);
    parallexView_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(parallexView_);

    detailView_ = QVPersonalInfoDetailView::createDetailView();
    addSubview(detailView_);

    navContainerView_ = ui::View::create({0, kStatusBarHeight, width, kRowHeight});
    navContainerView_->setBackgroundColor(gfx::Color::clearColor());
    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(typeset::Font::systemFont(17));
    titleLabel_->setTextColor(gfx::Color::whiteColor());
    titleLabel_->setBackgroundColor(gfx::Color::clearColor());
    titleLabel_->setUserInteractionEnabled(true);
    ttGr_ = std::make_shared<ui::TapGestureRecognizer>();
    ttGr_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::kGestureRecognized) return;
        if (auto self = weak.lock()) self->didClickEditBtn();
    });
    titleLabel_->addGestureRecognizer(ttGr_);
    navContainerView_->addSubview(titleLabel_);
    backButton_ = rowButton();
    backButton_->setImage(ImageResource::imageForKey("titlebar_back_white"));
    backButton_->setFrame({28 - 22, 0, 44, 44});
    navContainerView_->addSubview(backButton_);
    moreButton_ = rowButton();
    navContainerView_->addSubview(moreButton_);
    signButton_ = rowButton();
    signButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->didClickSign();
    });
    navContainerView_->addSubview(signButton_);
    addSubview(navContainerView_);

    bottomLine_ = ui::View::create({0, kBaseHeight - 0.5, width, 0.5});
    bottomLine_->setBackgroundColor(gfx::Color::blackColor().withAlpha(0.1));
    addSubview(bottomLine_);
}

double QVPersonalInfoView::fullHeight() const {
    const bool live = isPlaying_ && !QVPersonalInfoDetailView::isOwnPage(enterInfo_.get());
    return kBaseHeight + (live ? kLiveExtra : 0);
}

void QVPersonalInfoView::setIsPlaying(bool playing) {
    if (playing == isPlaying_) return;
    isPlaying_ = playing;
    setHeight(fullHeight());
}

void QVPersonalInfoView::setEnterInfo(std::shared_ptr<QVFGEnterInfo> info) {
    enterInfo_ = std::move(info);
    if (!enterInfo_) return;
    setIsPlaying(enterInfo_->isPlaying);
    // The placeholder counts as a picture: a later record never reloads the cover.
    const std::string cover = enterInfo_->coverURL.value_or(std::string());
    if (!coverView_->image() && coverView_->imageURL() != cover) {
        auto placeholder = ImageResource::imageForKey("personalPageInfoBg");
        coverView_->setImageWithURL(cover, placeholder, placeholder);
    }
    signButton_->setImage(ImageResource::imageForKey(enterInfo_->checkRank != 0 ? "mine_title_signin_finish"
                                                                                 : "mine_title_signin"));
    detailView_->setEnterInfo(enterInfo_);
    setTitle(enterInfo_->nickName.value_or(std::string()));
    const double width = QVFGCell::screenWidth();
    if (QVPersonalInfoDetailView::isOwnPage(enterInfo_.get())) {
        moreButton_->setImage(nullptr);
        moreButton_->setFrame({width, 22, 0, 0});
    } else {
        moreButton_->setImage(ImageResource::imageForKey("mine_title_more"));
        moreButton_->setFrame({width - 21 - 15, 0, 30, 44});
        moreButton_->setAlpha(1);
    }
    const double moreLeft = moreButton_->frame().minX();
    signButton_->setFrame({moreLeft - 21 - 15, 0, 30, 44});
    signButton_->setAlpha(1);
}

void QVPersonalInfoView::setTitle(const std::string& name) {
    titleLabel_->setText(name);
    // Measured afresh: fitting within the old name's width would cut a longer new one.
    titleLabel_->setFrame({});
    titleLabel_->sizeToFit();
    titleLabel_->setCenter({QVFGCell::screenWidth() / 2, backButton_->center().y});
}

void QVPersonalInfoView::applyCover(const std::shared_ptr<gfx::Image>& image) {
    if (!image) {
        coverView_->setImage(nullptr);
        return;
    }
    const bool wasEmpty = coverView_->image() == nullptr;
    std::weak_ptr<QVPersonalInfoView> weak = std::static_pointer_cast<QVPersonalInfoView>(shared_from_this());
    base::DispatchQueue::global().async([weak, image, wasEmpty] {
        auto blurred = ImageQVAdd::imageByBlurRadius(image, image->size().height / 10,
                                                     gfx::Color::fromWhite(0.84, 0.36), gfx::BlendMode::Normal, 1.8,
                                                     nullptr);
        base::DispatchQueue::main().async([weak, image, blurred, wasEmpty] {
            auto self = weak.lock();
            if (!self) return;
            self->coverView_->setImage(blurred ? blurred : image);
            if (!wasEmpty) {
                self->coverBackView_->setImage(image);
                return;
            }
            self->coverView_->setAlpha(0);
            base::DispatchQueue::main().async([weak, image] {
                auto later = weak.lock();
                if (!later) return;
                ui::View::animate(
                    0.2, 0, ui::AnimationOptions::AllowUserInteraction | ui::AnimationOptions::BeginFromCurrentState,
                    [later] { later->coverView_->setAlpha(1); },
                    [weak, image](bool) {
                        if (auto done = weak.lock()) done->coverBackView_->setImage(image);
                    });
            });
        });
    });
}

void QVPersonalInfoView::setFrame(const gfx::Rect& frame) {
    const double oldHeight = this->frame().height();
    View::setFrame(frame);
    applyHeight(oldHeight);
}

void QVPersonalInfoView::setHeight(double height) {
    auto frame = this->frame();
    frame.size.height = height;
    setFrame(frame);
}

void QVPersonalInfoView::applyHeight(double oldHeight) {
    const double h = frame().height();
    if (h == oldHeight) return;
    const double width = bounds().width();
    for (const auto& cover : {std::static_pointer_cast<ui::View>(coverBackView_), std::static_pointer_cast<ui::View>(coverView_)}) {
        auto f = cover->frame();
        f.size = {width, h};
        cover->setFrame(f);
    }
    coverBackVeil_->setFrame({0, 0, width, h});
    coverVeil_->setFrame({0, 0, width, h});
    bottomLine_->setFrame({0, h - 0.5, width, 0.5});
    const double m = fullHeight();
    const double n = kNavigationHeight;
    if (h < m) {
        const double r = m > n ? (h - n) / (m - n) : 1;
        const double u = 1 - r;
        parallexView_->setTransform(gfx::AffineTransform::identity());
        auto f = parallexView_->frame();
        parallexView_->setFrame({f.minX(), 0, f.width(), f.height()});
        parallexView_->setCenter({parallexView_->center().x, h / 2});
        parallexView_->setTransform(gfx::AffineTransform::scale(1 - 0.2 * u, 1 - 0.2 * u));
        parallexView_->setAlpha(std::max(1 - 1.5 * u, 0.0));
        bottomLine_->setAlpha(0.5 + 0.5 * u);
        coverView_->setAlpha(1);
    } else {
        parallexView_->setTransform(gfx::AffineTransform::identity());
        auto f = parallexView_->frame();
        parallexView_->setFrame({f.minX(), h - f.height(), f.width(), f.height()});
        parallexView_->setAlpha(1);
        bottomLine_->setAlpha(0.2);
        coverView_->setAlpha(h <= m + 20 ? 1 : std::max(0.0, 1 - (h - m - 20) / 60));
    }
}

void QVPersonalInfoView::didClickSign() {
    if (signBlock) signBlock();
}

void QVPersonalInfoView::didClickEditBtn() {
    if (editBlock) editBlock(enterInfo_ && enterInfo_->anchorId ? *enterInfo_->anchorId : std::string());
}
