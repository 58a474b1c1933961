#include "app/MessageBox/Screens/QVDynamicMsgCell.h"

#include <algorithm>
#include <cmath>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextParser.h"
#include "app/MessageBox/Store/QVDynamicMessage.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/CommonFunc.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"

QV_REGISTER_CLASS(QVDynamicMsgLayout)
QV_REGISTER_CLASS(QVDynamicMsgCell)

namespace {
constexpr double kDynBigHeight = 9999;
const gfx::Color kDynBodyColor = QVColorFromRGB(43, 43, 43);
const gfx::Color kDynGreyColor = QVColorFromRGB(130, 130, 130);
const gfx::Color kDynSourceColor = QVColorFromRGB(182, 182, 182);

std::string dynText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::shared_ptr<QVRichTextLayout> dynLayoutText(const std::string& text, double fontSize, gfx::Color color,
                                                bool icons, gfx::Size fit) {
    auto parser = std::make_shared<QVRichTextParser>();
    parser->font = typeset::Font::systemFont(fontSize);
    parser->color = color;
    parser->linkType = QVRichTextParser::kLinkWeb;
    parser->allowDynamicMsg = icons;
    return QVRichTextLayout::layoutWithText(parser->parse(text), fit);
}

double dynScale() { return CommonFunc::currentScale(); }
double dynWidth() { return DeviceQVAdd::screenSize().width; }

// The grey bubble of a deleted post's activity and a live-house quotation.
void dynBubble(QVRichTextLabel& label, bool bubble) {
    label.setBackgroundColor(bubble ? QVColorFromHex(0xF1F1F1) : gfx::Color::clearColor());
    label.setCornerRadius(bubble ? 4 : 0);
    label.setContentInsets(bubble ? gfx::EdgeInsets{5, 5, 5, 5} : gfx::EdgeInsets{0, 0, 0, 0});
}

bool dynWebLink(std::string_view link) {
    return link.substr(0, 7) == "http://" || link.substr(0, 8) == "https://";
}
} // namespace

// ---- Layout

double QVDynamicMsgLayout::columnWidth() { return dynWidth() - 140 * dynScale(); }

std::shared_ptr<QVDynamicMsgLayout> QVDynamicMsgLayout::layoutWithItem(std::shared_ptr<QVDynamicMessage> item) {
    if (!item) return nullptr;
    auto layout = std::make_shared<QVDynamicMsgLayout>();
    layout->item = std::move(item);
    layout->doLayout();
    return layout;
}

void QVDynamicMsgLayout::doLayout() {
    if (!item) return;
    doLayoutForBody(*item);
    doLayoutForSource(*item);
    doLayoutForDetail(*item);
    height = std::ceil(80 * dynScale() + textHeight + sourceHeight);
}

void QVDynamicMsgLayout::doLayoutForBody(const QVDynamicMessage& message) {
    const std::string body = dynText(message.body);
    if (body.empty()) return;
    const bool deleted = message.templateType == QVDynamicMessage::Deleted;
    richText = deleted ? dynLayoutText(body, 12, kDynGreyColor, true, {columnWidth() - 10, kDynBigHeight})
                       : dynLayoutText(body, 14, kDynBodyColor, true, {columnWidth(), kDynBigHeight});
    if (richText && richText->lineCount() > 0)
        textHeight = std::ceil(richText->heightForLineCount(0)) + (deleted ? 10 : 3);
}

void QVDynamicMsgLayout::doLayoutForSource(const QVDynamicMessage& message) {
    const std::string source = dynText(message.source);
    if (source.empty()) return;
    const bool liveHouse = message.templateType == QVDynamicMessage::LiveHouse;
    richSource = liveHouse ? dynLayoutText(source, 12, kDynGreyColor, true, {columnWidth(), kDynBigHeight})
                           : dynLayoutText(source, 10, kDynSourceColor, true, {columnWidth(), kDynBigHeight});
    if (richSource && richSource->lineCount() > 0)
        sourceHeight = std::ceil(richSource->heightForLineCount(1)) + (liveHouse ? 11 : 1);
}

void QVDynamicMsgLayout::doLayoutForDetail(const QVDynamicMessage& message) {
    const std::string detail = dynText(message.detail);
    if (message.isThumbnail || detail.empty()) return;
    richDetail = dynLayoutText(detail, 12, kDynGreyColor, false, {50 * dynScale(), 60});
}

// ---- Cell

QVDynamicMsgCell::QVDynamicMsgCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseTableViewCell(style, std::move(reuseIdentifier)) {
    const double s = dynScale();
    const double w = dynWidth();
    const double column = QVDynamicMsgLayout::columnWidth();
    setBackgroundColor(gfx::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& content = contentView();

    avatarView_ = QVWebImageView::create({10 * s, 15 * s, 35 * s, 35 * s});
    avatarView_->setBackgroundColor(gfx::Color::fromWhite(0.909));
    avatarView_->setCornerRadius(35 * s / 2);
    avatarView_->setClipsToBounds(true);
    avatarView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    content->addSubview(avatarView_);

    topView_ = ui::View::create({avatarView_->frame().maxX() + 10 * s, 15 * s, column, 35 * s});
    topView_->setBackgroundColor(gfx::Color::clearColor());
    nameLabel_ = ui::Label::create({0, 0, column, 20});
    nameLabel_->setFont(typeset::Font::systemFont(12));
    nameLabel_->setTextColor(QVColorFromHex(0x2D2D2D));
    timeLabel_ = ui::Label::create({0, 35 * s - 12, column, 12});
    timeLabel_->setFont(typeset::Font::systemFont(10));
    timeLabel_->setTextColor(QVColorFromHex(0xB6B6B6));
    for (const auto& label : {nameLabel_, timeLabel_}) {
        label->setNumberOfLines(1);
        label->setTextAlignment(ui::TextAlignment::Left);
        label->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
        topView_->addSubview(label);
    }
    content->addSubview(topView_);

    bodyLabel_ = QVRichTextLabel::create({});
    bodyLabel_->setClipsToBounds(true);
    content->addSubview(bodyLabel_);
    sourceLabel_ = QVRichTextLabel::create({});
    sourceLabel_->setBackgroundColor(gfx::Color::clearColor());
    sourceLabel_->setMaxLineCount(1);
    sourceLabel_->setClipsToBounds(true);
    content->addSubview(sourceLabel_);

    rightImageView_ = QVWebImageView::create({w - 60 * s - 15 * s, 15 * s, 60 * s, 60 * s});
    rightImageView_->setBackgroundColor(QVColorFromHex(0xF1F1F1));
    rightImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    rightImageView_->setClipsToBounds(true);
    detailLabel_ = QVRichTextLabel::create({});
    detailLabel_->setMaxLineCount(3);
    detailLabel_->setBackgroundColor(gfx::Color::clearColor());
    detailLabel_->setHidden(true);
    rightImageView_->addSubview(detailLabel_);
    content->addSubview(rightImageView_);

    lineView_ = ui::View::create({0, 0, w, 0.5});
    lineView_->setBackgroundColor(QVColorFromHex(0xF1F1F1));
    content->addSubview(lineView_);

    bodyLabel_->longPressAction = [this](QVRichTextLabel& label) {
        doShowMenu(std::static_pointer_cast<ui::View>(label.shared_from_this()));
    };
    bodyLabel_->tapAction = [this](QVRichTextLabel&) { bodyTapped(); };
    bodyLabel_->linkTapAction = [this](QVRichTextLabel&, const std::string& link) {
        endEditing(true);
        // Only web pages open from a message's text.
        if (!dynWebLink(link)) return;
        if (auto navigator = QVApp::sharedApp().navigator()) navigator->presentToWebURL(link);
    };
}

QVDynamicMsgCell::~QVDynamicMsgCell() {
    bodyLabel_->longPressAction = nullptr;
    bodyLabel_->tapAction = nullptr;
    bodyLabel_->linkTapAction = nullptr;
}

void QVDynamicMsgCell::bodyTapped() {
    auto listener = delegate();
    auto message = std::dynamic_pointer_cast<QVDynamicMessage>(object());
    if (!listener || !message) return;
    if (message->type == 10) listener->cellDidEnterLiveHouse(*this);
    else listener->cellDidEnterFeedDetail(*this);
}

void QVDynamicMsgCell::setLayout(std::shared_ptr<QVDynamicMsgLayout> layout) {
    if (!layout || !layout->item) return;
    layout_ = std::move(layout);
    doLayoutForBody(*layout_->item);
    doLayoutForDetail(*layout_->item);
    doLayoutForSource(*layout_->item);
}

void QVDynamicMsgCell::doLayoutForBody(const QVDynamicMessage& item) {
    const double column = QVDynamicMsgLayout::columnWidth();
    const auto& text = layout_->richText;
    const double lines = text ? std::ceil(text->heightForLineCount(0)) : 0;
    const double top = avatarView_->frame().maxY() + 5 * dynScale();
    const double left = topView_->frame().minX();
    if (item.templateType == QVDynamicMessage::Deleted) {
        dynBubble(*bodyLabel_, true);
        const double width = std::min(std::ceil(text ? text->size().width : 0) + 10, column);
        bodyLabel_->setFrame({left, top, width, text ? lines + 10 : 0});
    } else {
        dynBubble(*bodyLabel_, false);
        bodyLabel_->setFrame({left, top, column, text ? lines + 3 : 0});
    }
    bodyLabel_->setLayout(text);
}

void QVDynamicMsgCell::doLayoutForSource(const QVDynamicMessage& item) {
    const double s = dynScale();
    const double column = QVDynamicMsgLayout::columnWidth();
    const auto& text = layout_->richSource;
    const double line = text ? std::ceil(text->heightForLineCount(1)) : 0;
    const double top = bodyLabel_->frame().maxY() + 10 * s;
    const double left = topView_->frame().minX();
    if (item.templateType == QVDynamicMessage::LiveHouse) {
        dynBubble(*sourceLabel_, true);
        const double width = std::min(std::ceil(text ? text->size().width : 0) + 10, column);
        sourceLabel_->setFrame({left, top, width, text ? line + 11 : 0});
    } else {
        dynBubble(*sourceLabel_, false);
        sourceLabel_->setFrame({left, top, column, text ? line + 1 : 0});
    }
    sourceLabel_->setLayout(text);
}

void QVDynamicMsgCell::doLayoutForDetail(const QVDynamicMessage& item) {
    if (item.isThumbnail) return;
    const double s = dynScale();
    const auto box = rightImageView_->bounds();
    const auto& text = layout_->richDetail;
    const double height = text ? std::ceil(text->heightForLineCount(3)) + 3 : 0;
    detailLabel_->setFrame({5 * s, (box.height() - height) / 2, box.width() - 10 * s, height});
    detailLabel_->setLayout(text);
}

void QVDynamicMsgCell::setObject(base::ObjectPtr object) {
    BaseTableViewCell::setObject(object);
    auto message = std::dynamic_pointer_cast<QVDynamicMessage>(object);
    if (!message) return;
    const double s = dynScale();
    auto portrait = ImageResource::imageForKey("portrait120");
    avatarView_->setImageWithURL(dynText(message->avatarUrl), portrait, portrait);
    nameLabel_->setText(dynText(message->userName));
    auto date = base::Date::make(static_cast<double>(message->timestamp) / 1000.0);
    timeLabel_->setText(date ? DateNSDateExt::stringForFeed(*date) : std::string());
    const double lineTop = sourceLabel_->frame().maxY() + 15 * s - lineView_->frame().height();
    const double w = dynWidth();
    if (isLast_) lineView_->setFrame({0, lineTop, w, lineView_->frame().height()});
    else
        lineView_->setFrame(
            {topView_->frame().minX(), lineTop, w - topView_->frame().minX(), lineView_->frame().height()});
    detailLabel_->setHidden(message->isThumbnail);
    if (message->isThumbnail) rightImageView_->setImageWithURL(dynText(message->detail), nullptr, nullptr);
    else rightImageView_->setImageWithURL("", nullptr, nullptr);
}

// ---- Copy

void QVDynamicMsgCell::doShowMenu(const std::shared_ptr<ui::GestureRecognizer>& recognizer) {
    if (!recognizer || recognizer->state() != ui::GestureRecognizerState::Began) return;
    auto view = recognizer->view();
    if (!view) return;
    auto rect = view->bounds();
    rect.size.height *= 0.7;
    showMenuAt(rect, view);
}

void QVDynamicMsgCell::doShowMenu(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    const auto bounds = view->bounds();
    showMenuAt({bounds.origin.x + 5, bounds.origin.y + 5, bounds.size.width - 10, bounds.size.height - 10}, view);
}

void QVDynamicMsgCell::showMenuAt(const gfx::Rect& rect, const std::shared_ptr<ui::View>& view) {
    becomeFirstResponder();
    auto& menu = ui::EditMenu::shared();
    menu.setMenuItems({{"复制文字", kCopyAction}});
    menu.setTargetRect(rect, view);
    menu.setMenuVisible(true, true);
}

void QVDynamicMsgCell::doCopy() {
    auto message = std::dynamic_pointer_cast<QVDynamicMessage>(object());
    if (message && message->body) ui::Pasteboard::general().setString(message->body->utf8());
}

void QVDynamicMsgCell::performMenuAction(std::string_view action) {
    if (action == kCopyAction) doCopy();
}
