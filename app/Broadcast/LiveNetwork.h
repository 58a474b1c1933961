#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class DispatchQueue;
}
namespace net {
class TcpClient;
}

// What the publisher hears of its upload connection. Connection, reads and
// disconnection arrive on the main queue; finished writes on the socket's
// own queue.
class LiveNetworkDelegate {
public:
    virtual ~LiveNetworkDelegate() = default;
    virtual void onconnected() {}
    // (code, "发生网络错误,错误代号:<code>"), or (0, none) for a clean close.
    virtual void ondisconnected(std::int64_t code, const std::optional<std::string>& errorMessage) {
        (void)code, (void)errorMessage;
    }
    virtual void onReadData(const std::vector<std::uint8_t>& data, std::int64_t tag) { (void)data, (void)tag; }
    virtual void sentData(std::int64_t tag) { (void)tag; }
};

// The upload's TCP socket, its events turned into delegate calls.
class LiveNetwork : public std::enable_shared_from_this<LiveNetwork> {
public:
    static constexpr const char* kUploadQueueLabel = "com.korvu.QuenVar.live.uploadQueue";

    struct Key {
    private:
        Key() = default;
        friend class LiveNetwork;
    };
    explicit LiveNetwork(Key);
    ~LiveNetwork();
    static std::shared_ptr<LiveNetwork> create();

    void setDelegate(std::weak_ptr<LiveNetworkDelegate> delegate);

    // Whether the socket took the request (it refuses an empty host, a port
    // outside 1-65535 and a socket already in use). Only the low 16 bits of
    // the port count.
    bool connect(const std::string& host, std::int32_t port);
    // Closes at once; the closing is reported afterwards with `reportedCode`
    // (0: a clean close). Answers whether a closing will be reported.
    bool disconnect(std::int64_t reportedCode = 0);
    bool isConnected() const;
    // Copies the bytes and queues a write with no time-out; answers 0.
    int sendData(const std::uint8_t* bytes, std::size_t length, std::int64_t tag);
    int sendData(std::vector<std::uint8_t> bytes, std::int64_t tag);
    std::string dump() const;

    const std::shared_ptr<base::DispatchQueue>& uploadQueue() const { return uploadQueue_; }

private:
    class Events;
    std::shared_ptr<base::DispatchQueue> uploadQueue_;
    std::shared_ptr<Events> events_;
    std::shared_ptr<net::TcpClient> asyncSocket_;
};
