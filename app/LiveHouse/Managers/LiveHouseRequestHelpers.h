#pragma once

// The request pattern the room API's operation files share: text
// parameters, a reply that goes to the data handler or, with an error,
// unchanged to `failed` (each skipped when not given).

#include <charconv>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/QVError.h"
#include "platform/base/Dictionary.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/String.h"

namespace livehouse_requests {

using RequestParameters = std::shared_ptr<const base::Dictionary>;
using OnData = std::function<void(const base::ObjectPtr& data)>;

inline RequestParameters textParameters(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    std::vector<base::Dictionary::Entry> entries;
    for (const auto& pair : pairs) entries.push_back({base::String::make(pair.first), base::String::make(pair.second)});
    return base::Dictionary::make(std::move(entries));
}

inline BaseRequest::CompleteBlock replyBlock(OnData onData, LiveHouseRequestManager::Failed failed) {
    return [onData = std::move(onData), failed = std::move(failed)](
               const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
        if (error) {
            if (failed) failed(*error);
            return;
        }
        if (onData) onData(data);
    };
}

inline LiveHouseRequestManager::Request getJson(std::string_view path, RequestParameters params, OnData onData,
                                                LiveHouseRequestManager::Failed failed) {
    return BaseRequest::sendGetRequestWithMethod(path, params, replyBlock(std::move(onData), std::move(failed)));
}

inline LiveHouseRequestManager::Request postJson(std::string_view path, RequestParameters params, OnData onData,
                                                 LiveHouseRequestManager::Failed failed) {
    return BaseRequest::sendPostRequestWithMethod(path, params, replyBlock(std::move(onData), std::move(failed)));
}

inline OnData deliver(LiveHouseRequestManager::Completion<base::ObjectPtr> completion) {
    return [completion = std::move(completion)](const base::ObjectPtr& data) {
        if (completion) completion(data);
    };
}

inline OnData deliverNothing(LiveHouseRequestManager::Done completion) {
    return [completion = std::move(completion)](const base::ObjectPtr&) {
        if (completion) completion();
    };
}

// A path id: the decimal text of a 64-bit integer, percent-encoded; none for
// anything else.
inline std::optional<std::string> pathId(std::string_view id) {
    long long value = 0;
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    if (id.empty() || error != std::errc() || end != id.data() + id.size()) return std::nullopt;
    return base::percentEncode(id);
}

inline std::string withId(std::string_view pattern, std::string_view id) {
    std::string path(pattern);
    if (auto at = path.find("%@"); at != std::string::npos) path.replace(at, 2, id);
    return path;
}

inline base::Error badArgument(std::string_view name, std::string_view value) {
    return QVError::invalidArgumentErrorWithName(name, base::String::make(value), std::nullopt);
}

} // namespace livehouse_requests
