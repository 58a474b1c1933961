#include "app/Room/Views/QVLHChatViewCell.h"

#include <cmath>

#include "app/Emoticons/QVRichTextFrame.h"
#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Views/QVLHChatViewLayout.h"
#include "app/Room/Views/QVLHMessageTypes.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/Range.h"
#include "platform/base/String.h"
#include "platform/typeset/TypesetLine.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Event.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"

namespace {

constexpr gfx::Color kCellBackground = gfx::Color::fromRgb(0xF7F7F7);
constexpr gfx::Color kCellLine = gfx::Color::fromRgb(0xE8E8E8);
constexpr gfx::Color kCellCover = gfx::Color::fromWhite(0.4, 0.2);

constexpr std::string_view kActionAt = "atTa:";
constexpr std::string_view kActionCopy = "copyText:";
constexpr std::string_view kActionReport = "report:";
constexpr std::string_view kActionAdmin = "doAdmin:";

QVLHChatViewCell::AdminMenuHandler& cellAdminMenuHandler() {
    static QVLHChatViewCell::AdminMenuHandler handler;
    return handler;
}

std::string cellDescribe(const base::ObjectPtr& value) {
    if (auto text = std::dynamic_pointer_cast<base::String>(value)) return text->utf8();
    if (auto number = std::dynamic_pointer_cast<base::Number>(value)) return number->stringValue();
    return {};
}

double cellDistance(gfx::Point a, gfx::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

void QVLHChatViewCell::setAdminMenuHandler(AdminMenuHandler handler) { cellAdminMenuHandler() = std::move(handler); }

void QVLHChatViewCell::showAdminMenu(const std::string& userId, const std::string& name, const std::string& roomId,
                                     std::uint64_t rights) {
    if (auto& handler = cellAdminMenuHandler()) handler(userId, name, roomId, rights);
}

std::shared_ptr<QVLHChatViewCell> QVLHChatViewCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<QVLHChatViewCell>(reuseIdentifier);
    cell->build();
    return cell;
}

QVLHChatViewCell::QVLHChatViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}

void QVLHChatViewCell::build() {
    const double width = ui::Screen::main().bounds().width();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    innerView_ = ui::View::create({0, 0, width, 0});
    innerView_->setBackgroundColor(kCellBackground);
    contentView()->addSubview(innerView_);

    orignalView_ = ui::View::create({12, 0, 8, 8});
    orignalView_->setBackgroundColor(kCellLine);
    orignalView_->setCornerRadius(4);
    orignalView_->setClipsToBounds(true);
    innerView_->addSubview(orignalView_);

    genderView_ = std::make_shared<ui::ImageView>(gfx::Rect{12, 0, 8, 8});
    innerView_->addSubview(genderView_);

    richTextLabel_ = QVRichTextLabel::create({genderView_->frame().maxX() + 12, 0, width - 26 - 36, 0});
    richTextLabel_->setUserInteractionEnabled(false);
    innerView_->addSubview(richTextLabel_);

    splitLine_ = ui::View::create({0, 0, width, 1});
    splitLine_->setBackgroundColor(kCellLine);
    innerView_->addSubview(splitLine_);

    maskView_ = ui::View::create({0, 0, width, 0});
    maskView_->setBackgroundColor(kCellCover);
    maskView_->setHidden(true);
    maskView_->setUserInteractionEnabled(false);
    innerView_->addSubview(maskView_);

    longPressGesture_ = std::make_shared<ui::LongPressGestureRecognizer>();
    std::weak_ptr<QVLHChatViewCell> weak = std::static_pointer_cast<QVLHChatViewCell>(sharedView());
    longPressGesture_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
            self->doShowMenu(dynamic_cast<ui::LongPressGestureRecognizer*>(&recognizer));
    });
    innerView_->addGestureRecognizer(longPressGesture_);

    willHideToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kMenuControllerWillHideMenuNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock()) self->willHideMenu();
        });
}

std::string QVLHChatViewCell::bodyText(std::string_view key) const {
    if (!layout_ || !layout_->item) return {};
    return cellDescribe(layout_->item->objectForKey(key));
}

void QVLHChatViewCell::setLayout(std::shared_ptr<QVLHChatViewLayout> layout) {
    layout_ = std::move(layout);
    hideTouchLinkHighlight();
    if (!layout_) return;
    genderView_->setHidden(!layout_->hasAvatar);
    orignalView_->setHidden(layout_->hasAvatar);
    genderView_->setImage(ImageResource::imageForKey(integerForKey(layout_->item, "gd") == 0 ? "icon_man" : "icon_woman"));

    const double height = layout_->height;
    gfx::Rect inner = innerView_->frame();
    inner.size.height = height;
    innerView_->setFrame(inner);
    gfx::Rect cover = maskView_->frame();
    cover.size.height = height;
    maskView_->setFrame(cover);

    const double textHeight = layout_->richText ? layout_->richText->size().height : 0;
    gfx::Rect label = richTextLabel_->frame();
    label.size.height = textHeight + 1;
    label.origin.y = (height - label.height()) / 2;
    richTextLabel_->setFrame(label);
    richTextLabel_->setLayout(layout_->richText);
    for (const auto& mark : {orignalView_, std::static_pointer_cast<ui::View>(genderView_)}) {
        gfx::Rect f = mark->frame();
        f.origin.y = (height - f.height()) / 2;
        mark->setFrame(f);
    }
    splitLine_->setFrame({0, height - 1, splitLine_->frame().width(), 1});
}

void QVLHChatViewCell::doShowMenu(ui::LongPressGestureRecognizer* recognizer, const std::shared_ptr<ui::View>& view) {
    std::shared_ptr<ui::View> target;
    gfx::Rect rect;
    if (recognizer) {
        if (recognizer->state() != ui::GestureRecognizerState::Began) return;
        target = recognizer->view();
        if (!target) return;
        rect = target->bounds();
        rect.size.height *= 0.7;
    } else if (view) {
        target = view;
        rect = view->bounds().insetBy(5, 5);
    } else {
        return;
    }
    if (!layout_) return;
    std::vector<ui::EditMenu::MenuItem> items;
    auto user = QVApp::sharedApp().currentUser();
    const std::string me = user ? user->userIdText() : std::string();
    if (bodyText("i") != me) items.push_back({"@Ta", std::string(kActionAt)});
    const auto type = layout_->layoutType;
    if (type == kQVLHMessageChat) {
        items.push_back({"复制", std::string(kActionCopy)});
        items.push_back({"举报", std::string(kActionReport)});
    }
    const bool notice = type == kQVLHMessagePromoteManager || type == kQVLHMessageDegradeManager ||
                        type == kQVLHMessageKickoutV2 || type == kQVLHMessageBanSpeak;
    auto d = delegate();
    if (!notice && d && (d->roomUserRight() & 0xF) != 0) items.push_back({"管理", std::string(kActionAdmin)});
    if (items.empty()) return;
    becomeFirstResponder();
    auto& menu = ui::EditMenu::shared();
    menu.setMenuItems(std::move(items));
    menu.setTargetRect(rect, target);
    menu.setMenuVisible(true, true);
    maskView_->setHidden(false);
}

bool QVLHChatViewCell::canPerformMenuAction(std::string_view action) const {
    return action == kActionAt || action == kActionCopy || action == kActionReport || action == kActionAdmin;
}

void QVLHChatViewCell::performMenuAction(std::string_view action) {
    if (action == kActionAt) atTa();
    else if (action == kActionCopy) copyText();
    else if (action == kActionReport) report();
    else if (action == kActionAdmin) doAdmin();
}

void QVLHChatViewCell::atTa() {
    if (auto d = delegate()) d->atUser(bodyText("n"));
}

void QVLHChatViewCell::copyText() { ui::Pasteboard::general().setString(bodyText("m")); }

void QVLHChatViewCell::report() {
    if (auto d = delegate()) d->reportUser(bodyText("i"), bodyText("n"), bodyText("m"));
}

void QVLHChatViewCell::doAdmin() {
    auto d = delegate();
    const std::uint64_t rights = d ? d->roomUserRight() : 0;
    showAdminMenu(bodyText("i"), bodyText("n"), layout_ ? layout_->roomid : std::string(), rights);
}

void QVLHChatViewCell::willHideMenu() { maskView_->setHidden(true); }

void QVLHChatViewCell::hideTouchLinkHighlight() {
    for (const auto& box : touchHighlightViews_) box->removeFromSuperview();
    touchHighlightViews_.clear();
    if (!ui::EditMenu::shared().isMenuVisible()) maskView_->setHidden(true);
}

void QVLHChatViewCell::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    hideTouchLinkHighlight();
    ui::EditMenu::shared().setMenuVisible(false, true);
    isTouchName_ = false;
    isTouchTargetName_ = false;
    if (touches.empty() || !layout_) return;
    firstTouchPoint_ = touches.front()->locationInView(richTextLabel_.get());
    firstTouchTime_ = event.timestamp();
    auto textLayout = richTextLabel_->layout();
    if (!textLayout || !textLayout->frame()) return;
    const gfx::EdgeInsets insets = richTextLabel_->contentInsets();
    const gfx::Point point{firstTouchPoint_.x - insets.left, firstTouchPoint_.y - insets.top};
    const std::size_t lineIndex = textLayout->lineIndexForPoint(point);
    if (lineIndex == kQVRichTextNotFound || lineIndex >= textLayout->frame()->lines.size()) return;
    const auto& line = textLayout->frame()->lines[lineIndex];
    if (!line.line) return;
    const std::size_t index = line.line->stringIndexForPosition(point.x - line.rect.minX());
    if (index == base::kNotFound) return;
    auto inRange = [index](base::Range range) {
        return index >= range.location && index < range.location + range.length;
    };
    base::Range chosen;
    if (inRange(layout_->nameStrRange)) {
        isTouchName_ = true;
        chosen = layout_->nameStrRange;
    } else if (inRange(layout_->targetNameStrRange)) {
        isTouchTargetName_ = true;
        chosen = layout_->targetNameStrRange;
    } else {
        return;
    }
    highlightRange(chosen);
}

void QVLHChatViewCell::highlightRange(base::Range range) {
    auto textLayout = richTextLabel_->layout();
    const std::size_t end = range.location + range.length;
    const std::size_t first = textLayout->lineIndexForStringIndex(range.location);
    std::size_t last = textLayout->lineIndexForStringIndex(end);
    if (first == kQVRichTextNotFound || last == kQVRichTextNotFound) return;
    const std::size_t maxLines = richTextLabel_->maxLineCount();
    if (maxLines > 0 && last >= maxLines) last = maxLines - 1;
    const gfx::EdgeInsets insets = richTextLabel_->contentInsets();
    const auto& lines = textLayout->frame()->lines;
    for (std::size_t i = first; i <= last && i < lines.size(); ++i) {
        const auto& line = lines[i];
        gfx::Rect box = line.rect;
        if (box.width() < 2 || box.height() < 2 || !line.line) continue;
        if (i == first) {
            const double start = line.line->offsetForStringIndex(range.location);
            box.origin.x += start;
            box.size.width -= start;
            if (last == first) box.size.width = line.line->offsetForStringIndex(end) - start;
        } else if (i == last) {
            box.size.width = line.line->offsetForStringIndex(end);
        }
        box.origin.x += insets.left - 1;
        box.origin.y += insets.top;
        box.size.width += 2;
        auto view = ui::View::create(box);
        view->setBackgroundColor(kCellCover);
        view->setUserInteractionEnabled(false);
        view->setCornerRadius(2);
        richTextLabel_->addSubview(view);
        touchHighlightViews_.push_back(view);
    }
}

void QVLHChatViewCell::touchesMoved(const ui::TouchSet& touches, const ui::Event&) {
    if (touches.empty()) return;
    if (cellDistance(touches.front()->locationInView(richTextLabel_.get()), firstTouchPoint_) > kTapSlop)
        hideTouchLinkHighlight();
}

void QVLHChatViewCell::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    if (!touches.empty() && layout_) {
        const gfx::Point point = touches.front()->locationInView(richTextLabel_.get());
        const double held = std::chrono::duration<double>(event.timestamp() - firstTouchTime_).count();
        if (cellDistance(point, firstTouchPoint_) < kTapSlop && held < kTapSeconds) {
            auto d = delegate();
            if (d && isTouchName_)
                d->touchTapName(bodyText(layout_->layoutType == kQVLHMessageGrabedRedpack ? "u" : "i"));
            else if (d && isTouchTargetName_)
                d->touchTapName(bodyText("ti"));
        }
    }
    hideTouchLinkHighlight();
}

void QVLHChatViewCell::touchesCancelled(const ui::TouchSet&, const ui::Event&) {
    hideTouchLinkHighlight();
    isTouchName_ = false;
    isTouchTargetName_ = false;
}
