#include "app/Room/RedPacket/Views/QVRedEnvelopesSendView.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <system_error>

#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/QVError.h"
#include "app/Room/RedPacket/RMPeopleLiveRedPackRequest.h"
#include "app/Room/RedPacket/RMShowRedPackRequest.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/CheckedMath.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "platform/gfx/Path.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShapeView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace {

constexpr double kOutlineBottom = 267.5;
constexpr double kTabTop = 10.5;
constexpr double kTabBottom = 50.5;
constexpr double kPeopleLiveLift = 10;
constexpr double kSendHUDSeconds = 1.0;
constexpr const char* kTreasuryFormat = "小金库余额：";
constexpr const char* kTotalFormat = "红包总额：";

gfx::Color sendHex(std::string_view hex) { return ColorQVAdd::colorWithHexString(hex).value_or(gfx::Color::blackColor()); }

// Leading digits as a 64-bit number, 0 for none (as a phone's integer reading);
// digits past the 64-bit range read as its top, which no balance reaches.
std::int64_t sendNumber(const std::string& text) {
    std::int64_t value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        return std::numeric_limits<std::int64_t>::max();
    return value;
}

std::shared_ptr<ui::Label> sendLabel(const gfx::Rect& frame, double size, const gfx::Color& color,
                                     ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto label = ui::Label::create(frame);
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setUserInteractionEnabled(false);
    return label;
}

std::shared_ptr<ui::View> sendFrameView(const gfx::Rect& frame) {
    auto view = ui::View::create(frame);
    view->setBorderWidth(0.5);
    view->setBorderColor(gfx::Color{0, 0, 0, 0.05});
    return view;
}

std::shared_ptr<ui::TextField> sendField(const gfx::Rect& frame, const std::string& placeholder) {
    auto field = ui::TextField::create(frame);
    field->setFont(typeset::Font::systemFont(15));
    field->setTextColor(sendHex("2d2d2d"));
    field->setTextAlignment(ui::TextAlignment::Right);
    field->setPlaceholder(placeholder);
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    return field;
}

// A tip line: 12 points, grey, its label part ("红包总额：" 5 characters,
// "小金库余额：" 6) and the warning in orange.
std::shared_ptr<typeset::AttributedString> sendTip(const std::string& label, std::int64_t coins,
                                                   const std::string& warning) {
    const std::string head = label + std::to_string(coins) + "星币";
    auto text = typeset::AttributedString::make(head + warning,
                                                typeset::TextAttributes(typeset::Font::systemFont(12), sendHex("828282")));
    const std::size_t labelLength = base::String::make(label)->length();
    text->setForegroundColor({0, labelLength}, sendHex("f39700"));
    if (!warning.empty()) {
        const std::size_t start = base::String::make(head)->length();
        text->setForegroundColor({start, text->length() - start}, sendHex("f39700"));
    }
    return text;
}

bool sendIsJoiner(UChar32 c) {
    return c == 0x200D || c == 0x20E3 || c == 0xFE0F || c == 0xFE0E || (c >= 0xE0020 && c <= 0xE007F) ||
           u_hasBinaryProperty(c, UCHAR_EMOJI_MODIFIER);
}

// A character that shows as an emoji by itself (digits, "#" and "*" only do
// as part of a keycap).
bool sendIsEmoji(UChar32 c) {
    if (c < 0x80) return false;
    return u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC) || u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) ||
           u_hasBinaryProperty(c, UCHAR_REGIONAL_INDICATOR) || u_hasBinaryProperty(c, UCHAR_EMOJI_MODIFIER);
}

} // namespace

std::shared_ptr<QVRedEnvelopesSendView> QVRedEnvelopesSendView::create() {
    auto composer = std::make_shared<QVRedEnvelopesSendView>();
    composer->buildViews();
    composer->viewDidLoad();
    return composer;
}

QVRedEnvelopesSendView::QVRedEnvelopesSendView() : ui::View(ui::Screen::main().bounds()) {}

QVRedEnvelopesSendView::~QVRedEnvelopesSendView() { QVKeyboardFrameTracker::sharedTracker().removeDelegate(this); }

// What the interface file held: the panel, its tabs, fields and texts.
void QVRedEnvelopesSendView::buildViews() {
    const double width = bounds().width();
    const double height = bounds().height();
    setBackgroundColor(gfx::Color{0, 0, 0, 0.2});

    backView_ = ui::View::create({0, height, width, kBackHeight});
    backView_->setBackgroundColor(gfx::Color::whiteColor());
    addSubview(backView_);
    contentView_ = ui::View::create({0, 0, width, kContentHeight});
    contentView_->setBackgroundColor(gfx::Color::clearColor());
    backView_->addSubview(contentView_);

    auto tab = [&](const char* title, const gfx::Rect& frame) {
        auto button = ui::Button::create(ui::ButtonType::Custom, frame);
        button->setTitle(std::string(title));
        button->setTitleColor(sendHex("828282"));
        button->setTitleColor(sendHex("f39700"), ui::ControlState::Selected);
        button->titleLabel()->setFont(typeset::Font::systemFont(15));
        contentView_->addSubview(button);
        return button;
    };
    tabRandomButton_ = tab(kRandomTabTitle, {kTabTop, kTabTop, width / 2 - kTabTop + 0.5, kTabBottom - kTabTop});
    tabAverageButton_ = tab(kAverageTabTitle, {width / 2 + 0.5, kTabTop, width / 2 - 11, kTabBottom - kTabTop});

    const double inner = width - 41;
    countView_ = sendFrameView({20.5, 62, inner, 40});
    contentView_->addSubview(countView_);
    countTitleLabel_ = sendLabel({10, 0, 90, 40}, 15, sendHex("2d2d2d"));
    countTitleLabel_->setText("红包个数");
    countView_->addSubview(countTitleLabel_);
    countTextField_ = sendField({100, 0, inner - 100 - 30, 40}, "填写个数");
    countView_->addSubview(countTextField_);
    auto countUnit = sendLabel({inner - 26, 0, 20, 40}, 15, sendHex("2d2d2d"), ui::TextAlignment::Right);
    countUnit->setText("个");
    countView_->addSubview(countUnit);

    tipsLabel1_ = sendLabel({20.5, 104, inner, 18}, 12, sendHex("828282"));
    contentView_->addSubview(tipsLabel1_);

    coinView_ = sendFrameView({20.5, 124, inner, 40});
    contentView_->addSubview(coinView_);
    coinTitleLabel_ = sendLabel({10, 0, 100, 40}, 15, sendHex("2d2d2d"));
    coinView_->addSubview(coinTitleLabel_);
    coinTextField_ = sendField({110, 0, inner - 110 - 40, 40}, "");
    coinView_->addSubview(coinTextField_);
    auto coinUnit = sendLabel({inner - 36, 0, 30, 40}, 15, sendHex("2d2d2d"), ui::TextAlignment::Right);
    coinUnit->setText("星币");
    coinView_->addSubview(coinUnit);

    tipsLabel2_ = sendLabel({20.5, 166, inner, 18}, 12, sendHex("828282"));
    contentView_->addSubview(tipsLabel2_);

    descView_ = sendFrameView({20.5, 186, inner, 44});
    contentView_->addSubview(descView_);
    descTextView_ = ui::TextView::create({0, 0, inner, 44});
    descTextView_->setFont(typeset::Font::systemFont(13));
    descTextView_->setTextColor(sendHex("2d2d2d"));
    descTextView_->setBackgroundColor(gfx::Color::clearColor());
    descView_->addSubview(descTextView_);
    descPlaceholderLabel_ = sendLabel({14, 11, inner - 80, 20}, 13, sendHex("c7c7cd"));
    descPlaceholderLabel_->setText("恭喜发财，大吉大利");
    descView_->addSubview(descPlaceholderLabel_);
    descTipLabel_ = sendLabel({inner - 66, 26, 60, 14}, 11, sendHex("828282"), ui::TextAlignment::Right);
    descTipLabel_->setText("限30字");
    descView_->addSubview(descTipLabel_);

    sendButton_ = ui::Button::create(ui::ButtonType::Custom, {20.5, 236, inner, 28});
    sendButton_->setTitle(std::string(kSendTitle));
    sendButton_->setTitleColor(gfx::Color::whiteColor());
    sendButton_->titleLabel()->setFont(typeset::Font::boldSystemFont(15));
    contentView_->addSubview(sendButton_);

    sendDescLabel_ = sendLabel({20.5, 268, inner, 16}, 11, sendHex("828282"), ui::TextAlignment::Center);
    sendDescLabel_->setText("观众分享直播后才能领取红包");
    contentView_->addSubview(sendDescLabel_);

    lineLayer_ = ui::ShapeView::create({0, 0, width, 269});
    lineLayer_->setUserInteractionEnabled(false);
}

void QVRedEnvelopesSendView::viewDidLoad() {
    std::weak_ptr<QVRedEnvelopesSendView> weak = std::static_pointer_cast<QVRedEnvelopesSendView>(self());
    backView_->setShadowColor(gfx::Color::blackColor());
    backView_->setShadowRadius(3);
    backView_->setShadowOpacity(0.2);

    lineLayer_->setFillColor(gfx::Color::clearColor());
    lineLayer_->setLineWidth(0.5);
    lineLayer_->setStrokeColor(sendHex("e0e0e0"));
    backView_->insertSubview(lineLayer_, 0);

    for (const auto& framed : {countView_, coinView_, descView_}) {
        framed->setBorderWidth(0.5);
        framed->setBorderColor(gfx::Color{0, 0, 0, 0.05});
    }

    for (const auto& field : {countTextField_, coinTextField_}) {
        field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(std::static_pointer_cast<QVRedEnvelopesSendView>(self())));
        field->addHandler(ui::ControlEvent::EditingChanged, [weak](ui::Control& control) {
            auto strong = weak.lock();
            if (auto changed = dynamic_cast<ui::TextField*>(&control); strong && changed) strong->textFieldDidChange(*changed);
        });
    }

    sendButton_->setExclusiveTouch(true);
    sendButton_->setClipsToBounds(true);
    sendButton_->setCornerRadius(3);
    const gfx::Color gold{255 / 255.3, 200 / 255.3, 5 / 255.3, 1};
    sendButton_->setBackgroundImage(ImageQVAdd::imageWithColor(gold));
    sendButton_->setBackgroundImage(ImageQVAdd::imageWithColor(gold), ui::ControlState::Highlighted);
    sendButton_->setBackgroundImage(ImageQVAdd::imageWithColor(gold.withAlpha(0.3)), ui::ControlState::Disabled);
    sendButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto strong = weak.lock()) strong->send();
    });

    tabRandomButton_->setExclusiveTouch(true);
    tabAverageButton_->setExclusiveTouch(true);
    tabRandomButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto strong = weak.lock()) strong->setCurrentTabIndex(0);
    });
    tabAverageButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto strong = weak.lock()) strong->setCurrentTabIndex(1);
    });

    descTextView_->setTextContainerInset({11, 9, 11, 9});
    descTextView_->setTextViewDelegate(
        std::static_pointer_cast<ui::TextViewDelegate>(std::static_pointer_cast<QVRedEnvelopesSendView>(self())));

    currentTabIndex_ = 1;
    setCurrentTabIndex(0);
    updateState();

    gesture_ = std::make_shared<ui::SwipeGestureRecognizer>();
    gesture_->setDirection(ui::SwipeDirection::Down);
    gesture_->addHandler([weak](ui::GestureRecognizer&) {
        if (auto strong = weak.lock()) strong->touchBack();
    });
    backView_->addGestureRecognizer(gesture_);

    auto& tracker = QVKeyboardFrameTracker::sharedTracker();
    tracker.start();
    tracker.addDelegate(
        std::static_pointer_cast<QVKeyboardFrameTrackerDelegate>(std::static_pointer_cast<QVRedEnvelopesSendView>(self())));

    sendDescLabel_->setHidden(true);
}

// ---- showing and closing

void QVRedEnvelopesSendView::showInView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    setFrame(view->bounds());
    view->addSubview(sharedView());
    const double height = bounds().height();
    setTop(*backView_, height);
    currentTabIndex_ = 1;
    setCurrentTabIndex(0);
    auto back = backView_;
    const double top = height - contentView_->bounds().height();
    ui::View::animate(kSlideDuration, 0, ui::AnimationOptions::BeginFromCurrentState, [back, top] { setTop(*back, top); });
}

void QVRedEnvelopesSendView::dismiss() {
    if (!superview()) return;
    endEditing(true);
    auto back = backView_;
    const double height = bounds().height();
    std::weak_ptr<QVRedEnvelopesSendView> weak = std::static_pointer_cast<QVRedEnvelopesSendView>(self());
    ui::View::animate(
        kSlideDuration, 0, ui::AnimationOptions::BeginFromCurrentState, [back, height] { setTop(*back, height); },
        [weak](bool) {
            if (auto strong = weak.lock()) strong->removeFromSuperview();
        });
}

bool QVRedEnvelopesSendView::isEditingInput() const {
    return coinTextField_->isEditing() || countTextField_->isEditing() || descTextView_->isEditing();
}

void QVRedEnvelopesSendView::touchBack() {
    if (isPeopleLive_) {
        if (RMRoomDismissBlock) RMRoomDismissBlock();
        return;
    }
    if (isEditingInput()) endEditing(true);
    else dismiss();
}

void QVRedEnvelopesSendView::touchesBegan(const ui::TouchSet&, const ui::Event&) {}
void QVRedEnvelopesSendView::touchesMoved(const ui::TouchSet&, const ui::Event&) {}
void QVRedEnvelopesSendView::touchesCancelled(const ui::TouchSet&, const ui::Event&) {}

void QVRedEnvelopesSendView::touchesEnded(const ui::TouchSet& touches, const ui::Event&) {
    // Nothing while a send is under way.
    if (!gesture_->enabled() || touches.empty()) return;
    if (isEditingInput()) {
        endEditing(true);
        return;
    }
    if (touches.front()->locationInView(backView_.get()).y >= 0) return;
    if (isPeopleLive_) {
        if (RMRoomDismissBlock) RMRoomDismissBlock();
    } else {
        dismiss();
    }
}

// ---- tabs

void QVRedEnvelopesSendView::setCurrentTabIndex(std::uint64_t index) {
    index = std::min<std::uint64_t>(index, 1);
    if (index != currentTabIndex_) {
        const std::int64_t n = countValue();
        const std::int64_t v = coinValue();
        if (!countTextField_->text().empty() && !coinTextField_->text().empty() && v != 0 && n >= 1) {
            // The total and the amount per packet stand for each other.
            const std::int64_t converted =
                currentTabIndex_ == 1 ? base::saturatingMul(v, n) : std::max<std::int64_t>(v / n, 1);
            coinTextField_->setText(std::to_string(converted));
        }
        currentTabIndex_ = index;
    }
    tabRandomButton_->setSelected(currentTabIndex_ == 0);
    tabAverageButton_->setSelected(currentTabIndex_ == 1);
    coinTitleLabel_->setText(currentTabIndex_ == 0 ? "红包总额" : "每份红包金额");
    coinTextField_->setPlaceholder(currentTabIndex_ == 0 ? "请填写大于红包个数的整数" : "请填写大于0的整数");
    drawOutline();
    updateState();
}

// The outline runs round the panel and up around the selected tab.
void QVRedEnvelopesSendView::drawOutline() {
    const double w = bounds().width();
    gfx::Path path;
    path.moveTo({10.5, kOutlineBottom});
    if (currentTabIndex_ == 0) {
        path.lineTo({10.5, kTabTop});
        path.lineTo({w / 2 + 0.5, kTabTop});
        path.lineTo({w / 2 + 0.5, kTabBottom});
        path.lineTo({w - 10.5, 49.5});
    } else {
        path.lineTo({10.5, kTabBottom});
        path.lineTo({w / 2 + 0.5, kTabBottom});
        path.lineTo({w / 2 + 0.5, kTabTop});
        path.lineTo({w - 10.5, 9.5});
    }
    path.lineTo({w - 10.5, kOutlineBottom});
    path.closePath();
    lineLayer_->setFrame({0, 0, w, 269});
    lineLayer_->setPath(std::move(path));
}

// ---- values and state

std::int64_t QVRedEnvelopesSendView::countValue() const { return sendNumber(countTextField_->text()); }
std::int64_t QVRedEnvelopesSendView::coinValue() const { return sendNumber(coinTextField_->text()); }

void QVRedEnvelopesSendView::setTotalCoin(std::int64_t coins) {
    // A balance below nothing is nothing to spend.
    totalCoin_ = std::max<std::int64_t>(coins, 0);
    updateState();
}

void QVRedEnvelopesSendView::updateState() {
    const std::string slogan = descTextView_->text();
    descPlaceholderLabel_->setHidden(!slogan.empty());
    descTipLabel_->setTextColor(getStrTemp(slogan) >= kMaxSloganWidth ? gfx::Color::redColor() : sendHex("828282"));

    const std::int64_t n = countValue();
    // A total past the 64-bit range is more than any balance: shown at the top, never sendable.
    const std::optional<std::int64_t> checked = checkedTotal();
    const std::int64_t total = checked.value_or(std::numeric_limits<std::int64_t>::max());
    std::string countWarning;
    std::string balanceWarning;
    bool enabled = true;
    if (n >= 1 && n <= kMaxParts) {
        if (total == 0 || !checked || total > totalCoin_) enabled = false;
        if (!checked || total > totalCoin_) balanceWarning = " (余额不足)";
    } else {
        enabled = false;
        if (n > kMaxParts) countWarning = " (红包个数不能超过50)";
    }
    sendButton_->setEnabled(enabled);
    if (currentTabIndex_ == 0) {
        tipsLabel1_->setAttributedText(sendTip(kTreasuryFormat, totalCoin_, countWarning + balanceWarning));
        tipsLabel2_->setText("");
    } else {
        tipsLabel1_->setAttributedText(sendTip(kTotalFormat, total, countWarning));
        tipsLabel2_->setAttributedText(sendTip(kTreasuryFormat, totalCoin_, balanceWarning));
    }
}

// ---- input rules

bool QVRedEnvelopesSendView::shouldChangeCharactersInRange(ui::TextField& field, base::Range range,
                                                           const std::string& replacement) {
    std::u16string text = base::String::make(field.text())->utf16();
    if (range.fitsIn(text.size())) text.replace(range.location, range.length, base::String::make(replacement)->utf16());
    if (text.empty()) return true;
    for (char16_t unit : text) {
        if (unit < u'0' || unit > u'9') return false;
    }
    if (text.front() == u'0') return false;
    if (&field == countTextField_.get()) return text.size() <= 2;
    // One digit more than the balance has.
    const std::size_t digits = std::to_string(totalCoin_).size();
    return text.size() <= digits + 1;
}

void QVRedEnvelopesSendView::textFieldDidChange(ui::TextField&) { updateState(); }

int QVRedEnvelopesSendView::getStrTemp(const std::string& text) {
    int bytes = 0;
    for (char16_t unit : base::String::make(text)->utf16()) {
        if (unit & 0xFF) ++bytes;
        if (unit >> 8) ++bytes;
    }
    return (bytes + 1) / 2;
}

bool QVRedEnvelopesSendView::shouldChangeTextInRange(ui::TextView& view, base::Range range,
                                                     const std::string& replacement) {
    const int width = getStrTemp(view.text()) - static_cast<int>(range.length) + getStrTemp(replacement);
    return width <= kMaxSloganWidth;
}

void QVRedEnvelopesSendView::textViewDidChange(ui::TextView& view) {
    const std::string text = view.text();
    const std::string cleaned = removeAppleEmoji(text);
    if (cleaned != text) {
        view.setText(cleaned);
        return;
    }
    if (getStrTemp(text) > kMaxSloganWidth) {
        std::weak_ptr<ui::TextView> weakView = std::static_pointer_cast<ui::TextView>(view.self());
        base::DispatchQueue::main().async([weakView] {
            auto strong = weakView.lock();
            if (!strong) return;
            std::u16string units = base::String::make(strong->text())->utf16();
            if (units.size() <= static_cast<std::size_t>(kMaxSloganWidth)) return;
            std::size_t cut = kMaxSloganWidth;
            // Never half a surrogate pair.
            if (U16_IS_TRAIL(units[cut]) && U16_IS_LEAD(units[cut - 1])) --cut;
            strong->setText(base::String::fromUtf16(units.substr(0, cut))->utf8());
        });
    }
    updateState();
}

std::string QVRedEnvelopesSendView::removeAppleEmoji(const std::string& text) {
    const std::u16string units = base::String::make(text)->utf16();
    std::u16string kept;
    kept.reserve(units.size());
    std::size_t i = 0;
    bool inEmoji = false;  // what follows an emoji (its joiners and modifiers) goes with it
    while (i < units.size()) {
        const std::size_t start = i;
        UChar32 c = 0;
        U16_NEXT(units.data(), i, units.size(), c);
        const bool keycapBase = (c >= u'0' && c <= u'9') || c == u'#' || c == u'*';
        if (keycapBase) {
            // "1️⃣": a digit, an optional selector, then the keycap mark.
            std::size_t j = i;
            if (j < units.size() && units[j] == 0xFE0F) ++j;
            if (j < units.size() && units[j] == 0x20E3) {
                i = j + 1;
                inEmoji = true;
                continue;
            }
        }
        if (sendIsEmoji(c)) {
            inEmoji = true;
            continue;
        }
        // Joiners, selectors, modifiers and tags go with the emoji before them.
        if (inEmoji && sendIsJoiner(c)) continue;
        inEmoji = false;
        kept.append(units, start, i - start);
    }
    return base::String::fromUtf16(kept)->utf8();
}

// ---- sending

void QVRedEnvelopesSendView::showHUD(const std::string& text) {
    auto composer = sharedView();
    showTimedHUD(composer, true, text, kSendHUDSeconds);
    for (const auto& hud : ui::ProgressHUD::allHUDsForView(*composer)) {
        hud->setFrame(composer->bounds());
        hud->setBlocksTouches(true);
    }
}

std::optional<std::int64_t> QVRedEnvelopesSendView::checkedTotal() const {
    const std::int64_t v = coinValue();
    return currentTabIndex_ == 0 ? std::optional(v) : base::checkedMul(v, countValue());
}

void QVRedEnvelopesSendView::send() {
    const std::int64_t n = countValue();
    const std::int64_t v = coinValue();
    const std::uint64_t tab = currentTabIndex_;
    const std::string slogan = descTextView_->text();
    if (tab == 0 && v < n) {
        showHUD("总星币数不能小于红包个数");
        return;
    }
    const auto checked = checkedTotal();
    if (!checked) {
        showHUD("余额不足");
        return;
    }
    const std::int64_t total = *checked;
    gesture_->setEnabled(false);
    showChrysanthemumHUD(sharedView(), true);
    endEditing(true);
    std::weak_ptr<QVRedEnvelopesSendView> weak = std::static_pointer_cast<QVRedEnvelopesSendView>(self());
    auto succeeded = [weak, tab](const std::string&, std::int64_t code, const std::string& message) {
        auto strong = weak.lock();
        if (!strong) return;
        removeAllHUDViews(*strong, false);
        strong->gesture_->setEnabled(true);
        if (code != 0) {
            strong->showHUD(message.empty() ? std::string("红包发放失败") : message);
            return;
        }
        if (tab == 1) QVAnalytics::shared().logEvent("community_click_sendrp_constant");
        QVAnalytics::shared().logEvent("community_click_sendrp_all");
        if (strong->isPeopleLive_) {
            if (strong->RMRoomDismissBlock) strong->RMRoomDismissBlock();
        } else {
            strong->dismiss();
        }
        if (strong->sendHongBaoSuccessBlock) strong->sendHongBaoSuccessBlock();
    };
    auto failed = [weak](const base::Error& error) {
        auto strong = weak.lock();
        if (!strong) return;
        strong->gesture_->setEnabled(true);
        // The server's own words; the loading HUD goes with them.
        strong->showHUD(QVError::messageWithError(error).value_or(std::string()));
    };
    const std::int64_t type = tab == 0 ? 1 : 0;
    if (isPeopleLive_)
        RMPeopleLiveRedPackRequest::requestForSendRedPackWithCoins(total, static_cast<std::uint64_t>(n), type, slogan,
                                                                   succeeded, failed);
    else
        RMShowRedPackRequest::requestForSendRedPackWithCoins(total, static_cast<std::uint64_t>(n), type, slogan,
                                                             succeeded, failed);
}

// ---- the keyboard

void QVRedEnvelopesSendView::keyboardTrackerDidUpdate(QVKeyboardFrameTracker&) { keyboardChanged(); }

void QVRedEnvelopesSendView::keyboardTrackerDidChangeAppearanceState(QVKeyboardFrameTracker&) { keyboardChanged(); }

void QVRedEnvelopesSendView::keyboardChanged() {
    if (!superview()) return;
    const double height = bounds().height();
    double top = height - contentView_->bounds().height();
    if (isEditingInput()) {
        const gfx::Rect keyboard = QVKeyboardFrameTracker::sharedTracker().keyboardFrame();
        if (keyboard.maxY() == ui::Screen::main().bounds().height()) top -= keyboard.height();
    }
    if (isPeopleLive_) top -= kPeopleLiveLift;
    setTop(*backView_, top);
}

void QVRedEnvelopesSendView::setIsPeopleLive(bool peopleLive) {
    isPeopleLive_ = peopleLive;
    if (!peopleLive) return;
    descPlaceholderLabel_->setText("分享直播,领取红包");
    setFrame(ui::Screen::main().bounds());
    currentTabIndex_ = 1;
    setCurrentTabIndex(0);
    setTop(*backView_, bounds().height() - contentView_->bounds().height() - kPeopleLiveLift);
    sendDescLabel_->setHidden(false);
}
