#include "app/BaseUI/BaseTableViewSectionObject.h"

#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(BaseTableViewSectionObject)
