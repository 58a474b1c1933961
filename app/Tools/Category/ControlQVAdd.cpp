#include "app/Tools/Category/ControlQVAdd.h"

#include <algorithm>

#include "platform/base/AttachedValues.h"
#include "platform/base/ClassRegistration.h"
#include "platform/ui/Control.h"

QV_REGISTER_CLASS(_QVUIControlBlockTarget, QV_METHOD_AS(invoke, "invoke:"))

namespace {

const char kControlBlockTargetsKey = 0;
const base::Selector& controlInvokeSelector() {
    static const base::Selector selector = base::Selector::named("invoke:");
    return selector;
}

// The per-control list, attached to the control.
class ControlBlockTargets : public base::Object {
public:
    std::vector<std::shared_ptr<_QVUIControlBlockTarget>> records;
};

} // namespace

std::shared_ptr<_QVUIControlBlockTarget> _QVUIControlBlockTarget::initWithBlock(QVControlBlock block,
                                                                                std::uint64_t events) {
    auto record = std::make_shared<_QVUIControlBlockTarget>();
    record->block = std::move(block);
    record->events = events;
    return record;
}

void _QVUIControlBlockTarget::invoke(const base::ObjectPtr& sender) {
    if (block) block(sender);
}

std::vector<std::shared_ptr<_QVUIControlBlockTarget>>& _qv_allUIControlBlockTargets(const ui::Control& control) {
    auto table = base::attachedValueAs<ControlBlockTargets>(control, &kControlBlockTargetsKey);
    if (!table) {
        table = std::make_shared<ControlBlockTargets>();
        base::setAttachedValue(control, &kControlBlockTargetsKey, table);
    }
    return table->records;  // the control keeps the table alive
}

void addBlockForControlEvents(ui::Control& control, ui::ControlEvents events, QVControlBlock block) {
    auto record = _QVUIControlBlockTarget::initWithBlock(std::move(block), events);
    control.addTarget(record, controlInvokeSelector(), events);
    _qv_allUIControlBlockTargets(control).push_back(std::move(record));
}

void removeAllBlocksForControlEvents(ui::Control& control, ui::ControlEvents events) {
    auto& records = _qv_allUIControlBlockTargets(control);
    std::erase_if(records, [&](const std::shared_ptr<_QVUIControlBlockTarget>& record) {
        if (record->events != events) return false;
        control.removeTarget(record.get(), controlInvokeSelector(), events);
        return true;
    });
}

void setBlockForControlEvents(ui::Control& control, ui::ControlEvents events, QVControlBlock block) {
    removeAllBlocksForControlEvents(control, events);
    addBlockForControlEvents(control, events, std::move(block));
}

void setTarget(ui::Control& control, const base::ObjectPtr& target, base::Selector action, ui::ControlEvents events) {
    for (const auto& current : control.allTargets())
        for (const auto& currentAction : control.actionsForTarget(current.get(), events))
            control.removeTarget(current.get(), currentAction, events);
    control.addTarget(target, action, events);
}

void removeAllTargets(ui::Control& control) {
    for (const auto& target : control.allTargets()) control.removeTarget(target.get(), {}, ui::ControlEvent::AllEvents);
}
