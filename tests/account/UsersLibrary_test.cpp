// The users library against the stand-in: blocking and unblocking by the
// token's user, the follow entry points that do nothing, and the refusals
// that answer at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "app/LoginGuide/QVUsersLibrary.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVError.h"
#include "app/QVCore/QVProfile.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using account_testing::AccountTest;
using account_testing::NotificationTrail;

struct LibraryOutcome {
    std::shared_ptr<QVULUser> user;
    std::optional<base::Error> error;
    int calls = 0;
    QVULCompletion completion() {
        return [this](const std::shared_ptr<QVULUser>& given, const std::optional<base::Error>& failure) {
            user = given;
            error = failure;
            ++calls;
        };
    }
};

class UsersLibraryTest : public AccountTest {
protected:
    std::vector<long long> relation(const std::string& userID, const char* which) {
        std::vector<long long> ids;
        auto data = base::as<base::Dictionary>(hook("__test/account/relations?userId=" + userID));
        auto list = data ? base::as<base::Array>(data->objectForKey(which)) : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i)
            if (auto n = base::as<base::Number>(list->objectAtIndex(i))) ids.push_back(n->longLongValue());
        return ids;
    }
};

TEST_F(UsersLibraryTest, BlockAnnouncesTheCancelledFollowThenAnswersAndUnblockPostsNothing) {
    session_->signInAs("10101");
    hook("__test/account/follow?userId=10101&targetUser=10002", kQVRequestTypePost);
    NotificationTrail trail({std::string(kCancelAttentionActorNotification)});
    LibraryOutcome blocked;
    int notificationsAtCompletion = -1;
    QVUsersLibrary::blockUser("10002", [&](const std::shared_ptr<QVULUser>& user, const std::optional<base::Error>& e) {
        notificationsAtCompletion = static_cast<int>(trail.seen.size());
        blocked.completion()(user, e);
    });
    ASSERT_TRUE(testing_support::runUntil([&] { return blocked.calls > 0; }));
    ASSERT_FALSE(blocked.error) << blocked.error->description();
    ASSERT_TRUE(blocked.user);
    EXPECT_EQ(blocked.user->ID->utf8(), "10002");
    EXPECT_FALSE(blocked.user->isBlocking);
    ASSERT_EQ(trail.seen.size(), 1u);
    EXPECT_EQ(notificationsAtCompletion, 1) << "the notification comes before the completion";
    auto object = base::as<base::String>(trail.seen[0].object);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->utf8(), "10002");
    EXPECT_EQ(relation("10101", "blocks"), (std::vector<long long>{10002}));
    auto follows = relation("10101", "follows");
    EXPECT_EQ(std::count(follows.begin(), follows.end(), 10002), 0) << "a blocked user is no longer followed";
    EXPECT_FALSE(follows.empty()) << "the other follows stay";

    LibraryOutcome unblocked;
    QVUsersLibrary::unblockUser("10002", unblocked.completion());
    ASSERT_TRUE(testing_support::runUntil([&] { return unblocked.calls > 0; }));
    EXPECT_FALSE(unblocked.error);
    EXPECT_EQ(trail.seen.size(), 1u);
    EXPECT_TRUE(relation("10101", "blocks").empty());
}

TEST_F(UsersLibraryTest, ServerRefusalsReachTheCompletion) {
    session_->signInAs("10101");
    for (const char* target : {"10101", "99999"}) {
        LibraryOutcome outcome;
        QVUsersLibrary::blockUser(target, outcome.completion());
        ASSERT_TRUE(testing_support::runUntil([&] { return outcome.calls > 0; }));
        ASSERT_TRUE(outcome.error) << target;
        EXPECT_FALSE(outcome.user);
        EXPECT_TRUE(codeForError(*outcome.error)) << "a server refusal keeps its code";
    }
}

TEST_F(UsersLibraryTest, RefusalsThatNeedNoRequestAnswerAtOnce) {
    LibraryOutcome empty;
    QVUsersLibrary::blockUser("", empty.completion());
    ASSERT_EQ(empty.calls, 1);
    ASSERT_TRUE(empty.error);
    EXPECT_EQ(empty.error->code, 1);

    // Nobody signed in: no list to take anybody off.
    ASSERT_FALSE(QVProfile::currentProfile());
    LibraryOutcome noProfile;
    QVUsersLibrary::unblockUser("10002", noProfile.completion());
    ASSERT_EQ(noProfile.calls, 1);
    ASSERT_TRUE(noProfile.error);
    EXPECT_EQ(noProfile.error->code, 1);
    auto name = noProfile.error->userInfo ? base::as<base::String>(noProfile.error->userInfo->objectForKey(kQVErrorArgumentNameKey))
                                          : nullptr;
    ASSERT_TRUE(name);
    EXPECT_EQ(name->utf8(), "userId");
}

TEST_F(UsersLibraryTest, FollowEntryPointsSendNothingAndNeverAnswer) {
    session_->signInAs("10101");
    auto requests = [&] {
        auto reply = base::as<base::Dictionary>(hook("__test/requests/app"));
        auto count = reply ? base::as<base::Number>(reply->objectForKey("count")) : nullptr;
        return count ? count->longLongValue() : -1;
    };
    const long long before = requests();
    int calls = 0;
    QVULCompletion completion = [&](const std::shared_ptr<QVULUser>&, const std::optional<base::Error>&) { ++calls; };
    QVUsersLibrary::followUser("10002", completion);
    QVUsersLibrary::unfollowUser("10002", completion);
    QVUsersLibrary::fetchfollowedUsers(completion);
    QVUsersLibrary::fetchBlockedUsers(completion);
    testing_support::runFor(200ms);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(requests(), before);
}

} // namespace
