#include "app/BaseUI/BaseLoadMoreTableViewCell.h"

#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(BaseLoadMoreTableViewCell)
