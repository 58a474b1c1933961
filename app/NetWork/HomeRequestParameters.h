#pragma once

// Small pieces the request manager's endpoints share: text parameter
// dictionaries and the callback plumbing of the common result shapes. The
// feature folders that define their own calls of the manager use them too.

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Array.h"
#include "platform/base/Error.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Object.h"

class BaseRequest;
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

using DataHandler = std::function<void(const base::ObjectPtr& data)>;
using FailureHandler = std::function<void(const base::Error& error)>;

// "show" for a show anchor, "people" for everyone else: the kind in the
// go-live paths, read at every request as the profile may change between them.
std::string liveKind();

// The envelope's code of a failed reply ("" when the failure had none); a
// numeric code reads as its decimal text.
std::string responseCode(const base::ObjectPtr& response);

// A GET or POST whose success gets the reply's data (a missing handler is
// skipped) and whose failure gets the error.
std::shared_ptr<BaseRequest> getData(std::string_view path, std::shared_ptr<const base::Dictionary> parameters,
                                     DataHandler success, FailureHandler failed);
std::shared_ptr<BaseRequest> postData(std::string_view path, std::shared_ptr<const base::Dictionary> parameters,
                                      DataHandler success, FailureHandler failed);

// The models a reply's array makes, skipping entries that make none; empty
// for a reply of another shape.
template <class Model>
std::shared_ptr<base::MutableArray> listOf(const base::ObjectPtr& data) {
    auto items = base::MutableArray::make();
    if (auto entries = base::as<base::Array>(data)) {
        for (const auto& entry : *entries) {
            if (auto item = Model::initWithDic(entry)) items->addObject(item);
        }
    }
    return items;
}

} // namespace home_request
