#pragma once

#include <vector>

#include "platform/base/Object.h"

// One section of a sectioned data source: its model objects in row order.
class BaseTableViewSectionObject : public base::Object {
    QV_CLASS(BaseTableViewSectionObject, base::Object)
public:
    std::vector<base::ObjectPtr>& items() { return items_; }
    const std::vector<base::ObjectPtr>& items() const { return items_; }
    void setItems(std::vector<base::ObjectPtr> items) { items_ = std::move(items); }

private:
    std::vector<base::ObjectPtr> items_;
};
