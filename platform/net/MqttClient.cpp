#include "platform/net/MqttClient.h"

#include <mosquitto.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/base/DispatchQueue.h"
#include "platform/net/CryptoLibrary.h"

namespace net {

namespace {

void initialiseLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        startCryptoLibrary();
        mosquitto_lib_init();
    });
}

struct Outgoing {
    bool isSubscribe = false;
    std::string topic;
    std::string payload;
    int qos = 1;
    bool retain = false;
};

std::atomic<std::size_t> liveNetworkThreads{0};

} // namespace

struct MqttClient::Core {
    // One connection's network thread and what it shares with the client. The
    // thread owns it jointly with the client and is never joined: close()
    // only marks it stopped, so a connect stuck in the kernel cannot hold up
    // the caller, and the thread ends on its own without touching the client.
    struct Session : std::enable_shared_from_this<Session> {
        std::weak_ptr<MqttClient> owner;
        MqttReconnectPolicy policy;
        MqttConnectOptions settings;

        Session() : wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
        ~Session() {
            if (wakeFd >= 0) ::close(wakeFd);
        }
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        // Held while the network thread reads, and by stop(): once stopped,
        // nothing more is read (and so acknowledged) on this connection.
        std::mutex readMutex;
        std::mutex mutex;
        std::condition_variable wake;
        const int wakeFd;  // wakes the network thread's poll
        bool stopRequested = false;
        std::vector<Outgoing> outgoing;
        std::atomic<MqttState> state{MqttState::Connecting};

        // Network thread only (the mosquitto callbacks run there too).
        bool sessionUp = false;
        bool refused = false;

        // Hands a delegate call to the main queue unless the session was
        // stopped; it is dropped there too if close() came in between. A
        // received message is the exception: it was read (and acknowledged)
        // before the stop, so it is delivered even after close().
        void post(std::function<void(MqttClientDelegate&, MqttClient&)> call, bool evenAfterStop = false) {
            std::lock_guard lock(mutex);
            if (stopRequested && !evenAfterStop) return;
            base::DispatchQueue::main().async([session = shared_from_this(), call = std::move(call), evenAfterStop] {
                session->deliver(call, evenAfterStop);
            });
        }

        // Main queue.
        void deliver(const std::function<void(MqttClientDelegate&, MqttClient&)>& call, bool evenAfterStop) {
            if (!evenAfterStop) {
                std::lock_guard lock(mutex);
                if (stopRequested) return;
            }
            auto client = owner.lock();
            if (!client) return;
            if (auto target = client->core_->currentDelegate()) call(*target, *client);
        }

        void stop() {
            std::lock_guard reading(readMutex);
            std::lock_guard lock(mutex);
            stopRequested = true;
            outgoing.clear();
            wake.notify_all();
            if (wakeFd >= 0) {
                std::uint64_t one = 1;
                (void)!::write(wakeFd, &one, sizeof one);
            }
        }

        // One turn of the protocol loop: waits up to 100 ms for the socket
        // or a stop, then reads (unless stopped), writes and keeps alive.
        int step(mosquitto* mosq) {
            int sock = mosquitto_socket(mosq);
            if (sock < 0) return MOSQ_ERR_NO_CONN;
            pollfd fds[2] = {{sock, static_cast<short>(POLLIN | (mosquitto_want_write(mosq) ? POLLOUT : 0)), 0},
                             {wakeFd, POLLIN, 0}};
            if (::poll(fds, wakeFd >= 0 ? 2 : 1, 100) < 0 && errno != EINTR) return MOSQ_ERR_ERRNO;
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                std::lock_guard reading(readMutex);
                if (shouldStop()) return MOSQ_ERR_SUCCESS;
                int rc = mosquitto_loop_read(mosq, 1);
                if (rc != MOSQ_ERR_SUCCESS) return rc;
            }
            if ((fds[0].revents & POLLOUT) && mosquitto_socket(mosq) >= 0) {
                int rc = mosquitto_loop_write(mosq, 1);
                if (rc != MOSQ_ERR_SUCCESS) return rc;
            }
            return mosquitto_loop_misc(mosq);
        }

        bool shouldStop() {
            std::lock_guard lock(mutex);
            return stopRequested;
        }

        bool waitForRetry(std::chrono::milliseconds delay) {
            std::unique_lock lock(mutex);
            return !wake.wait_for(lock, delay, [this] { return stopRequested; });
        }

        bool enqueue(Outgoing item) {
            std::lock_guard lock(mutex);
            if (stopRequested) return false;
            outgoing.push_back(std::move(item));
            return true;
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

        void run();
    };

    std::weak_ptr<MqttClient> owner;
    MqttReconnectPolicy policy;

    mutable std::mutex mutex;
    std::optional<MqttConnectOptions> options;
    std::weak_ptr<MqttClientDelegate> delegate;
    std::shared_ptr<Session> session;  // the running connection, if any

    std::shared_ptr<MqttClientDelegate> currentDelegate() const {
        std::lock_guard lock(mutex);
        return delegate.lock();
    }

    // Stops the running session, if any; true when there was one.
    bool stopSession() {
        std::shared_ptr<Session> stopping;
        {
            std::lock_guard lock(mutex);
            stopping.swap(session);
        }
        if (!stopping) return false;
        stopping->stop();
        return true;
    }

    std::shared_ptr<Session> currentSession() const {
        std::lock_guard lock(mutex);
        return session;
    }
};

using Session = MqttClient::Core::Session;

namespace {

void onConnect(mosquitto*, void* userData, int returnCode) {
    auto* session = static_cast<Session*>(userData);
    if (returnCode != 0) {
        session->refused = true;
        return;
    }
    session->sessionUp = true;
    session->state = MqttState::Connected;
    session->post([](MqttClientDelegate& delegate, MqttClient& client) { delegate.mqttClientDidConnect(client); });
}

void onDisconnect(mosquitto*, void* userData, int) { static_cast<Session*>(userData)->sessionUp = false; }

void onMessage(mosquitto*, void* userData, const mosquitto_message* message) {
    auto* session = static_cast<Session*>(userData);
    MqttMessage copy;
    copy.topic = message->topic ? message->topic : "";
    if (message->payload && message->payloadlen > 0) {
        copy.payload.assign(static_cast<const char*>(message->payload), static_cast<std::size_t>(message->payloadlen));
    }
    copy.qos = message->qos;
    copy.retained = message->retain;
    session->post([copy = std::move(copy)](MqttClientDelegate& delegate,
                                           MqttClient& client) { delegate.mqttClientDidReceiveMessage(client, copy); },
                  true);
}

} // namespace

// The network thread: connect without blocking, run the protocol loop, and on
// any failure wait out the back-off and try again, until stopped. Every wait
// is short, so a stop is seen within a loop turn.
void Session::run() {
    mosquitto* mosq = mosquitto_new(settings.clientId.c_str(), settings.cleanSession, this);
    if (!mosq) {
        post([](MqttClientDelegate& d, MqttClient& c) { d.mqttClientConnectionFailed(c, "client not created"); });
        state = MqttState::Closed;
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
    bool everStarted = false;

    while (!shouldStop()) {
        state = MqttState::Connecting;
        refused = false;
        int rc = everStarted ? mosquitto_reconnect_async(mosq)
                             : mosquitto_connect_async(mosq, settings.host.c_str(), settings.port,
                                                       settings.keepAliveSeconds);
        std::string reason;
        if (rc == MOSQ_ERR_SUCCESS) {
            everStarted = true;
            auto deadline = std::chrono::steady_clock::now() + settings.connectTimeout;
            bool timedOut = false;
            while (!shouldStop()) {
                rc = step(mosq);
                if (rc != MOSQ_ERR_SUCCESS || refused) break;
                if (sessionUp) {
                    delay = firstDelay();
                    sendQueued(mosq);
                } else if (state != MqttState::Connected && std::chrono::steady_clock::now() >= deadline) {
                    timedOut = true;
                    break;
                }
                if (state == MqttState::Connected && !sessionUp) break;
            }
            if (shouldStop()) break;
            reason = timedOut  ? "connect timed out"
                     : refused ? "connection refused by the broker"
                     : state == MqttState::Connected ? "connection lost"
                                                     : "connect failed";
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
        // Say goodbye without reading on: a message read now would be
        // acknowledged, while unread ones wait in the kept session.
        mosquitto_disconnect(mosq);
        for (int i = 0; i < 20 && mosquitto_want_write(mosq); ++i) {
            if (mosquitto_loop_write(mosq, 1) != MOSQ_ERR_SUCCESS) break;
            if (mosquitto_want_write(mosq)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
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

MqttClient::~MqttClient() { core_->stopSession(); }

void MqttClient::setDelegate(std::weak_ptr<MqttClientDelegate> delegate) {
    std::lock_guard lock(core_->mutex);
    core_->delegate = std::move(delegate);
}

void MqttClient::connect(MqttConnectOptions options) {
    close();
    auto session = std::make_shared<Core::Session>();
    session->owner = core_->owner;
    session->policy = core_->policy;
    session->settings = options;
    {
        std::lock_guard lock(core_->mutex);
        core_->options = std::move(options);
        core_->session = session;
    }
    ++liveNetworkThreads;
    std::thread([session] {
        session->run();
        --liveNetworkThreads;
    }).detach();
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
    if (!core_->stopSession()) return;
    std::weak_ptr<Core> weakCore = core_;
    base::DispatchQueue::main().async([weakCore] {
        auto core = weakCore.lock();
        auto client = core ? core->owner.lock() : nullptr;
        auto target = core ? core->currentDelegate() : nullptr;
        if (client && target) target->mqttClientDidClose(*client);
    });
}

void MqttClient::closeAndForget() {
    close();
    std::lock_guard lock(core_->mutex);
    core_->options.reset();
}

bool MqttClient::subscribe(const std::string& topic, int qos) {
    auto session = core_->currentSession();
    if (!session || session->state != MqttState::Connected) return false;
    return session->enqueue({true, topic, {}, qos, false});
}

bool MqttClient::publish(const std::string& topic, const std::string& payload, int qos, bool retain) {
    auto session = core_->currentSession();
    if (!session || session->state != MqttState::Connected) return false;
    return session->enqueue({false, topic, payload, qos, retain});
}

MqttState MqttClient::state() const {
    auto session = core_->currentSession();
    return session ? session->state.load() : MqttState::Closed;
}

bool MqttClient::hasSettings() const {
    std::lock_guard lock(core_->mutex);
    return core_->options.has_value();
}

std::size_t MqttClient::networkThreadCount() { return liveNetworkThreads.load(); }

} // namespace net
