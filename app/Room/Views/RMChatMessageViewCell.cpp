#include "app/Room/Views/RMChatMessageViewCell.h"

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Room/Views/QVLHChatViewCell.h"
#include "app/Room/Views/RMChatAttributeNames.h"
#include "app/Room/Views/RMChatMessageLayout.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVLabel.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Pasteboard.h"

namespace {

constexpr gfx::Color kChatCellBackground = gfx::Color::fromWhite(0, 0.35);
constexpr gfx::Color kChatCellLitBackground = gfx::Color::fromWhite(0.5, 0.35);
constexpr std::uint64_t kChatCellPhoneBroadcast = 8;
constexpr std::uint64_t kChatCellRightsMask = 0xF;

std::string chatCellText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

} // namespace

std::shared_ptr<RMChatMessageViewCell> RMChatMessageViewCell::cell() {
    auto made = std::make_shared<RMChatMessageViewCell>(ui::TableViewCellStyle::Default, kReuseIdentifier);
    made->build();
    return made;
}

RMChatMessageViewCell::RMChatMessageViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

RMChatMessageViewCell::~RMChatMessageViewCell() = default;

void RMChatMessageViewCell::build() {
    setFrame({0, 0, 100, 100});
    setBackgroundColor(gfx::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    label_ = QVLabel::create();
    label_->setExclusiveTouch(true);
    label_->setBackgroundColor(kChatCellBackground);
    label_->setClipsToBounds(true);
    label_->setCornerRadius(2);
    label_->setTextVerticalAlignment(QVTextVerticalAlignmentCenter);
    label_->setDisplaysAsynchronously(true);
    label_->ignoreCommonProperties = true;
    label_->fadeOnAsynchronouslyDisplay = false;
    label_->setContentMode(ui::ContentMode::Left);
    std::weak_ptr<RMChatMessageViewCell> weak = std::static_pointer_cast<RMChatMessageViewCell>(sharedView());
    label_->highlightTapAction = [weak](ui::View*, const std::shared_ptr<typeset::AttributedString>&, base::Range range,
                                        gfx::Rect) {
        if (auto strong = weak.lock()) strong->didTapHighlight(range.location);
    };
    label_->textLongPressAction = [weak](ui::View*, const std::shared_ptr<typeset::AttributedString>&, base::Range,
                                         gfx::Rect) {
        if (auto strong = weak.lock()) strong->showCellMenu();
    };
    contentView()->addSubview(label_);
    willHideToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kMenuControllerWillHideMenuNotification, nullptr, [weak](const base::Notification&) {
            if (auto strong = weak.lock()) strong->menuWillHide();
        });
}

void RMChatMessageViewCell::setLayout(std::shared_ptr<RMChatMessageLayout> layout) {
    layout_ = std::move(layout);
    auto shown = layout_ ? layout_->text : nullptr;
    disableAnimationWithBlock([&] {
        const gfx::Size size = shown ? shown->textBoundingSize() : gfx::Size{};
        label_->setFrame({0, 0, size.width, size.height});
        label_->setTextLayout(shown);
    });
}

void RMChatMessageViewCell::didTapHighlight(std::size_t location) {
    if (isFirstResponder() && ui::EditMenu::shared().isMenuVisible()) return;
    auto shown = layout_ ? layout_->text : nullptr;
    auto text = shown ? shown->text() : nullptr;
    if (!text || location >= text->length()) return;
    auto highlight = std::dynamic_pointer_cast<const QVTextHighlight>(
        QVTextAttributeAtIndex(*text, QVTextHighlightAttributeName, location));
    if (!highlight || !highlight->userInfo) return;
    auto userId = base::as<base::String>(highlight->userInfo->objectForKey(kRMChatUserIDAttributeName));
    if (didTapUser && userId && !userId->utf8().empty()) didTapUser(userId->utf8());
    auto envelope = base::as<base::Number>(highlight->userInfo->objectForKey(kRMChatRedEnvelopeName));
    if (envelope && envelope->boolValue() && didTapRedEnvelope) {
        auto sender = layout_->msg ? base::as<RMMessageBaseObject>(layout_->msg->object) : nullptr;
        didTapRedEnvelope(sender ? sender->redEnvelope : nullptr);
    }
}

std::string RMChatMessageViewCell::rowText() const {
    auto shown = layout_ ? layout_->text : nullptr;
    auto text = shown ? shown->text() : nullptr;
    if (!text) return {};
    return QVTextPlainTextForRange(*text, QVTextRangeOfAll(*text)).value_or(std::string());
}

void RMChatMessageViewCell::showCellMenu() {
    if (!layout_ || !layout_->msg) return;
    const auto& msg = layout_->msg;
    auto user = base::as<RMMessageBaseObject>(msg->object);
    const auto& room = msg->room;
    if (room && room->roomInfoObject && room->roomInfoObject->type == kChatCellPhoneBroadcast) return;

    std::vector<ui::EditMenu::MenuItem> items;
    if (!rowText().empty()) items.push_back({"复制", std::string(kActionCopy)});
    const std::string userId = user ? chatCellText(user->userID) : std::string();
    const std::string userName = user ? chatCellText(user->userName) : std::string();
    auto me = QVApp::sharedApp().currentUser();
    const std::string myId = me && me->isLogined() ? me->userIdText() : std::string();
    const bool own = !myId.empty() && myId == userId;
    if (!userId.empty() && !own) {
        items.push_back({"@Ta", std::string(kActionAt)});
        items.push_back({"举报", std::string(kActionReport)});
    }
    const std::uint64_t rights = room && room->userObject ? room->userObject->rights : 0;
    if ((rights & kChatCellRightsMask) != 0 && !userId.empty() && !userName.empty())
        items.push_back({"管理", std::string(kActionAdmin)});
    if (items.empty()) return;

    becomeFirstResponder();
    auto& menu = ui::EditMenu::shared();
    menu.setMenuItems(std::move(items));
    menu.setTargetRect(label_->bounds(), label_);
    menu.setMenuVisible(true, true);
    setBackgroundHighlighted(true);
}

bool RMChatMessageViewCell::canPerformMenuAction(std::string_view action) const {
    return action == kActionAt || action == kActionCopy || action == kActionReport || action == kActionAdmin;
}

void RMChatMessageViewCell::performMenuAction(std::string_view action) {
    if (action == kActionCopy) menuCopyText();
    else if (action == kActionAt) menuAt();
    else if (action == kActionReport) menuReport();
    else if (action == kActionAdmin) menuAdmin();
}

void RMChatMessageViewCell::menuCopyText() {
    const std::string text = rowText();
    if (!text.empty()) ui::Pasteboard::general().setString(text);
}

void RMChatMessageViewCell::menuAt() {
    auto user = layout_ && layout_->msg ? base::as<RMMessageBaseObject>(layout_->msg->object) : nullptr;
    if (!user || chatCellText(user->userID).empty() || chatCellText(user->userName).empty() || !didAtUser) return;
    didAtUser(chatCellText(user->userID), chatCellText(user->userName));
}

void RMChatMessageViewCell::menuReport() {
    auto user = layout_ && layout_->msg ? base::as<RMMessageBaseObject>(layout_->msg->object) : nullptr;
    if (!user || chatCellText(user->userID).empty() || chatCellText(user->userName).empty() || !didReportUser) return;
    didReportUser(chatCellText(user->userID), chatCellText(user->userName), rowText());
}

void RMChatMessageViewCell::menuAdmin() {
    if (!layout_ || !layout_->msg) return;
    auto user = base::as<RMMessageBaseObject>(layout_->msg->object);
    const auto& room = layout_->msg->room;
    const std::uint64_t rights = room && room->userObject ? room->userObject->rights : 0;
    QVLHChatViewCell::showAdminMenu(user ? chatCellText(user->userID) : std::string(),
                                    user ? chatCellText(user->userName) : std::string(),
                                    room ? chatCellText(room->roomID()) : std::string(), rights);
}

void RMChatMessageViewCell::menuWillHide() { setBackgroundHighlighted(false); }

void RMChatMessageViewCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    setBackgroundHighlighted(false);
}

void RMChatMessageViewCell::setBackgroundHighlighted(bool highlighted) {
    if (highlighted == backgroundHighlighted_) return;
    backgroundHighlighted_ = highlighted;
    auto label = label_;
    ui::View::animate(0.3, 0, ui::AnimationOptions::AllowUserInteraction | ui::AnimationOptions::BeginFromCurrentState,
                      [label, highlighted] {
                          label->setBackgroundColor(highlighted ? kChatCellLitBackground : kChatCellBackground);
                      });
}
