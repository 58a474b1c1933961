#pragma once

// Relations between the current user and another user: following (entry
// points only: they send nothing and never answer) and the black list.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/LoginGuide/QVULUser.h"
#include "platform/base/Error.h"

// A plain callback: (user, no error) on success, (no user, error) on failure.
using QVULCompletion = std::function<void(const std::shared_ptr<QVULUser>& user, const std::optional<base::Error>& error)>;

// Posted on the main thread after a block, with the user id (a string) as object.
inline constexpr std::string_view kCancelAttentionActorNotification = "CancelAttentionActorNotification";

class QVULFollow {
public:
    void followUser(const std::string& userID, const QVULCompletion& completion);
    void unfollowUser(const std::string& userID, const QVULCompletion& completion);
    void fetchfollowedUsers(const QVULCompletion& completion);
};

class QVULBlock {
public:
    // POST "v1/fan/black/add" {"targetUser"}.
    void blockUser(const std::string& userID, QVULCompletion completion);
    // POST "v1/fan/black/delete" {"userId": the current user, "targetUser"}.
    void unblockUser(const std::string& userID, QVULCompletion completion);
    void fetchBlockedUsers(const QVULCompletion& completion);
};

class QVUsersLibrary {
public:
    QVUsersLibrary() = delete;

    static void followUser(const std::string& userID, const QVULCompletion& completion);
    static void unfollowUser(const std::string& userID, const QVULCompletion& completion);
    static void fetchfollowedUsers(const QVULCompletion& completion);
    static void blockUser(const std::string& userID, QVULCompletion completion);
    static void unblockUser(const std::string& userID, QVULCompletion completion);
    static void fetchBlockedUsers(const QVULCompletion& completion);

private:
    struct Parts {
        QVULFollow follow;
        QVULBlock block;
    };
    static Parts& parts();
};
