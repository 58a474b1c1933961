#include "app/FansGroup/Feed/QVFGLayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Emoticons/QVRichTextBackedStr.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextParser.h"
#include "app/Emoticons/QVRichTextRunDelegate.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedCheckinItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/NumberQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "platform/base/Ascii.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

namespace {

constexpr double kUnbounded = 9999;

gfx::Color layoutHex(std::string_view text) {
    return ColorQVAdd::colorWithHexString(text).value_or(gfx::Color::blackColor());
}

bool isEmpty(const std::shared_ptr<base::String>& text) { return !text || text->utf8().empty(); }

std::optional<std::string_view> viewOf(const std::shared_ptr<base::String>& text) {
    if (!text) return std::nullopt;
    return text->view();
}

bool sameId(const std::shared_ptr<base::String>& a, std::string_view b) {
    return a && !a->utf8().empty() && a->view() == b;
}

std::string viewerId() {
    auto user = QVApp::sharedApp().currentUser();
    return user ? user->userIdText() : std::string();
}

// Only web addresses with their scheme stay links; anything else the parser
// marked becomes plain text in the text's own colour.
void keepWebLinksOnly(typeset::AttributedString& text, const gfx::Color& plainColor) {
    std::vector<base::Range> dropped;
    text.enumerateAttribute(QVRichTextLinkAttributeName, {0, text.length()}, true,
                            [&](const base::ConstObjectPtr& value, base::Range range, bool&) {
                                const auto* link = dynamic_cast<const QVRichTextBackedStr*>(value.get());
                                if (!link) return;
                                if (!base::startsWithIgnoringAsciiCase(link->str, "http://") &&
                                    !base::startsWithIgnoringAsciiCase(link->str, "https://"))
                                    dropped.push_back(range);
                            });
    for (const auto& range : dropped) {
        text.removeAttribute(QVRichTextLinkAttributeName, range);
        QVTextSetColor(text, plainColor, range);
    }
}

// A post's body: links only in the anchor's own posts (and in moods).
std::shared_ptr<QVRichTextLayout> bodyLayout(const std::shared_ptr<base::String>& text, bool withLinks, double width) {
    if (isEmpty(text)) return nullptr;
    const auto parser = withLinks ? QVRichTextParser::parserForFeedWithLink() : QVRichTextParser::parserForFeed();
    auto parsed = parser->parse(text->view());
    if (!parsed) return nullptr;
    if (withLinks) keepWebLinksOnly(*parsed, parser->color.value_or(gfx::Color::blackColor()));
    return QVRichTextLayout::layoutWithText(parsed, {width, kUnbounded});
}

std::shared_ptr<QVRichTextLayout> nameLayout(const std::shared_ptr<base::String>& name, const gfx::Color& color,
                                             double fontSize, gfx::Size fit) {
    if (isEmpty(name)) return nullptr;
    auto text = QVFGLayout::textForString(std::nullopt, color, name->view(), std::nullopt, color,
                                          typeset::Font::systemFont(fontSize), 0, 0, 0, false);
    return text ? QVRichTextLayout::layoutWithText(text, fit) : nullptr;
}

double textHeight(const std::shared_ptr<QVRichTextLayout>& layout) { return layout ? layout->size().height : 0; }

// A badge as a run of the text, scaled to the font's size.
std::shared_ptr<typeset::AttributedString> badge(const std::shared_ptr<gfx::Image>& image,
                                                 const std::shared_ptr<const typeset::Font>& font) {
    const gfx::Size size = image->size();
    if (size.height <= 0) return nullptr;
    const double k = font->pointSize() / size.height;
    auto delegate = std::make_shared<QVRichTextRunDelegate>();
    delegate->setObject(image);
    delegate->setWidth(size.width * k + 2);
    delegate->setAscent(size.height * k - 1);
    delegate->setDescent(2);
    return delegate->attrString();
}

// The "lollipop" picture at 16 x 16 (aspect kept), made once.
std::shared_ptr<gfx::Image> smallLollipop() {
    static const std::shared_ptr<gfx::Image> image = [] {
        auto original = ImageResource::imageForKey("lollipop");
        return original ? ImageQVAdd::imageByResizeToSize(original, {16, 16}, ui::ContentMode::ScaleAspectFit) : nullptr;
    }();
    return image;
}

bool hasComments(const QVFGFeedItem& item) { return item.comments && !item.comments->empty(); }

} // namespace

double QVFGLayout::screenWidth() {
    const auto& settings = base::DeviceSettings::shared();
    return std::min(settings.screenWidth(), settings.screenHeight());
}

std::shared_ptr<QVFGLayout> QVFGLayout::layoutWithType(std::uint64_t type, std::uint64_t style, base::ObjectPtr item) {
    auto layout = std::make_shared<QVFGLayout>();
    layout->type_ = type;
    layout->style_ = style;
    layout->item_ = std::move(item);
    layout->doLayout();
    return layout;
}

std::uint64_t QVFGLayout::layoutTypeFromFeedType(std::uint64_t feedType) {
    static constexpr std::uint64_t kTable[] = {1, 0, 0, 2, 0, 3, 10, 0, 0, 0, 4};
    if (feedType < 1 || feedType > 11) return 0;
    return kTable[feedType - 1];
}

std::shared_ptr<gfx::Image> QVFGLayout::imageForRole(std::uint64_t role) {
    if (role & 2) return ImageResource::imageForKey("admin_mark");
    if (role & 4) return ImageResource::imageForKey("icon_bo");
    if (role & 8) return ImageResource::imageForKey("marker_super_fans");
    if (role & 16) return ImageResource::imageForKey("icon_guan");
    return nullptr;
}

gfx::Size QVFGLayout::imageSizeForSingle(gfx::Size size) {
    double w = size.width, h = size.height;
    // Sides clamped to 2:1 (a zero side counts as an infinitely long other one).
    const bool tooWide = h > 0 ? w / h > 2 : w > 0;
    if (tooWide) w = 2 * h;
    const bool tooTall = w > 0 ? h / w > 2 : h > 0;
    if (tooTall) h = 2 * w;
    const float m = static_cast<float>(std::max(w, h));
    if (m > 1) {
        const double scale = screenWidth() * 0.5 / m;
        w *= scale;
        h *= scale;
    }
    return {std::ceil(std::max(w, 10.0)), std::ceil(std::max(h, 10.0))};
}

gfx::Size QVFGLayout::imageSizeForMulti() {
    const double side = (screenWidth() - 24 + 3) / 3 - 3;
    return {side, side};
}

std::shared_ptr<typeset::AttributedString> QVFGLayout::textForString(
    std::optional<std::string_view> text, const gfx::Color& textColor, std::optional<std::string_view> name,
    std::optional<std::string_view> reply, const gfx::Color& nameColor, const std::shared_ptr<const typeset::Font>& font,
    std::uint64_t role, std::uint64_t level, std::uint64_t levelType, bool iconFirst) {
    const bool hasText = text && !text->empty();
    const bool hasName = name && !name->empty();
    const bool hasReply = reply && !reply->empty();
    if (!hasText && !hasName && !hasReply) return nullptr;
    const auto useFont = font ? font : typeset::Font::systemFont(12);
    const gfx::Color joinColor = layoutHex("414141");
    auto colored = [](std::string_view words, const gfx::Color& color) {
        auto part = typeset::AttributedString::make(words);
        QVTextSetColor(*part, color, {0, part->length()});
        return part;
    };

    std::shared_ptr<typeset::AttributedString> namePart;
    if (hasName) {
        namePart = colored(*name, nameColor);
        std::vector<std::shared_ptr<gfx::Image>> badges;
        if (auto roleBadge = imageForRole(role)) badges.push_back(roleBadge);
        if (level != 0) {
            if (auto levelBadge = LevelImageManager::getLevelImage(static_cast<std::int64_t>(level),
                                                                   static_cast<std::int64_t>(levelType)))
                badges.push_back(levelBadge);
        }
        const typeset::AttributedString space(" ");
        if (iconFirst) {
            // Level then role, each put in front: role, level, name.
            for (auto it = badges.rbegin(); it != badges.rend(); ++it) {
                auto run = badge(*it, useFont);
                if (!run) continue;
                namePart->insert(0, space);
                namePart->insert(0, *run);
            }
        } else {
            for (const auto& image : badges) {
                auto run = badge(image, useFont);
                if (!run) continue;
                namePart->append(space);
                namePart->append(*run);
            }
        }
    }

    std::shared_ptr<typeset::AttributedString> bodyPart;
    if (hasText) {
        bodyPart = QVRichTextParser::parserForComment()->parse(*text);
        if (bodyPart) QVTextSetColor(*bodyPart, textColor, {0, bodyPart->length()});
    }

    auto result = std::make_shared<typeset::AttributedString>();
    if (hasName && hasReply) {
        result->append(*namePart);
        result->append(*colored(" 回复 ", joinColor));
        result->append(*colored(*reply, nameColor));
        result->append(*colored("：", nameColor));
        if (bodyPart) result->append(*bodyPart);
    } else if (hasName) {
        result->append(*namePart);
        if (bodyPart) {
            result->append(*colored("：", nameColor));
            result->append(*bodyPart);
        }
    } else if (hasReply) {
        result->append(*colored("回复 ", joinColor));
        result->append(*colored(*reply, nameColor));
        result->append(*colored("：", nameColor));
        if (bodyPart) result->append(*bodyPart);
    } else if (bodyPart) {
        result->append(*bodyPart);
    }
    QVTextSetFont(*result, useFont, {0, result->length()});
    return result;
}

void QVFGLayout::doLayout() {
    height_ = 0;
    richName_ = nullptr;
    richText_ = nullptr;
    const double W = screenWidth();
    switch (type_) {
    case kTypeNormal: {
        auto post = base::as<QVFGFeedNormalItem>(item_);
        if (!post) return;
        const bool compact = isEmpty(post->avatarURL) && !(post->isFake && post->sendStatus == QVFGFeedItem::kSendFailed);
        richName_ = nameLayout(post->name, layoutHex("414141"), compact ? 13 : 14, {200, 30});
        const bool anchorsOwn = post->postUid && post->anchorId && post->postUid->utf8() == post->anchorId->utf8();
        richText_ = bodyLayout(post->text, anchorsOwn, W - 24);
        double pictures = 0;
        const std::size_t count = post->photos.size();
        const double side = imageSizeForMulti().width;
        if (count == 1) {
            const auto& photo = post->photos.front();
            pictures = imageSizeForSingle(photo ? photo->thumbSize : gfx::Size{}).height + 5;
        } else if (count >= 2 && count <= 3) {
            pictures = side + 5;
        } else if (count >= 4 && count <= 6) {
            pictures = 2 * side + 3 + 5;
        } else if (count >= 7) {
            pictures = 3 * side + 6 + 5;
        }
        const double header = compact ? 36 : 70;
        double body = 0;
        if (richText_) {
            if (richText_->lineCount() >= 4 && style_ == kStyleList)
                body = richText_->heightForLineCount(3) + 5 + 23 + 5;
            else
                body = richText_->size().height + 5;
        }
        height_ = std::ceil(pictures + header + body + 5);
        return;
    }
    case kTypeMood: {
        auto mood = base::as<QVFGFeedMoodItem>(item_);
        if (!mood) return;
        const bool compact = isEmpty(mood->avatarURL) && !(mood->isFake && mood->sendStatus == QVFGFeedItem::kSendFailed);
        // A 14-point line is a little over 20 points high in our fonts: a box
        // of 20 would fit no line and the name would never show.
        richName_ = nameLayout(mood->name, layoutHex("414141"), compact ? 12 : 14, {200, 30});
        richText_ = bodyLayout(mood->text, true, W - 24 - 15 - 60);
        const double text = textHeight(richText_);
        const double block = text > 60 ? text + 10 : 70;
        double h = (compact ? 36 : 70) + block;
        if (style_ != kStyleList) h += 21 + 11;  // the source line
        height_ = std::ceil(h + 12);
        return;
    }
    case kTypeCheckin: {
        auto board = base::as<QVFGFeedCheckinItem>(item_);
        if (!board) return;
        if (!board->isToday) {
            height_ = 171;
            return;
        }
        const std::size_t users = board->users.size();
        double h = 34 + 56.0 * static_cast<double>(std::min<std::size_t>(users, 3)) +
                   25.0 * static_cast<double>(users > 3 ? users - 3 : 0);
        if (board->isCurUserNeedShowAppend()) h += 50;
        height_ = std::ceil(h + 8 + 11);
        return;
    }
    case kTypeCheckinRank:
        height_ = item_ ? 379 : 0;
        return;
    case kTypeComment: {
        auto comment = base::as<QVFGCommentItem>(item_);
        if (!comment) return;
        if (comment->isSeeMore) {
            height_ = 31;
            return;
        }
        if (isEmpty(comment->text)) return;
        auto text = textForString(comment->text->view(), layoutHex("414141"), viewOf(comment->name), viewOf(comment->toName),
                                  layoutHex("828282"), typeset::Font::systemFont(13), 0, 0, 1, false);
        richText_ = text ? QVRichTextLayout::layoutWithText(text, {W - 24, kUnbounded}) : nullptr;
        height_ = std::ceil(textHeight(richText_) + 12);
        return;
    }
    case kTypeRewardLabel: {
        auto post = base::as<QVFGFeedItem>(item_);
        height_ = post && hasComments(*post) ? 20 : 25;
        return;
    }
    case kTypeRewardRank:
        height_ = 149;
        return;
    case kTypeToolbar:
        height_ = 49;
        return;
    case kTypeDetailUser: {
        const auto nameFont = typeset::Font::systemFont(12);
        const auto bodyFont = typeset::Font::systemFont(14);
        const gfx::Color dark = layoutHex("2d2d2d");
        const gfx::Size bodyFit{W - 24 - 12 - 35, kUnbounded};
        auto userName = [&](const std::shared_ptr<base::String>& name) {
            if (isEmpty(name)) return;
            auto text = textForString(std::nullopt, dark, name->view(), std::nullopt, dark, nameFont, 0, 0, 1, false);
            if (text) richName_ = QVRichTextLayout::layoutWithText(text, {kUnbounded, kUnbounded});
        };
        double lower = 0;
        if (auto like = base::as<QVFGLikeItem>(item_)) {
            userName(like->userName);
            auto text = textForString("喜欢了这条动态", dark, std::nullopt, std::nullopt, dark, bodyFont, 0, 0, 1, false);
            richText_ = QVRichTextLayout::layoutWithText(text, bodyFit);
        } else if (auto comment = base::as<QVFGCommentItem>(item_)) {
            userName(comment->name);
            auto text = textForString(viewOf(comment->text), dark, std::nullopt, viewOf(comment->toName),
                                      gfx::Color::fromWhite(0.505), bodyFont, 0, 0, 1, false);
            if (text) richText_ = QVRichTextLayout::layoutWithText(text, bodyFit);
        } else if (auto reward = base::as<QVFGRewardItem>(item_)) {
            userName(reward->userName);
            const std::string prefix = reward->showThanks ? "又有收益到账啦，TA赞助了 " : "赞助 ";
            const std::int64_t lollipops = std::max<std::int64_t>(reward->count, 0);
            const std::string appended =
                " x " + NumberQVAdd::wrappedDescription(*base::Number::make(static_cast<long long>(lollipops)));
            auto text = typeset::AttributedString::make(prefix);
            if (auto image = smallLollipop()) {
                auto delegate = std::make_shared<QVRichTextRunDelegate>();
                delegate->setObject(image);
                delegate->setWidth(image->size().width);
                delegate->setAscent(14);
                delegate->setDescent(0);
                text->append(*delegate->attrString());
            }
            const std::size_t tail = text->length();
            text->append(appended);
            QVTextSetColor(*text, dark, {0, text->length()});
            if (text->length() > tail + 2) QVTextSetColor(*text, layoutHex("f07780"), {tail + 2, text->length() - tail - 2});
            QVTextSetFont(*text, bodyFont, {0, text->length()});
            richText_ = QVRichTextLayout::layoutWithText(text, bodyFit);
            lower = 3;
        }
        height_ = textHeight(richText_) + 51 + 12 - lower;
        return;
    }
    case kTypeNotice: {
        auto notice = base::as<base::String>(item_);
        if (isEmpty(notice)) return;
        height_ = std::ceil(heightForFont(notice->view(), typeset::Font::systemFont(13.5), W - 24 - 50) + 30);
        return;
    }
    case kTypeCheckinSingle:
        height_ = 62;
        return;
    case kTypeRetry:
    case kTypeLoadMore:
        height_ = 50;
        return;
    default:
        return;
    }
}

void QVFGLayout::doRefreshActions(const std::shared_ptr<QVFGEnterInfo>& enterInfo) {
    const std::uint64_t allow = enterInfo ? enterInfo->allow : 0;
    const std::string anchorId = enterInfo && enterInfo->anchorId ? *enterInfo->anchorId : std::string();
    const std::string viewer = viewerId();
    auto isViewer = [&](const std::shared_ptr<base::String>& uid) { return !viewer.empty() && sameId(uid, viewer); };
    auto isAnchor = [&](const std::shared_ptr<base::String>& uid) { return !anchorId.empty() && sameId(uid, anchorId); };
    std::uint64_t actions = 0;
    switch (type_) {
    case kTypeComment:
    case kTypeDetailUser: {
        auto comment = base::as<QVFGCommentItem>(item_);
        if (!comment || comment->isSeeMore) break;
        actions |= kActionCopy;
        if (isViewer(comment->uid) || (allow & kAllowDelete)) actions |= kActionDelete;
        if (!isViewer(comment->uid) && !isAnchor(comment->uid) && (allow & kAllowKickOut)) actions |= kActionKickOut;
        break;
    }
    case kTypeNormal:
    case kTypeMood: {
        auto post = base::as<QVFGFeedItem>(item_);
        if (!post) break;
        std::shared_ptr<base::String> postUid, text;
        if (auto normal = base::as<QVFGFeedNormalItem>(item_)) {
            postUid = normal->postUid;
            text = normal->text;
        } else if (auto mood = base::as<QVFGFeedMoodItem>(item_)) {
            postUid = mood->postUid;
            text = mood->text;
        }
        actions |= kActionReport;
        if (allow & kAllowDelete) actions |= kActionDelete;
        if (!isViewer(postUid) && !isAnchor(postUid) && (allow & kAllowKickOut)) actions |= kActionKickOut;
        if (!isEmpty(text)) actions |= kActionCopy;
        if (post->isFake && post->sendStatus == QVFGFeedItem::kSendFailed) actions |= kActionDelete;
        break;
    }
    default:
        break;
    }
    actions_ = actions;
}
