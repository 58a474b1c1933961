#pragma once

#include <memory>

#include "platform/base/Object.h"

// Equality for the identity fields of the core models: an absent field
// matches nothing, not even another absent one.
inline bool presentAndEqual(const std::shared_ptr<const base::Object>& a, const std::shared_ptr<const base::Object>& b) {
    return a && b && a->isEqual(*b);
}
