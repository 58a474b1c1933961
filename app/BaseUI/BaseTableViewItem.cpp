#include "app/BaseUI/BaseTableViewItem.h"

#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(BaseTableViewItem)
QV_REGISTER_CLASS(BaseTableViewLoadMoreItem)
