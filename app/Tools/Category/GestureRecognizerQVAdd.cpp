#include "app/Tools/Category/GestureRecognizerQVAdd.h"

#include "platform/base/AttachedValues.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(_QVUIGestureRecognizerBlockTarget, QV_METHOD_AS(invoke, "invoke:"))

namespace {

const char kGestureBlockTargetsKey = 0;

base::Selector gestureInvokeSelector() { return base::Selector::named("invoke:"); }

// The per-recogniser list, attached to the recogniser.
class GestureBlockTargets : public base::Object {
public:
    std::vector<std::shared_ptr<_QVUIGestureRecognizerBlockTarget>> records;
};

} // namespace

std::shared_ptr<_QVUIGestureRecognizerBlockTarget> _QVUIGestureRecognizerBlockTarget::initWithBlock(
    QVGestureBlock block) {
    auto record = std::make_shared<_QVUIGestureRecognizerBlockTarget>();
    record->block = std::move(block);
    return record;
}

void _QVUIGestureRecognizerBlockTarget::invoke(const base::ObjectPtr& sender) {
    if (block) block(sender);
}

std::vector<std::shared_ptr<_QVUIGestureRecognizerBlockTarget>>& _qv_allUIGestureRecognizerBlockTargets(
    const ui::GestureRecognizer& recognizer) {
    auto table = base::attachedValueAs<GestureBlockTargets>(recognizer, &kGestureBlockTargetsKey);
    if (!table) {
        table = std::make_shared<GestureBlockTargets>();
        base::setAttachedValue(recognizer, &kGestureBlockTargetsKey, table);
    }
    return table->records;  // the recogniser keeps the table alive
}

void addActionBlock(ui::GestureRecognizer& recognizer, QVGestureBlock block) {
    auto record = _QVUIGestureRecognizerBlockTarget::initWithBlock(std::move(block));
    recognizer.addTarget(record, gestureInvokeSelector());
    _qv_allUIGestureRecognizerBlockTargets(recognizer).push_back(std::move(record));
}

void removeAllActionBlocks(ui::GestureRecognizer& recognizer) {
    auto& records = _qv_allUIGestureRecognizerBlockTargets(recognizer);
    for (const auto& record : records) recognizer.removeTarget(record.get(), gestureInvokeSelector());
    records.clear();
}
