#include "app/FansGroup/Detail/QVFGDetailUserCell.h"

#include <string>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

QV_REGISTER_CLASS(QVFGDetailUserCell)
QV_FG_CELL(QVFGDetailUserCell, 9);

namespace {

gfx::Color userRowHex(std::string_view text) {
    return ColorQVAdd::colorWithHexString(text).value_or(gfx::Color::blackColor());
}

struct UserRowFields {
    std::shared_ptr<base::String> uid;
    std::shared_ptr<base::String> avatarURL;
    std::uint64_t timestamp = 0;
    std::shared_ptr<base::String> text;
};

// What the three kinds of list item have in common.
UserRowFields userRowFields(const base::ObjectPtr& item) {
    UserRowFields fields;
    if (auto like = base::as<QVFGLikeItem>(item)) {
        fields = {like->uid, like->avatarURL, like->timestamp, nullptr};
    } else if (auto comment = base::as<QVFGCommentItem>(item)) {
        fields = {comment->uid, comment->avatarURL,
                  comment->timestamp > 0 ? static_cast<std::uint64_t>(comment->timestamp) : 0, comment->text};
    } else if (auto reward = base::as<QVFGRewardItem>(item)) {
        fields = {reward->uid, reward->avatarURL, reward->timestamp, nullptr};
    }
    return fields;
}

bool userRowHasText(const std::shared_ptr<base::String>& text) { return text && !text->utf8().empty(); }

} // namespace

void QVFGDetailUserCell::buildViews() {
    QVFGCell::buildViews();
    auto weak = weakSelf<QVFGDetailUserCell>();
    const double width = screenWidth();

    avatarView_ = QVWebImageView::create({12, 12, kAvatarSide, kAvatarSide});
    avatarView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    avatarView_->setCornerRadius(kAvatarSide / 2);
    avatarView_->setClipsToBounds(true);
    avatarView_->setBackgroundColor(gfx::Color::fromWhite(0.936));
    avatarView_->setUserInteractionEnabled(true);
    auto avatarTap = std::make_shared<ui::TapGestureRecognizer>();
    avatarTap->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::kGestureRecognized) return;
        if (auto cell = weak.lock()) cell->didTapUser();
    });
    avatarView_->addGestureRecognizer(avatarTap);
    innerView()->addSubview(avatarView_);

    const double textLeft = 12 + kAvatarSide + 12;
    nameLabel_ = QVRichTextLabel::create({textLeft, 12, 100, 25});
    nameLabel_->setBackgroundColor(gfx::Color::clearColor());
    nameLabel_->setUserInteractionEnabled(true);
    nameLabel_->tapAction = [weak](QVRichTextLabel&) {
        if (auto cell = weak.lock()) cell->didTapUser();
    };
    innerView()->addSubview(nameLabel_);

    timeLabel_ = ui::Label::create({textLeft, 28, 200, 15});
    timeLabel_->setFont(typeset::Font::systemFont(10));
    timeLabel_->setTextColor(userRowHex("b6b6b6"));
    timeLabel_->setBackgroundColor(gfx::Color::clearColor());
    timeLabel_->setUserInteractionEnabled(false);
    innerView()->addSubview(timeLabel_);

    contentLabel_ = QVRichTextLabel::create({textLeft, 51, width - 24 - 12 - kAvatarSide, 0});
    contentLabel_->setBackgroundColor(gfx::Color::clearColor());
    contentLabel_->setUserInteractionEnabled(false);
    innerView()->addSubview(contentLabel_);

    thanksButton_ = ui::Button::create(ui::ButtonType::Custom, {width - 12 - 42, 12, 42, 25});
    thanksButton_->setClipsToBounds(true);
    thanksButton_->setCornerRadius(4);
    thanksButton_->setBorderWidth(1);
    thanksButton_->setBorderColor(userRowHex("e7e7e7"));
    thanksButton_->titleLabel()->setFont(typeset::Font::systemFont(12));
    thanksButton_->setTitle(std::string("答谢"));
    thanksButton_->setTitleColor(userRowHex("0fabcf"));
    thanksButton_->setTitleColor(gfx::Color::fromWhite(0.749), ui::ControlState::Disabled);
    thanksButton_->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::fromWhite(0.876)),
                                      ui::ControlState::Highlighted);
    thanksButton_->setHidden(true);
    thanksButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->didTapThanks();
    });
    innerView()->addSubview(thanksButton_);

    innerView()->setBackgroundColor(gfx::Color::whiteColor());
    const double pixel = 1 / ui::Screen::main().scale();
    bottomLine_ = ui::View::create({0, 0, width, pixel});
    bottomLine_->setBackgroundColor(userRowHex("f1f1f1"));
    bottomLine_->setUserInteractionEnabled(false);
    innerView()->addSubview(bottomLine_);

    tap_ = std::make_shared<ui::TapGestureRecognizer>();
    tap_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::kGestureRecognized) return;
        if (auto cell = weak.lock()) cell->didTapContent();
    });
    tap_->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(weak.lock()));
    contentView()->addGestureRecognizer(tap_);
}

void QVFGDetailUserCell::setLayout(std::shared_ptr<QVFGLayout> layout) {
    QVFGCell::setLayout(layout);
    if (!layout) return;
    const double height = layout->height();
    auto content = contentView()->frame();
    content.size.height = height;
    contentView()->setFrame(content);
    auto inner = innerView()->frame();
    inner.size.height = height;
    innerView()->setFrame(inner);
    auto line = bottomLine_->frame();
    line.origin.y = height - line.height();
    bottomLine_->setFrame(line);

    const auto& item = layout->item();
    const UserRowFields fields = userRowFields(item);
    // Only web pictures: an address of another kind in server data keeps the placeholder.
    auto placeholder = ImageResource::imageForKey("portrait_mine_logout");
    const std::string avatar = fields.avatarURL ? fields.avatarURL->utf8() : std::string();
    avatarView_->setImageWithURL(isWebLink(avatar) ? avatar : std::string(), placeholder, placeholder);

    nameLabel_->setLayout(layout->richName());
    const auto& text = layout->richText();
    auto frame = contentLabel_->frame();
    frame.size.height = (text ? text->size().height : 0) + 1;
    contentLabel_->setFrame(frame);
    contentLabel_->setLayout(text);

    thanksButton_->setHidden(true);
    if (auto reward = base::as<QVFGRewardItem>(item)) {
        // Never on the viewer's own sponsorship, whoever set the flag.
        auto user = QVApp::sharedApp().currentUser();
        const std::string viewer = user ? user->userIdText() : std::string();
        const bool own = !viewer.empty() && reward->uid && reward->uid->utf8() == viewer;
        thanksButton_->setHidden(!reward->showThanks || own);
        thanksButton_->setTitle(std::string(reward->alreadyThanks ? "已答谢" : "答谢"));
        thanksButton_->setEnabled(!reward->alreadyThanks);
    }

    if (fields.timestamp != 0)
        timeLabel_->setText(DateNSDateExt::stringForFeed(*base::Date::make(static_cast<double>(fields.timestamp) / 1000)));
    else
        timeLabel_->setText({});
}

void QVFGDetailUserCell::didTapUser() {
    if (!layout()) return;
    const UserRowFields fields = userRowFields(layout()->item());
    if (!userRowHasText(fields.uid)) return;
    if (auto screen = delegate()) screen->cellDidClickUser(fields.uid->utf8());
}

void QVFGDetailUserCell::didTapContent() {
    if (!layout() || layout()->type() != QVFGLayout::kTypeDetailUser) return;
    if (!base::as<QVFGCommentItem>(layout()->item())) return;
    if (auto screen = delegate()) screen->cellDidClickComment(*this);
}

void QVFGDetailUserCell::didTapThanks() {
    auto screen = delegate();
    if (!screen) return;
    QVAnalytics::shared().logEvent("dynamicdetail_feedback_click");
    screen->cellDidClickThanks(*this);
}

bool QVFGDetailUserCell::canPerformMenuAction(std::string_view action) const {
    if (action == kCopyAction) return layout() && userRowHasText(userRowFields(layout()->item()).text);
    return action == kDeleteAction || action == kReportAction || action == kKickoutAction;
}

bool QVFGDetailUserCell::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    if (&recognizer != tap_.get()) return QVFGCell::gestureRecognizerShouldBegin(recognizer);
    auto window = this->window();
    if (!window) return true;
    const auto point = recognizer.locationInView(window.get());
    for (auto view = window->hitTest(point); view; view = view->superview()) {
        if (view == avatarView_ || view == nameLabel_ || view == thanksButton_) return false;
        if (view.get() == this) break;
    }
    return true;
}
