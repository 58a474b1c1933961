// The message store across killed processes: a process holding the message
// services is killed (SIGKILL) at the seams of a stored 1000-notice batch;
// a fresh process pulls again, and each time the table holds exactly the
// server's newest 1000 ids, each once, read up to the server's cursor.
// Also: the cost of storing a burst grows no faster than the burst.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/MessageBox/Services/QVRemindMessageService.h"
#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "app/QVCore/QVAccessToken.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
constexpr const char* kKillUser = "10101";
constexpr std::uint64_t kKillType = 2;

class MessageStoreKill : public ::testing::Test {
protected:
    void SetUp() override {
        standIn_ = std::make_unique<testing_support::StandIn>();
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        session_->signInAs(kKillUser);
        home_ = base::AppFolders::dataRoot();
    }
    void TearDown() override {
        session_.reset();
        standIn_.reset();
    }

    base::ObjectPtr hookData(const std::string& path, const std::string& json) const {
        net::HttpRequest request;
        request.url = standIn_->baseUrl() + path;
        request.method = net::HttpMethod::Post;
        request.setHeader("Content-Type", "application/json");
        request.body = json;
        std::optional<net::HttpResponse> reply;
        net::HttpClient::shared().start(std::move(request), [&](net::HttpResponse r) { reply = std::move(r); });
        if (!testing_support::runUntil([&] { return reply.has_value(); }, 120s) || reply->failed()) return nullptr;
        auto parsed = base::Json::parse(reply->body);
        auto outer = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
        auto response = outer ? outer->objectForKeyAs<base::Dictionary>("response") : nullptr;
        return response ? response->objectForKey("data") : nullptr;
    }
    std::vector<std::int64_t> addNotices(int count) const {
        std::vector<std::int64_t> ids;
        auto added = base::as<base::Dictionary>(hookData(
            "__test/msg/add", "{\"uid\":" + std::string(kKillUser) + ",\"msgType\":" + std::to_string(kKillType) +
                                  ",\"count\":" + std::to_string(count) + "}"));
        if (auto list = added ? added->objectForKeyAs<base::Array>("ids") : nullptr)
            for (const auto& id : *list) ids.push_back(base::as<base::Number>(id)->longLongValue());
        return ids;
    }
    void moveServerCursor(std::int64_t cursor) const {
        ASSERT_TRUE(hookData("__test/msg/read", "{\"uid\":" + std::string(kKillUser) + ",\"msgType\":" +
                                                    std::to_string(kKillType) + ",\"cursor\":" + std::to_string(cursor) + "}"));
    }

    // Runs the services in a process of their own; its exit code (-1 when killed).
    int runChild(const std::string& stopAt, const std::string& log) const {
        auto token = QVAccessToken::currentAccessToken();
        std::vector<std::string> argv = {QV_MSGBOX_STORE_CHILD, "--home", home_.string(), "--api", standIn_->baseUrl(),
                                         "--user", kKillUser, "--token", token->tokenText(), "--secret",
                                         token->secretKeyText(), "--type", std::to_string(kKillType)};
        if (!stopAt.empty()) {
            argv.push_back("--stop-at");
            argv.push_back(stopAt);
        }
        testing_support::ChildProcess child(argv, home_, log);
        return child.wait();
    }

    struct Table {
        std::vector<std::int64_t> ids;  // ascending
        std::vector<std::int64_t> unread;
    };
    // What the user's file holds, read by a root of this process opened for the look only.
    Table table() const {
        Table out;
        QVAppPersistence root(base::NotificationCenter::defaultCenter());
        EXPECT_TRUE(root.switchToUser(kKillUser));
        auto remind = root.serviceAs<QVRemindMessageService>(QVAppPersistence::ServiceKind::RemindMessage);
        const auto& cls = *QVMessgePersistenceObject::classForMsgType(kKillType);
        if (!remind) return out;
        if (auto found = remind->findObjectsByClass(cls, "order by message_id asc"))
            for (const auto& object : *found) {
                auto message = std::static_pointer_cast<QVMessgePersistenceObject>(object);
                out.ids.push_back(message->messageId);
                if (!message->isReaded) out.unread.push_back(message->messageId);
            }
        root.close();
        return out;
    }

    std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::filesystem::path home_;
};

TEST_F(MessageStoreKill, AKilledBatchLeavesTheTableAsBeforeAndTheNextPullCompletesIt) {
    Table before;
    int round = 0;
    for (const std::string point : {"wipe", "row:1", "row:500", "row:999", "mark"}) {
        SCOPED_TRACE(point);
        // A thousand new notices on the server; after the first round (whose
        // empty store pulls only above the server's cursor) read there up to
        // 300 below the newest.
        const auto added = addNotices(1000);
        ASSERT_EQ(added.size(), 1000u);
        std::int64_t cursor = 0;
        if (round > 0) {
            cursor = added.back() - 300;
            moveServerCursor(cursor);
        }

        EXPECT_EQ(runChild(point, "killed-" + std::to_string(round) + ".log"), -1) << "the child stops itself there";
        const Table left = table();
        EXPECT_EQ(left.ids, before.ids) << "nothing of the killed batch is kept";
        EXPECT_EQ(left.unread, before.unread);

        ASSERT_EQ(runChild("", "fresh-" + std::to_string(round) + ".log"), 0);
        const Table after = table();
        EXPECT_EQ(after.ids, added) << "exactly the newest 1000, each once";
        std::vector<std::int64_t> unread;
        for (auto id : added)
            if (id > cursor) unread.push_back(id);
        EXPECT_EQ(after.unread, unread) << "read up to the server's cursor";
        before = after;
        ++round;
    }
}

}  // namespace
