#pragma once

// The one road from the app to the platform's HTTP JSON API: builds the
// address and parameters, signs the request with the current access token
// (fetching a tourist token first when there is none), unwraps the reply's
// envelope and hands (context, data, error) to the caller on the main thread,
// at most once, never after cancel().

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

namespace base {
class Dictionary;
class MutableDictionary;
} // namespace base
class QVAccessToken;
namespace net {
class HttpTask;
struct HttpResponse;
} // namespace net

// Request-type bits; callers pass the sum (1, 2, 5, 9, 10, 16).
inline constexpr std::uint32_t kQVRequestTypeGet = 0x01;         // else POST
inline constexpr std::uint32_t kQVRequestTypePost = 0x02;        // a label only
inline constexpr std::uint32_t kQVRequestTypeKeepCookie = 0x04;  // store a non-JSON reply's Set-Cookie
inline constexpr std::uint32_t kQVRequestTypeSendCookie = 0x08;  // send RequestHelper's cookie
inline constexpr std::uint32_t kQVRequestTypeRaw = 0x10;         // parameters as they are

// The one parameter whose value (a dictionary) a POST sends as its form body.
inline constexpr std::string_view kQVRequestPostBodyKey = "request_post_body";
// Posted on the main thread (object: none) when a reply says INVALID_TOKEN.
inline constexpr std::string_view kQVNewtWorkInvalidTokenNotification =
    "com.korvu.quenvar.network.QVNewtWorkInvalidTokenNotification";
// The analytics event of a reply that is neither JSON nor expected raw bytes.
inline constexpr std::string_view kQVRestApiParserErrorEvent = "rest_api_resp_parser_error";
// Delay between an INVALID_TOKEN reply and the sign-out.
inline constexpr double kQVInvalidTokenLogOutDelaySeconds = 1.2;

// The server's "message" attached to a successful reply's data; nothing when
// none was attached.
std::optional<std::string> QVResponseMessageForData(const base::ObjectPtr& data);

class BaseRequest : public std::enable_shared_from_this<BaseRequest> {
    struct Passkey {};

public:
    // (context, data, error): the context is always null.
    using CompleteBlock = std::function<void(const base::ObjectPtr& context, const base::ObjectPtr& data,
                                             const std::optional<base::Error>& error)>;
    using Parameters = std::shared_ptr<const base::Dictionary>;
    using Pointer = std::shared_ptr<BaseRequest>;

    // Path relative to the API base URL ("v1/..."), parameters (may be null).
    // Each returns the request that was started, which the caller keeps to
    // cancel; with a tourist-token fetch in front, that fetch.
    static Pointer sendGetRequestWithMethod(std::string_view method, const Parameters& parameters,
                                            CompleteBlock completeBlock);
    static Pointer sendGetRequestWithMethod(std::string_view method, const Parameters& parameters,
                                            std::uint32_t requestType, CompleteBlock completeBlock);
    static Pointer sendPostRequestWithMethod(std::string_view method, const Parameters& parameters,
                                             CompleteBlock completeBlock);
    static Pointer sendPostRequestWithMethod(std::string_view method, const Parameters& parameters,
                                             std::uint32_t requestType, CompleteBlock completeBlock);
    // The POST sent at once, without a tourist-token fetch; signed only when
    // a usable token exists.
    static Pointer sendPostRequestWithMethodAtOnce(std::string_view method, const Parameters& parameters,
                                                   CompleteBlock completeBlock);
    // Fetches "v1/token/tr", makes it the current token, then creates and
    // starts the request for `address`; returns the (started) fetch.
    static Pointer getTouristTokenInProcess(std::string address, const Parameters& parameters,
                                            std::uint32_t requestType, CompleteBlock completeBlock);

    // A request for an absolute address with the parameters exactly as
    // given (nothing added, no query string built). Not started: run() it.
    static Pointer create(std::string address, const Parameters& parameters, std::uint32_t requestType,
                          CompleteBlock completeBlock);

    BaseRequest(Passkey, std::string address, Parameters parameters, std::uint32_t requestType,
                CompleteBlock completeBlock);
    ~BaseRequest();
    BaseRequest(const BaseRequest&) = delete;
    BaseRequest& operator=(const BaseRequest&) = delete;

    // Starts the transfer; a second call does nothing.
    void run();
    // Stops it; the completion never runs (nor the resend of a tourist chain).
    void cancel();
    bool isCancelled() const { return cancelled_; }

    // The "info" header text.
    static std::string getClientInfo();
    // The stored app UUID, created when missing (under one process-wide lock).
    static std::string getAppUUID();
    // The Authorization header text for these parameters with the current
    // token; nothing when there is no usable token.
    static std::optional<std::string> getAuthrization(const base::Dictionary* parameters);
    // The User-Agent text.
    static std::string userAgent();
    // Whether the current access token may sign requests.
    static bool hasUsableToken();

    const std::string& address() const { return address_; }
    std::uint32_t requestType() const { return requestType_; }
    const Parameters& parameters() const { return parameters_; }
    // The header fields as they will be sent (until run() hands them on).
    std::optional<std::string> headerValue(std::string_view name) const;

    bool shouldKeepCookie() const { return shouldKeepCookie_; }
    void setShouldKeepCookie(bool value) { shouldKeepCookie_ = value; }
    const std::shared_ptr<base::MutableDictionary>& queryParams() const { return queryParams_; }
    void setQueryParams(std::shared_ptr<base::MutableDictionary> value) { queryParams_ = std::move(value); }

private:
    static Pointer send(std::string_view method, const Parameters& parameters, std::uint32_t requestType,
                        CompleteBlock completeBlock, bool touristFallback);
    // The Authorization text signed with `token`, which can sign.
    static std::string authorizationWith(const QVAccessToken& token, const base::Dictionary* parameters);
    static std::string clientInfoWith(const QVAccessToken* token);
    void handleResponse(net::HttpResponse response);
    void finish(const base::ObjectPtr& data, const std::optional<base::Error>& error);

    std::string address_;
    Parameters parameters_;
    std::uint32_t requestType_;
    CompleteBlock completeBlock_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::shared_ptr<net::HttpTask> task_;
    // A tourist fetch's follow-up; cancelled with it.
    std::shared_ptr<BaseRequest> follower_;
    bool started_ = false;
    bool cancelled_ = false;
    bool shouldKeepCookie_ = false;
    std::shared_ptr<base::MutableDictionary> queryParams_;
};
