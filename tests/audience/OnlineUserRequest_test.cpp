// Asking for online users without a connected room still answers.
#include <gtest/gtest.h>

#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "platform/base/Array.h"
#include "tests/support/MainLoopWait.h"

namespace {

TEST(OnlineUserRequest, WithoutARoomTheCompletionRunsWithNothing) {
    bool answered = false;
    std::shared_ptr<base::Array> users = base::Array::make();
    SocketIOCenter::getInstance().getOnlineUserList(0, [&](const std::shared_ptr<base::Array>& list) {
        answered = true;
        users = list;
    });
    ASSERT_TRUE(testing_support::runUntil([&] { return answered; }, std::chrono::seconds(2)));
    EXPECT_FALSE(users);
}

} // namespace
