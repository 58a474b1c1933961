#include "tests/toolkit/ChatDemo.h"

#include <algorithm>
#include <limits>

#include "app/Emoticons/EmotionLabel.h"
#include "app/Emoticons/EmotionSelectView.h"
#include "app/Emoticons/EmotionTool.h"
#include "app/Emoticons/EmoticonTables.h"
#include "app/Emoticons/MatchParser.h"
#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextParser.h"
#include "app/Emoticons/RMChatTextParser.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVLabel.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"

namespace demo {

namespace {

constexpr double kChatDemoRowHeight = 30;
constexpr double kChatDemoBarHeight = 44;

std::string chatDemoCode(std::string_view table, std::size_t index) {
    auto entries = EmoticonTables::readTable(table);
    return entries && index < entries->size() ? (*entries)[index].code : std::string("[?]");
}

} // namespace

std::shared_ptr<ChatPage> ChatPage::create(const gfx::Rect& frame, Report report) {
    auto page = std::make_shared<ChatPage>();
    page->report_ = std::move(report);
    page->build(frame);
    QVTextKeyboardManager::defaultManager().addObserver(page);
    return page;
}

void ChatPage::build(const gfx::Rect& frame) {
    view_ = ui::View::create(frame);
    view_->setBackgroundColor(gfx::Color::fromRgb(0xEFEFF4));
    view_->setClipsToBounds(true);
    const double w = frame.width();
    buildChatRows(w);
    buildFeed(w);
    buildDanmaku(w);
    status_ = ui::Label::create({10, 370, w - 20, 20});
    status_->setFont(typeset::Font::systemFont(13));
    status_->setTextColor(gfx::Color::fromRgb(0x666666));
    status_->setText("状态：无");
    view_->addSubview(status_);
    buildInputBar(w, frame.height());
}

void ChatPage::buildChatRows(double width) {
    struct Row {
        const char* name;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"小明", "主播好" + chatDemoCode(EmoticonTables::kNormalTable, 0) + "今天唱得真好" +
                     chatDemoCode(EmoticonTables::kNormalTable, 30)},
        {"阿花", "来了来了" + chatDemoCode(EmoticonTables::kNormalTable, 5) + chatDemoCode(EmoticonTables::kNormalTable, 6)},
        {"贵族大佬", "送你" + chatDemoCode(EmoticonTables::kNobleTable, 2) + "[不是表情]"},
    };
    auto font = typeset::Font::systemFont(15);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string name = rows[i].name;
        auto text = typeset::AttributedString::make(name + "：" + rows[i].message);
        const base::Range all{0, text->length()};
        const base::Range nameRange{0, typeset::toUtf16(name).size()};
        QVTextSetFont(*text, font, all);
        QVTextSetColor(*text, gfx::Color::fromWhite(0.2), all);
        QVTextSetColor(*text, gfx::Color::fromRgb(0x3A8EE6), nameRange);
        auto highlight = std::make_shared<QVTextHighlight>();
        highlight->setColor(gfx::Color::fromRgb(0xFF6178));
        std::weak_ptr<ChatPage> weakSelf = std::static_pointer_cast<ChatPage>(self());
        highlight->tapAction = [weakSelf, name](ui::View*, const std::shared_ptr<typeset::AttributedString>&,
                                                base::Range, gfx::Rect) {
            if (auto page = weakSelf.lock()) page->setStatus("点了 " + name);
        };
        highlight->longPressAction = [weakSelf, name](ui::View*, const std::shared_ptr<typeset::AttributedString>&,
                                                      base::Range, gfx::Rect) {
            if (auto page = weakSelf.lock()) page->setStatus("长按 " + name);
        };
        QVTextSetTextHighlight(*text, highlight, nameRange);
        auto label = QVLabel::create({10, 8 + static_cast<double>(i) * kChatDemoRowHeight, width - 20, kChatDemoRowHeight});
        label->setTextParser(RMChatTextParser::parserForChat());
        label->setAttributedText(text);
        view_->addSubview(label);
    }
    sentRow_ = QVLabel::create({10, 8 + 3 * kChatDemoRowHeight, width - 20, kChatDemoRowHeight});
    sentRow_->setTextParser(RMChatTextParser::parserForChat());
    sentRow_->setFont(font);
    view_->addSubview(sentRow_);
}

void ChatPage::buildFeed(double width) {
    const std::string post = "今天的直播太精彩了" + chatDemoCode(EmoticonTables::kNormalTable, 1) +
                             "，回放在 http://qv.example.com/replay 可以看，主播说下周还有一场更大的演出，"
                             "大家记得准时来，带上朋友一起" + chatDemoCode(EmoticonTables::kNormalTable, 2) +
                             "，还有抽奖和很多惊喜等着大家，这一行不会显示出来。";
    auto layout = QVRichTextLayout::layoutWithText(QVRichTextParser::parserForFeedWithLink()->parse(post),
                                                   {width - 20, 9999});
    auto label = QVRichTextLabel::create();
    label->setMaxLineCount(3);
    label->setSizeAndLayout(layout);
    const gfx::Rect size = label->frame();
    label->setFrame({10, 138, size.width(), size.height()});
    label->setBackgroundColor(gfx::Color::whiteColor());
    std::weak_ptr<ChatPage> weakSelf = std::static_pointer_cast<ChatPage>(self());
    label->linkTapAction = [weakSelf](QVRichTextLabel&, const std::string& link) {
        if (auto page = weakSelf.lock()) page->setStatus("链接 " + link);
    };
    view_->addSubview(label);
}

void ChatPage::buildDanmaku(double width) {
    auto strip = ui::View::create({0, 240, width, 120});
    strip->setBackgroundColor(gfx::Color::fromRgb(0x2D2D3A));
    // A tap on the danmaku puts the keyboard away, as a tap on a room's video does.
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    std::weak_ptr<ChatPage> weakSelf = std::static_pointer_cast<ChatPage>(self());
    tap->addHandler([weakSelf](ui::GestureRecognizer& recognizer) {
        auto page = weakSelf.lock();
        if (page && recognizer.state() == ui::GestureRecognizerState::Ended) page->endEditing();
    });
    strip->addGestureRecognizer(tap);
    view_->addSubview(strip);
    const std::string noble = chatDemoCode(EmoticonTables::kNobleTable, 0);
    const std::string normal = chatDemoCode(EmoticonTables::kNormalTable, 3);
    struct Line {
        int level;
        std::string sender;
    };
    const std::vector<Line> lines = {{12, "男爵十二"}, {5, "路人五号"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string prefix = lines[i].sender + "：";
        auto parser = std::make_shared<MatchParser>();
        parser->width = std::numeric_limits<double>::infinity();
        parser->numberOfLimitLines = 1;
        parser->font = typeset::Font::boldSystemFont(18);
        parser->textColor = gfx::Color::whiteColor();
        parser->line = 0;
        parser->strokeWidth = -1.5;
        parser->strokeColor = gfx::Color::fromRgb(0x1A1A1A);
        parser->enabledGuiZuEmotion = lines[i].level > 9;
        parser->match(prefix + "冲呀" + noble + normal, static_cast<std::int64_t>(typeset::toUtf16(prefix).size()));
        auto label = EmotionLabel::create();
        label->setFont(typeset::Font::boldSystemFont(18));
        label->setTextColor(gfx::Color::whiteColor());
        label->setFrame({12, 14 + static_cast<double>(i) * 50, std::min(width - 24, parser->miniWidth()), parser->height()});
        label->setMatch(parser);
        strip->addSubview(label);
    }
}

void ChatPage::buildInputBar(double width, double height) {
    barRestingY_ = height - kChatDemoBarHeight;
    inputBar_ = EmotionTool::create({0, barRestingY_, width, kChatDemoBarHeight});
    field_ = ui::TextField::create({64, 6, width - 64 - 10, 32});
    field_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field_->setPlaceholder("说点什么");
    field_->setReturnKeyType(ui::ReturnKeyType::Send);
    std::weak_ptr<ChatPage> weakSelf = std::static_pointer_cast<ChatPage>(self());
    field_->addHandler(ui::ControlEvent::EditingDidEndOnExit, [weakSelf](ui::Control&) {
        if (auto page = weakSelf.lock()) page->send();
    });
    inputBar_->addSubview(field_);
    inputBar_->emotionBtnClick = [weakSelf](bool selectEmotion) {
        if (auto page = weakSelf.lock()) page->showEmoticonKeyboard(selectEmotion);
    };
    view_->addSubview(inputBar_);
}

void ChatPage::showEmoticonKeyboard(bool show) {
    if (show) {
        emoticonKeyboard_ = EmotionSelectView::create({0, 0, ui::Screen::main().bounds().width(), 216});
        emoticonKeyboard_->setBackgroundColor(QVColorFromHex(0xF1F1F1));
        emoticonKeyboard_->setEmotionCellDelegate(std::static_pointer_cast<ChatPage>(self()));
        emoticonKeyboard_->layoutEmotions();
        emoticonKeyboard_->setBorderWidth(1);
        field_->setInputView(emoticonKeyboard_);
    } else {
        field_->setInputView(nullptr);
        emoticonKeyboard_ = nullptr;
    }
    if (field_->isFirstResponder())
        field_->reloadInputViews();
    else
        field_->becomeFirstResponder();
    report_(show ? "chat emoticons" : "chat keys");
}

void ChatPage::keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) {
    const gfx::Rect keyboard = QVTextKeyboardManager::defaultManager().convertRect(transition.toFrame, view_.get());
    const double height = view_->bounds().height();
    const double y = transition.toVisible ? std::min(barRestingY_, keyboard.minY() - kChatDemoBarHeight) : barRestingY_;
    auto bar = inputBar_;
    ui::View::animate(transition.animationDuration, [bar, y] {
        gfx::Rect frame = bar->frame();
        bar->setFrame({frame.minX(), y, frame.width(), frame.height()});
    });
    (void)height;
    report_(transition.toVisible ? "chat bar up" : "chat bar down");
}

void ChatPage::didSelectedEmotion(const std::string& code) { field_->insertText(code); }

void ChatPage::deleteBack() {
    const std::u16string text = typeset::toUtf16(field_->text());
    const base::Range selection = field_->selectedRange();
    std::size_t caret = std::min(selection.location + selection.length, text.size());
    if (selection.length > 0 || caret == 0) {
        field_->handleEditingKey(ui::EditingKey::Backspace, {});
        return;
    }
    // A whole known code before the caret goes at once.
    const std::u16string before = text.substr(0, caret);
    auto codes = EmoticonTables::findCodes(before);
    if (!codes.empty() && codes.back().location + codes.back().length == caret &&
        RMChatTextParser::emoticonSet().contains(before.substr(codes.back().location))) {
        const std::size_t start = codes.back().location;
        field_->setText(typeset::toUtf8(text.substr(0, start) + text.substr(caret)));
        field_->setSelectedRange({start, 0});
        return;
    }
    field_->handleEditingKey(ui::EditingKey::Backspace, {});
}

void ChatPage::sentEmotion() { send(); }

void ChatPage::send() {
    const std::string text = field_->text();
    if (text.empty()) return;
    sentRow_->setText("我：" + text);
    field_->setText("");
    setStatus("已发送");
    report_("chat send " + text);
}

void ChatPage::setStatus(const std::string& status) {
    status_->setText("状态：" + status);
    report_("chat " + status);
}

void ChatPage::endEditing() {
    view_->endEditing(true);
    // Back to the keys for the next time.
    if (inputBar_->isSelectEmotion()) {
        inputBar_->setIsSelectEmotion(false);
        field_->setInputView(nullptr);
        emoticonKeyboard_ = nullptr;
    }
}

} // namespace demo
