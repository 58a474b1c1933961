#include "app/FansGroup/Community/QVCommunityLevelObject.h"

#include <cstdio>

#include "app/FansGroup/Community/CommunityText.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"

QV_REGISTER_CLASS(QVCommunityLevelObject,
                  QV_PROPERTY(levelNumber),
                  QV_PROPERTY(currentExperience),
                  QV_PROPERTY(nextExperience),
                  QV_PROPERTY(upgradePal),
                  QV_PROPERTY(pami),
                  QV_PROPERTY(currentNumberOfPeople),
                  QV_PROPERTY(numberNeededOfPeople))

namespace {

bool levelNonEmpty(const base::ObjectPtr& value) {
    auto dictionary = std::dynamic_pointer_cast<base::Dictionary>(value);
    return dictionary && dictionary->count() > 0;
}

double levelNumber(const ModelValueDictionary& values, std::string_view key) {
    auto number = numberForKey(values, key);
    return number ? number->doubleValue() : 0;
}

std::uint64_t levelCount(const ModelValueDictionary& values, std::string_view key) {
    auto number = numberForKey(values, key);
    return number ? number->unsignedLongLongValue() : 0;
}

std::shared_ptr<typeset::AttributedString> levelColoured(const std::string& text, const std::string& inner) {
    auto made = typeset::AttributedString::make(text);
    made->setForegroundColor(base::Range{0, made->length()}, gfx::Color::fromRgb(0x2D2D2D));
    communityColorFirst(*made, inner, gfx::Color::fromRgb(0xF39700));
    return made;
}

std::string levelPrintf(const char* format, double a, double b) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

} // namespace

void QVCommunityLevelObject::updataWithInitDictionary(const base::ObjectPtr& data) {
    if (!levelNonEmpty(data)) return;
    auto body = std::dynamic_pointer_cast<base::Dictionary>(data)->objectForKey("body");
    if (!levelNonEmpty(body)) return;
    const ModelValueDictionary values(body);
    levelNumber = levelCount(values, "l");
    currentExperience = ::levelNumber(values, "exp");
    nextExperience = ::levelNumber(values, "nexp");
    upgradePal = ::levelNumber(values, "pal");
    const double share = ::levelNumber(values, "pami");
    pami = share > 0 ? static_cast<std::uint64_t>(share) : 0;
    currentNumberOfPeople = levelCount(values, "p");
    numberNeededOfPeople = levelCount(values, "np");
}

void QVCommunityLevelObject::updataWithDictionary(const base::ObjectPtr& body) {
    if (!levelNonEmpty(body)) return;
    currentExperience = ::levelNumber(ModelValueDictionary(body), "exp");
}

std::shared_ptr<typeset::AttributedString> QVCommunityLevelObject::honorAttributedText() const {
    const std::string inner = levelPrintf("%.0f/%.0f", currentExperience, nextExperience);
    return levelColoured(communityFormat("升级需荣誉值：%@", {inner}), inner);
}

std::shared_ptr<typeset::AttributedString> QVCommunityLevelObject::upgradeAttributedText() const {
    const std::string inner =
        std::to_string(currentNumberOfPeople) + "/" + std::to_string(numberNeededOfPeople);
    char pal[32];
    std::snprintf(pal, sizeof pal, "%0.f", upgradePal);
    return levelColoured(communityFormat("升级需活跃LV%0.f及以上用户：%@人", {pal, inner}), inner);
}

std::string QVCommunityLevelObject::levelText() const { return "LV." + std::to_string(levelNumber); }

std::shared_ptr<gfx::Image> QVCommunityLevelObject::levelIcon() const {
    return ImageResource::QVImageNamed("community_level_icon");
}
