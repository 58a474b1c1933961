#include "app/HomeSource/Feed/QVHomeFeedLayout.h"

#include <algorithm>
#include <cmath>

#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextParser.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

namespace {

constexpr double kUnbounded = 9999;
constexpr std::size_t kShownComments = 3;

gfx::Color layoutHex(std::string_view text) {
    return ColorQVAdd::colorWithHexString(text).value_or(gfx::Color::blackColor());
}

bool isEmpty(const std::shared_ptr<base::String>& text) { return !text || text->utf8().empty(); }

std::optional<std::string_view> viewOf(const std::shared_ptr<base::String>& text) {
    if (!text) return std::nullopt;
    return text->view();
}

std::shared_ptr<QVRichTextLayout> feedText(const std::shared_ptr<base::String>& text, double width) {
    if (isEmpty(text)) return nullptr;
    auto parsed = QVRichTextParser::parserForFeedWithLink()->parse(text->view());
    return parsed ? QVRichTextLayout::layoutWithText(parsed, {width, kUnbounded}) : nullptr;
}

double heightOf(const std::shared_ptr<QVRichTextLayout>& layout) { return layout ? layout->size().height : 0; }

std::size_t heldComments(const QVFGFeedItem& item) { return item.comments ? item.comments->size() : 0; }

} // namespace

double QVHomeFeedLayout::screenWidth() { return QVFGLayout::screenWidth(); }

gfx::Size QVHomeFeedLayout::imageSizeForSingle(gfx::Size size) { return QVFGLayout::imageSizeForSingle(size); }

gfx::Size QVHomeFeedLayout::imageSizeForMulti() {
    // Three across with 4-point gaps inside the 12-point margins.
    const double side = (screenWidth() - 24 - 8) / 3;
    return {side, side};
}

std::uint64_t QVHomeFeedLayout::typeForItem(std::uint64_t dataT, std::uint64_t itemType) {
    if (dataT != 0) return dataT == 14 ? kTypeLive : kTypeNormal;
    if (itemType == QVFGFeedItem::kTypeNormal) return kTypeNormal;
    if (itemType == QVFGFeedItem::kTypeMood) return kTypeMood;
    return kTypeLive;
}

std::shared_ptr<QVHomeFeedLayout> QVHomeFeedLayout::layoutWithCellType(std::uint64_t type, std::uint64_t style,
                                                                       base::ObjectPtr item) {
    if (!item) return nullptr;
    auto layout = std::make_shared<QVHomeFeedLayout>();
    layout->type_ = type;
    layout->style_ = style;
    layout->item_ = std::move(item);
    layout->doLayout();
    return layout;
}

std::shared_ptr<QVHomeFeedLayout> QVHomeFeedLayout::layoutWithType(std::uint64_t, std::uint64_t style,
                                                                   base::ObjectPtr item) {
    auto feedItem = base::as<QVFGFeedItem>(item);
    if (!feedItem) return nullptr;
    return layoutWithCellType(typeForItem(feedItem->dataT, feedItem->type), style, std::move(item));
}

void QVHomeFeedLayout::doLayout() {
    const double W = screenWidth();
    switch (type_) {
    case kTypeNormal: doLayoutForNormal(); break;
    case kTypeComment: doLayoutForComment(); break;
    case kTypeTool: height_ = 41; break;
    case kTypeRemind: height_ = 35; break;
    case kTypeMood: doLayoutForMood(); break;
    // A cover of width W − 24 with its header and footer.
    case kTypeLive: height_ = W - 24 + 53 + 13.5 + 12; break;
    default: break;
    }
}

void QVHomeFeedLayout::appendChildren(const base::ObjectPtr& feedObject) {
    subLayouts_.clear();
    auto feedItem = base::as<QVFGFeedItem>(feedObject);
    if (!feedItem) return;
    auto self = std::static_pointer_cast<QVHomeFeedLayout>(shared_from_this());
    std::size_t rows = 0;
    if (feedItem->comments && !feedItem->comments->empty()) {
        for (const auto& comment : *feedItem->comments) {
            if (rows == kShownComments) break;
            if (auto child = layoutWithCellType(kTypeComment, kStyleFollowed, comment)) {
                child->superLayout_ = self;
                subLayouts_.push_back(std::move(child));
            }
            ++rows;
        }
        if (rows < feedItem->commentCount) {
            auto seeMore = std::make_shared<QVFGCommentItem>();
            seeMore->isSeeMore = true;
            seeMore->item = feedItem;
            auto child = layoutWithCellType(kTypeComment, kStyleFollowed, seeMore);
            child->superLayout_ = self;
            subLayouts_.push_back(std::move(child));
        }
    }
    subLayouts_.push_back(layoutWithCellType(kTypeTool, kStyleFollowed, feedObject));
}

void QVHomeFeedLayout::doLayoutForNormal() {
    auto item = base::as<QVFGFeedNormalItem>(item_);
    if (!item) return;
    const double W = screenWidth();
    richText_ = feedText(item->text, W - 24);
    double textBlock = isEmpty(item->text) ? 15 : 13;
    if (richText_ && richText_->lineCount() > 0) {
        const double h3 = richText_->heightForLineCount(3);
        textBlock = h3 + (richText_->lineCount() <= 3 ? 26 : 48);
    }
    double h = 25;
    if (style_ == kStyleFollowed) {
        const double c = imageSizeForMulti().width;
        const std::size_t n = item->photos.size();
        double pictures = 0;
        if (n == 1) pictures = imageSizeForSingle(item->photos.front() ? item->photos.front()->thumbSize : gfx::Size{}).height;
        else if (n == 2 || n == 3) pictures = c;
        else if (n >= 4 && n <= 6) pictures = 2 * c + 4;
        else if (n >= 7) pictures = 3 * c + 8;
        double sponsors = 0;
        if (item->rewardCount != 0) sponsors = 13 + (heldComments(*item) > 0 ? 13 : 10);
        h = textBlock + 55 + pictures + sponsors + 15;
    } else if (style_ == kStylePublic) {
        h = textBlock + 55 + (W - 24) + 14 + 40;
    }
    height_ = std::ceil(h);
    appendChildren(item_);
}

void QVHomeFeedLayout::doLayoutForComment() {
    auto comment = base::as<QVFGCommentItem>(item_);
    if (!comment) return;
    if (comment->isSeeMore) {
        height_ = 29;
        return;
    }
    if (isEmpty(comment->text)) {
        height_ = 0;
        return;
    }
    auto text = QVFGLayout::textForString(viewOf(comment->text), layoutHex("424448"), viewOf(comment->name),
                                          viewOf(comment->toName), layoutHex("9d9e9f"), typeset::Font::systemFont(13), 0,
                                          0, 1, false);
    richText_ = text ? QVRichTextLayout::layoutWithText(text, {screenWidth() - 24, kUnbounded}) : nullptr;
    double h = heightOf(richText_) + 12;
    // The last comment closes the block when no see-all row follows it.
    auto post = comment->item.lock();
    if (comment->isLast && post && post->commentCount <= heldComments(*post)) h += 5;
    height_ = std::ceil(h);
}

void QVHomeFeedLayout::doLayoutForMood() {
    auto item = base::as<QVFGFeedMoodItem>(item_);
    if (!item) return;
    const double W = screenWidth();
    const bool compact = isEmpty(item->avatarURL) && !(item->isFake && item->sendStatus == QVFGFeedItem::kSendFailed);
    if (!isEmpty(item->name)) {
        const gfx::Color color = layoutHex("414141");
        const std::uint64_t level = (item->role & 4) ? item->anchorLevel : 0;
        auto name = QVFGLayout::textForString(std::nullopt, color, item->name->view(), std::nullopt, color,
                                              typeset::Font::systemFont(compact ? 12 : 14), 0, level, 0, false);
        richName_ = name ? QVRichTextLayout::layoutWithText(name, {200, 20}) : nullptr;
    }
    richText_ = feedText(item->text, W - 99);
    const double textHeight = heightOf(richText_);
    double h = (compact ? 36 : 70) + (textHeight > 60 ? textHeight + 10 : 70);
    if (item->rewardCount != 0) h += 32 + (heldComments(*item) > 0 ? 10 : 15);
    h += 25;
    height_ = std::ceil(h);
    appendChildren(item_);
}
