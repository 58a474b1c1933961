#pragma once

#include "app/BaseUI/BaseTableViewCell.h"

// The cell of load-more rows; it adds nothing to its base.
class BaseLoadMoreTableViewCell : public BaseTableViewCell {
    QV_CLASS(BaseLoadMoreTableViewCell, BaseTableViewCell)
public:
    using BaseTableViewCell::BaseTableViewCell;
};
