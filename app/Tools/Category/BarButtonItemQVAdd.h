#pragma once

// The block action of a bar button item: the item's target is a record that
// runs the block, attached to the item (which holds its target only weakly).

#include <functional>
#include <memory>

#include "platform/base/Object.h"

namespace ui {
class BarButtonItem;
}

using QVBarButtonBlock = std::function<void(const base::ObjectPtr& sender)>;

class _QVUIBarButtonItemBlockTarget : public base::Object {
    QV_CLASS(_QVUIBarButtonItemBlockTarget, base::Object)
public:
    static std::shared_ptr<_QVUIBarButtonItemBlockTarget> initWithBlock(QVBarButtonBlock block);

    QVBarButtonBlock block;

    // Nothing for an empty block.
    void invoke(const base::ObjectPtr& sender);
};

// Replaces any earlier block (an empty block too) and makes the record the
// item's target with the action invoke:.
void setActionBlock(ui::BarButtonItem& item, QVBarButtonBlock block);
// The block of the attached record; empty when none.
QVBarButtonBlock actionBlock(const ui::BarButtonItem& item);
