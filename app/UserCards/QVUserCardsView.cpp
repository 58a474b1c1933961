#include "app/UserCards/QVUserCardsView.h"

#include <algorithm>

#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/NumberQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/UserCards/QVMedalView.h"
#include "app/UserCards/QVUCLoadingCoverView.h"
#include "app/UserCards/QVUserCardsButtons.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/base/Number.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Label> olderCardLabel(const gfx::Rect& frame, double size, std::uint32_t colour, const char* text) {
    auto label = ui::Label::create(frame);
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(gfx::Color::fromRgb(colour));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(userCardsLocalized(text));
    return label;
}

void olderCardSetTop(const std::shared_ptr<ui::View>& view, double top) {
    gfx::Rect f = view->frame();
    view->setFrame({f.minX(), top, f.width(), f.height()});
}

std::shared_ptr<gfx::Image> olderCardBackground(const char* name) {
    auto image = ImageResource::QVImageNamed(name);
    return image ? image->resizableImage({20, 20, 20, 20}) : nullptr;
}

} // namespace

// ---- avatar

std::shared_ptr<_QVUserCardAvatarView> _QVUserCardAvatarView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<_QVUserCardAvatarView>(frame);
    view->setUp();
    return view;
}

_QVUserCardAvatarView::_QVUserCardAvatarView(const gfx::Rect& frame) : QVUCAvatarView(frame) {}

// ---- basic part

std::shared_ptr<_QVBasicUserCardsView> _QVBasicUserCardsView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<_QVBasicUserCardsView>(frame);
    view->setUp();
    return view;
}

_QVBasicUserCardsView::_QVBasicUserCardsView(const gfx::Rect& frame) : ui::View(frame) {}

void _QVBasicUserCardsView::setUp() {
    const double w = bounds().width();
    auto avatar = _QVUserCardAvatarView::create({(w - 60) / 2, -20, 60, 60});
    addSubview(avatar);
    avatarView_ = avatar;
    auto more = ui::Button::create(ui::ButtonType::Custom, {w - 15, 5, 25, 25});
    more->setImage(ImageResource::QVImageNamed("button_more20"));
    more->setHidden(true);
    addSubview(more);
    moreButton_ = more;
    auto medals = _QVMedalView::create({0, avatar->frame().maxY() + 6, w, 20});
    addSubview(medals);
    medalView_ = medals;
    auto name = olderCardLabel({0, medals->frame().maxY() + 6, w, 21}, 18, 0x2D2D2D, "火星");
    addSubview(name);
    nicknameLable_ = name;
    auto uid = olderCardLabel({0, name->frame().maxY() + 6, w, 12}, 12, 0x828282, "UID");
    addSubview(uid);
    userIDLabel_ = uid;
    auto description = olderCardLabel({0, uid->frame().maxY() + 6, w, 12}, 12, 0x828282, "简介");
    description->setNumberOfLines(2);
    addSubview(description);
    descriptionLabel_ = description;
}

gfx::Size _QVBasicUserCardsView::descriptionSize(double width) const {
    auto description = descriptionLabel_.lock();
    if (!description) return {width, 0};
    return sizeForFont(description->text(), description->font(), {width, style == 16 ? 30.0 : 16.0},
                       typeset::LineBreakMode::CharWrap);
}

gfx::Size _QVBasicUserCardsView::sizeThatFits(gfx::Size size) const {
    const double w = size.width;
    double height = 40 + 27;
    auto medals = medalView_.lock();
    if (medals && !medals->isEmpty()) height += medals->sizeThatFits({w, 0}).height + 6;
    auto uid = userIDLabel_.lock();
    if (uid && !uid->text().empty()) height += 18;
    height += descriptionSize(w).height + 6;
    return {w, height};
}

void _QVBasicUserCardsView::layoutSubviews() {
    const double w = bounds().width();
    auto avatar = avatarView_.lock();
    auto medals = medalView_.lock();
    auto name = nicknameLable_.lock();
    auto uid = userIDLabel_.lock();
    auto description = descriptionLabel_.lock();
    auto more = moreButton_.lock();
    if (!avatar || !medals || !name || !uid || !description || !more) return;
    avatar->setFrame({(w - 60) / 2, -20, 60, 60});
    more->setFrame({w - 15, 5, 25, 25});
    gfx::Size medalSize = medals->sizeThatFits({w, 0});
    medals->setFrame({0, avatar->frame().maxY() + 6, w, medalSize.height});
    medals->reload();
    name->setFrame({0, (medals->isEmpty() ? avatar->frame().maxY() : medals->frame().maxY()) + 6, w, 21});
    double last = name->frame().maxY();
    if (!uid->text().empty()) {
        uid->setHidden(false);
        uid->setFrame({0, name->frame().maxY() + 6, w, 12});
        last = uid->frame().maxY();
    } else {
        uid->setHidden(true);
    }
    gfx::Size size = descriptionSize(w);
    description->setFrame({(w - size.width) / 2, last + 6, size.width, size.height});
}

std::shared_ptr<ui::View> _QVBasicUserCardsView::hitTest(gfx::Point point, const ui::Event* event) {
    if (auto hit = ui::View::hitTest(point, event)) return hit;
    auto more = moreButton_.lock();
    if (!more || hidden() || !userInteractionEnabled()) return nullptr;
    // The button is answered even while hidden: its owner decides what a tap does.
    gfx::Point at = convertPointToView(point, more.get());
    if (at.x >= 0 && at.y >= 0 && at.x <= more->bounds().width() && at.y <= more->bounds().height()) return more;
    return nullptr;
}

// ---- counters

std::shared_ptr<_QVUserCardsHeatView> _QVUserCardsHeatView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<_QVUserCardsHeatView>(frame);
    view->setUp();
    return view;
}

_QVUserCardsHeatView::_QVUserCardsHeatView(const gfx::Rect& frame) : ui::View(frame) {}

void _QVUserCardsHeatView::setUp() {
    auto counter = [this](const char* image) {
        auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 50, 12});
        button->setEnabled(false);
        button->setTitle("0");
        button->titleLabel()->setFont(typeset::Font::systemFont(12));
        button->setTitleColor(gfx::Color::fromRgb(0x828282));
        button->setTitleColor(gfx::Color::fromRgb(0x828282), ui::ControlState::Disabled);
        button->setImage(ImageResource::QVImageNamed(image));
        button->setImageEdgeInsets({0, -3, 0, 3});
        addSubview(button);
        return button;
    };
    starButton_ = counter("xingxing");
    likeButton_ = counter("fensi");
}

void _QVUserCardsHeatView::setStarTotal(std::shared_ptr<base::Number> total) {
    starTotal_ = std::move(total);
    if (auto star = starButton_.lock()) star->setTitle(starTotal_ ? NumberQVAdd::toDecimalStyleString(*starTotal_) : "0");
    setNeedsLayout();
}

void _QVUserCardsHeatView::setLikeTotal(std::shared_ptr<base::Number> total) {
    likeTotal_ = std::move(total);
    if (auto like = likeButton_.lock()) like->setTitle(likeTotal_ ? NumberQVAdd::toDecimalStyleString(*likeTotal_) : "0");
    setNeedsLayout();
}

void _QVUserCardsHeatView::layoutSubviews() {
    auto star = starButton_.lock();
    auto like = likeButton_.lock();
    if (!star || !like) return;
    star->sizeToFit();
    like->sizeToFit();
    const double left = (bounds().width() - (star->frame().width() + like->frame().width() + 15)) / 2;
    star->setFrame({left, 0, star->frame().width(), star->frame().height()});
    like->setFrame({star->frame().maxX() + 15, 0, like->frame().width(), like->frame().height()});
}

// ---- attachment

std::shared_ptr<_QVUserCardAttachmentView> _QVUserCardAttachmentView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<_QVUserCardAttachmentView>(frame);
    view->setUp();
    return view;
}

_QVUserCardAttachmentView::_QVUserCardAttachmentView(const gfx::Rect& frame) : ui::View(frame) {}

void _QVUserCardAttachmentView::setUp() {
    const double w = bounds().width();
    auto heat = _QVUserCardsHeatView::create({0, 11, w, 12});
    addSubview(heat);
    heatView_ = heat;
    auto harvest = olderCardLabel({0, 11, w, 12}, 12, 0x2D2D2D, "本场收获 0星币");
    addSubview(harvest);
    harvestLabel_ = harvest;
    auto follow = QVFollowButton::create({0, 41, (w - 8) / 2, 36});
    addSubview(follow);
    followButton_ = follow;
    auto gift = ui::Button::create(ui::ButtonType::Custom, {follow->frame().maxX() + 8, 41, (w - 8) / 2, 36});
    gift->setTitle(userCardsLocalized("送礼"));
    gift->titleLabel()->setFont(typeset::Font::systemFont(14));
    gift->setImage(ImageResource::QVImageNamed("button_gift_giving"));
    gift->setBackgroundImage(olderCardBackground("button_background_#0AABD1"));
    gift->setBackgroundImage(olderCardBackground("button_background_#E8E8E8"), ui::ControlState::Selected);
    addSubview(gift);
    giftsToButton_ = gift;
    auto site = QVGotoSiteButton::create({0, gift->frame().maxY() + 15, w, 12});
    addSubview(site);
    toArtistsSiteButton_ = site;
}

void _QVUserCardAttachmentView::setOtherView(std::shared_ptr<ui::View> view) {
    if (view == otherView_) return;
    if (otherView_) otherView_->removeFromSuperview();
    otherView_ = std::move(view);
    if (otherView_) {
        otherView_->setFrame({0, 0, bounds().width(), 100});
        addSubview(otherView_);
    }
    setNeedsLayout();
}

gfx::Size _QVUserCardAttachmentView::sizeThatFits(gfx::Size size) const {
    double height = (style == 1 || style == 2) ? 104 : 0;
    height += otherView_ ? otherView_->sizeThatFits({bounds().width(), 1e9}).height : 20;
    return {size.width, height};
}

void _QVUserCardAttachmentView::layoutSubviews() {
    const double w = bounds().width();
    const double h = bounds().height();
    auto heat = heatView_.lock();
    auto harvest = harvestLabel_.lock();
    auto follow = followButton_.lock();
    auto gift = giftsToButton_.lock();
    auto site = toArtistsSiteButton_.lock();
    if (!heat || !harvest || !follow || !gift || !site) return;
    heat->setFrame({0, 11, w, 12});
    harvest->setFrame({0, 11, w, 12});
    site->setFrame({0, 92, w, 12});
    double otherHeight = 0;
    if (otherView_) {
        otherHeight = otherView_->sizeThatFits({w, 1e9}).height;
        gfx::Rect f = otherView_->frame();
        otherView_->setFrame({f.minX(), f.minY(), w, otherHeight});
    }
    if (style == 2) {
        heat->setHidden(true);
        follow->setHidden(false), site->setHidden(false), harvest->setHidden(false), gift->setHidden(false);
        const gfx::Rect before = follow->frame();
        follow->setFrame({0, heat->frame().maxY() + 18, (w - 8) / 2, 36});
        gift->setFrame({before.maxX() + 8, heat->frame().maxY() + 18, (w - 8) / 2, 36});
        if (otherView_) {
            gfx::Rect f = otherView_->frame();
            otherView_->setFrame({f.minX(), site->frame().maxY(), f.width(), std::max(otherHeight, h - site->frame().maxY())});
        }
    } else if (style == 1) {
        heat->setHidden(false), follow->setHidden(false), site->setHidden(false);
        harvest->setHidden(true), gift->setHidden(true);
        follow->setFrame({0, heat->frame().maxY() + 18, w, 36});
        if (otherView_) olderCardSetTop(otherView_, site->frame().maxY());
    } else {
        heat->setHidden(true), follow->setHidden(true), site->setHidden(true), harvest->setHidden(true),
            gift->setHidden(true);
        if (otherView_) olderCardSetTop(otherView_, 0);
    }
}

// ---- the card

std::shared_ptr<QVUserCardsView> QVUserCardsView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVUserCardsView>(frame);
    view->setUp();
    return view;
}

QVUserCardsView::QVUserCardsView(const gfx::Rect& frame) : ui::View(frame) {}

bool QVUserCardsView::styleShowsAttachment(std::int64_t style) {
    return style == 0 || style == 4 || style == 8 || style == 16;
}

void QVUserCardsView::setUp() {
    const double w = bounds().width();
    setCornerRadius(5);
    auto basic = _QVBasicUserCardsView::create({15, 0, w - 30, 150});
    addSubview(basic);
    basicUserInfoCrad_ = basic;
    setGender(0);
    auto attachment = _QVUserCardAttachmentView::create({15, basic->frame().maxY(), w - 30, 100});
    addSubview(attachment);
    attachmentView_ = attachment;
    setStyle(-1);
}

void QVUserCardsView::setStyle(std::int64_t style) {
    style_ = style;
    auto basic = basicUserInfoCrad_.lock();
    auto attachment = attachmentView_.lock();
    if (attachment) {
        switch (style) {
        case 0: case 2: case 8: attachment->style = 0; break;
        case 4: attachment->style = 1; break;
        case 16: attachment->style = 2; break;
        default: break;
        }
        attachment->setNeedsLayout();
    }
    if (basic) {
        basic->style = style;
        gfx::Rect f = basic->frame();
        basic->setFrame({f.origin, basic->sizeThatFits(f.size)});
        basic->setNeedsLayout();
    }
    setNeedsLayout();
}

void QVUserCardsView::setGender(std::int64_t gender) {
    if (auto basic = basicUserInfoCrad_.lock()) basic->avatarView()->setGender(gender);
}

void QVUserCardsView::setLoadingView(std::shared_ptr<QVUCLoadingCoverView> cover) {
    if (cover == loadingView_) return;
    if (loadingView_) loadingView_->removeFromSuperview();
    loadingView_ = std::move(cover);
    if (loadingView_) {
        addSubview(loadingView_);
        setNeedsLayout();
    }
}

std::shared_ptr<ui::View> QVUserCardsView::otherView() const {
    auto attachment = attachmentView_.lock();
    return attachment ? attachment->otherView() : nullptr;
}

void QVUserCardsView::setOtherView(std::shared_ptr<ui::View> view) {
    if (auto attachment = attachmentView_.lock()) attachment->setOtherView(std::move(view));
    setNeedsLayout();
}

void QVUserCardsView::setStarTotal(std::shared_ptr<base::Number> total) {
    if (auto attachment = attachmentView_.lock()) attachment->heatView()->setStarTotal(std::move(total));
    setNeedsLayout();
}

void QVUserCardsView::setLikeTotal(std::shared_ptr<base::Number> total) {
    if (auto attachment = attachmentView_.lock()) attachment->heatView()->setLikeTotal(std::move(total));
    setNeedsLayout();
}

gfx::Size QVUserCardsView::sizeThatFits(gfx::Size) const {
    auto parent = superview();
    const double w = (parent ? parent->bounds().width() : bounds().width() + 90) - 90;
    auto basic = basicUserInfoCrad_.lock();
    auto attachment = attachmentView_.lock();
    double height = basic ? basic->sizeThatFits({w - 30, 0}).height : 0;
    if (styleShowsAttachment(style_)) height += attachment ? attachment->sizeThatFits({w - 30, 0}).height : 0;
    else height += 22;
    return {w, height};
}

void QVUserCardsView::layoutSubviews() {
    const double w = bounds().width();
    const double h = bounds().height();
    auto basic = basicUserInfoCrad_.lock();
    auto attachment = attachmentView_.lock();
    if (!basic || !attachment) return;
    basic->setFrame({15, 0, w - 30, basic->sizeThatFits({w - 30, 0}).height});
    attachment->setHidden(!styleShowsAttachment(style_));
    const double own = attachment->sizeThatFits({w - 30, 0}).height;
    attachment->setFrame({15, basic->frame().maxY(), w - 30, std::max(own, h - basic->frame().maxY())});
    if (loadingView_) loadingView_->setFrame({0, h - 80, w, 80});
}

std::shared_ptr<ui::Button> QVUserCardsView::moreButton() const {
    auto basic = basicUserInfoCrad_.lock();
    return basic ? basic->moreButton() : nullptr;
}
std::shared_ptr<QVWebImageView> QVUserCardsView::avatarView() const {
    auto basic = basicUserInfoCrad_.lock();
    return basic ? basic->avatarView()->imageView() : nullptr;
}
std::shared_ptr<_QVMedalView> QVUserCardsView::medalView() const {
    auto basic = basicUserInfoCrad_.lock();
    return basic ? basic->medalView() : nullptr;
}
std::shared_ptr<ui::Label> QVUserCardsView::nicknameLable() const {
    auto basic = basicUserInfoCrad_.lock();
    return basic ? basic->nicknameLable() : nullptr;
}
std::shared_ptr<ui::Label> QVUserCardsView::userIDLabel() const {
    auto basic = basicUserInfoCrad_.lock();
    return basic ? basic->userIDLabel() : nullptr;
}
std::shared_ptr<ui::Label> QVUserCardsView::descriptionLabel() const {
    auto basic = basicUserInfoCrad_.lock();
    return basic ? basic->descriptionLabel() : nullptr;
}
std::shared_ptr<ui::Label> QVUserCardsView::harvestLabel() const {
    auto attachment = attachmentView_.lock();
    return attachment ? attachment->harvestLabel() : nullptr;
}
std::shared_ptr<QVFollowButton> QVUserCardsView::followButton() const {
    auto attachment = attachmentView_.lock();
    return attachment ? attachment->followButton() : nullptr;
}
std::shared_ptr<ui::Button> QVUserCardsView::giftsToButton() const {
    auto attachment = attachmentView_.lock();
    return attachment ? attachment->giftsToButton() : nullptr;
}
std::shared_ptr<QVGotoSiteButton> QVUserCardsView::toArtistsSiteButton() const {
    auto attachment = attachmentView_.lock();
    return attachment ? attachment->toArtistsSiteButton() : nullptr;
}
