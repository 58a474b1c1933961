#include "app/NetWork/MQTT/QVMQTTManager.h"

#include <mutex>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/MQTT/QVMQTTConnectItem.h"
#include "app/NetWork/MQTT/QVMQTTEventItems.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/AppEvent.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include <spdlog/spdlog.h>
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"

QV_REGISTER_CLASS(QVMQTTManager, QV_METHOD(startUp), QV_METHOD(forceClose))

namespace {

// The login manager's notifications (the account layer sits above this one).
constexpr std::string_view kMQTTSignInNotification = "com.korvu.quenvar.QVLoginSignInCompletionNotification";
constexpr std::string_view kMQTTSignOutNotification = "com.korvu.quenvar.QVLoginSignOutCompletionNotification";

std::mutex& policyMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<net::MqttReconnectPolicy>& policyForTesting() {
    static std::optional<net::MqttReconnectPolicy> policy;
    return policy;
}

net::MqttReconnectPolicy reconnectPolicy() {
    std::lock_guard lock(policyMutex());
    return policyForTesting().value_or(net::MqttReconnectPolicy{});
}

std::string textOf(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::string currentUserId() {
    auto user = QVApp::sharedApp().currentUser();
    return user ? user->userIdText() : std::string();
}

bool isSignedIn() {
    auto profile = QVProfile::currentProfile();
    return profile && profile->isLogged;
}

} // namespace

std::shared_ptr<QVMQTTManager> QVMQTTManager::shareInstance() {
    static std::once_flag once;
    static std::shared_ptr<QVMQTTManager> manager;
    std::call_once(once, [] {
        manager = std::make_shared<QVMQTTManager>();
        manager->sessionManager_->setDelegate(std::static_pointer_cast<net::MqttClientDelegate>(manager));
        manager->observeLifecycle();
    });
    return manager;
}

QVMQTTManager::QVMQTTManager() : sessionManager_(net::MqttClient::create(reconnectPolicy())) {}

QVMQTTManager::~QVMQTTManager() {
    if (connectItemRequest_) connectItemRequest_->cancel();
}

void QVMQTTManager::setReconnectPolicyForTesting(std::optional<net::MqttReconnectPolicy> policy) {
    std::lock_guard lock(policyMutex());
    policyForTesting() = policy;
}

void QVMQTTManager::observeLifecycle() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<QVMQTTManager> weakSelf = std::static_pointer_cast<QVMQTTManager>(self());
    auto on = [weakSelf](void (QVMQTTManager::*method)()) {
        return [weakSelf, method](const base::Notification&) {
            if (auto manager = weakSelf.lock()) ((*manager).*method)();
        };
    };
    signInObserver_ = center.addObserver(std::string(kMQTTSignInNotification), nullptr,
                                         on(&QVMQTTManager::startUp));
    signOutObserver_ = center.addObserver(std::string(kMQTTSignOutNotification), nullptr,
                                          on(&QVMQTTManager::forceClose));
    resignActiveObserver_ = center.addObserver(base::ApplicationWillResignActiveNotification, nullptr,
                                               on(&QVMQTTManager::applicationWillResignActive));
    becomeActiveObserver_ = center.addObserver(base::ApplicationDidBecomeActiveNotification, nullptr,
                                               on(&QVMQTTManager::applicationDidBecomeActive));
}

void QVMQTTManager::startUp() {
    if (!isSignedIn()) return;
    if (connectItemRequest_) connectItemRequest_->cancel();
    std::weak_ptr<QVMQTTManager> weakSelf = std::static_pointer_cast<QVMQTTManager>(self());
    connectItemRequest_ = getMQTTConnectItemWithSuccess(
        [weakSelf](const std::shared_ptr<QVMQTTConnectItem>& item) {
            if (auto manager = weakSelf.lock()) manager->connect(item);
        },
        [weakSelf](const base::Error&) {
            spdlog::info("push channel: broker record not available, retrying");
            base::DispatchQueue::main().after(std::chrono::milliseconds(2000), [weakSelf] {
                if (auto manager = weakSelf.lock()) manager->startUp();
            });
        });
}

std::shared_ptr<BaseRequest> QVMQTTManager::getMQTTConnectItemWithSuccess(ConnectItemSuccess success,
                                                                          ConnectItemFailure failed) {
    return BaseRequest::sendGetRequestWithMethod(
        "/v1/notify-client", nullptr,
        [success = std::move(success), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) {
                if (failed) failed(*error);
                return;
            }
            auto item = modelWithJSON<QVMQTTConnectItem>(data);
            if (!item) item = std::make_shared<QVMQTTConnectItem>();
            if (success) success(item);
        });
}

void QVMQTTManager::connect(const std::shared_ptr<QVMQTTConnectItem>& item) {
    if (!item || textOf(item->ip).empty()) return;
    std::string userId = currentUserId();
    if (userId.empty()) return;
    closedForInactivity_ = false;
    net::MqttConnectOptions options;
    options.host = textOf(item->ip);
    options.port = static_cast<int>(item->port);
    options.userName = userId;
    options.password = textOf(item->token);
    options.clientId = textOf(item->clientId);
    options.keepAliveSeconds = kKeepAliveSeconds;
    options.cleanSession = false;
    sessionManager_->connect(std::move(options));
}

void QVMQTTManager::forceClose() {
    if (connectItemRequest_) {
        connectItemRequest_->cancel();
        connectItemRequest_.reset();
    }
    closedForInactivity_ = false;
    sessionManager_->closeAndForget();
}

void QVMQTTManager::connectWithUsr(std::string_view user, std::string_view password, std::string_view clientID) {
    auto& defaults = base::UserDefaults::standard();
    std::string host = textOf(defaults.stringForKey(kBrokerHostDefaultsKey));
    if (host.empty()) return;
    std::int64_t port = defaults.integerForKey(kBrokerPortDefaultsKey);
    net::MqttConnectOptions options;
    options.host = host;
    options.port = port > 0 ? static_cast<int>(port) : 1883;
    options.userName = std::string(user);
    options.password = std::string(password);
    options.clientId = std::string(clientID);
    options.keepAliveSeconds = kKeepAliveSeconds;
    options.cleanSession = false;
    closedForInactivity_ = false;
    sessionManager_->connect(std::move(options));
}

void QVMQTTManager::applicationWillResignActive() {
    if (!sessionManager_->hasSettings() || sessionManager_->state() == net::MqttState::Closed) return;
    closedForInactivity_ = true;
    sessionManager_->close();
}

void QVMQTTManager::applicationDidBecomeActive() {
    if (!closedForInactivity_) return;
    closedForInactivity_ = false;
    sessionManager_->reconnect();
}

void QVMQTTManager::handleMessage(std::string_view payload, std::string_view topic, bool) {
    base::JsonReadingOptions options;
    options.allowFragments = true;
    auto parsed = base::Json::parse(payload, options);
    auto object = parsed.ok() ? base::as<base::Dictionary>(parsed.value()) : nullptr;
    if (!object) {
        // The content may be anyone's: only why and how much.
        spdlog::warn("push channel: dropped a message of {} bytes: {}", payload.size(),
                     parsed.ok() ? "not a JSON object" : "not JSON");
        return;
    }
    processMQTTEventType(intForKey(object, "e", 0), object->objectForKey("d"));
    if (topic == kQVMQTTNewsTopic) {
        auto item = modelWithJSON<QVMQTTEventLivingBeginItem>(base::ObjectPtr(object));
        if (item) processNewNotify(item->type, item);
    }
}

void QVMQTTManager::processMQTTEventType(std::int64_t type, const base::ObjectPtr& data) {
    switch (type) {
    case kEventNewDynamicMessage:
        postNotificationOnMainThreadWithName(std::string(MQTTEventNewDynamicMessageReceivedNotification));
        break;
    case kEventNewRemindMessage:
        postNotificationOnMainThreadWithName(std::string(MQTTMessageCenterNewRemindMessageRecievedNotification),
                                             base::Number::make(intForKey(ModelValueDictionary(data), "t", 0)));
        break;
    case kEventMessagesDeleted:
        postNotificationOnMainThreadWithName(std::string(MQTTMessageCenterMessagesDeletedNotification),
                                             modelWithJSON<QVMQTTEventMessageCenterDeleteItem>(data));
        break;
    case kEventMessagesReaded:
        postNotificationOnMainThreadWithName(std::string(MQTTEventMessageCenterReadedNotification),
                                             modelWithJSON<QVMQTTEventMessageCenterReadedItem>(data));
        break;
    default: break;
    }
}

void QVMQTTManager::processNewNotify(std::int64_t type, const base::ObjectPtr& item) {
    if (type == kNewsDynamicPublished || type == kNewsDynamicPublishedToo) {
        postNotificationOnMainThreadWithName(std::string(MQTTEventNewDynamicPublishedNotification),
                                             base::Number::make(1));
    } else if (type == kNewsAnchorLivingBegin) {
        postNotificationOnMainThreadWithName(std::string(MQTTEventNewAnchorLivingBeginNotification), item);
    }
}

void QVMQTTManager::mqttClientDidConnect(net::MqttClient&) {
    postNotificationOnMainThreadWithName(std::string(QVMQTTConnectedNotification));
}

void QVMQTTManager::mqttClientDidReceiveMessage(net::MqttClient&, const net::MqttMessage& message) {
    handleMessage(message.payload, message.topic, message.retained);
}

void QVMQTTManager::mqttClientConnectionFailed(net::MqttClient&, const std::string& reason) {
    spdlog::info("push channel: {}", reason);
}
