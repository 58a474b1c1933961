#include "app/LoginGuide/QVUsersLibrary.h"

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/QVError.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"

namespace {

base::Error usersLibraryInvalidUserID(const std::string& userID) {
    return QVError::invalidArgumentErrorWithName("userID", base::String::make(userID), std::nullopt);
}

void sendBlackListRequest(std::string_view path, std::shared_ptr<const base::Dictionary> parameters,
                          const std::string& userID, bool announce, QVULCompletion completion) {
    BaseRequest::sendPostRequestWithMethod(
        path, std::move(parameters),
        [userID, announce, completion = std::move(completion)](const base::ObjectPtr&, const base::ObjectPtr& data,
                                                               const std::optional<base::Error>& error) {
            if (error) {
                if (completion) completion(nullptr, error);
                return;
            }
            if (!data) {
                if (completion) completion(nullptr, QVError::unknownErrorWithMessage("参数异常"));
                return;
            }
            if (announce)
                postNotificationOnMainThreadWithName(std::string(kCancelAttentionActorNotification),
                                                     base::String::make(userID));
            auto user = std::make_shared<QVULUser>();
            user->ID = base::String::make(userID);
            if (completion) completion(user, std::nullopt);
        });
}

} // namespace

// Following is done by the callers' own request managers; these only exist.
void QVULFollow::followUser(const std::string&, const QVULCompletion&) {}
void QVULFollow::unfollowUser(const std::string&, const QVULCompletion&) {}
void QVULFollow::fetchfollowedUsers(const QVULCompletion&) {}

void QVULBlock::blockUser(const std::string& userID, QVULCompletion completion) {
    if (userID.empty()) {
        if (completion) completion(nullptr, usersLibraryInvalidUserID(userID));
        return;
    }
    auto parameters = base::MutableDictionary::make();
    parameters->setObjectForKey(base::String::make(userID), "targetUser");
    sendBlackListRequest("v1/fan/black/add", parameters->immutableCopy(), userID, true, std::move(completion));
}

void QVULBlock::unblockUser(const std::string& userID, QVULCompletion completion) {
    if (userID.empty()) {
        if (completion) completion(nullptr, usersLibraryInvalidUserID(userID));
        return;
    }
    auto profile = QVProfile::currentProfile();
    if (!profile || profile->userIDText().empty()) {
        // Without a signed-in user there is no list to take anybody off.
        if (completion) completion(nullptr, QVError::invalidArgumentErrorWithName("userId", nullptr, std::nullopt));
        return;
    }
    auto parameters = base::MutableDictionary::make();
    parameters->setObjectForKey(base::String::make(profile->userIDText()), "userId");
    parameters->setObjectForKey(base::String::make(userID), "targetUser");
    sendBlackListRequest("v1/fan/black/delete", parameters->immutableCopy(), userID, false, std::move(completion));
}

void QVULBlock::fetchBlockedUsers(const QVULCompletion&) {}

QVUsersLibrary::Parts& QVUsersLibrary::parts() {
    static Parts parts;
    return parts;
}

void QVUsersLibrary::followUser(const std::string& userID, const QVULCompletion& completion) {
    parts().follow.followUser(userID, completion);
}
void QVUsersLibrary::unfollowUser(const std::string& userID, const QVULCompletion& completion) {
    parts().follow.unfollowUser(userID, completion);
}
void QVUsersLibrary::fetchfollowedUsers(const QVULCompletion& completion) { parts().follow.fetchfollowedUsers(completion); }
void QVUsersLibrary::blockUser(const std::string& userID, QVULCompletion completion) {
    parts().block.blockUser(userID, std::move(completion));
}
void QVUsersLibrary::unblockUser(const std::string& userID, QVULCompletion completion) {
    parts().block.unblockUser(userID, std::move(completion));
}
void QVUsersLibrary::fetchBlockedUsers(const QVULCompletion& completion) { parts().block.fetchBlockedUsers(completion); }
