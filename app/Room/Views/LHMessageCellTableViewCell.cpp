#include "app/Room/Views/LHMessageCellTableViewCell.h"

#include <algorithm>

#include "app/Emoticons/EmotionLabel.h"
#include "app/Emoticons/MatchParser.h"
#include "app/Room/Views/QVLHMessageTypes.h"
#include "app/Room/Views/UserHeadImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/typeset/Font.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Pasteboard.h"

namespace {

constexpr gfx::Color kOldCellGrey = gfx::Color::fromRgb(0xEDEDED);
constexpr gfx::Color kOldCellLine = gfx::Color::fromRgb(0xD1D3D4);
constexpr gfx::Color kOldCellName = gfx::Color::fromRgb(0x828282);
constexpr gfx::Color kOldCellText = gfx::Color::fromRgb(0x414141);
constexpr gfx::Color kOldCellKeyWord = gfx::Color::fromRgb(0x0BABD1);

std::shared_ptr<const typeset::Font> oldCellFont() { return typeset::Font::create("Helvetica", 13); }

bool oldCellShows(const std::shared_ptr<ui::ImageView>& view) { return view && view->image() != nullptr; }

} // namespace

void LHMessageCellTableViewCellView::draw(gfx::Context& context, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    context.setFillColor(isHighLight ? gfx::Color::whiteColor() : kOldCellGrey);
    context.fillRect(b);
    context.setStrokeColor(isHighLight ? kOldCellLine : gfx::Color::whiteColor());
    context.strokeLine({0, b.height()}, {b.width(), b.height()});
}

bool LHMessageCellTableViewCellView::canPerformMenuAction(std::string_view action) const {
    auto owner = cell.lock();
    return owner && owner->canPerformMenuAction(action);
}

void LHMessageCellTableViewCellView::performMenuAction(std::string_view action) {
    if (auto owner = cell.lock()) owner->performMenuAction(action);
}

std::shared_ptr<LHMessageCellTableViewCell> LHMessageCellTableViewCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<LHMessageCellTableViewCell>(reuseIdentifier);
    cell->build();
    return cell;
}

LHMessageCellTableViewCell::LHMessageCellTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}

void LHMessageCellTableViewCell::build() {
    auto self = std::static_pointer_cast<LHMessageCellTableViewCell>(sharedView());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setUserInteractionEnabled(true);
    contentView_ = std::make_shared<LHMessageCellTableViewCellView>(bounds());
    contentView_->cell = self;
    addSubview(contentView_);
    userGenderImgView_ = std::make_shared<ui::ImageView>();
    userHonorImgView_ = std::make_shared<ui::ImageView>();
    userLevelImgView_ = std::make_shared<ui::ImageView>();
    actorLevelImgView_ = std::make_shared<ui::ImageView>();
    userAvatarImgView_ = UserHeadImageView::create({0, 0, 36, 36});
    userAvatarImgView_->setUserInteractionEnabled(true);
    messageSuffixImgView_ = std::make_shared<ui::ImageView>();
    messageSuffixImgView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    userNameLbl_ = ui::Label::create();
    userNameLbl_->setBackgroundColor(gfx::Color::clearColor());
    userNameLbl_->setTextColor(kOldCellName);
    userNameLbl_->setFont(oldCellFont());
    userNameLbl_->setTextAlignment(ui::TextAlignment::Left);
    userNameLbl_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    messageLbl_ = EmotionLabel::create();
    messageLbl_->setBackgroundColor(gfx::Color::clearColor());
    messageLbl_->setFont(oldCellFont());
    messageLbl_->setTextColor(kOldCellText);
    messageLbl_->setTextAlignment(ui::TextAlignment::Left);
    messageLbl_->setNumberOfLines(0);
    match_ = std::make_shared<MatchParser>();
    match_->keyWorkColor = kOldCellKeyWord;
    welcomeLbl_ = ui::Label::create();
    welcomeLbl_->setBackgroundColor(gfx::Color::clearColor());
    welcomeLbl_->setTextColor(kOldCellText);
    welcomeLbl_->setFont(oldCellFont());
    welcomeLbl_->setTextAlignment(ui::TextAlignment::Left);
    welcomeLbl_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    welcomeLbl_->setText("欢迎 ");
    welcomeLbl_->setHidden(true);
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{userGenderImgView_, userAvatarImgView_, actorLevelImgView_,
                                                          userLevelImgView_, userHonorImgView_, userNameLbl_,
                                                          welcomeLbl_, messageLbl_, messageSuffixImgView_})
        contentView_->addSubview(view);

    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    std::weak_ptr<LHMessageCellTableViewCell> weak = self;
    press->addHandler([weak](ui::GestureRecognizer& recognizer) {
        auto cell = weak.lock();
        auto* longPress = dynamic_cast<ui::LongPressGestureRecognizer*>(&recognizer);
        if (cell && longPress) cell->handleLongPressGesture(*longPress);
    });
    contentView_->addGestureRecognizer(press);
}

LHMessageCellTableViewCell::~LHMessageCellTableViewCell() { base::RunLoop::main().cancelPerforms(this); }

void LHMessageCellTableViewCell::needHighLight(bool highlight) {
    contentView_->isHighLight = highlight;
    contentView_->setNeedsDisplay();
}

float LHMessageCellTableViewCell::getMessageHeight() const { return static_cast<float>(messageLbl_->frame().height()); }

void LHMessageCellTableViewCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    if (!selected) return;
    if (auto d = delegate.lock()) d->selectedMessageCell();
}

void LHMessageCellTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    contentView_->setFrame(bounds());
    if (ui::EditMenu::shared().isMenuVisible()) ui::EditMenu::shared().setMenuVisible(false, false);
    userGenderImgView_->setFrame({0, 0, 13, bounds().height()});
    switch (messageType) {
    case kQVLHMessageChat:
    case kQVLHMessagePromoteManager: commonMessageLayout(true); break;
    case kQVLHMessageBigGift:
    case kQVLHMessageLuckyGift:
    case kQVLHMessageGift:
    case kQVLHMessageStar: giftMessageLayout(); break;
    case kQVLHMessageEnter: badgeRowLayout("欢迎 ", 55); break;
    case kQVLHMessageDegradeManager:
    case kQVLHMessageKickoutV2:
    case kQVLHMessageKickout:
    case kQVLHMessageBanSpeak: badgeRowLayout(nullptr, 20); break;
    case kQVLHMessageGrabedRedpack: badgeRowLayout("恭喜 ", 55); break;
    default: commonMessageLayout(false); break;
    }
}

void LHMessageCellTableViewCell::badgeRowLayout(const char* welcome, double startX) {
    const double w = bounds().width();
    const double h = bounds().height();
    welcomeLbl_->setFrame({20, 0, w - 20, h});
    welcomeLbl_->setHidden(welcome == nullptr);
    if (welcome) welcomeLbl_->setText(welcome);
    double x = startX;
    if (oldCellShows(actorLevelImgView_)) {
        actorLevelImgView_->setFrame({x, h / 2 - 7, 22, 15});
        x += 27;
    }
    if (oldCellShows(userLevelImgView_)) {
        userLevelImgView_->setFrame({x, h / 2 - 6, 36, 15});
        x += 41;
    }
    if (oldCellShows(userHonorImgView_)) {
        userHonorImgView_->setFrame({x, h / 2 - 7, 14, 15});
        x += 19;
    }
    messageLbl_->setFrame({x, 0, w - x, h});
}

double LHMessageCellTableViewCell::headLayout() {
    const double h = bounds().height();
    welcomeLbl_->setHidden(true);
    double x = 20;
    double d = 0;
    if (userAvatarImgView_->image() || usedAvatarImgView) {
        userAvatarImgView_->setFrame({20, h / 2 - 18, 36, 36});
        x = 66;
        d = 36;
    }
    actorLevelImgView_->setFrame({x, 6, 22, 15});
    double next = x + 27;
    userLevelImgView_->setFrame({next, 6, 36, 15});
    next += 41;
    userHonorImgView_->setFrame({next, 6, 14, 15});
    const bool badged = oldCellShows(actorLevelImgView_) || oldCellShows(userLevelImgView_) ||
                        oldCellShows(userHonorImgView_);
    userNameLbl_->setFrame({x, badged ? 8.0 : 0.0, 85 - d, h});
    return x;
}

void LHMessageCellTableViewCell::commonMessageLayout(bool parse) {
    const double h = bounds().height();
    const double w = contentView_->bounds().width();
    headLayout();
    double t = 0;
    if (parse) {
        match_->quotesMark = enableQuotesMark;
        match_->width = w - 124;
        match_->numberOfLimitLines = 2;
        match_->textColor = messageLbl_->textColor();
        match_->font = messageLbl_->font();
        match_->line = 4;
        match_->enabledGuiZuEmotion = enableGuiZuEmotion;
        match_->match(messageLbl_->text(), 0);
        messageLbl_->setMatch(match_);
        t = match_->heightOflimit();
        if (match_->numberOfTotalLines() >= 3) t -= 2;
    } else {
        t = ToolsHelper::calculateSize(messageLbl_->text(), w - 124, 13).height;
        messageLbl_->setMatch(nullptr);
    }
    t = std::min(t, h - 3);
    messageLbl_->setFrame({117, h / 2 - t / 2 + 1, w - 124, t});
}

void LHMessageCellTableViewCell::giftMessageLayout() {
    const double h = bounds().height();
    const double w = contentView_->bounds().width();
    headLayout();
    const gfx::Size size = ToolsHelper::calculateSizeByFont(oldCellFont(), messageLbl_->text(), w - 160);
    messageLbl_->setFrame({115, h / 2 - size.height / 2, w - 160, size.height});
    messageSuffixImgView_->setFrame({size.width + messageLbl_->frame().minX() + 5, (h - 30) / 2, 30, 30});
}

void LHMessageCellTableViewCell::handleLongPressGesture(ui::LongPressGestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizerState::Began) return;
    auto& menu = ui::EditMenu::shared();
    if (menu.isMenuVisible()) menu.setMenuVisible(false, false);
    contentView_->becomeFirstResponder();
    menu.setMenuItems({{"@Ta", "atTa:"}, {"复制", "copyText:"}, {"举报", "report:"}, {"管理", "doAdmin:"}});
    menu.setTargetRect(contentView_->frame(), contentView_->superview());
    menu.setMenuVisible(true, true);
    std::weak_ptr<LHMessageCellTableViewCell> weak = std::static_pointer_cast<LHMessageCellTableViewCell>(sharedView());
    base::RunLoop::main().performAfter(this, std::chrono::milliseconds(100), [weak] {
        if (auto cell = weak.lock()) cell->resignFirstResponder();
    });
}

bool LHMessageCellTableViewCell::canPerformMenuAction(std::string_view action) const {
    if (action == "atTa:" || action == "copyText:") return true;
    if (action == "report:") return messageType == kQVLHMessageChat;
    if (action == "doAdmin:") {
        if (uid.empty() || (messageType >= 15 && messageType <= 18)) return false;
        auto d = delegate.lock();
        return d && (d->roomUserRight() & 0xF) != 0;
    }
    return false;
}

void LHMessageCellTableViewCell::performMenuAction(std::string_view action) {
    if (action == "atTa:") atTa();
    else if (action == "copyText:") copyText();
    else if (action == "report:") report();
    else if (action == "doAdmin:") doAdmin();
}

void LHMessageCellTableViewCell::atTa() {
    auto d = delegate.lock();
    if (!d) return;
    d->selectedMessageCell();
    d->atUser(nickname);
}

void LHMessageCellTableViewCell::copyText() { ui::Pasteboard::general().setString(messageLbl_->text()); }

void LHMessageCellTableViewCell::report() {
    if (auto d = delegate.lock()) d->reportUser(uid, nickname, messageLbl_->text());
}

void LHMessageCellTableViewCell::doAdmin() {
    auto d = delegate.lock();
    QVLHChatViewCell::showAdminMenu(uid, nickname, roomId, d ? d->roomUserRight() : 0);
}
