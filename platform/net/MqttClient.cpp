#include "platform/net/MqttClient.h"

#include <mosquitto.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/base/DispatchQueue.h"

namespace net {

namespace {

void initialiseLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

struct Outgoing {
    bool isSubscribe = false;
    std::string topic;
    std::string payload;
    int qos = 1;
    bool retain = false;
};

} // namespace

struct MqttClient::Core {
    std::weak_ptr<MqttClient> owner;
    MqttReconnectPolicy policy;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::optional<MqttConnectOptions> options;
    std::weak_ptr<MqttClientDelegate> delegate;
    std::vector<Outgoing> outgoing;
    bool stopRequested = false;
    std::thread thread;

    std::atomic<MqttState> state{MqttState::Closed};
    // Written by the mosquitto callbacks, which run on the network thread.
    bool sessionUp = false;
    bool refused = false;

    void post(std::function<void(MqttClientDelegate&, MqttClient&)> call) {
        base::DispatchQueue::main().async([weakOwner = owner, call = std::move(call)] {
            auto client = weakOwner.lock();
            if (!client) return;
            std::shared_ptr<MqttClientDelegate> target;
            {
                std::lock_guard lock(client->core_->mutex);
                target = client->core_->delegate.lock();
            }
            if (target) call(*target, *client);
        });
    }

    bool waitForRetry(std::chrono::milliseconds delay) {
        std::unique_lock lock(mutex);
        return !wake.wait_for(lock, delay, [this] { return stopRequested; });
    }

    bool shouldStop() {
        std::lock_guard lock(mutex);
        return stopRequested;
    }

    void sendQueued(mosquitto* mosq) {
        std::vector<Outgoing> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(outgoing);
        }
        for (const auto& item : batch) {
            if (item.isSubscribe) {
                mosquitto_subscribe(mosq, nullptr, item.topic.c_str(), item.qos);
            } else {
                mosquitto_publish(mosq, nullptr, item.topic.c_str(), static_cast<int>(item.payload.size()),
                                  item.payload.data(), item.qos, item.retain);
            }
        }
    }

    void run(MqttConnectOptions settings);
};

namespace {

void onConnect(mosquitto*, void* userData, int returnCode) {
    auto* core = static_cast<MqttClient::Core*>(userData);
    if (returnCode != 0) {
        core->refused = true;
        return;
    }
    core->sessionUp = true;
    core->state = MqttState::Connected;
    core->post([](MqttClientDelegate& delegate, MqttClient& client) { delegate.mqttClientDidConnect(client); });
}

void onDisconnect(mosquitto*, void* userData, int) {
    static_cast<MqttClient::Core*>(userData)->sessionUp = false;
}

void onMessage(mosquitto*, void* userData, const mosquitto_message* message) {
    auto* core = static_cast<MqttClient::Core*>(userData);
    MqttMessage copy;
    copy.topic = message->topic ? message->topic : "";
    if (message->payload && message->payloadlen > 0) {
        copy.payload.assign(static_cast<const char*>(message->payload), static_cast<std::size_t>(message->payloadlen));
    }
    copy.qos = message->qos;
    copy.retained = message->retain;
    core->post([copy = std::move(copy)](MqttClientDelegate& delegate, MqttClient& client) {
        delegate.mqttClientDidReceiveMessage(client, copy);
    });
}

} // namespace

// The network thread: connect, run the protocol loop, and on any failure
// wait out the back-off and try again, until close() asks it to stop.
void MqttClient::Core::run(MqttConnectOptions settings) {
    mosquitto* mosq = mosquitto_new(settings.clientId.c_str(), settings.cleanSession, this);
    if (!mosq) {
        state = MqttState::Closed;
        post([](MqttClientDelegate& d, MqttClient& c) { d.mqttClientConnectionFailed(c, "client not created"); });
        return;
    }
    mosquitto_int_option(mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_username_pw_set(mosq, settings.userName.c_str(), settings.password.c_str());
    mosquitto_connect_callback_set(mosq, onConnect);
    mosquitto_disconnect_callback_set(mosq, onDisconnect);
    mosquitto_message_callback_set(mosq, onMessage);

    std::mt19937 random{std::random_device{}()};
    auto firstDelay = [&] {
        auto low = policy.firstDelayMin.count();
        auto high = std::max(low, policy.firstDelayMax.count());
        return std::chrono::milliseconds(std::uniform_int_distribution<long long>(low, high)(random));
    };
    std::chrono::milliseconds delay = firstDelay();
    bool everConnected = false;

    while (!shouldStop()) {
        state = MqttState::Connecting;
        refused = false;
        int rc = everConnected ? mosquitto_reconnect(mosq)
                               : mosquitto_connect(mosq, settings.host.c_str(), settings.port,
                                                   settings.keepAliveSeconds);
        std::string reason;
        if (rc == MOSQ_ERR_SUCCESS) {
            everConnected = true;
            while (!shouldStop()) {
                rc = mosquitto_loop(mosq, 100, 1);
                if (rc != MOSQ_ERR_SUCCESS || refused) break;
                if (sessionUp) {
                    delay = firstDelay();
                    sendQueued(mosq);
                }
            }
            if (shouldStop()) break;
            reason = refused ? "connection refused by the broker" : "connection lost";
        } else {
            reason = "connect failed";
        }
        sessionUp = false;
        state = MqttState::WaitingToReconnect;
        post([reason](MqttClientDelegate& d, MqttClient& c) { d.mqttClientConnectionFailed(c, reason); });
        if (!waitForRetry(delay)) break;
        delay = std::min(delay * 2, policy.maxDelay);
    }

    if (sessionUp) {
        mosquitto_disconnect(mosq);
        // Let the DISCONNECT go out before the socket closes.
        for (int i = 0; i < 20 && sessionUp; ++i) {
            if (mosquitto_loop(mosq, 50, 1) != MOSQ_ERR_SUCCESS) break;
        }
    }
    sessionUp = false;
    mosquitto_destroy(mosq);
    state = MqttState::Closed;
}

std::shared_ptr<MqttClient> MqttClient::create(MqttReconnectPolicy policy) {
    auto client = std::make_shared<MqttClient>(Passkey{}, policy);
    client->core_->owner = client;
    return client;
}

MqttClient::MqttClient(Passkey, MqttReconnectPolicy policy) : core_(std::make_shared<Core>()) {
    initialiseLibraryOnce();
    core_->policy = policy;
}

MqttClient::~MqttClient() {
    std::thread thread;
    {
        std::lock_guard lock(core_->mutex);
        core_->stopRequested = true;
        thread.swap(core_->thread);
    }
    core_->wake.notify_all();
    if (thread.joinable()) thread.join();
}

void MqttClient::setDelegate(std::weak_ptr<MqttClientDelegate> delegate) {
    std::lock_guard lock(core_->mutex);
    core_->delegate = std::move(delegate);
}

void MqttClient::connect(MqttConnectOptions options) {
    close();
    std::lock_guard lock(core_->mutex);
    core_->options = options;
    core_->stopRequested = false;
    core_->outgoing.clear();
    core_->state = MqttState::Connecting;
    core_->thread = std::thread([core = core_, options = std::move(options)] { core->run(options); });
}

void MqttClient::reconnect() {
    std::optional<MqttConnectOptions> last;
    {
        std::lock_guard lock(core_->mutex);
        last = core_->options;
    }
    if (last) connect(*last);
}

void MqttClient::close() {
    std::thread thread;
    {
        std::lock_guard lock(core_->mutex);
        core_->stopRequested = true;
        thread.swap(core_->thread);
    }
    core_->wake.notify_all();
    if (!thread.joinable()) return;
    thread.join();
    core_->post([](MqttClientDelegate& delegate, MqttClient& client) { delegate.mqttClientDidClose(client); });
}

void MqttClient::closeAndForget() {
    close();
    std::lock_guard lock(core_->mutex);
    core_->options.reset();
}

bool MqttClient::subscribe(const std::string& topic, int qos) {
    if (state() != MqttState::Connected) return false;
    std::lock_guard lock(core_->mutex);
    core_->outgoing.push_back({true, topic, {}, qos, false});
    return true;
}

bool MqttClient::publish(const std::string& topic, const std::string& payload, int qos, bool retain) {
    if (state() != MqttState::Connected) return false;
    std::lock_guard lock(core_->mutex);
    core_->outgoing.push_back({false, topic, payload, qos, retain});
    return true;
}

MqttState MqttClient::state() const { return core_->state.load(); }

bool MqttClient::hasSettings() const {
    std::lock_guard lock(core_->mutex);
    return core_->options.has_value();
}

} // namespace net
