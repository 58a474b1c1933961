// Fuzzes the push channel's handling of MQTT payloads: the bytes of a message
// on the account topic or the news topic through QVMQTTManager::handleMessage,
// as the network hands them over. Every notification it posts must carry the
// object its observers expect (or none), and a payload that is not a JSON
// object must post nothing.
//
// The first byte picks the topic, the rest is the payload.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "app/NetWork/MQTT/QVMQTTEventItems.h"
#include "app/NetWork/MQTT/QVMQTTManager.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

struct Seen {
    std::string name;
    base::ObjectPtr object;
};

std::vector<Seen>& seen() {
    static std::vector<Seen> list;
    return list;
}

std::shared_ptr<QVMQTTManager>& manager() {
    static std::shared_ptr<QVMQTTManager> one;
    return one;
}

bool isObject(std::string_view payload) {
    base::JsonReadingOptions options;
    options.allowFragments = true;
    auto parsed = base::Json::parse(payload, options);
    return parsed.ok() && base::as<base::Dictionary>(parsed.value());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    manager() = std::make_shared<QVMQTTManager>();
    static std::vector<base::ObserverToken> observers;
    for (std::string_view name :
         {MQTTEventNewDynamicMessageReceivedNotification, MQTTMessageCenterNewRemindMessageRecievedNotification,
          MQTTMessageCenterMessagesDeletedNotification, MQTTEventMessageCenterReadedNotification,
          MQTTEventNewDynamicPublishedNotification, MQTTEventNewAnchorLivingBeginNotification}) {
        observers.push_back(base::NotificationCenter::defaultCenter().addObserver(
            std::string(name), nullptr,
            [](const base::Notification& n) { seen().push_back({n.name, n.object}); }));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view payload(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view topic = data[0] & 1 ? kQVMQTTNewsTopic : std::string_view("/u/10101");
    seen().clear();
    manager()->handleMessage(payload, topic, data[0] & 2);

    if (!isObject(payload)) check(seen().empty());
    check(seen().size() <= 2);
    for (const auto& one : seen()) {
        if (one.name == MQTTMessageCenterNewRemindMessageRecievedNotification ||
            one.name == MQTTEventNewDynamicPublishedNotification)
            check(base::as<base::Number>(one.object) != nullptr);
        else if (one.name == MQTTMessageCenterMessagesDeletedNotification)
            check(!one.object || base::as<QVMQTTEventMessageCenterDeleteItem>(one.object));
        else if (one.name == MQTTEventMessageCenterReadedNotification)
            check(!one.object || base::as<QVMQTTEventMessageCenterReadedItem>(one.object));
        else if (one.name == MQTTEventNewAnchorLivingBeginNotification)
            check(base::as<QVMQTTEventLivingBeginItem>(one.object) != nullptr);
        else
            check(one.name == MQTTEventNewDynamicMessageReceivedNotification && !one.object);
    }
    return 0;
}
