#include "app/Room/Guardian/QVPatronusDetailObj.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVPatronusDetailObj,
                  QV_PROPERTY(userId, base::attr::copy),
                  QV_PROPERTY(isSuper),
                  QV_PROPERTY(guizuLevel),
                  QV_PROPERTY(faceUrl, base::attr::copy),
                  QV_PROPERTY(isOnline),
                  QV_PROPERTY(leftDays),
                  QV_PROPERTY(leftHours),
                  QV_PROPERTY(nickName, base::attr::copy),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

std::shared_ptr<base::Dictionary> QVPatronusDetailObj::modelCustomPropertyMapper() {
    auto key = [](std::string_view k) { return base::String::make(k); };
    return base::Dictionary::make({
        {"userId", key("u")},  {"isSuper", key("i")},  {"guizuLevel", key("l")}, {"faceUrl", key("f")},
        {"isOnline", key("io")}, {"leftDays", key("ld")}, {"leftHours", key("lh")}, {"nickName", key("n")},
    });
}
