#include "app/NetWork/HomeRequestParameters.h"

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/DictionaryModelValue.h"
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

std::string liveKind() {
    auto profile = QVProfile::currentProfile();
    return profile && profile->isAuthor ? "show" : "people";
}

std::string responseCode(const base::ObjectPtr& response) {
    auto code = stringForKey(response, "code");
    return code ? code->utf8() : std::string();
}

namespace {
BaseRequest::CompleteBlock dataCompletion(DataHandler success, FailureHandler failed) {
    return [success = std::move(success), failed = std::move(failed)](
               const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
        if (reportedFailure(error, failed)) return;
        if (success) success(data);
    };
}
} // namespace

std::shared_ptr<BaseRequest> getData(std::string_view path, std::shared_ptr<const base::Dictionary> parameters,
                                     DataHandler success, FailureHandler failed) {
    return BaseRequest::sendGetRequestWithMethod(path, parameters,
                                                 dataCompletion(std::move(success), std::move(failed)));
}

std::shared_ptr<BaseRequest> postData(std::string_view path, std::shared_ptr<const base::Dictionary> parameters,
                                      DataHandler success, FailureHandler failed) {
    return BaseRequest::sendPostRequestWithMethod(path, parameters,
                                                  dataCompletion(std::move(success), std::move(failed)));
}

} // namespace home_request
