// The shared request manager's call that builds the broadcast's stream
// model: the go-live preview.

#include "app/Broadcast/QVLiveStream.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/HomeRequestParameters.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Dictionary.h"

using home_request::liveKind;
using home_request::responseCode;
using home_request::textParameters;

HomeRequestManager::RequestPtr HomeRequestManager::sendLivePreView(
    std::string_view notify, std::string_view hd, std::string_view videoRate,
    std::function<void(const std::shared_ptr<QVLiveStream>&)> success,
    std::function<void(const PreviewFailure&)> failed) {
    return BaseRequest::sendPostRequestWithMethod(
        "v2/" + liveKind() + "/preview", textParameters({{"notify", notify}, {"hd", hd}, {"rt", videoRate}}),
        [success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) {
                if (!failed) return;
                if (responseCode(data) == "FAILED") {
                    failed(PreviewFailure{qv_objectForKey<base::Object>(data, "data"), std::nullopt});
                } else {
                    failed(PreviewFailure{nullptr, *error});
                }
                return;
            }
            auto stream = modelWithDictionary<QVLiveStream>(qv_objectForKey<base::Dictionary>(data, "stream"));
            if (!stream) {
                if (failed) failed(PreviewFailure{nullptr, home_request::unreadableReplyError()});
                return;
            }
            if (success) success(stream);
        });
}
