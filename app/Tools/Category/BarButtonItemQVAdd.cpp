#include "app/Tools/Category/BarButtonItemQVAdd.h"

#include "platform/base/AttachedValues.h"
#include "platform/base/ClassRegistration.h"
#include "platform/ui/BarButtonItem.h"

QV_REGISTER_CLASS(_QVUIBarButtonItemBlockTarget, QV_METHOD_AS(invoke, "invoke:"))

namespace {

const char kBarButtonBlockTargetKey = 0;

} // namespace

std::shared_ptr<_QVUIBarButtonItemBlockTarget> _QVUIBarButtonItemBlockTarget::initWithBlock(QVBarButtonBlock block) {
    auto record = std::make_shared<_QVUIBarButtonItemBlockTarget>();
    record->block = std::move(block);
    return record;
}

void _QVUIBarButtonItemBlockTarget::invoke(const base::ObjectPtr& sender) {
    if (block) block(sender);
}

void setActionBlock(ui::BarButtonItem& item, QVBarButtonBlock block) {
    auto record = _QVUIBarButtonItemBlockTarget::initWithBlock(std::move(block));
    base::setAttachedValue(item, &kBarButtonBlockTargetKey, record);
    item.setTarget(record);
    item.setAction(base::Selector::named("invoke:"));
}

QVBarButtonBlock actionBlock(const ui::BarButtonItem& item) {
    auto record = base::attachedValueAs<_QVUIBarButtonItemBlockTarget>(item, &kBarButtonBlockTargetKey);
    return record ? record->block : QVBarButtonBlock();
}
