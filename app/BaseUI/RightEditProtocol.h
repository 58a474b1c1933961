#pragma once

#include <optional>

#include "platform/base/Object.h"
#include "platform/ui/IndexPath.h"

// What a swipe-to-edit cell tells its delegate. Both are optional.
class RightEditProtocol {
public:
    virtual ~RightEditProtocol() = default;
    // The user tapped a closed row: the cell's object and index path.
    virtual void didSelectObject(const base::ObjectPtr& /*object*/, const std::optional<ui::IndexPath>& /*indexPath*/) {}
    // For subclasses; the base cell never sends it.
    virtual void requestToCancelAttion(const base::ObjectPtr& /*object*/) {}
};
