#include "platform/outside/UMSocialShare.h"

#include <span>

#include "platform/base/Digest.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/gfx/Image.h"
#include "platform/outside/Simulator.h"

namespace outside {
namespace {

struct UMSocialShareHandlers {
    std::string wechatAppId, wechatSecret, wechatUrl;
    std::string qqAppId, qqAppKey, qqUrl;
    bool toastHidden = false;
    int toastPosition = 0;
};

UMSocialShareHandlers& umSocialShareHandlers() {
    static UMSocialShareHandlers handlers;
    return handlers;
}

// What the other app is shown: the platform's part when it has one, else the default.
std::map<std::string, std::string> umShareFields(const std::string& platformName, const std::string& text,
                                                 const std::shared_ptr<gfx::Image>& image) {
    const auto& data = UMSocialShare::data();
    std::string title = data.title;
    std::string link = data.urlResource;
    int messageType = -1;
    if (auto found = data.platforms.find(platformName); found != data.platforms.end()) {
        const auto& part = found->second;
        if (!part.title.empty()) title = part.title;
        if (!part.url.empty()) link = part.url;
        else if (!part.urlResource.empty()) link = part.urlResource;
        messageType = part.messageType;
    }
    return {{"platform", platformName},
            {"title", title},
            {"text", text},
            {"link", link},
            {"imageDigest", UMSocialShare::imageDigest(image)},
            {"messageType", std::to_string(messageType)}};
}

} // namespace

UMSocialShareData& UMSocialShare::data() {
    static UMSocialShareData shareData;
    return shareData;
}

void UMSocialShare::setWechatHandler(std::string appId, std::string appSecret, std::string url) {
    auto& handlers = umSocialShareHandlers();
    handlers.wechatAppId = std::move(appId);
    handlers.wechatSecret = std::move(appSecret);
    handlers.wechatUrl = std::move(url);
}

void UMSocialShare::setQQHandler(std::string appId, std::string appKey, std::string url) {
    auto& handlers = umSocialShareHandlers();
    handlers.qqAppId = std::move(appId);
    handlers.qqAppKey = std::move(appKey);
    handlers.qqUrl = std::move(url);
}

void UMSocialShare::setHideToast(bool hidden, int position) {
    umSocialShareHandlers().toastHidden = hidden;
    umSocialShareHandlers().toastPosition = position;
}

std::string UMSocialShare::imageDigest(const std::shared_ptr<gfx::Image>& image) {
    if (!image) return {};
    auto png = image->pngData();
    if (!png) return {};
    return base::sha256(std::span<const std::uint8_t>(png->data(), png->size())).hex();
}

int UMSocialShare::responseCodeOfReply(const std::string& body, bool* byLink) {
    if (byLink) *byLink = false;
    auto parsed = base::Json::parse(body);
    auto reply = parsed ? std::dynamic_pointer_cast<base::Dictionary>(*parsed) : nullptr;
    auto envelope = reply ? reply->objectForKeyAs<base::Dictionary>("response") : nullptr;
    auto data = envelope ? envelope->objectForKeyAs<base::Dictionary>("data") : nullptr;
    if (!data) return kFailed;
    if (auto link = data->objectForKeyAs<base::Number>("byLink"); link && link->boolValue()) {
        if (byLink) *byLink = true;
        return 0;
    }
    auto code = data->objectForKeyAs<base::Number>("responseCode");
    return code ? static_cast<int>(code->integerValue()) : kFailed;
}

void UMSocialShare::shareWithPlatform(const std::string& platformName, const std::string& shareText,
                                      std::shared_ptr<gfx::Image> image, std::weak_ptr<UMSocialUIDelegate> delegate) {
    auto fields = umShareFields(platformName, shareText, image);
    Simulator::request("share", std::move(fields), [platformName, delegate](std::optional<std::string> body) {
        bool byLink = false;
        int code = body ? responseCodeOfReply(*body, &byLink) : kFailed;
        if (byLink) return;  // QQ answers with a link the app opens
        if (auto target = delegate.lock()) target->didFinishGetUMSocialDataInViewController({code, platformName});
    });
}

void UMSocialShare::postSNSWithTypes(const std::vector<std::string>& platforms, const std::string& content,
                                     std::shared_ptr<gfx::Image> image,
                                     std::function<void(const UMSocialResponseEntity&)> completion) {
    std::string platformName = platforms.empty() ? std::string("sina") : platforms.front();
    auto fields = umShareFields(platformName, content, image);
    fields["direct"] = "1";
    fields["link"] = "";
    Simulator::request("share", std::move(fields), [platformName, completion](std::optional<std::string> body) {
        int code = body ? responseCodeOfReply(*body, nullptr) : kFailed;
        if (completion) completion({code, platformName});
    });
}

} // namespace outside
