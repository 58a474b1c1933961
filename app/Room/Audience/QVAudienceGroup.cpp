#include "app/Room/Audience/QVAudienceGroup.h"

#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(QVAudienceGroup, QV_PROPERTY(type), QV_PROPERTY(models))
