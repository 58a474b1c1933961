#include "app/NetWork/BaseRequest.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>

#include "app/NetWork/BaseRequestEnvironment.h"
#include "app/NetWork/BaseRequestSigning.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVRequestNonces.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/RequestHelper.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/DictionaryQVAdd.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Ascii.h"
#include "platform/base/AttachedValues.h"
#include "platform/base/Clock.h"
#include "platform/base/Data.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/DictionaryCopy.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/TimePoint.h"
#include "platform/base/Uuid.h"
#include "platform/net/HttpClient.h"

namespace {

// Address of this key is the attachment key of the server's message.
const char kResponseMessageKey = 0;

constexpr std::string_view kTouristTokenPath = "v1/token/tr";
constexpr std::string_view kServerTroubleText = "服务器开小差了";
constexpr std::string_view kMultipartBoundary = "Boundary+QuenvarFormData0E7C3724";
constexpr std::string_view kAppID = "3724";

std::string hookText(const std::function<std::string()>& hook) { return hook ? hook() : std::string(); }

std::string_view tokenFieldText(const std::shared_ptr<base::String>& text) { return text ? text->view() : std::string_view(); }

// "scheme://host[:port]" of an absolute address; empty for anything else.
std::string_view baseRequestOrigin(std::string_view address) {
    auto schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) return {};
    // Every request asks twice: a plain loop, not find_first_of's search per byte.
    auto hostEnd = schemeEnd + 3;
    while (hostEnd < address.size() && address[hostEnd] != '/' && address[hostEnd] != '?' && address[hostEnd] != '#')
        ++hostEnd;
    return address.substr(0, hostEnd);
}

// The token signs only requests to the API's own origin: never the content or binding hosts.
// Every request asks, so the origins are compared in place, without case.
bool baseRequestGoesToApiOrigin(std::string_view address, std::string_view apiUrl) {
    auto origin = baseRequestOrigin(address);
    if (origin.empty()) return false;
    auto apiOrigin = baseRequestOrigin(apiUrl);
    if (origin == apiOrigin) return true;
    return base::equalsIgnoringAsciiCase(origin, apiOrigin);
}

// The request client's failure as the phone platform's URL-loading error.
base::Error transportError(const net::HttpResponse& response) {
    std::int64_t code = -1005;  // connection lost
    switch (response.error) {
    case net::HttpErrorKind::Timeout: code = kNSURLErrorTimedOut; break;
    case net::HttpErrorKind::Cancelled: code = kNSURLErrorCancelled; break;
    case net::HttpErrorKind::Invalid: code = -1000; break;  // bad URL
    case net::HttpErrorKind::Network: code = -1004; break;  // cannot connect
    case net::HttpErrorKind::TooLarge: code = kQVReplyTooLargeErrorCode; break;
    case net::HttpErrorKind::Status: code = -1011; break;  // bad server response
    case net::HttpErrorKind::Lost:
    case net::HttpErrorKind::None: break;
    }
    return base::Error(std::string(kNSURLErrorDomain), code, response.errorText);
}

// What the request client hands on: the reply parsed as JSON when it says
// it is JSON, else its raw bytes; and its error (transport, parse, status).
struct ClientReply {
    base::ObjectPtr responseObject;
    std::optional<base::Error> error;
};

ClientReply readClientReply(const net::HttpResponse& response) {
    ClientReply reply;
    if (response.failed()) {
        reply.error = transportError(response);
        return reply;
    }
    if (!response.body.empty() && response.hasMediaType("application/json")) {
        auto parsed = base::Json::parse(response.body, {.allowFragments = true});
        if (parsed) {
            reply.responseObject = parsed.value();
        } else {
            reply.responseObject = base::Data::make(response.body);
            reply.error = parsed.error();
        }
    } else {
        reply.responseObject = base::Data::make(response.body);
    }
    if (!reply.error && response.status > 299) {
        std::int64_t code = response.status == 500 ? -1011 : response.status;
        reply.error = base::Error(std::string(kNSURLErrorDomain), code, "Request failed");
    }
    return reply;
}

base::Error serverTroubleError(long status) { return errorWithCode("0", kServerTroubleText, status); }

// The same text as the last call gets the same (immutable) String: the values
// every request adds rarely change.
std::shared_ptr<base::String> sharedText(std::shared_ptr<base::String>& last, std::string text) {
    if (!last || last->view() != text) last = base::String::adopt(std::move(text));
    return last;
}

std::shared_ptr<base::MutableDictionary> sentParameters(const BaseRequest::Parameters& parameters) {
    // Room for the two values added below: no growing step by step.
    auto all = parameters ? base::mutableCopyWithRoom(*parameters, 2) : base::MutableDictionary::withCapacity(2);
    const auto& environment = baseRequestEnvironment();
    // Keys made once (they are immutable, so any thread may share them).
    static const base::ObjectPtr kVersionKey = base::String::make("v");
    static const base::ObjectPtr kChannelKey = base::String::make("cl");
    thread_local std::shared_ptr<base::String> lastVersion, lastChannel;
    // A request that names its own "v" (the push registration's protocol version) keeps it.
    if (!all->objectForKey(*kVersionKey))
        all->setObjectForKey(sharedText(lastVersion, hookText(environment.buildVersion)), kVersionKey);
    all->setObjectForKey(sharedText(lastChannel, hookText(environment.channelID)), kChannelKey);
    return all;
}

std::string fileExtensionFor(const std::string& bytes) {
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF)
        return ".jpg";
    if (bytes.starts_with("GIF8")) return ".gif";
    if (bytes.starts_with("\x89PNG")) return ".png";
    return {};
}

// Text of a value the client can put in a query or form; nothing otherwise.
std::optional<std::string> fieldText(const base::ObjectPtr& value) {
    if (auto text = base::as<base::String>(value)) return text->utf8();
    if (auto number = base::as<base::Number>(value)) return number->stringValue();
    return std::nullopt;
}

void appendPercentEncoded(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        bool kept = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                    byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (kept) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
}

// The parameters as a query ("a=1&b=x%20y": names as they are, values
// percent-encoded) appended to `url` in place.
void appendQueryParameters(std::string& url, const base::Dictionary& parameters) {
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    parameters.enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
        std::optional<std::string> number;
        std::string_view text;
        if (value->valueKind() == base::ValueKind::String) {
            text = static_cast<const base::String&>(*value).view();
        } else if (auto numeric = base::as<base::Number>(value)) {
            number = numeric->stringValue();
            text = *number;
        } else {
            spdlog::warn("request parameter of kind {} left out", value->className());
            return;
        }
        url += separator;
        separator = '&';
        if (key->valueKind() == base::ValueKind::String) {
            url += static_cast<const base::String&>(*key).view();
        } else {
            url += base::describe(key);
        }
        url += '=';
        appendPercentEncoded(url, text);
    });
}

// A POST body: form-encoded, or multipart when a value is bytes.
void setPostBody(net::HttpRequest& request, const base::Dictionary& body) {
    bool hasBytes = false;
    body.enumerateKeysAndObjects([&](const base::ObjectPtr&, const base::ObjectPtr& value, bool& stop) {
        if (base::as<base::Data>(value)) hasBytes = stop = true;
    });
    std::vector<net::FormField> fields;
    int fileCount = 0;
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       base::Clock::wallClockNow().time_since_epoch())
                       .count();
    body.enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
        net::FormField field;
        field.name = base::describe(key);
        if (auto bytes = base::as<base::Data>(value)) {
            field.value.assign(bytes->view());
            field.isFile = true;
            char name[64];
            std::snprintf(name, sizeof name, "userfile%d%llx", fileCount++, static_cast<unsigned long long>(seconds));
            field.fileName = name + fileExtensionFor(field.value);
            field.contentType = "multipart/form-data";
        } else if (auto text = fieldText(value)) {
            field.value = *text;
        } else {
            spdlog::warn("form value of kind {} left out", value->className());
            return;
        }
        fields.push_back(std::move(field));
    });
    if (hasBytes) {
        request.setMultipartBody(fields, kMultipartBoundary);
    } else {
        request.setFormBody(fields);
    }
}

// What the "info" header is made of.
struct ClientInfoFields {
    std::string userId;
    std::string channelId;
    std::string appVersion;
    std::string systemVersion;
    std::string deviceToken;

    bool operator==(const ClientInfoFields&) const = default;
};

std::string clientInfoText(const ClientInfoFields& fields);

std::mutex& appUUIDMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

std::optional<std::string> QVResponseMessageForData(const base::ObjectPtr& data) {
    if (!data) return std::nullopt;
    if (auto message = base::attachedValueAs<base::String>(*data, &kResponseMessageKey)) return message->utf8();
    return std::nullopt;
}

// --- Sending ----------------------------------------------------------------

BaseRequest::Pointer BaseRequest::sendGetRequestWithMethod(std::string_view method, const Parameters& parameters,
                                                           CompleteBlock completeBlock) {
    return send(method, parameters, kQVRequestTypeGet, std::move(completeBlock), true);
}

BaseRequest::Pointer BaseRequest::sendGetRequestWithMethod(std::string_view method, const Parameters& parameters,
                                                           std::uint32_t requestType, CompleteBlock completeBlock) {
    return send(method, parameters, requestType, std::move(completeBlock), true);
}

BaseRequest::Pointer BaseRequest::sendPostRequestWithMethod(std::string_view method, const Parameters& parameters,
                                                            CompleteBlock completeBlock) {
    return send(method, parameters, kQVRequestTypePost, std::move(completeBlock), true);
}

BaseRequest::Pointer BaseRequest::sendPostRequestWithMethod(std::string_view method, const Parameters& parameters,
                                                            std::uint32_t requestType, CompleteBlock completeBlock) {
    return send(method, parameters, requestType, std::move(completeBlock), true);
}

BaseRequest::Pointer BaseRequest::sendPostRequestWithMethodAtOnce(std::string_view method,
                                                                  const Parameters& parameters,
                                                                  CompleteBlock completeBlock) {
    return send(method, parameters, kQVRequestTypePost, std::move(completeBlock), false);
}

BaseRequest::Pointer BaseRequest::send(std::string_view method, const Parameters& parameters,
                                       std::uint32_t requestType, CompleteBlock completeBlock, bool touristFallback) {
    std::string address = hookText(baseRequestEnvironment().apiUrl);
    address += method;
    auto all = sentParameters(parameters);
    bool isGet = requestType & kQVRequestTypeGet;
    if (!isGet && !(requestType & kQVRequestTypeRaw)) {
        auto query = all->mutableCopy();
        query->removeObjectForKey(kQVRequestPostBodyKey);
        address += '?';
        address += queryString(query);
    }
    if (touristFallback && !hasUsableToken()) {
        return getTouristTokenInProcess(std::move(address), all, requestType, std::move(completeBlock));
    }
    auto request = create(std::move(address), all, requestType, std::move(completeBlock));
    request->run();
    return request;
}

BaseRequest::Pointer BaseRequest::getTouristTokenInProcess(std::string address, const Parameters& parameters,
                                                           std::uint32_t requestType, CompleteBlock completeBlock) {
    std::string tokenAddress = hookText(baseRequestEnvironment().apiUrl);
    tokenAddress += kTouristTokenPath;
    auto tokenParameters = sentParameters(nullptr);
    // The fetch, to hand it the follow-up that its cancel() must reach.
    auto fetchHolder = std::make_shared<std::weak_ptr<BaseRequest>>();
    auto then = [address = std::move(address), parameters, requestType, completeBlock, fetchHolder](
                    const base::ObjectPtr& context, const base::ObjectPtr& data,
                    const std::optional<base::Error>& error) {
        if (error) {
            if (completeBlock) completeBlock(context, data, error);
            return;
        }
        ModelValueDictionary reply(data);
        auto token = stringForKey(reply, "token");
        auto secretKey = stringForKey(reply, "secretKey");
        auto tourist = QVAccessToken::make("", kQVAccessTokenPlatformTourist, token ? token->utf8() : "",
                                      secretKey ? secretKey->utf8() : "");
        QVAccessToken::setCurrentAccessToken(tourist, false);
        const auto& environment = baseRequestEnvironment();
        if (environment.clearCurrentProfile) environment.clearCurrentProfile();
        if (environment.clearLastLoginUserID) environment.clearLastLoginUserID();
        auto follower = create(address, parameters, requestType, completeBlock);
        if (auto fetch = fetchHolder->lock()) fetch->follower_ = follower;
        follower->run();
    };
    auto fetch = create(std::move(tokenAddress), tokenParameters, kQVRequestTypeGet, std::move(then));
    *fetchHolder = fetch;
    fetch->run();
    return fetch;
}

BaseRequest::Pointer BaseRequest::create(std::string address, const Parameters& parameters,
                                         std::uint32_t requestType, CompleteBlock completeBlock) {
    return std::make_shared<BaseRequest>(Passkey{}, std::move(address), parameters, requestType,
                                         std::move(completeBlock));
}

BaseRequest::BaseRequest(Passkey, std::string address, Parameters parameters, std::uint32_t requestType,
                         CompleteBlock completeBlock)
    : address_(std::move(address)),
      parameters_(std::move(parameters)),
      requestType_(requestType),
      completeBlock_(std::move(completeBlock)) {
    if (requestType_ & kQVRequestTypeSendCookie) {
        if (const auto& cookie = RequestHelper::shareInstance().cookie()) headers_.emplace_back("Cookie", *cookie);
    }
    headers_.reserve(headers_.size() + 3);
    headers_.emplace_back("User-Agent", userAgent());
    auto token = QVAccessToken::currentAccessToken();
    if (token && token->canSignRequests() &&
        baseRequestGoesToApiOrigin(address_, hookText(baseRequestEnvironment().apiUrl))) {
        headers_.emplace_back("Authorization",
                              authorizationWith(*token, requestType_ == kQVRequestTypeRaw ? nullptr : parameters_.get()));
    }
    headers_.emplace_back("info", clientInfoWith(token.get()));
}

BaseRequest::~BaseRequest() = default;

std::optional<std::string> BaseRequest::headerValue(std::string_view name) const {
    for (const auto& [key, value] : headers_) {
        if (key == name) return value;
    }
    return std::nullopt;
}

void BaseRequest::run() {
    if (started_ || cancelled_) return;
    started_ = true;

    net::HttpRequest request;
    request.url = address_;
    // The fields go out with the request: they are not read after this.
    request.headers = std::move(headers_);
    headers_.clear();
    // None of the request's own fields is Cache-Control.
    request.headers.emplace_back("Cache-Control", "no-cache");
    bool isGet = requestType_ & kQVRequestTypeGet;
    bool isRaw = requestType_ & kQVRequestTypeRaw;
    if (isGet) {
        request.method = net::HttpMethod::Get;
        if (parameters_) appendQueryParameters(request.url, *parameters_);
    } else {
        request.method = net::HttpMethod::Post;
        if (isRaw) {
            if (parameters_) setPostBody(request, *parameters_);
        } else if (parameters_) {
            if (auto body = parameters_->objectForKeyAs<base::Dictionary>(kQVRequestPostBodyKey)) {
                setPostBody(request, *body);
            }
        }
    }
    request.maxBodyBytes = baseRequestEnvironment().maxReplyBytes;
    auto self = shared_from_this();
    task_ = net::HttpClient::shared().start(std::move(request), [self](net::HttpResponse response) {
        self->handleResponse(std::move(response));
    });
}

void BaseRequest::cancel() {
    cancelled_ = true;
    // Drops the transfer's completion, and with it the transfer's hold on us.
    if (task_) task_->cancel();
    if (auto follower = std::exchange(follower_, nullptr)) follower->cancel();
}

// --- Reply ------------------------------------------------------------------

void BaseRequest::handleResponse(net::HttpResponse response) {
    if (cancelled_) return;
    ClientReply reply = readClientReply(response);
    const long status = response.status;

    if (auto object = base::as<base::Dictionary>(reply.responseObject)) {
        auto envelope = object->objectForKeyAs<base::Dictionary>("response");
        if (!envelope) {
            finish(nullptr, serverTroubleError(status));
            return;
        }
        auto codeObject = envelope->objectForKey("code");
        std::string code;
        if (!codeObject) {
            code = "(null)";
        } else if (codeObject->valueKind() == base::ValueKind::String) {
            code = static_cast<const base::String&>(*codeObject).view();
        } else {
            code = base::describe(codeObject);
        }
        auto message = envelope->objectForKeyAs<base::String>("message");
        if (code == "SUCCESS") {
            base::ObjectPtr data = envelope->objectForKey("data");
            if (data && base::is<base::Null>(data)) data = nullptr;
            if (message) {
                if (!data) {
                    data = base::Dictionary::make();
                } else if (auto number = base::as<base::Number>(data)) {
                    data = base::String::make(number->stringValue());
                }
                base::setAttachedValue(*data, &kResponseMessageKey, message);
            }
            std::optional<base::Error> error;
            if (reply.error) {
                error = errorWithNSError(*reply.error);
                setHttpStatusCode(*error, status);
            }
            finish(data, error);
            return;
        }
        auto error = errorWithCode(code, message ? std::optional<std::string_view>(message->utf8()) : std::nullopt);
        const auto& environment = baseRequestEnvironment();
        if (code == "INVALID_TOKEN") {
            if (environment.clearLastLoginUserID) environment.clearLastLoginUserID();
            postNotificationOnMainThreadWithName(std::string(kQVNewtWorkInvalidTokenNotification), nullptr);
            auto logOut = environment.logOut;
            base::DispatchQueue::main().after(base::fromSeconds(kQVInvalidTokenLogOutDelaySeconds), [logOut] {
                if (logOut) logOut();
            });
        } else if (code == "VERSION_UPGRAD") {
            if (environment.recordVersionUpgrade) environment.recordVersionUpgrade(envelope->objectForKey("data"));
        }
        finish(envelope, error);
        return;
    }

    if (reply.error) {
        auto error = errorWithNSError(*reply.error);
        setHttpStatusCode(*error, status);
        finish(nullptr, error);
        return;
    }
    auto bytes = base::as<base::Data>(reply.responseObject);
    if (bytes && bytes->empty()) {
        finish(nullptr, serverTroubleError(status));
        return;
    }
    if (bytes) {
        if (auto parsed = base::Json::parse(bytes->view(), {.allowFragments = true})) {
            finish(parsed.value(), std::nullopt);
            return;
        }
    }
    if (requestType_ & kQVRequestTypeKeepCookie) RequestHelper::shareInstance().setCookie(response.header("Set-Cookie"));
    if (requestType_ & (kQVRequestTypeKeepCookie | kQVRequestTypeRaw)) {
        finish(reply.responseObject, std::nullopt);
        return;
    }
    QVAnalytics::shared().logEvent(kQVRestApiParserErrorEvent);
    finish(nullptr, serverTroubleError(status));
}

void BaseRequest::finish(const base::ObjectPtr& data, const std::optional<base::Error>& error) {
    auto completeBlock = std::exchange(completeBlock_, nullptr);
    if (completeBlock) completeBlock(nullptr, data, error);
}

// --- Headers ----------------------------------------------------------------

bool BaseRequest::hasUsableToken() {
    auto token = QVAccessToken::currentAccessToken();
    return token && token->canSignRequests();
}

std::optional<std::string> BaseRequest::getAuthrization(const base::Dictionary* parameters) {
    auto token = QVAccessToken::currentAccessToken();
    if (!token || !token->canSignRequests()) return std::nullopt;
    return authorizationWith(*token, parameters);
}

std::string BaseRequest::authorizationWith(const QVAccessToken& token, const base::Dictionary* parameters) {
    auto ts = std::chrono::duration_cast<std::chrono::seconds>(base::Clock::wallClockNow().time_since_epoch()).count();
    static std::mutex nonceLock;
    static QVRequestNonces nonces{std::random_device{}()};
    std::uint32_t nonce;
    {
        std::lock_guard lock(nonceLock);
        nonce = nonces.next(ts);
    }
    auto mac = QVRequestMac(ts, nonce, QVRequestSignedValues(parameters), tokenFieldText(token.secretKey()));
    return QVAuthorizationHeaderText(tokenFieldText(token.tokenString()), ts, nonce, mac);
}

std::string BaseRequest::userAgent() {
    // The device fields never change in a run; every request sends the text,
    // so it is made again only when the version does.
    std::string version = hookText(baseRequestEnvironment().shortVersion);
    static std::mutex mutex;
    static std::optional<std::string> lastVersion;
    static std::string lastText;
    std::lock_guard lock(mutex);
    if (lastVersion != version) {
        auto& tools = ToolsHelper::shareInstance();
        lastText = "device::" + tools.getCurrentSystem() + "|system::" + tools.getCurrentDevice() + "|version::" + version;
        lastVersion = std::move(version);
    }
    return lastText;
}

std::string BaseRequest::getClientInfo() { return clientInfoWith(QVAccessToken::currentAccessToken().get()); }

std::string BaseRequest::clientInfoWith(const QVAccessToken* token) {
    const auto& environment = baseRequestEnvironment();
    ClientInfoFields fields{
        token && token->userID() ? token->userIDText() : "-1",
        hookText(environment.channelID),
        hookText(environment.buildVersion),
        base::DeviceSettings::shared().systemVersion(),
        getAppUUID(),
    };
    // Every request sends it and it rarely changes: encode it again only
    // when one of its fields did.
    static std::mutex mutex;
    static std::optional<ClientInfoFields> lastFields;
    static std::string lastText;
    std::lock_guard lock(mutex);
    if (lastFields != fields) {
        lastText = clientInfoText(fields);
        lastFields = std::move(fields);
    }
    return lastText;
}

namespace {

std::string clientInfoText(const ClientInfoFields& fields) {
    auto clientInfo = base::Dictionary::make({
        {"userId", base::String::make(fields.userId)},
        {"channelId", base::String::make(fields.channelId)},
        {"appId", base::String::make(kAppID)},
        {"appVersion", base::String::make(fields.appVersion)},
        {"osVersion", base::String::make("ios_" + fields.systemVersion)},
        {"deviceToken", base::String::make(fields.deviceToken)},
        // No advertising or pasteboard identifiers on this platform.
        {"idfa", base::String::make("")},
        {"ouid", base::String::make("")},
        {"rguid", base::String::make("")},
    });
    auto info = base::Dictionary::make({{"clientInfo", clientInfo}});
    return jsonStringEncoded(*info).value_or("{}");
}

} // namespace

std::string BaseRequest::getAppUUID() {
    std::lock_guard lock(appUUIDMutex());
    return hookText(baseRequestEnvironment().appUUID);
}
