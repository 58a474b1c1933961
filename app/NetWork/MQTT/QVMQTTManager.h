#pragma once

// The account's push channel: one MQTT connection per signed-in account to
// the platform's push broker. Every push becomes a notification on the main
// thread; every established connection posts QVMQTTConnectedNotification.
// The channel closes while the application is inactive and on sign-out.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Error.h"
#include "platform/base/Object.h"
#include "platform/base/ObserverToken.h"
#include "platform/net/MqttClient.h"

class BaseRequest;
class QVMQTTConnectItem;

inline constexpr std::string_view QVMQTTConnectedNotification = "QVMQTTConnectedNotification";
inline constexpr std::string_view MQTTEventNewDynamicMessageReceivedNotification =
    "MQTTEventNewDynamicMessageReceivedNotification";
inline constexpr std::string_view MQTTMessageCenterNewRemindMessageRecievedNotification =
    "MQTTMessageCenterNewRemindMessageRecievedNotification";
inline constexpr std::string_view MQTTMessageCenterMessagesDeletedNotification =
    "MQTTMessageCenterMessagesDeletedNotification";
inline constexpr std::string_view MQTTEventMessageCenterReadedNotification =
    "MQTTEventMessageCenterReadedNotification";
inline constexpr std::string_view MQTTEventNewDynamicPublishedNotification =
    "MQTTEventNewDynamicPublishedNotification";
inline constexpr std::string_view MQTTEventNewAnchorLivingBeginNotification =
    "MQTTEventNewAnchorLivingBeginNotification";

// The topic of the platform-wide news pushes.
inline constexpr std::string_view kQVMQTTNewsTopic = "/news/notify";

class QVMQTTManager : public base::Object, public net::MqttClientDelegate {
    QV_CLASS(QVMQTTManager, base::Object)
public:
    // Event types of the "e" key.
    static constexpr std::int64_t kEventNewDynamicMessage = 12;
    static constexpr std::int64_t kEventNewRemindMessage = 14;
    static constexpr std::int64_t kEventMessagesDeleted = 15;
    static constexpr std::int64_t kEventMessagesReaded = 16;
    // Types of "/news/notify" items.
    static constexpr std::int64_t kNewsAnchorLivingBegin = 5;
    static constexpr std::int64_t kNewsDynamicPublished = 27;
    static constexpr std::int64_t kNewsDynamicPublishedToo = 28;

    static constexpr int kKeepAliveSeconds = 120;
    static constexpr double kStartUpRetrySeconds = 2.0;

    // The one manager, created on first use (thread-safe).
    static std::shared_ptr<QVMQTTManager> shareInstance();

    QVMQTTManager();
    ~QVMQTTManager() override;

    // The MQTT client; created with the manager and never replaced.
    const std::shared_ptr<net::MqttClient>& sessionManager() const { return sessionManager_; }

    // Signed in: fetches the broker record and connects; a failed fetch is
    // tried again after 2 s for as long as the user stays signed in.
    void startUp();
    using ConnectItemSuccess = std::function<void(const std::shared_ptr<QVMQTTConnectItem>&)>;
    using ConnectItemFailure = std::function<void(const base::Error&)>;
    static std::shared_ptr<BaseRequest> getMQTTConnectItemWithSuccess(ConnectItemSuccess success,
                                                                      ConnectItemFailure failed);
    // Connects to the record's broker as the current user; nothing without a
    // host or a current user id.
    void connect(const std::shared_ptr<QVMQTTConnectItem>& item);
    // Closes and forgets the session: nothing reconnects until startUp().
    void forceClose();
    // Connects to the broker of the setting (kQVMQTTBrokerHostKey and
    // kQVMQTTBrokerPortKey in the user defaults); nothing when unset.
    void connectWithUsr(std::string_view user, std::string_view password, std::string_view clientID);
    static constexpr std::string_view kBrokerHostDefaultsKey = "QVMQTTBrokerHost";
    static constexpr std::string_view kBrokerPortDefaultsKey = "QVMQTTBrokerPort";

    // A received message (any thread): its events become notifications. A
    // payload that is not a JSON object is dropped with one log line (its size
    // and why, never its content).
    void handleMessage(std::string_view payload, std::string_view topic, bool retained);
    void processMQTTEventType(std::int64_t type, const base::ObjectPtr& data);
    void processNewNotify(std::int64_t type, const base::ObjectPtr& item);

    // net::MqttClientDelegate (main queue).
    void mqttClientDidConnect(net::MqttClient& client) override;
    void mqttClientDidReceiveMessage(net::MqttClient& client, const net::MqttMessage& message) override;
    void mqttClientConnectionFailed(net::MqttClient& client, const std::string& reason) override;

    // Tests: the back-off of the reconnects of the client created next.
    static void setReconnectPolicyForTesting(std::optional<net::MqttReconnectPolicy> policy);

private:
    void observeLifecycle();
    void applicationWillResignActive();
    void applicationDidBecomeActive();

    std::shared_ptr<net::MqttClient> sessionManager_;
    std::shared_ptr<BaseRequest> connectItemRequest_;
    bool closedForInactivity_ = false;
    base::ObserverToken signInObserver_;
    base::ObserverToken signOutObserver_;
    base::ObserverToken resignActiveObserver_;
    base::ObserverToken becomeActiveObserver_;
};
