#include "app/FansGroup/Community/QVCommunityHotCricleObject.h"

#include "app/FansGroup/Community/CommunityText.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"

QV_REGISTER_CLASS(QVCommunityHotCricleObject,
                  QV_PROPERTY(myNumber),
                  QV_PROPERTY(isGot),
                  QV_PROPERTY(isFollowing),
                  QV_PROPERTY(isMeetTheConditions),
                  QV_PROPERTY(todayResidueNumber),
                  QV_PROPERTY(message, base::attr::copy),
                  QV_PROPERTY(showAnimation),
                  QV_PROPERTY(animateText, base::attr::copy))
QV_REGISTER_CLASS(QVCommunityHotCircleSendObject, QV_PROPERTY(isTaskOpened), QV_PROPERTY(hotCircleObject))

namespace {

// A negative number keeps the field; any other value, or none, is taken.
template <class T, class Convert>
void hotCircleMerge(const ModelValueDictionary& values, std::string_view key, T& field, Convert convert) {
    auto number = numberForKey(values, key);
    if (number && number->doubleValue() < 0) return;
    field = number ? convert(*number) : T{};
}

std::uint64_t hotCircleCount(const base::Number& number) { return number.unsignedLongLongValue(); }
bool hotCircleFlag(const base::Number& number) { return number.boolValue(); }

bool hotCircleNonEmpty(const ModelValueDictionary& values) { return values.get() && values.get()->count() > 0; }

} // namespace

void QVCommunityHotCricleObject::setTodayNumber(std::uint64_t value) {
    if (value == todayNumber_) return;
    todayNumber_ = value;
    tomorromNumber_ = value;
}

void QVCommunityHotCricleObject::mergeCounts(const base::ObjectPtr& body) {
    const ModelValueDictionary values(body);
    std::uint64_t today = todayNumber_;
    hotCircleMerge(values, "c", today, hotCircleCount);
    setTodayNumber(today);
    hotCircleMerge(values, "t", myNumber, hotCircleCount);
    hotCircleMerge(values, "f", isGot, hotCircleFlag);
}

void QVCommunityHotCricleObject::mergeRest(const base::ObjectPtr& body) {
    const ModelValueDictionary values(body);
    hotCircleMerge(values, "a", isFollowing, hotCircleFlag);
    hotCircleMerge(values, "l", isMeetTheConditions, hotCircleFlag);
    hotCircleMerge(values, "pc", todayResidueNumber, hotCircleCount);
    message = stringForKey(values, "msg");
}

void QVCommunityHotCricleObject::updateWithInitDictionary(const base::ObjectPtr& data) {
    const ModelValueDictionary outer(data);
    if (!hotCircleNonEmpty(outer)) return;
    auto body = outer.get()->objectForKey("body");
    if (!hotCircleNonEmpty(ModelValueDictionary(body))) return;
    mergeCounts(body);
    mergeRest(body);
}

void QVCommunityHotCricleObject::updateWithDictionary(const base::ObjectPtr& body) {
    const ModelValueDictionary values(body);
    if (!hotCircleNonEmpty(values)) return;
    animateText = nullptr;
    showAnimation = false;
    if (longLongForKey(values, "o", 0) == 1) {
        std::uint64_t owned = myNumber;
        hotCircleMerge(values, "t", owned, hotCircleCount);
        if (owned > myNumber) return;
    }
    mergeCounts(body);
    mergeRest(body);
}

void QVCommunityHotCricleObject::updateWithTakeDictionary(const base::ObjectPtr& body) {
    if (!hotCircleNonEmpty(ModelValueDictionary(body))) return;
    const auto oldToday = todayNumber_;
    const auto oldMine = myNumber;
    const auto oldGot = isGot;
    mergeCounts(body);
    if (isGot != oldGot && myNumber > oldMine) {
        animateText = base::String::make(communityFormat("热情环+%zi", {std::to_string(oldToday)}));
        showAnimation = true;
    }
    mergeRest(body);
}

bool QVCommunityHotCricleObject::eligible() const {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined() && isMeetTheConditions && isFollowing;
}

std::shared_ptr<typeset::AttributedString> QVCommunityHotCricleObject::myNumberText() const {
    if (!eligible()) return typeset::AttributedString::make("热情环");
    const std::string count = std::to_string(myNumber);
    auto text = typeset::AttributedString::make(communityFormat("热情环%zi个", {count}));
    text->setForegroundColor(base::Range{0, text->length()}, gfx::Color::fromRgb(0x2D2D2D));
    communityColorFirst(*text, count, gfx::Color::fromRgb(0x7BC8E0));
    return text;
}

std::string QVCommunityHotCricleObject::tomorromText() const {
    if (!eligible()) return {};
    return communityFormat("明日可领取%zi个", {std::to_string(tomorromNumber_)});
}

std::string QVCommunityHotCricleObject::getButtonNomalTitle() const {
    if (eligible() && !isGot) return communityFormat("今日可以领取%zi个", {std::to_string(todayNumber_)});
    return "LOL";
}

std::string QVCommunityHotCricleObject::getButtonDesableTitle() const {
    auto user = QVApp::sharedApp().currentUser();
    const bool signedIn = user && user->isLogined();
    if (!signedIn || !isFollowing) return communityText("关注主播领取每日免费热情环");
    if (!isMeetTheConditions) return communityText("升级活跃LV3领取每日热情环");
    return isGot ? communityText("今日已领取") : std::string("LOL");
}

gfx::Color QVCommunityHotCricleObject::getButtonBorderColor() const {
    static const gfx::Color enabledColor = communityHexColor("ffd855");
    static const gfx::Color disabledColor = gfx::Color::fromRgb(0xCCCCCC);
    return getButtonIsEnable() ? enabledColor : disabledColor;
}

bool QVCommunityHotCricleObject::getButtonIsEnable() const { return eligible() && !isGot; }

std::shared_ptr<gfx::Image> QVCommunityHotCricleObject::hotCricleIcon() const {
    return ImageResource::QVImageNamed("hot_circle_small_hl");
}
