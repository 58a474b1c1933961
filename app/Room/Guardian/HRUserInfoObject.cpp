#include "app/Room/Guardian/HRUserInfoObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(HRUserInfoObject,
                  QV_PROPERTY(coins, base::attr::copy),
                  QV_PROPERTY(faceUrl, base::attr::copy),
                  QV_PROPERTY(indexUrl, base::attr::copy),
                  QV_PROPERTY(nickName, base::attr::copy),
                  QV_PROPERTY(userId, base::attr::copy),
                  QV_PROPERTY(medal, base::attr::copy),
                  QV_PROPERTY(userLevel),
                  QV_PROPERTY(activeStage, base::attr::copy))

namespace {

bool blank(const std::shared_ptr<base::String>& text) { return !text; }

std::shared_ptr<base::String> orElse(const ModelValueDictionary& d, std::string_view key, std::string_view fallback) {
    auto value = stringForKey(d, key);
    if (!blank(value)) return value;
    return stringForKey(d, fallback, base::String::make(""));
}

} // namespace

std::shared_ptr<HRUserInfoObject> HRUserInfoObject::modelWithDictionary(const base::ObjectPtr& dictionary) {
    if (!base::as<base::Dictionary>(dictionary)) return nullptr;
    ModelValueDictionary d(dictionary);
    auto made = std::make_shared<HRUserInfoObject>();
    made->coins = orElse(d, "coins", "exp");
    made->faceUrl = stringForKey(d, "faceUrl");
    made->indexUrl = orElse(d, "indexUrl", "rank");
    made->nickName = orElse(d, "nickName", "un");
    made->userId = stringForKey(d, "userId");
    made->medal = stringForKey(d, "medal");
    made->userLevel = longLongForKey(d, "userLevel", 0);
    if (made->userLevel == 0) made->userLevel = integerForKey(d, "le");
    made->activeStage = stringForKey(d, "as");
    if (auto rank = numberForKey(d, "rank")) made->rank = rank->doubleValue();
    return made;
}
