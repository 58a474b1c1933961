#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace base {
class DispatchQueue;
}

namespace net {

class IoThread;

// What a TcpClient reports, in order, on the queue its owner names.
class TcpClientDelegate {
public:
    virtual ~TcpClientDelegate() = default;
    virtual void tcpClientDidConnect() {}
    // Whatever bytes arrived for the read queued with `tag`.
    virtual void tcpClientDidRead(const std::vector<std::uint8_t>& bytes, long tag) { (void)bytes, (void)tag; }
    virtual void tcpClientDidWrite(long tag) { (void)tag; }
    // 0 for a clean close by either side (our own disconnect included), the
    // system's error code otherwise (ECONNREFUSED, ECONNRESET, ...).
    virtual void tcpClientDidDisconnect(int code) { (void)code; }
};

// An asynchronous TCP connection over Asio. Calls are accepted from any
// thread and never block; the socket lives on its own I/O thread and every
// event reaches the delegate on the delegate queue. A connection attempt
// or connection ends with exactly one disconnection event.
class TcpClient : public std::enable_shared_from_this<TcpClient> {
public:
    struct Key {
    private:
        Key() = default;
        friend class TcpClient;
    };
    TcpClient(Key, std::weak_ptr<TcpClientDelegate> delegate, std::shared_ptr<base::DispatchQueue> delegateQueue);
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    static std::shared_ptr<TcpClient> create(std::weak_ptr<TcpClientDelegate> delegate,
                                             std::shared_ptr<base::DispatchQueue> delegateQueue);

    // Whether the request was taken: an empty host, a port outside 1-65535
    // or a client already connecting or connected is refused at once.
    bool connect(const std::string& host, int port);
    // Reads whatever arrives next (one read per call).
    void readData(long tag);
    // Copies the bytes; writes go out one after another.
    void writeData(const std::uint8_t* bytes, std::size_t length, long tag);
    void writeData(std::vector<std::uint8_t> bytes, long tag);
    // Closes now; the disconnection is reported afterwards with
    // `reportedCode` (0 unless the owner gives up for a reason, such as a
    // time-out). Nothing happens when there is no connection; the answer
    // says whether a disconnection will be reported.
    bool disconnect(int reportedCode = 0);
    bool isConnected() const;
    std::string description() const;

private:
    struct Connection;
    enum class State { Idle, Connecting, Connected };

    void finish(const std::shared_ptr<Connection>& connection, int code);
    void startRead(const std::shared_ptr<Connection>& connection);
    void startWrite(const std::shared_ptr<Connection>& connection);

    std::shared_ptr<IoThread> io_;
    std::weak_ptr<TcpClientDelegate> delegate_;
    std::shared_ptr<base::DispatchQueue> delegateQueue_;
    std::atomic<State> state_{State::Idle};
    std::shared_ptr<Connection> connection_;  // the latest attempt; I/O thread only
    std::atomic<std::uint64_t> generation_{0};
};

} // namespace net
