// The parts of the analytics adapter that speak to the platform: the start
// (crash handler and the reports of earlier runs) and the update check.
#include <spdlog/spdlog.h>

#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/QVAnalyticsUpdatePrompt.h"
#include "app/NetWork/QVCrashReporter.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"
#include "platform/outside/Simulator.h"

namespace {

struct QVAnalyticsUpdateOffer {
    std::string version;
    std::string link;
    std::string note;
};

std::string qvAnalyticsText(const std::shared_ptr<base::Dictionary>& object, std::string_view key) {
    auto text = object->objectForKeyAs<base::String>(key);
    return text ? text->utf8() : std::string();
}

// The platform's answer: an offer, none, or an error for a reply it cannot be.
base::Result<std::optional<QVAnalyticsUpdateOffer>> qvAnalyticsReadOffer(const net::HttpResponse& response) {
    const auto failure = [](std::string text) { return base::Error("QVAnalytics", -1, std::move(text)); };
    if (response.failed()) return failure(response.errorText);
    if (response.status != 200) return failure("status " + std::to_string(response.status));
    auto parsed = base::Json::parse(response.body);
    auto object = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
    if (!object) return failure("the answer is not a JSON object");
    auto update = object->objectForKeyAs<base::Number>("update");
    if (!update || !update->boolValue()) return std::optional<QVAnalyticsUpdateOffer>();
    QVAnalyticsUpdateOffer offer{qvAnalyticsText(object, "version"), qvAnalyticsText(object, "link"),
                                 qvAnalyticsText(object, "note")};
    if (offer.version.empty()) return failure("an update without a version");
    return std::optional<QVAnalyticsUpdateOffer>(std::move(offer));
}

} // namespace

std::string QVAnalytics::serviceUrl() {
    const std::string simulator = outside::Simulator::baseUrl();
    return simulator.empty() ? std::string() : simulator + "analytics/";
}

// The key is an identifier of the build, not a secret; only its length is logged anyway.
void QVAnalytics::startWithAppkey(std::string_view appKey, int reportPolicy, std::string_view channelId) {
    Start start;
    {
        std::lock_guard lock(mutex_);
        pending_.appKey = std::string(appKey);
        pending_.reportPolicy = reportPolicy;
        pending_.channelId = std::string(channelId);
        started_ = pending_;
        start = pending_;
    }
    spdlog::info("analytics started (policy {}, channel {}, key of {} characters)", reportPolicy, channelId,
                 appKey.size());
    if (!start.crashReports) return;
    const auto folder = QVCrashReporter::defaultFolder();
    if (QVCrashReporter::handlerAllowed()) QVCrashReporter::start(folder, start.appVersion);
    const std::string service = serviceUrl();
    QVCrashReporter::sendPendingReports(folder, {service.empty() ? service : service + "crash", start.appKey,
                                                 start.appVersion});
}

void QVAnalytics::checkUpdate(std::string_view title, std::string_view cancelButton, std::string_view otherButton) {
    Start start;
    {
        std::lock_guard lock(mutex_);
        ++updateChecks_;
        start = started_ ? *started_ : pending_;
    }
    spdlog::info("analytics update check asked ({} / {} / {})", title, cancelButton, otherButton);
    const std::string service = serviceUrl();
    if (service.empty()) {
        spdlog::info("analytics: no platform to ask for updates");
        return;
    }
    auto body = base::MutableDictionary::make();
    body->setObjectForKey(base::String::make(start.appKey), "appkey");
    body->setObjectForKey(base::String::make(start.appVersion), "version");
    body->setObjectForKey(base::String::make(start.channelId), "channel");
    auto text = base::Json::write(body);
    if (!text) {
        spdlog::warn("analytics: the update check could not be written: {}", text.error().localizedDescription());
        return;
    }
    net::HttpRequest request;
    request.url = service + "update";
    request.method = net::HttpMethod::Post;
    request.setHeader("Content-Type", "application/json");
    request.body = std::move(*text);
    request.maxBodyBytes = 64 * 1024;
    QVAnalyticsUpdatePrompt::Texts texts{std::string(title), std::string(cancelButton), std::string(otherButton)};
    net::HttpClient::shared().start(
        std::move(request), [this, texts, appVersion = start.appVersion](net::HttpResponse response) {
            auto offer = qvAnalyticsReadOffer(response);
            std::shared_ptr<QVAnalyticsUpdatePrompt> shown;
            {
                std::lock_guard lock(mutex_);
                ++updateCheckReplies_;
                shown = updatePrompt_;
            }
            if (!offer) {
                spdlog::warn("analytics: the update check failed: {}", offer.error().localizedDescription());
                return;
            }
            if (!*offer || !QVAnalyticsUpdatePrompt::isNewerVersion((*offer)->version, appVersion)) {
                spdlog::info("analytics: no newer version");
                return;
            }
            if (shown && shown->alertView() && shown->alertView()->isVisible()) return;
            spdlog::info("analytics: version {} is offered", (*offer)->version);
            auto prompt = std::make_shared<QVAnalyticsUpdatePrompt>((*offer)->version, (*offer)->link, (*offer)->note);
            {
                std::lock_guard lock(mutex_);
                updatePrompt_ = prompt;
            }
            prompt->show(texts);
        });
}

std::shared_ptr<ui::AlertView> QVAnalytics::updateAlertView() const {
    std::lock_guard lock(mutex_);
    return updatePrompt_ ? updatePrompt_->alertView() : nullptr;
}
