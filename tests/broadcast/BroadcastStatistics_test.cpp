// Play records and broadcast logs as the stand-in's statistics host receives them.

#include <gtest/gtest.h>

#include <chrono>

#include "app/Broadcast/QVLiveStream.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/QVCore/QVProfile.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "tests/broadcast/FlvPublishFixture.h"
#include "tests/support/MainLoopWait.h"

namespace {

using namespace std::chrono_literals;
using Manager = LiveHouseRequestManager;
using testing_support::runFor;
using testing_support::runUntil;

std::string statisticsField(const base::ObjectPtr& record, std::string_view group, std::string_view key) {
    auto dictionary = base::as<base::Dictionary>(record);
    auto inner = dictionary ? base::as<base::Dictionary>(dictionary->objectForKey(group)) : nullptr;
    auto value = inner ? base::as<base::String>(inner->objectForKey(key)) : nullptr;
    return value ? value->utf8() : "<none>";
}

class BroadcastStatistics : public broadcast_testing::FlvPublishFixture {};

TEST_F(BroadcastStatistics, PlayRecordsCarryTheirFieldsAndMissingValuesSendNothing) {
    int completions = 0, failures = 0;
    auto done = [&] { ++completions; };
    auto failed = [&](const base::Error&) { ++failures; };
    Manager::reportMPR("s1", "20001", "10101", "alias1", "http://play/x.flv", 840, "wifi", done, failed);
    Manager::reportCV("s1", "alias1", "20001", "10101", "http://play/x.flv", "4G", 2, done, failed);
    Manager::reportMPE("s1", "20001", "10101", "alias1", "http://play/x.flv", done, failed);
    // Missing values: nothing sent, no block.
    Manager::reportMPE("s1", "20001", "10101", "alias1", std::nullopt, done, failed);
    Manager::reportMPR("s1", "20001", "10101", "alias1", "u", 1, std::nullopt, done, failed);
    Manager::reportPD("a", "b", "c", "d", "e", "f", "g", done, failed);
    ASSERT_TRUE(runUntil([&] { return completions == 3; }, 10s));
    runFor(200ms);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(failures, 0);
    const auto records = statistics("/lr");
    ASSERT_EQ(records.size(), 3u);
    std::map<std::string, base::ObjectPtr> byType;
    for (const auto& record : records) byType[statisticsField(record, "query", "t")] = record;
    const auto& mpr = byType["mpr"];
    EXPECT_EQ(statisticsField(mpr, "query", "si"), "s1");
    EXPECT_EQ(statisticsField(mpr, "query", "fl"), "840");
    EXPECT_EQ(statisticsField(mpr, "query", "n"), "wifi");
    EXPECT_EQ(statisticsField(mpr, "query", "ai"), "101");
    EXPECT_EQ(statisticsField(mpr, "query", "a"), "alias1");
    EXPECT_EQ(statisticsField(mpr, "query", std::string(Manager::kPlayRecordPlatformKey)), "iOS");
    EXPECT_EQ(statisticsField(byType["cv1"], "query", "e"), "2");
    EXPECT_EQ(statisticsField(byType["mpe"], "query", "n"), "<none>");
    EXPECT_EQ(statisticsField(byType["mpe"], "query", "fl"), "<none>");
}

TEST_F(BroadcastStatistics, ErrorRecordsNameWhatTheyKnow) {
    auto stream = std::make_shared<QVLiveStream>();
    stream->streamId = base::String::make("77");
    stream->alias = base::String::make("live_1");
    int successes = 0;
    Manager::sendErrorLiveReport(nullptr, 202, [&] { ++successes; }, nullptr);
    Manager::sendErrorLiveReport(stream, 200, [&] { ++successes; }, nullptr);
    ASSERT_TRUE(runUntil([&] { return successes == 2; }, 10s));
    QVProfile::setCurrentProfile(nullptr);
    Manager::sendErrorLiveReport(stream, 205, [&] { ++successes; }, nullptr);
    ASSERT_TRUE(runUntil([&] { return successes == 3; }, 10s));

    auto records = statistics("/v1/log/error");
    ASSERT_EQ(records.size(), 3u);
    std::map<std::string, base::ObjectPtr> byCode;
    for (const auto& record : records) byCode[statisticsField(record, "params", "error_code")] = record;
    EXPECT_EQ(statisticsField(byCode["202"], "params", "stream_id"), "<none>");
    EXPECT_EQ(statisticsField(byCode["202"], "params", "alias"), "<none>");
    EXPECT_EQ(statisticsField(byCode["202"], "params", "error_desc"), "获取流媒体信息失败");
    EXPECT_EQ(statisticsField(byCode["202"], "params", "user_id"), "10101");
    EXPECT_EQ(statisticsField(byCode["202"], "params", "app_id"), "101");
    EXPECT_EQ(statisticsField(byCode["202"], "params", "os_version").rfind("ios_", 0), 0u);
    EXPECT_EQ(statisticsField(byCode["200"], "params", "error_desc"), "<none>");
    EXPECT_EQ(statisticsField(byCode["200"], "params", "stream_id"), "77");
    EXPECT_EQ(statisticsField(byCode["205"], "params", "user_id"), "<none>");
    EXPECT_EQ(statisticsField(byCode["205"], "params", "error_desc"), "重新连接服务器超时");
}

TEST_F(BroadcastStatistics, StartRecordPostsBothDictionaries) {
    auto client = base::MutableDictionary::make();
    client->setObjectForKey(base::String::make("101"), "appId");
    auto data = base::MutableDictionary::make();
    data->setObjectForKey(base::String::make("plugin.system"), "category");
    bool ok = false;
    Manager::sendStartLiveReport(client, data, [&] { ok = true; }, nullptr);
    ASSERT_TRUE(runUntil([&] { return ok; }, 10s));
    auto records = statistics("/log/client");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(statisticsField(records[0], "clientInfo", "appId"), "101");
    EXPECT_EQ(statisticsField(records[0], "dataInfo", "category"), "plugin.system");
}

}  // namespace
