#pragma once

// Block actions of gesture recognisers. The recogniser holds its targets
// weakly; its own list (an attached value that dies with it) keeps the block
// records alive.

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/GestureRecognizer.h"

using QVGestureBlock = std::function<void(const base::ObjectPtr& sender)>;

// The record registered with the recogniser: runs its block with the sender.
class _QVUIGestureRecognizerBlockTarget : public base::Object {
    QV_CLASS(_QVUIGestureRecognizerBlockTarget, base::Object)
public:
    static std::shared_ptr<_QVUIGestureRecognizerBlockTarget> initWithBlock(QVGestureBlock block);

    QVGestureBlock block;

    // Nothing for an empty block.
    void invoke(const base::ObjectPtr& sender);
};

// The recogniser's records, in the order they were added.
std::vector<std::shared_ptr<_QVUIGestureRecognizerBlockTarget>>& _qv_allUIGestureRecognizerBlockTargets(
    const ui::GestureRecognizer& recognizer);

// Registers a record for the block; blocks accumulate.
void addActionBlock(ui::GestureRecognizer& recognizer, QVGestureBlock block);
// Unregisters every record and empties the list.
void removeAllActionBlocks(ui::GestureRecognizer& recognizer);

// A recogniser of class R made plainly, with the block added.
template <class R = ui::GestureRecognizer>
std::shared_ptr<R> initWithActionBlock(QVGestureBlock block) {
    auto recognizer = std::make_shared<R>();
    addActionBlock(*recognizer, std::move(block));
    return recognizer;
}
