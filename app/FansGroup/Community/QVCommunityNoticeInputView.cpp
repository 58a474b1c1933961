#include "app/FansGroup/Community/QVCommunityNoticeInputView.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"

namespace {

std::u16string noticeUnits(const std::string& text) { return base::String::make(text)->utf16(); }
std::string noticeUtf8(const std::u16string& units) { return base::String::fromUtf16(units)->utf8(); }

// Joins or modifies the emoji before it: ZWJ, keycap, variation selectors,
// tags and skin-tone modifiers.
bool noticeIsJoiner(UChar32 c) {
    return c == 0x200D || c == 0x20E3 || c == 0xFE0F || c == 0xFE0E || (c >= 0xE0020 && c <= 0xE007F) ||
           u_hasBinaryProperty(c, UCHAR_EMOJI_MODIFIER);
}

// Shows as a colour emoji: emoji presentation by default, or a pictograph
// asked for as emoji (U+FE0F after it); "©" alone stays text. Digits, "#"
// and "*" only do with a keycap.
bool noticeIsEmoji(UChar32 c, char16_t following) {
    if (c < 0x80) return false;
    if (u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) || u_hasBinaryProperty(c, UCHAR_REGIONAL_INDICATOR) ||
        u_hasBinaryProperty(c, UCHAR_EMOJI_MODIFIER))
        return true;
    return u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC) && (following == 0xFE0F || !u_hasBinaryProperty(c, UCHAR_EMOJI));
}

UChar32 noticeCodePointAt(const std::u16string& units, std::size_t at, std::size_t& next) {
    UChar32 c = 0;
    std::int32_t i = static_cast<std::int32_t>(at);
    U16_NEXT(units.data(), i, static_cast<std::int32_t>(units.size()), c);
    next = static_cast<std::size_t>(i);
    return c;
}

bool noticeStartsKeycap(const std::u16string& units, std::size_t at, UChar32 c) {
    if (!((c >= '0' && c <= '9') || c == '#' || c == '*')) return false;
    std::size_t next = at + 1;
    if (next < units.size() && units[next] == 0xFE0F) ++next;
    return next < units.size() && units[next] == 0x20E3;
}

} // namespace

std::string QVCommunityNoticeInputView::cutToLength(const std::string& text, std::size_t limit) {
    auto units = noticeUnits(text);
    if (units.size() <= limit) return text;
    std::size_t end = limit;
    // A pair cut in two would leave half a character: drop it whole.
    if (end > 0 && U16_IS_LEAD(units[end - 1])) --end;
    return noticeUtf8(units.substr(0, end));
}

std::optional<base::Range> QVCommunityNoticeInputView::firstEmojiRun(const std::string& text) {
    const auto units = noticeUnits(text);
    std::size_t at = 0;
    while (at < units.size()) {
        std::size_t next = at;
        const UChar32 c = noticeCodePointAt(units, at, next);
        const char16_t following = next < units.size() ? units[next] : 0;
        if (noticeIsEmoji(c, following) || noticeStartsKeycap(units, at, c)) {
            std::size_t end = next;
            while (end < units.size()) {
                std::size_t after = end;
                const UChar32 d = noticeCodePointAt(units, end, after);
                const char16_t then = after < units.size() ? units[after] : 0;
                if (!noticeIsEmoji(d, then) && !noticeIsJoiner(d)) break;
                end = after;
            }
            return base::Range{at, end - at};
        }
        at = next;
    }
    return std::nullopt;
}

bool QVCommunityNoticeInputView::hasAppleEmoji(const std::string& text) { return firstEmojiRun(text).has_value(); }

std::string QVCommunityNoticeInputView::removeAppleEmoji(const std::string& text) {
    auto run = firstEmojiRun(text);
    if (!run) return text;
    auto units = noticeUnits(text);
    units.erase(run->location, run->length);
    return noticeUtf8(units);
}

std::shared_ptr<QVCommunityNoticeInputView> QVCommunityNoticeInputView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVCommunityNoticeInputView>(frame);
    view->initial();
    return view;
}

QVCommunityNoticeInputView::QVCommunityNoticeInputView(const gfx::Rect& frame) : ui::View(frame) {}

QVCommunityNoticeInputView::~QVCommunityNoticeInputView() {
    QVKeyboardFrameTracker::sharedTracker().removeDelegate(this);
    if (textView_) textView_->setTextViewDelegate({});
}

void QVCommunityNoticeInputView::initial() {
    if (bounds().width() <= 0 || bounds().height() <= 0) {
        auto rect = frame();
        rect.size = {10, 10};
        setFrame(rect);
    }
    auto self = std::static_pointer_cast<QVCommunityNoticeInputView>(shared_from_this());
    textView_ = std::make_shared<ui::TextView>(gfx::Rect{5, 5, bounds().width() - 10, bounds().height() - 10});
    textView_->setBackgroundColor(gfx::Color::clearColor());
    textView_->setClipsToBounds(true);
    textView_->setTextViewDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self));
    textView_->setReturnKeyType(ui::ReturnKeyType::Send);
    textView_->setCornerRadius(4);
    textView_->setBorderWidth(1);
    textView_->setBorderColor(gfx::Color::fromRgb(0xD9D9D9));
    textView_->setFont(typeset::Font::systemFont(15));
    textView_->setTextColor(gfx::Color::fromRgb(0x6F6F6F));
    addSubview(textView_);
    auto& tracker = QVKeyboardFrameTracker::sharedTracker();
    tracker.start();
    tracker.addDelegate(std::static_pointer_cast<QVKeyboardFrameTrackerDelegate>(self));
    setBackgroundColor(gfx::Color::whiteColor());
}

void QVCommunityNoticeInputView::layoutSubviews() {
    if (textView_) textView_->setFrame({5, 5, bounds().width() - 10, bounds().height() - 10});
}

void QVCommunityNoticeInputView::setEditText(const std::string& text) {
    editText_ = cutToLength(text);
    if (textView_) textView_->setText(editText_);
}

void QVCommunityNoticeInputView::keyboardTrackerDidUpdate(QVKeyboardFrameTracker& tracker) { keyboardChanged(tracker); }

void QVCommunityNoticeInputView::keyboardTrackerDidChangeAppearanceState(QVKeyboardFrameTracker& tracker) {
    keyboardChanged(tracker);
}

void QVCommunityNoticeInputView::keyboardChanged(QVKeyboardFrameTracker& tracker) {
    auto parent = superview();
    if (!parent) return;
    auto rect = frame();
    if (textView_ && textView_->isFirstResponder()) {
        const auto keyboard = tracker.keyboardFrame();
        if (keyboard.origin.y == DeviceQVAdd::screenSize().height) {
            // The keyboard is leaving the screen: stay out of sight meanwhile.
            setHidden(true);
            auto held = shared_from_this();
            base::DispatchQueue::main().after(std::chrono::milliseconds(600), [held] {
                std::static_pointer_cast<ui::View>(held)->setHidden(false);
            });
        }
        rect.origin.y = parent->bounds().height() - keyboard.size.height - rect.size.height;
    } else {
        if (textView_) textView_->setText("");
        rect.origin.y = parent->bounds().height();
    }
    setFrame(rect);
}

bool QVCommunityNoticeInputView::shouldChangeTextInRange(ui::TextView& textView, base::Range, const std::string& replacement) {
    if (replacement == "\n") {
        const std::string typed = textView.text();
        if (sendAction && !stringByTrim(typed).empty()) {
            sendAction(typed);
            if (textView.isFirstResponder()) textView.resignFirstResponder();
        }
        return false;
    }
    if (replacement.empty()) return true;
    return !hasAppleEmoji(replacement);
}

void QVCommunityNoticeInputView::textViewDidChange(ui::TextView& textView) {
    const std::string typed = textView.text();
    if (!typed.empty() && hasAppleEmoji(typed)) textView.setText(removeAppleEmoji(typed));
    if (noticeUnits(textView.text()).size() <= kMaxLength) return;
    auto held = std::static_pointer_cast<ui::TextView>(textView.shared_from_this());
    base::DispatchQueue::main().async([held] { held->setText(cutToLength(held->text())); });
}
