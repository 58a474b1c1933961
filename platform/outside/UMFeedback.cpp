#include "platform/outside/UMFeedback.h"

#include <spdlog/spdlog.h>

#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/outside/Simulator.h"

namespace outside {

UMFeedback& UMFeedback::sharedInstance() {
    static UMFeedback feedback;
    return feedback;
}

void UMFeedback::setAppkey(std::string appKey, std::weak_ptr<UMFeedbackDataDelegate> delegate) {
    appKey_ = std::move(appKey);
    delegate_ = std::move(delegate);
}

void UMFeedback::setDelegate(std::weak_ptr<UMFeedbackDataDelegate> delegate) {
    delegate_ = std::move(delegate);
}

void UMFeedback::post(const std::shared_ptr<const base::Dictionary>& feedback) {
    const auto finish = [](std::optional<base::Error> error) {
        if (auto delegate = sharedInstance().delegate()) delegate->postFinishedWithError(error);
    };
    const std::string base = Simulator::baseUrl();
    auto text = feedback ? base::Json::write(std::const_pointer_cast<base::Dictionary>(feedback))
                         : base::Result<std::string>(
                               base::Error(std::string(kUMFeedbackErrorDomain), -1, "nothing to post"));
    if (base.empty() || !text) {
        spdlog::warn("feedback: {}", base.empty() ? "no simulator configured" : "the feedback is not JSON");
        base::RunLoop::main().post([finish] {
            finish(base::Error(std::string(kUMFeedbackErrorDomain), -1, "the feedback service is unavailable"));
        });
        return;
    }
    net::HttpRequest request;
    request.url = base + "feedback";
    request.method = net::HttpMethod::Post;
    request.setHeader("Content-Type", "application/json");
    request.body = *text;
    net::HttpClient::shared().start(std::move(request), [finish](net::HttpResponse response) {
        if (response.failed() || response.status != 200) {
            const long status = response.status;
            spdlog::warn("feedback: the service did not take the post ({})",
                         response.failed() ? response.errorText : std::to_string(status));
            finish(base::Error(std::string(kUMFeedbackErrorDomain), response.failed() ? -1 : status,
                               "the feedback was not delivered"));
            return;
        }
        finish(std::nullopt);
    });
}

} // namespace outside
