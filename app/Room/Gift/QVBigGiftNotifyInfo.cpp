#include "app/Room/Gift/QVBigGiftNotifyInfo.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVBigGiftNotifyInfo,
                  QV_PROPERTY(fromUserName, base::attr::copy),
                  QV_PROPERTY(targetUserName, base::attr::copy),
                  QV_PROPERTY(count),
                  QV_PROPERTY(giftUrl, base::attr::copy),
                  QV_PROPERTY(giftName, base::attr::copy),
                  QV_PROPERTY(type),
                  QV_PROPERTY(descText, base::attr::copy))
