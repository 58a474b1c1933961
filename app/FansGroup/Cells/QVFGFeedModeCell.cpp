#include "app/FansGroup/Cells/QVFGFeedModeCell.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Cells/QVFGFeedAvatarInfoView.h"
#include "app/FansGroup/Cells/QVFGPostRows.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Managers/ResourceManager.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Image.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/AttributedTextDrawing.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextAttributes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVFGFeedModeCell)
QV_FG_CELL(QVFGFeedModeCell, 2);

namespace {

constexpr double kMoodPanelHeight = 70;

// The mood id as a number; 0 (no icon) for anything else.
std::int64_t moodIconNumber(const std::shared_ptr<base::String>& moodId) {
    if (!moodId) return 0;
    const auto& text = moodId->utf8();
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

std::string QVFGFeedModeCell::sourceLineText(const std::string& anchorName) { return "来自" + anchorName + "的动态"; }

void QVFGFeedModeCell::buildViews() {
    QVFGCell::buildViews();
    auto weak = weakSelf<QVFGFeedModeCell>();
    const double width = screenWidth();

    avatarInfo_ = QVFGFeedAvatarInfoView::create();
    innerView()->addSubview(avatarInfo_);
    QVFGPostRows::wirePosterTaps(*avatarInfo_, [weak] {
        if (auto cell = weak.lock()) cell->didTapAvatar();
    });

    containerView_ = ui::View::create({12, 0, width - 24, kMoodPanelHeight});
    containerView_->setBackgroundColor(gfx::Color::fromRgb(0xE6E6E6));
    innerView()->addSubview(containerView_);

    avatarView_ = QVWebImageView::create({0, 0, 41, 41});
    avatarView_->setCornerRadius(41.0 / 2);
    avatarView_->setClipsToBounds(true);
    avatarView_->setCenter({35, kMoodPanelHeight / 2 - 5});
    containerView_->addSubview(avatarView_);
    moodView_ = QVWebImageView::create({0, 0, 60, 60});
    moodView_->setCenter(avatarView_->center());
    containerView_->addSubview(moodView_);

    auto label = QVRichTextLabel::create({70, 0, width - 109, 0});
    label->linkTapAction = [weak](QVRichTextLabel&, const std::string& link) {
        if (auto cell = weak.lock()) cell->reportLink(link);
    };
    label->longPressAction = [weak](QVRichTextLabel& pressed) {
        if (auto cell = weak.lock()) cell->doShowMenu(std::static_pointer_cast<ui::View>(pressed.shared_from_this()));
    };
    containerView_->addSubview(label);
    setRichLabel(label);

    fromButton_ = ui::Button::create(ui::ButtonType::Custom, {12, 0, 0, 0});
    fromButton_->setHidden(true);
    innerView()->addSubview(fromButton_);

    addPostTap();
}

void QVFGFeedModeCell::setLayout(std::shared_ptr<QVFGLayout> layout) {
    QVFGCell::setLayout(layout);
    if (!layout) return;
    const bool list = layout->style() == QVFGLayout::kStyleList;
    QVFGPostRows::fitHeight(*this, layout->height(), list ? 0 : kDetailShorter);
    auto mood = base::as<QVFGFeedMoodItem>(layout->item());
    if (!mood) return;

    const bool failed = mood->isFake && mood->sendStatus == QVFGFeedItem::kSendFailed;
    QVFGPostRows::fillHeader(*avatarInfo_, *layout, mood->role, failed, mood->timestamp, mood->avatarURL);

    const auto& text = layout->richText();
    const double textHeight = text ? text->size().height : 0;
    auto panel = containerView_->frame();
    panel.origin.y = avatarInfo_->frame().maxY();
    panel.size.height = std::max(textHeight + 10, kMoodPanelHeight);
    containerView_->setFrame(panel);

    auto& label = *richLabel();
    label.setHidden(!text);
    if (text) {
        label.setLayout(text);
        const auto size = text->size();
        // Centred at the text's own height, then 4 points more below.
        label.setFrame({70, panel.height() / 2 - size.height / 2, size.width, size.height + 4});
    }

    avatarView_->setImageWithURL(mood->avatarURL ? mood->avatarURL->utf8() : std::string());
    moodView_->setImage(ResourceManager::shareInstance().moodImageKeyForId(moodIconNumber(mood->moodId)));
    avatarView_->setCenter({35, panel.height() / 2 - 5});
    moodView_->setCenter({35, panel.height() / 2});

    if (list)
        fromButton_->setHidden(true);
    else
        showSourceLine(mood->anchorName ? mood->anchorName->utf8() : std::string());
}

void QVFGFeedModeCell::showSourceLine(const std::string& anchorName) {
    const auto font = typeset::Font::systemFont(11);
    auto line = typeset::AttributedString::make("来自", typeset::TextAttributes(font, gfx::Color::fromRgb(0x2D2D2D)));
    if (!anchorName.empty()) line->append(anchorName, typeset::TextAttributes(font, gfx::Color::fromRgb(0x0FABCF)));
    line->append("的动态", typeset::TextAttributes(font, gfx::Color::fromRgb(0x2D2D2D)));
    const auto textLayout = std::make_shared<typeset::AttributedTextLayout>(typeset::layoutAttributedText(*line, {}));
    const gfx::Size size{std::ceil(textLayout->size.width), std::ceil(textLayout->size.height)};
    auto image = ImageQVAdd::imageWithSize(
        size, [textLayout](gfx::Context& context) { typeset::drawAttributedText(context, *textLayout, {0, 0}); });
    fromButton_->setImage(image);
    const double bottom = innerView()->frame().height() - 2;
    fromButton_->setFrame({12, bottom - size.height, size.width, size.height});
    fromButton_->setHidden(!image);
}

void QVFGFeedModeCell::didTapAvatar() {
    auto mood = layout() ? base::as<QVFGFeedMoodItem>(layout()->item()) : nullptr;
    if (mood) QVFGPostRows::reportPoster(*this, mood->postUid);
}
