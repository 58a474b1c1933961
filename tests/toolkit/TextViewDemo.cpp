#include "tests/toolkit/TextViewDemo.h"

#include <fmt/format.h>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/DataDetector.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/View.h"

namespace demo {

namespace {

constexpr gfx::Color kTextViewDemoTint = gfx::Color::fromRgb(0x007AFF);
constexpr gfx::Color kTextViewDemoMention = gfx::Color::fromRgb(0xFF6A00);

std::string textViewDemoSubstring(const typeset::AttributedString& text, base::Range range) {
    if (range.location >= text.length()) return {};
    range.length = std::min(range.length, text.length() - range.location);
    return typeset::toUtf8(std::u16string_view(text.utf16()).substr(range.location, range.length));
}

std::shared_ptr<ui::Button> textViewDemoButton(const gfx::Rect& frame, const std::string& title) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::whiteColor());
    button->setBackgroundColor(kTextViewDemoTint);
    button->setCornerRadius(6);
    return button;
}

} // namespace

const char* TextViewPage::longReportText() {
    return "直播间月度报告\n"
           "本月共开播二十六场，累计观看人数十二万，新增关注三千四百人。"
           "详细数据见 https://qv.example.com/report 或致电 400-820-8820。\n"
           "一、观众构成：晚上八点到十一点的观众最多，周末的观看时长比工作日多出四成。"
           "来自华东地区的观众占三成，其次是华南和华北。\n"
           "二、互动情况：弹幕总数四十万条，礼物收入比上月增长百分之十五。"
           "粉丝团新增成员八百人，其中一百二十人升到了五级以上。\n"
           "三、内容建议：唱歌和聊天环节的留存最好，游戏环节的留存较低。"
           "建议下月增加两场主题直播，并在开播前一小时发布预告。\n"
           "四、设备与网络：卡顿率为百分之零点八，主要出现在晚高峰。"
           "建议使用有线网络，并把码率设为一千八百千比特每秒。\n"
           "五、下月目标：开播三十场，新增关注五千人，粉丝团成员突破三千。"
           "Thanks for watching, see you next month!";
}

std::shared_ptr<TextViewPage> TextViewPage::create(const gfx::Rect& frame, Report report) {
    auto page = std::make_shared<TextViewPage>();
    page->reportLine_ = std::move(report);
    page->build(frame);
    return page;
}

void TextViewPage::build(const gfx::Rect& frame) {
    view_ = ui::View::create(frame);
    view_->setBackgroundColor(gfx::Color::fromRgb(0xEFEFF4));
    view_->setClipsToBounds(true);
    const double w = frame.width();

    status_ = ui::Label::create({16, 6, w - 32, 20});
    status_->setFont(typeset::Font::systemFont(13));
    status_->setTextColor(gfx::Color::fromRgb(0x666666));
    status_->setText("状态：无");
    view_->addSubview(status_);
    pasteboardLine_ = ui::Label::create({16, 28, w - 32, 20});
    pasteboardLine_->setFont(typeset::Font::systemFont(13));
    pasteboardLine_->setTextColor(gfx::Color::fromRgb(0x666666));
    pasteboardLine_->setText("剪贴板：空");
    view_->addSubview(pasteboardLine_);

    std::weak_ptr<TextViewPage> weak = weak_from_this();
    editor_ = QVTextView::create({16, 54, w - 32, 96});
    editor_->setBackgroundColor(gfx::Color::whiteColor());
    editor_->setCornerRadius(6);
    editor_->setFont(typeset::Font::systemFont(17));
    editor_->setTextContainerInset({8, 8, 8, 8});
    editor_->setPlaceholderText("说点什么，可以贴链接…");
    editor_->setDataDetectorTypes(ui::kDataDetectorLink);
    editor_->setDelegate(weak);
    view_->addSubview(editor_);

    mention_ = textViewDemoButton({16, 158, 110, 32}, "插入提及");
    mention_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto page = weak.lock()) page->insertMention("小明");
    });
    view_->addSubview(mention_);
    done_ = textViewDemoButton({w - 16 - 80, 158, 80, 32}, "完成");
    done_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto page = weak.lock()) page->endEditing();
    });
    view_->addSubview(done_);

    report_ = QVTextView::create({16, 198, w - 32, frame.height() - 198 - 12});
    report_->setBackgroundColor(gfx::Color::whiteColor());
    report_->setCornerRadius(6);
    report_->setEditable(false);
    report_->setFont(typeset::Font::systemFont(16));
    report_->setTextContainerInset({8, 8, 8, 8});
    report_->setDataDetectorTypes(ui::kDataDetectorLink | ui::kDataDetectorPhoneNumber);
    report_->setText(std::string(longReportText()));
    report_->setDelegate(weak);
    view_->addSubview(report_);

    pasteboardToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kPasteboardChangedNotification, nullptr, [weak](const base::Notification&) {
            auto page = weak.lock();
            if (!page) return;
            auto text = ui::Pasteboard::general().string();
            page->pasteboardLine_->setText("剪贴板：" + (text && !text->empty() ? *text : std::string("空")));
            page->reportLine_("textview pasteboard " + text.value_or(std::string()));
        });
}

void TextViewPage::endEditing() {
    if (editor_->isFirstResponder()) editor_->resignFirstResponder();
}

// The mention keeps its own colour and a binding, so a backspace first selects
// it whole and only the next one deletes it.
void TextViewPage::insertMention(const std::string& name) {
    auto text = std::static_pointer_cast<typeset::AttributedString>(editor_->innerText().copy());
    base::Range selected = editor_->selectedRange();
    typeset::TextAttributes attributes = editor_->typingAttributes();
    // The space after the name belongs to the mention, so it goes with it.
    auto mention = typeset::AttributedString::make("@" + name + " ", attributes);
    base::Range whole{0, mention->length()};
    QVTextSetColor(*mention, kTextViewDemoMention, whole);
    QVTextSetTextBinding(*mention, QVTextBinding::bindingWithDeleteConfirm(true), whole);
    const std::size_t at = std::min(selected.location, text->length());
    text->replaceCharacters(base::Range{at, std::min(selected.length, text->length() - at)}, *mention);
    editor_->setAttributedText(text);
    editor_->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{at + mention->length(), 0}));
    setStatus("插入 @" + name);
}

void TextViewPage::setStatus(const std::string& status) {
    status_->setText("状态：" + status);
    reportLine_("textview " + status);
}

void TextViewPage::textViewDidBeginEditing(QVTextView& view) {
    if (&view != editor_.get()) return;
    // A word picked in the report is let go once the user writes elsewhere.
    report_->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{report_->selectedRange().location, 0}));
    setStatus("编辑中");
}

void TextViewPage::textViewDidEndEditing(QVTextView& view) {
    if (&view == editor_.get()) setStatus("结束编辑");
}

void TextViewPage::textViewDidChangeSelection(QVTextView& view) {
    // The delegate hears before the selectedRange property is refreshed: read the live range.
    base::Range range = view.selectedTextRange()->asRange();
    if (&view == editor_.get()) {
        // The editor's selection while it grows under a finger: shown, not reported line by line.
        if (range.length) status_->setText(fmt::format("状态：选区 {}-{}", range.location, range.location + range.length));
        return;
    }
    // Only a word picked in the report is worth a line; caret moves are not.
    std::string picked = range.length ? textViewDemoSubstring(view.innerText(), range) : std::string();
    if (picked.empty() || picked == lastSelection_) return;
    lastSelection_ = picked;
    setStatus("选中 " + picked);
}

void TextViewPage::textViewDidTapHighlight(QVTextView& view, const QVTextHighlight&, base::Range range, gfx::Rect) {
    auto shown = view.detectedText();
    setStatus("点了链接 " + textViewDemoSubstring(shown ? *shown : view.innerText(), range));
}

} // namespace demo
