#pragma once

#include "platform/base/Object.h"

// Model types of rows: the base of plain row models, and the row a load-more
// cell shows.
class BaseTableViewItem : public base::Object {
    QV_CLASS(BaseTableViewItem, base::Object)
};

class BaseTableViewLoadMoreItem : public base::Object {
    QV_CLASS(BaseTableViewLoadMoreItem, base::Object)
};
