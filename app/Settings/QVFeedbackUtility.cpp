#include "app/Settings/QVFeedbackUtility.h"

#include <span>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestParameters.h"
#include "app/NetWork/QVError.h"
#include "app/Settings/QVFeedback.h"
#include "platform/base/Data.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"

void QVFeedbackUtility::sendFeedbackRequest(const std::string& anchorUserID, const std::string& roomID,
                                            std::int64_t type, const std::string& description,
                                            const std::shared_ptr<gfx::Image>& image, Completion completion) {
    auto text = base::String::make(description);
    if (text->length() > QVFeedback::kTextLimit) {
        if (completion) {
            completion(nullptr, QVError::invalidArgumentErrorWithName("description", text, "举报说明文本长度大于100!"));
        }
        return;
    }
    auto png = image ? image->pngData() : base::Result<std::vector<std::uint8_t>>(std::vector<std::uint8_t>());
    if (!png || png.value().empty()) {
        if (completion) completion(nullptr, QVError::requiredArgumentErrorWithName("image", std::nullopt));
        return;
    }
    auto parameters = base::MutableDictionary::make();
    parameters->setObjectForKey(base::String::make(anchorUserID), "anchorUser");
    parameters->setObjectForKey(base::Number::make(static_cast<long long>(type)), "informType");
    const auto& bytes = png.value();
    parameters->setObjectForKey(base::Data::make(std::span<const std::uint8_t>(bytes)), "informImg");
    if (!description.empty()) parameters->setObjectForKey(text, "informReason");
    if (!roomID.empty()) parameters->setObjectForKey(base::String::make(roomID), "fkRoom");
    BaseRequest::sendPostRequestWithMethod(
        kPath, parameters, kQVRequestTypeRaw,
        [completion = std::move(completion)](const base::ObjectPtr&, const base::ObjectPtr& data,
                                             const std::optional<base::Error>& error) {
            if (!completion) return;
            // A raw request hands over a reply it could not read as it came: no answer of the server's.
            if (!error && base::as<base::Data>(data)) {
                completion(nullptr, home_request::unreadableReplyError());
                return;
            }
            completion(data, error);
        });
}
