#include "tests/usercards/UserCardsTesting.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "tests/realtime/RealtimeFixture.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/StandInSession.h"

namespace usercards_testing {

namespace {

std::vector<std::int64_t> numbers(const base::ObjectPtr& data, const char* key) {
    std::vector<std::int64_t> out;
    auto list = qv_objectForKey<base::Array>(ModelValueDictionary(data), key);
    if (!list) return out;
    for (const auto& entry : *list) {
        auto text = entry ? entry->description() : std::string();
        out.push_back(std::atoll(text.c_str()));
    }
    return out;
}

} // namespace

int sentCount(const testing_support::StandIn& standIn, const std::string& event) {
    const std::string state = realtime_testing::get(standIn, "__test/chat/state");
    const std::string needle = "\"event\":\"" + event + "\"";
    int count = 0;
    for (auto at = state.find(needle); at != std::string::npos; at = state.find(needle, at + 1)) ++count;
    return count;
}

std::int64_t status(const testing_support::StandInSession& session, const std::string& uid, const std::string& rid,
                    const std::string& key) {
    auto flags = qv_objectForKey<base::Dictionary>(
        ModelValueDictionary(room_actions_testing::state(session, uid, rid)), "status");
    return flags ? longLongForKey(ModelValueDictionary(flags), key, -1) : -1;
}

std::vector<std::string> actions(const testing_support::StandInSession& session) {
    std::vector<std::string> out;
    auto list = qv_objectForKey<base::Array>(ModelValueDictionary(room_actions_testing::state(session, "", "")), "actions");
    if (!list) return out;
    for (const auto& entry : *list) {
        const ModelValueDictionary values(entry);
        auto action = stringForKey(values, "action");
        out.push_back((action ? action->utf8() : std::string()) + " " + std::to_string(longLongForKey(values, "tid", 0)) +
                      " " + std::to_string(longLongForKey(values, "dt", 0)));
    }
    return out;
}

std::vector<std::int64_t> follows(const testing_support::StandInSession& session, const std::string& uid) {
    return numbers(session.hook("__test/account/relations?userId=" + uid), "follows");
}

std::vector<std::int64_t> blocks(const testing_support::StandInSession& session, const std::string& uid) {
    return numbers(session.hook("__test/account/relations?userId=" + uid), "blocks");
}

} // namespace usercards_testing
