#pragma once

// Small pieces the request manager's endpoints share: text parameter
// dictionaries and the callback plumbing of the common result shapes.

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {
class Dictionary;
}

namespace home_request {

// Every value travels as text, so the request signature covers it.
std::shared_ptr<const base::Dictionary> textParameters(
    std::initializer_list<std::pair<std::string_view, std::string_view>> entries);

// Runs `failed` with the error when there is one; true when it did (or
// should have: a missing callback is skipped).
template <class Failure>
bool reportedFailure(const std::optional<base::Error>& error, const Failure& failed) {
    if (!error) return false;
    if (failed) failed(*error);
    return true;
}

// The error of a reply that should have held an object and did not.
base::Error unreadableReplyError();

} // namespace home_request
