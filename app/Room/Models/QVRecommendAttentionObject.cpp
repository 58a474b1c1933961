#include "app/Room/Models/QVRecommendAttentionObject.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVRecommendAttentionObject,
                  QV_PROPERTY(userId, base::attr::copy),
                  QV_PROPERTY(posterUrl, base::attr::copy),
                  QV_PROPERTY(userName, base::attr::copy),
                  QV_PROPERTY(headUrl, base::attr::copy),
                  QV_PROPERTY(level),
                  QV_PROPERTY(roomTheme, base::attr::copy),
                  QV_PROPERTY(roomID, base::attr::copy))

void QVRecommendAttentionObject::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(userId, "userId");
    coder.encodeObject(userName, "userName");
    coder.encodeObject(posterUrl, "posterUrl");
    coder.encodeObject(headUrl, "headUrl");
    coder.encodeObject(base::Number::make(static_cast<long long>(level)), "level");
    coder.encodeObject(roomTheme, "roomTheme");
    coder.encodeObject(roomID, "roomID");
}

bool QVRecommendAttentionObject::initWithCoder(base::KeyedUnarchiver& coder) {
    userId = coder.decodeObjectOfClass<base::String>("userId");
    userName = coder.decodeObjectOfClass<base::String>("userName");
    posterUrl = coder.decodeObjectOfClass<base::String>("posterUrl");
    headUrl = coder.decodeObjectOfClass<base::String>("headUrl");
    auto storedLevel = coder.decodeObjectOfClass<base::Number>("level");
    level = storedLevel ? storedLevel->longLongValue() : 0;
    roomTheme = coder.decodeObjectOfClass<base::String>("roomTheme");
    roomID = coder.decodeObjectOfClass<base::String>("roomID");
    return !coder.hasFailed();
}
