#include "app/NetWork/CommonResultObject.h"

#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(CommonResultObject, QV_PROPERTY(isYes))
