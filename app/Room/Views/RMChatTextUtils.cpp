#include "app/Room/Views/RMChatTextUtils.h"

#include <charconv>

#include "app/FansGroup/QVActiveMedalImageView.h"
#include "app/FansGroup/QVCommunityMedalManager.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Room/Views/RMChatImageViewAttachment.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextRunDelegate.h"
#include "platform/base/Array.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/ImageView.h"
#include "platform/webimage/ImageManager.h"

namespace {

constexpr std::int64_t kChatUtilsScaleToFill = static_cast<std::int64_t>(ui::ContentMode::ScaleToFill);
constexpr std::int64_t kChatUtilsCenter = static_cast<std::int64_t>(ui::ContentMode::Center);

std::string chatUtilsDescribe(const base::ObjectPtr& value) {
    if (auto text = base::as<base::String>(value)) return text->utf8();
    if (auto number = base::as<base::Number>(value)) return number->stringValue();
    return {};
}

std::shared_ptr<typeset::AttributedString> chatUtilsSpace() {
    return typeset::AttributedString::make(" ", typeset::TextAttributes(typeset::Font::systemFont(10), std::nullopt));
}

// `view` drawn `height` high: scaled about its centre inside a plain view of
// the scaled size, or itself when no scaling is needed.
std::shared_ptr<typeset::AttributedString> chatUtilsScaledViewAttachment(const std::shared_ptr<ui::View>& view,
                                                                         double height) {
    const gfx::Size natural = view->bounds().size;
    if (natural.height <= 0 || height <= 0) return nullptr;
    const double s = height / natural.height;
    const gfx::Size scaled{natural.width * s, height};
    std::shared_ptr<ui::View> content = view;
    if (s != 1) {
        view->setTransform(gfx::AffineTransform::scale(s, s));
        auto holder = ui::View::create({0, 0, scaled.width, scaled.height});
        view->setCenter({scaled.width / 2, scaled.height / 2});
        holder->addSubview(view);
        content = holder;
    }
    auto font = typeset::Font::systemFont(height);
    return QVTextAttachmentStringWithContent(content, kChatUtilsCenter, scaled, font.get(),
                                             QVTextVerticalAlignmentCenter);
}

} // namespace

std::shared_ptr<typeset::AttributedString> RMChatTextUtils::attachmentWithImageURL(
    const std::string& url, gfx::Size size, const std::shared_ptr<const typeset::Font>& font) {
    if (url.empty()) return nullptr;
    auto& images = webimage::ImageManager::shared();
    const std::string key = images.cacheKey(url);
    std::shared_ptr<gfx::Image> cached = images.imageFromMemoryCache(key);
    if (!cached && images.diskImageExists(key)) cached = images.imageFromDiskCache(key);
    if (cached)
        return QVTextAttachmentStringWithContent(cached, kChatUtilsScaleToFill, size, font.get(),
                                                 QVTextVerticalAlignmentCenter);
    auto text = typeset::AttributedString::make(u"\uFFFC");
    const base::Range all{0, text->length()};
    QVTextSetTextAttachment(*text, RMChatImageViewAttachment::attachmentWithImageURL(url, size), all);
    // Centred on the font's middle (its descender counts negative).
    auto delegate = std::make_shared<QVTextRunDelegate>();
    delegate->width = size.width;
    const double ascender = font ? font->ascent() : 0;
    const double descender = font ? -font->descent() : 0;
    delegate->ascent = size.height / 2 + (ascender + descender) / 2;
    delegate->descent = size.height - delegate->ascent;
    if (delegate->descent < 0) {
        delegate->descent = 0;
        delegate->ascent = size.height;
    }
    QVTextSetRunDelegate(*text, delegate->CTRunDelegate(), all);
    return text;
}

std::shared_ptr<typeset::AttributedString> RMChatTextUtils::attachmentMedalID(const base::ObjectPtr& medalId,
                                                                              const std::string& roomId, double size) {
    const std::string id = chatUtilsDescribe(medalId);
    if (id.empty()) return nullptr;
    const std::uint64_t type = QVCommunityMedalManager::getMedalType(id);
    if (type == 1 || type == 4) {
        auto url = QVCommunityMedalManager::getMedalImageUrl(id);
        if (!url || url->utf8().empty()) return nullptr;
        return attachmentWithImageURL(url->utf8(), {4 * size / 3, size}, typeset::Font::systemFont(size));
    }
    if (type == 2) {
        auto badge = QVCommunityMedalManager::getMedalImageViewById(id, roomId);
        if (!badge) return nullptr;
        return chatUtilsScaledViewAttachment(badge, size);
    }
    return nullptr;
}

std::shared_ptr<typeset::AttributedString> RMChatTextUtils::attachmentMedalIDs(
    const std::shared_ptr<const base::Array>& medals, const std::string& roomId, double size) {
    if (!medals || medals->count() == 0) return nullptr;
    base::ObjectPtr lastImage, lastDrawn;
    for (std::size_t n = medals->count(); n-- > 0;) {
        const auto& id = medals->objectAtIndex(n);
        const std::uint64_t type = QVCommunityMedalManager::getMedalType(chatUtilsDescribe(id));
        if (type == 2 && !lastDrawn) lastDrawn = id;
        if (type == 1 && !lastImage) lastImage = id;
    }
    auto image = lastImage ? attachmentMedalID(lastImage, roomId, size) : nullptr;
    auto drawn = lastDrawn ? attachmentMedalID(lastDrawn, roomId, size) : nullptr;
    if (!image && !drawn) return nullptr;
    if (!drawn) return image;
    auto text = std::make_shared<typeset::AttributedString>();
    if (image) text->append(*image);
    text->append(*drawn);
    text->append(*chatUtilsSpace());
    return text;
}

std::shared_ptr<typeset::AttributedString> RMChatTextUtils::attachmentLevelID(const base::ObjectPtr& levelId,
                                                                              std::int64_t levelType,
                                                                              const std::string&, double size) {
    const std::string level = chatUtilsDescribe(levelId);
    if (level.empty() || levelType != 1) return nullptr;
    std::int64_t value = 0;
    std::from_chars(level.data(), level.data() + level.size(), value);
    auto image = LevelImageManager::getLevelImage(value, 1);
    if (!image || image->size().height <= 0) return nullptr;
    auto imageView = ui::ImageView::create(image);
    imageView->setFrame({0, 0, image->size().width, image->size().height});
    auto badge = chatUtilsScaledViewAttachment(imageView, size);
    if (!badge) return nullptr;
    badge->append(*chatUtilsSpace());
    return badge;
}

std::shared_ptr<typeset::AttributedString> RMChatTextUtils::attachmentRedEnvelopeWithSize(gfx::Size size) {
    auto image = ImageResource::imageForKey("envelope_user");
    if (!image) return nullptr;
    auto imageView = ui::ImageView::create(image);
    imageView->setFrame({0, 0, size.width, size.height - 10});
    imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView->setClipsToBounds(true);
    auto font = typeset::Font::systemFont(size.height / 4.4);
    auto picture = QVTextAttachmentStringWithContent(imageView, kChatUtilsCenter, size, font.get(),
                                                     QVTextVerticalAlignmentTop);
    auto text = chatUtilsSpace();
    text->append(*picture);
    return text;
}
