#include "app/Room/Views/QVLHChatViewLayout.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextParser.h"
#include "app/Emoticons/QVRichTextRunDelegate.h"
#include "app/FansGroup/QVActiveMedalImageView.h"
#include "app/FansGroup/QVCommunityMedalManager.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/QVLHMessageTypes.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Screen.h"
#include "platform/webimage/ImageManager.h"

namespace {

constexpr gfx::Color kLayoutGrey = gfx::Color::fromRgb(0x828282);
constexpr gfx::Color kLayoutDark = gfx::Color::fromRgb(0x2D2D2D);
constexpr gfx::Color kLayoutHighlight = gfx::Color::fromRgb(0xF39700);
constexpr gfx::Color kLayoutGold = gfx::Color::fromRgb(0xE5B041);  // RGB (229, 176, 65)

std::shared_ptr<const typeset::Font> layoutFont() {
    return typeset::Font::systemFont(QVLHChatViewLayout::kFontSize);
}

// A value as "%@" formats it: texts as they are, numbers by their description.
std::string layoutDescribe(const base::ObjectPtr& value) {
    if (auto text = std::dynamic_pointer_cast<base::String>(value)) return text->utf8();
    if (auto number = std::dynamic_pointer_cast<base::Number>(value)) return number->stringValue();
    return {};
}

std::string layoutField(const std::shared_ptr<const base::Dictionary>& item, std::string_view key) {
    if (!item) return {};
    return layoutDescribe(item->objectForKey(key));
}

std::shared_ptr<typeset::AttributedString> layoutColored(const std::string& text, std::optional<gfx::Color> color) {
    auto attributed = typeset::AttributedString::make(text);
    if (color) attributed->setForegroundColor({0, attributed->length()}, color);
    return attributed;
}

// A picture scaled to the 14-point line, then one blank, at the start.
void layoutInsertImage(typeset::AttributedString& target, const std::shared_ptr<gfx::Image>& image) {
    if (!image || image->size().height <= 0) return;
    const double scale = QVLHChatViewLayout::kFontSize / image->size().height;
    auto delegate = QVRichTextRunDelegate::delegateWithImage(image);
    delegate->setWidth(image->size().width * scale + 2);
    delegate->setAscent(image->size().height * scale - 1);
    delegate->setDescent(2);
    typeset::AttributedString piece(*delegate->attrString());
    piece.append(typeset::AttributedString(" ", typeset::TextAttributes(layoutFont(), std::nullopt)));
    target.insert(0, piece);
}

bool layoutIsAnchor(const std::string& userId) {
    auto house = SocketIOCenter::getInstance().currentLiveHouseAs<RoomObject>();
    if (!house || userId.empty()) return false;
    auto anchor = house->anchorUserID();
    return anchor && anchor->utf8() == userId;
}

} // namespace

bool QVLHChatViewLayout::canLayoutWithMessageType(std::uint64_t type) {
    static const std::set<std::uint64_t> types{1, 3, 10, 13, 14, 15, 16, 18, 19, 21};
    return types.count(type) > 0;
}

double QVLHChatViewLayout::textWidth() { return ui::Screen::main().bounds().width() - 26 - 36; }

std::shared_ptr<QVLHChatViewLayout> QVLHChatViewLayout::layoutWithMessage(
    const std::shared_ptr<const base::Dictionary>& message, std::uint64_t type, const std::string& roomId) {
    auto layout = std::make_shared<QVLHChatViewLayout>();
    layout->item = message;
    layout->layoutType = type;
    layout->roomid = roomId;
    layout->doLayout();
    return layout;
}

std::shared_ptr<const typeset::AttributedString> QVLHChatViewLayout::text() const {
    return richText ? richText->text() : nullptr;
}

void QVLHChatViewLayout::doLayout() {
    // Peers' texts show without control characters and within a few lines.
    const std::string nick = ToolsHelper::displayText(layoutField(item, "n"), ToolsHelper::kShownNameWidth);
    auto name = layoutColored(nick, kLayoutGrey);
    const std::size_t k = name->length();
    appendOms(*name, item ? item->objectForKey("oms") : nullptr, roomid);
    if (integerForKey(item, "gf") != 1) {
        if (const auto level = longLongForKey(item, "l"); level >= 1)
            layoutInsertImage(*name, LevelImageManager::getLevelImage(level, 1));
        if (const auto anchorLevel = longLongForKey(item, "al"); anchorLevel >= 1)
            layoutInsertImage(*name, LevelImageManager::getLevelImage(anchorLevel, 0));
    }
    name->setFont({0, name->length()}, layoutFont());
    nameStrRange = {name->length() - k, k};
    targetNameStrRange = {0, 0};
    nameStr = name;

    auto text = std::make_shared<typeset::AttributedString>(*name);
    appendMessage(*text);
    text->setFont({0, text->length()}, layoutFont());
    if (layoutType == kQVLHMessageChat &&
        (integerForKey(item, "gf") == 1 || layoutIsAnchor(layoutField(item, "i"))))
        text->setForegroundColor({0, text->length()}, kLayoutHighlight);

    richText = QVRichTextLayout::layoutWithText(text, {textWidth(), 9999});
    const double textHeight = richText ? richText->size().height : 0;
    height = std::ceil(std::max(textHeight + 10, kMinimumHeight));
}

void QVLHChatViewLayout::appendMessage(typeset::AttributedString& text) {
    switch (layoutType) {
    case kQVLHMessageChat: {
        text.append(*layoutColored(": ", kLayoutGrey));
        auto parser = QVRichTextParser::parserForLiveHouseWithEx(true);
        const std::string line = ToolsHelper::displayText(layoutField(item, "m"), ToolsHelper::kShownLineWidth);
        if (auto parsed = parser->parse(line)) {
            parsed->setForegroundColor({0, parsed->length()}, kLayoutDark);
            text.append(*parsed);
        }
        hasAvatar = true;
        break;
    }
    case kQVLHMessageEnter: {
        auto welcome = layoutColored("欢迎 “", kLayoutGrey);
        text.insert(0, *welcome);
        nameStrRange.location += welcome->length();
        text.append(*layoutColored("” 进入频道", kLayoutGrey));
        hasAvatar = false;
        break;
    }
    case kQVLHMessageGift: {
        auto gift = GiftCacheManager::shareInstance().getGiftObjectForkey(layoutField(item, "g"));
        const std::string giftName = gift && gift->giftName ? gift->giftName->utf8() : std::string();
        const std::string count = layoutField(item, "q");
        auto house = SocketIOCenter::getInstance().currentLiveHouseAs<RoomObject>();
        const bool namesReceiver = house && house->lhType() == 9;
        if (namesReceiver || layoutIsAnchor(layoutField(item, "i"))) {
            text.append(*layoutColored(namesReceiver ? " 赠送 " : " 回赠礼物给 ", kLayoutDark));
            auto receiver = layoutColored(layoutField(item, "tn"), kLayoutGrey);
            targetNameStrRange = {text.length(), receiver->length()};
            text.append(*receiver);
            text.append(*layoutColored(": " + giftName + "X" + count + " ", kLayoutDark));
        } else {
            text.append(*layoutColored(" 赠送" + giftName + "X" + count + " ", kLayoutDark));
        }
        // The gift's picture: 19 points square (the font's size + 5).
        const double side = kFontSize + 5;
        auto picture = QVWebImageView::create({0, 0, side, side});
        picture->setClipsToBounds(true);
        picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        picture->setImageWithURL(gift && gift->giftLargeImageUrl ? gift->giftLargeImageUrl->utf8() : std::string(),
                                 ImageResource::imageForKey("present_default"), nullptr);
        auto delegate = QVRichTextRunDelegate::delegateWithView(picture);
        delegate->setWidth(side + 2);
        delegate->setAscent(side - 1);
        delegate->setDescent(4.5);
        text.append(*delegate->attrString());
        hasAvatar = true;
        break;
    }
    case kQVLHMessagePatronus: {
        auto parser = QVRichTextParser::parserForLiveHouseWithEx(true);
        if (auto parsed = parser->parse(std::string_view(" 为心爱的主播开通了守护！"))) {
            parsed->setForegroundColor({0, parsed->length()}, kLayoutDark);
            text.append(*parsed);
        }
        hasAvatar = true;
        break;
    }
    case kQVLHMessagePromoteManager:
    case kQVLHMessageDegradeManager:
    case kQVLHMessageKickoutV2:
    case kQVLHMessageBanSpeak:
        text.append(*layoutColored(
            " " + ToolsHelper::displayText(layoutField(item, "m"), ToolsHelper::kShownLineWidth), kLayoutGrey));
        hasAvatar = false;
        break;
    case kQVLHMessageGrabedRedpack: {
        const std::string amount = ToolsHelper::shortPrice(longLongForKey(item, "c")) + "星币";
        auto part = typeset::AttributedString::make(" 抢到" + amount + "红包.");
        text.append(*part);
        const std::size_t amountLength = typeset::AttributedString(amount).length();
        text.setForegroundColor({text.length() - amountLength - 3, amountLength}, kLayoutGold);
        hasAvatar = false;
        break;
    }
    case kQVLHMessageCommunityTask: {
        const std::string task = layoutField(item, "im");
        std::string shown;
        if (integerForKey(item, "s") == 1) {
            std::vector<std::string> parts;
            std::size_t from = 0;
            for (;;) {
                const std::size_t bar = task.find('|', from);
                parts.push_back(task.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
                if (bar == std::string::npos) break;
                from = bar + 1;
            }
            if (parts.size() == 4) shown = parts[0] + parts[2];
        } else {
            shown = task;
        }
        text.append(*layoutColored(shown, kLayoutGrey));
        hasAvatar = false;
        break;
    }
    default:
        break;
    }
}

void QVLHChatViewLayout::appendOms(typeset::AttributedString& name, const std::shared_ptr<const base::Object>& oms,
                                   const std::string& roomId) {
    auto list = std::dynamic_pointer_cast<const base::Array>(oms);
    if (!list) return;
    int pictureMedalsOfTypeFour = 0;
    for (std::size_t n = list->count(); n-- > 0;) {
        const std::string medalId = layoutDescribe(list->objectAtIndex(n));
        const std::uint64_t type = QVCommunityMedalManager::getMedalType(medalId);
        if (type == 4 && ++pictureMedalsOfTypeFour > 2) continue;  // the list's last two only
        if (type == 2) {
            auto badge = QVCommunityMedalManager::getMedalImageViewById(medalId, roomId);
            if (!badge) continue;
            auto delegate = QVRichTextRunDelegate::delegateWithView(badge);
            delegate->setWidth(badge->frame().width() + 2);
            delegate->setAscent(badge->frame().height() - 1);
            delegate->setDescent(2);
            name.insert(0, *delegate->attrString());
            continue;
        }
        auto url = QVCommunityMedalManager::getMedalImageUrl(medalId);
        if (!url || url->utf8().empty()) continue;
        layoutInsertImage(name, getOmsImage(url->utf8()));
    }
}

std::shared_ptr<gfx::Image> QVLHChatViewLayout::getOmsImage(const std::string& url) {
    auto& images = webimage::ImageManager::shared();
    const std::string key = images.cacheKey(url);
    if (auto cached = images.imageFromMemoryCache(key)) return cached;
    if (images.diskImageExists(key))
        if (auto onDisk = images.imageFromDiskCache(key)) return onDisk;
    std::weak_ptr<QVLHChatViewLayout> weak = std::static_pointer_cast<QVLHChatViewLayout>(self());
    images.loadImage(url, webimage::ImageManager::RetryFailed,
                     [weak](std::shared_ptr<gfx::Image> image, std::optional<base::Error>, webimage::CacheKind,
                            const std::string&) {
                         auto layout = weak.lock();
                         if (!layout || !image) return;
                         layout->doLayout();
                         if (auto delegate = layout->layoutDelegate.lock()) delegate->didLayoutUpdate(*layout);
                     });
    return ImageResource::imageForKey("oms_default");
}
