#pragma once

// The user cards' requests: the socket card of a show room or phone
// broadcast, the HTTP card, and the administration contexts sent over the
// room's socket. Class methods only; called on the main thread, whose queue
// receives every reply. Argument errors are reported at once, before
// anything is sent; a user id that goes out as a socket number must be a
// decimal 64-bit integer.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/Object.h"

class BaseRequest;
class QVUserCards;
class QVUserCardsRequest;

class QVUserProfileRequestManager {
public:
    QVUserProfileRequestManager() = delete;

    static constexpr std::string_view kCardSuccessMessage = "获取用户卡片成功";

    using CardCompletion = std::function<void(const std::shared_ptr<QVUserCards>& card, const std::optional<base::Error>& error)>;
    using CardSuccess = std::function<void(const std::shared_ptr<QVUserCards>& card, const base::ObjectPtr& data)>;
    using Failure = std::function<void(const base::Error& error)>;
    using SendCompletion =
        std::function<void(const std::optional<std::string>& message, const std::optional<base::Error>& error)>;

    // The socket card: `type` is the event ("ZamLiveCardInfo" or "PeopleLiveCardInfo").
    static void userCardsWithType(std::string_view type, const std::optional<std::string>& userID,
                                  const std::optional<std::string>& roomID, CardCompletion completion);
    // GET "v2/card/get"; the parameters stop at the first missing value.
    static std::shared_ptr<BaseRequest> userCardsWithUserID(const std::optional<std::string>& userID,
                                                            const std::optional<std::string>& roomID,
                                                            const std::optional<std::string>& podcastID,
                                                            bool isLiveHouse, CardSuccess success, Failure failure);
    // Sends a validated context; a reply that never came is a failure.
    static void sendRequest(const std::shared_ptr<QVUserCardsRequest>& context, SendCompletion completion);

    // A decimal signed 64-bit integer, nothing else.
    static std::optional<long long> decimalUserID(std::string_view text);
};
