#include "app/FansGroup/Views/QVFGFeedActionView.h"

#include <cmath>

#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Views/QVLollipopSendControl.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/NumberQVAdd.h"
#include "app/Tools/Category/QVImageContext.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/Number.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/AttributedTextDrawing.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextAttributes.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace {

// A button whose picture holds its words: it names them to scripts and tests.
class QVFGActionButton : public ui::Button {
public:
    QVFGActionButton() : ui::Button(ui::ButtonType::Custom) {}
    std::string displayedText() const override { return drawnText; }
    std::string drawnText;
};

double pixel() {
    const double scale = ui::Screen::main().scale();
    return scale > 0 ? 1 / scale : 1;
}

std::shared_ptr<ui::Button> makeButton() {
    auto button = std::make_shared<QVFGActionButton>();
    button->setClipsToBounds(true);
    button->setExclusiveTouch(true);
    button->setFrame({0, 0, 0, QVFGFeedActionView::kHeight});
    button->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color(0, 0, 0, 0.04)), ui::ControlState::Highlighted);
    return button;
}

// The icon, 4 points, then the words in grey, as one picture 38 high.
void drawButton(ui::Button& button, const std::string& iconKey, const std::string& text) {
    if (auto* action = dynamic_cast<QVFGActionButton*>(&button)) action->drawnText = text;
    auto icon = ImageResource::imageForKey(iconKey);
    const gfx::Size iconSize = icon ? icon->size() : gfx::Size{};
    const double textWidth = widthForFont(text, typeset::Font::systemFont(12));
    const gfx::Size size{textWidth + 1 + iconSize.width + 4, QVFGFeedActionView::kHeight};
    QVImageContext canvas(size, false, 0);
    if (icon) canvas.context().drawImage(*icon, {0, (size.height - iconSize.height) / 2, iconSize.width, iconSize.height});
    typeset::TextAttributes attributes;
    attributes.set(typeset::attr::kForegroundColor,
                   std::make_shared<gfx::ColorObject>(*ColorQVAdd::colorWithHexString("828282")));
    typeset::AttributedString words(text, std::move(attributes));
    const auto layout = typeset::layoutAttributedText(words, {0, 0});
    typeset::drawAttributedText(canvas.context(), layout, {iconSize.width + 4, 12});
    button.setImage(canvas.image());
}

} // namespace

std::shared_ptr<QVFGFeedActionView> QVFGFeedActionView::create() {
    auto view = std::make_shared<QVFGFeedActionView>();
    view->build();
    return view;
}

QVFGFeedActionView::QVFGFeedActionView() : ui::View({0, 0, QVFGLayout::screenWidth(), kHeight}) {}

std::shared_ptr<gfx::Image> QVFGFeedActionView::vLineImage() {
    static const std::shared_ptr<gfx::Image> image = [] {
        const gfx::Size size{pixel(), kHeight};
        QVImageContext canvas(size, false, 0);
        const gfx::Gradient gradient({{0, gfx::Color(0, 0, 0, 0)}, {0.5, gfx::Color(0, 0, 0, 0.2)}, {1, gfx::Color(0, 0, 0, 0)}});
        canvas.context().drawLinearGradient(gradient, {0, size.height * 0.2}, {0, size.height * 0.8});
        return canvas.image();
    }();
    return image;
}

std::string QVFGFeedActionView::countText(std::uint64_t count, const std::string& zeroWord) {
    if (count == 0) return zeroWord;
    return NumberQVAdd::wrappedDescription(*base::Number::make(static_cast<unsigned long long>(count)));
}

void QVFGFeedActionView::build() {
    setBackgroundColor(gfx::Color::whiteColor());
    setClipsToBounds(true);

    rewardButton_ = makeButton();
    addSubview(rewardButton_);
    commentButton_ = makeButton();
    addSubview(commentButton_);
    likeButton_ = makeButton();
    addSubview(likeButton_);
    rewardControl_ = QVLollipopSendControl::create(rewardButton_->frame());
    addSubview(rewardControl_);

    const gfx::Color lineColor = gfx::Color::fromWhite(0.878);
    topLine_ = ui::View::create({0, 0, 0, pixel()});
    topLine_->setBackgroundColor(lineColor);
    topLine_->setUserInteractionEnabled(false);
    addSubview(topLine_);
    bottomLine_ = ui::View::create({0, 0, 0, pixel()});
    bottomLine_->setBackgroundColor(lineColor);
    bottomLine_->setUserInteractionEnabled(false);
    addSubview(bottomLine_);

    lineView1_ = ui::ImageView::create(vLineImage());
    lineView1_->setUserInteractionEnabled(false);
    addSubview(lineView1_);
    lineView2_ = ui::ImageView::create(vLineImage());
    lineView2_->setUserInteractionEnabled(false);
    addSubview(lineView2_);

    updateLikeButton();
    updateCommentButton();
    updateRewardButton();
    allowReward_ = true;
    reLayout();
}

void QVFGFeedActionView::layoutSubviews() {
    if (bounds().size != lastSize_) reLayout();
}

void QVFGFeedActionView::reLayout() {
    if (!likeButton_) return;
    const double w = bounds().width();
    const double h = bounds().height();
    lastSize_ = bounds().size;
    const double line = pixel();
    topLine_->setFrame({0, 0, w, line});
    bottomLine_->setFrame({0, h - line, w, line});
    const double top = (h - kHeight) / 2;
    const double separatorWidth = lineView1_->frame().width() > 0 ? lineView1_->frame().width() : line;
    if (allowReward_) {
        rewardButton_->setHidden(false);
        lineView2_->setHidden(false);
        const double buttonWidth = std::ceil(w / 3);
        likeButton_->setFrame({0, top, buttonWidth, kHeight});
        commentButton_->setFrame({std::floor(w / 3), top, buttonWidth, kHeight});
        rewardButton_->setFrame({std::floor(2 * w / 3), top, buttonWidth, kHeight});
        lineView1_->setFrame({commentButton_->frame().minX(), 0, separatorWidth, h});
        lineView2_->setFrame({rewardButton_->frame().minX(), 0, separatorWidth, h});
    } else {
        rewardButton_->setHidden(true);
        lineView2_->setHidden(true);
        likeButton_->setFrame({0, top, w / 2, kHeight});
        commentButton_->setFrame({w / 2, top, w / 2, kHeight});
        lineView1_->setFrame({w / 2, 0, separatorWidth, h});
    }
    if (rewardControl_) {
        rewardControl_->setFrame(rewardButton_->frame());
        rewardControl_->setHidden(rewardButton_->hidden());
    }
}

void QVFGFeedActionView::updateLikeButton() {
    ++drawCount_;
    drawButton(*likeButton_, isLike_ ? "feed_liked" : "feed_like", countText(likeCount_, "喜欢"));
}

void QVFGFeedActionView::updateCommentButton() {
    ++drawCount_;
    drawButton(*commentButton_, "feed_comment", countText(commentCount_, "评论"));
}

void QVFGFeedActionView::updateRewardButton() {
    ++drawCount_;
    drawButton(*rewardButton_, "feed_support", countText(rewardCount_, "赞助"));
}

void QVFGFeedActionView::setIsLike(bool isLike) {
    if (isLike == isLike_) return;
    isLike_ = isLike;
    if (likeButton_) updateLikeButton();
}

void QVFGFeedActionView::setLikeCount(std::uint64_t count) {
    if (count == likeCount_) return;
    likeCount_ = count;
    if (likeButton_) updateLikeButton();
}

void QVFGFeedActionView::setCommentCount(std::uint64_t count) {
    if (count == commentCount_) return;
    commentCount_ = count;
    if (commentButton_) updateCommentButton();
}

void QVFGFeedActionView::setRewardCount(std::uint64_t count) {
    if (count == rewardCount_) return;
    rewardCount_ = count;
    if (rewardButton_) updateRewardButton();
}

void QVFGFeedActionView::setAllowReward(bool allow) {
    if (allow == allowReward_) return;
    allowReward_ = allow;
    reLayout();
}

namespace {

// 1.3, 0.9, then 1.0, 0.15 s each, from wherever the button is now.
void popAnimation(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    constexpr auto options = ui::AnimationOptions::BeginFromCurrentState | ui::AnimationOptions::AllowAnimatedContent;
    std::weak_ptr<ui::View> weak = view;
    ui::View::animate(
        0.15, 0, options, [view] { view->setTransform(gfx::AffineTransform::scale(1.3, 1.3)); },
        [weak](bool) {
            auto v = weak.lock();
            if (!v) return;
            ui::View::animate(
                0.15, 0, options, [v] { v->setTransform(gfx::AffineTransform::scale(0.9, 0.9)); },
                [weak](bool) {
                    auto v2 = weak.lock();
                    if (!v2) return;
                    ui::View::animate(0.15, 0, options,
                                      [v2] { v2->setTransform(gfx::AffineTransform::identity()); });
                });
        });
}

} // namespace

void QVFGFeedActionView::playLikeAnim() { popAnimation(likeButton_); }

void QVFGFeedActionView::playRewardAnim() { popAnimation(rewardButton_); }
