#pragma once

// An MQTT 3.1.1 client over libmosquitto with a network thread per
// connection. It connects without blocking the caller, with a user name and password (no TLS, no will), keeps the
// session on the broker when clean session is off, reconnects on its own
// after a refused or broken connection with a doubling back-off, and hands
// every event to its delegate on the main queue.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace net {

struct MqttConnectOptions {
    std::string host;
    int port = 1883;
    std::string clientId;
    std::string userName;
    std::string password;
    int keepAliveSeconds = 120;
    bool cleanSession = false;
    // A connection the broker has not accepted by then is given up and retried.
    std::chrono::milliseconds connectTimeout{30000};
};

struct MqttMessage {
    std::string topic;
    std::string payload;
    int qos = 0;
    bool retained = false;
};

// The delay before each automatic reconnect: a random value between
// firstDelayMin and firstDelayMax, doubled after each failure up to
// maxDelay, back to the first after a connection is established.
struct MqttReconnectPolicy {
    std::chrono::milliseconds firstDelayMin{1000};
    std::chrono::milliseconds firstDelayMax{2000};
    std::chrono::milliseconds maxDelay{64000};
};

enum class MqttState { Closed, Connecting, Connected, WaitingToReconnect };

class MqttClient;

// Every call arrives on the main queue.
class MqttClientDelegate {
public:
    virtual ~MqttClientDelegate() = default;
    virtual void mqttClientDidConnect(MqttClient&) {}
    virtual void mqttClientDidReceiveMessage(MqttClient&, const MqttMessage&) {}
    // A lost or refused connection (a retry follows), described without secrets.
    virtual void mqttClientConnectionFailed(MqttClient&, const std::string& /*reason*/) {}
    // The close that close() asked for has completed.
    virtual void mqttClientDidClose(MqttClient&) {}
};

class MqttClient : public std::enable_shared_from_this<MqttClient> {
    struct Passkey {};

public:
    static std::shared_ptr<MqttClient> create(MqttReconnectPolicy policy = {});
    MqttClient(Passkey, MqttReconnectPolicy policy);
    ~MqttClient();
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    void setDelegate(std::weak_ptr<MqttClientDelegate> delegate);

    // Closes any current connection, then connects with these settings on
    // the network thread; retries until close().
    void connect(MqttConnectOptions options);
    // Connects again with the last settings; nothing when there are none.
    void reconnect();
    // Disconnects and stops retrying; the broker keeps a kept session.
    // Returns at once in every state: the network thread says goodbye to the
    // broker and ends on its own, and nothing of the closed connection but
    // a message it had already taken reaches the delegate afterwards (none
    // is lost: unread ones stay in the broker's kept session). The delegate
    // then hears
    // mqttClientDidClose on the main queue.
    void close();
    // Forgets the last settings as well: reconnect() does nothing afterwards.
    void closeAndForget();

    // Queued and sent on the network thread; false when not connected.
    bool subscribe(const std::string& topic, int qos = 1);
    bool publish(const std::string& topic, const std::string& payload, int qos = 1, bool retain = false);

    MqttState state() const;
    bool hasSettings() const;

    // Network threads of all clients still running, closed ones included.
    static std::size_t networkThreadCount();

    // The state shared with the network thread (defined in the .cpp).
    struct Core;

private:
    std::shared_ptr<Core> core_;
};

} // namespace net
