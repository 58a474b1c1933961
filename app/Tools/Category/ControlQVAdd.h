#pragma once

// Block actions of controls: handler blocks registered where the control
// expects a target and a selector. The control holds its targets weakly; the
// control's own list (an attached value that dies with it) keeps the block
// records alive. A record unregistered by setTarget() or removeAllTargets()
// stays in the list until removeAllBlocksForControlEvents() with its exact mask.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Selector.h"
#include "platform/ui/ControlEvents.h"

namespace ui {
class Control;
}

using QVControlBlock = std::function<void(const base::ObjectPtr& sender)>;

// The record registered with the control: runs its block with the sender.
class _QVUIControlBlockTarget : public base::Object {
    QV_CLASS(_QVUIControlBlockTarget, base::Object)
public:
    static std::shared_ptr<_QVUIControlBlockTarget> initWithBlock(QVControlBlock block, std::uint64_t events);

    QVControlBlock block;
    std::uint64_t events = 0;  // the mask it was added for

    // Nothing for an empty block.
    void invoke(const base::ObjectPtr& sender);
};

// The control's records, in the order they were added.
std::vector<std::shared_ptr<_QVUIControlBlockTarget>>& _qv_allUIControlBlockTargets(const ui::Control& control);

// Adds a record for the mask; blocks accumulate, each runs when one of its events fires.
void addBlockForControlEvents(ui::Control& control, ui::ControlEvents events, QVControlBlock block);
// Drops the records added for exactly this mask (overlapping masks stay).
void removeAllBlocksForControlEvents(ui::Control& control, ui::ControlEvents events);
// removeAllBlocksForControlEvents, then addBlockForControlEvents.
void setBlockForControlEvents(ui::Control& control, ui::ControlEvents events, QVControlBlock block);
// Leaves one target-action for the mask: every target's actions for it go first.
void setTarget(ui::Control& control, const base::ObjectPtr& target, base::Selector action, ui::ControlEvents events);
// Unregisters every target for all events (block records stay in the list).
void removeAllTargets(ui::Control& control);
