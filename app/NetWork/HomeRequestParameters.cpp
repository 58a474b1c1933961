#include "app/NetWork/HomeRequestParameters.h"

#include "app/NetWork/ErrorQVAppError.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"

namespace home_request {

std::shared_ptr<const base::Dictionary> textParameters(
    std::initializer_list<std::pair<std::string_view, std::string_view>> entries) {
    auto parameters = base::MutableDictionary::make();
    for (const auto& [key, value] : entries) parameters->setObjectForKey(base::String::make(value), key);
    return parameters;
}

base::Error unreadableReplyError() { return errorWithCode("0", "服务器开小差了"); }

} // namespace home_request
