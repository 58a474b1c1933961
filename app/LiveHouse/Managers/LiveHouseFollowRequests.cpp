#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"

#include "app/NetWork/BaseRequest.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

namespace {

void sendFollowChange(std::string_view path, std::shared_ptr<const base::Dictionary> parameters,
                      std::string notification, std::string userId, std::function<void()> completion,
                      LiveHouseRequestManager::Failed failed) {
    BaseRequest::sendPostRequestWithMethod(
        path, parameters,
        [notification = std::move(notification), userId = std::move(userId), completion = std::move(completion),
         failed = std::move(failed)](const base::ObjectPtr&, const base::ObjectPtr&,
                                     const std::optional<base::Error>& error) {
            if (error) {
                if (failed) failed(*error);
                return;
            }
            // Follow buttons elsewhere update before the caller hears of it.
            postNotificationOnMainThreadWithName(notification, base::String::make(userId));
            if (completion) completion();
        });
}

} // namespace

void LiveHouseRequestManager::sendAttention(std::string_view userId, std::function<void()> completion,
                                            Failed failed) {
    auto parameters = base::Dictionary::make({{"id", base::String::make(userId)}, {"rid", base::String::make("0")}});
    sendFollowChange("v2/attention/attios", parameters, std::string(kAttentionActorNotification),
                     std::string(userId), std::move(completion), std::move(failed));
}

void LiveHouseRequestManager::sendCancelAttention(std::string_view userId, std::function<void()> completion,
                                                  Failed failed) {
    auto parameters = base::Dictionary::make({{"id", base::String::make(userId)}});
    sendFollowChange("v2/attention/cancel", parameters, "CancelAttentionActorNotification",
                     std::string(userId), std::move(completion), std::move(failed));
}
