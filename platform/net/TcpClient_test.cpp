#include "platform/net/TcpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/DispatchQueue.h"

namespace {

using namespace std::chrono_literals;

// Records the client's events as text ("connect", "read 1 world", "write 7", "close 0").
class TcpEventLog : public net::TcpClientDelegate {
public:
    void tcpClientDidConnect() override { add("connect"); }
    void tcpClientDidRead(const std::vector<std::uint8_t>& bytes, long tag) override {
        add("read " + std::to_string(tag) + " " + std::string(bytes.begin(), bytes.end()));
    }
    void tcpClientDidWrite(long tag) override { add("write " + std::to_string(tag)); }
    void tcpClientDidDisconnect(int code) override { add("close " + std::to_string(code)); }

    // Waits for the n-th event; empty when it did not come.
    std::string waitFor(std::size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 10s, [&] { return events_.size() >= n; });
        return events_.size() >= n ? events_[n - 1] : std::string();
    }
    std::size_t count() {
        std::lock_guard lock(mutex_);
        return events_.size();
    }

private:
    void add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
};

// A listening loopback socket; accept() hands out the next connection.
class TcpTestListener {
public:
    TcpTestListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 4);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~TcpTestListener() { ::close(fd_); }
    int port() const { return port_; }
    int accept() { return ::accept(fd_, nullptr, nullptr); }

private:
    int fd_ = -1;
    int port_ = 0;
};

std::string readSome(int fd) {
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

void resetConnection(int fd) {
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

struct TcpClientTest : ::testing::Test {
    std::shared_ptr<TcpEventLog> log = std::make_shared<TcpEventLog>();
    std::shared_ptr<net::TcpClient> client =
        net::TcpClient::create(log, base::DispatchQueue::createSerial("tcp-test-events"));
};

TEST_F(TcpClientTest, RefusesRequestsItCannotTake) {
    EXPECT_FALSE(client->connect("", 80));
    EXPECT_FALSE(client->connect("127.0.0.1", 0));
    EXPECT_FALSE(client->connect("127.0.0.1", 65536));
    TcpTestListener listener;
    EXPECT_TRUE(client->connect("127.0.0.1", listener.port()));
    EXPECT_FALSE(client->connect("127.0.0.1", listener.port())) << "already connecting";
    const int peer = listener.accept();
    EXPECT_EQ(log->waitFor(1), "connect");
    EXPECT_TRUE(client->isConnected());
    ::close(peer);
}

TEST_F(TcpClientTest, WritesReadsAndAPeerClosingCleanly) {
    TcpTestListener listener;
    ASSERT_TRUE(client->connect("127.0.0.1", listener.port()));
    const int peer = listener.accept();
    ASSERT_EQ(log->waitFor(1), "connect");
    client->writeData(reinterpret_cast<const std::uint8_t*>("hello"), 5, 7);
    EXPECT_EQ(log->waitFor(2), "write 7");
    EXPECT_EQ(readSome(peer), "hello");
    client->readData(1);
    ASSERT_EQ(::write(peer, "world", 5), 5);
    EXPECT_EQ(log->waitFor(3), "read 1 world");
    client->readData(2);
    ::close(peer);
    EXPECT_EQ(log->waitFor(4), "close 0");
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->disconnect()) << "nothing left to close";
}

TEST_F(TcpClientTest, AResetIsReportedWithItsCode) {
    TcpTestListener listener;
    ASSERT_TRUE(client->connect("127.0.0.1", listener.port()));
    const int peer = listener.accept();
    ASSERT_EQ(log->waitFor(1), "connect");
    client->readData(0);
    resetConnection(peer);
    EXPECT_EQ(log->waitFor(2), "close " + std::to_string(ECONNRESET));
}

// A write taking the reset's error first leaves the read only an end of
// stream: a peer that resets while data flows is still a reset, never a
// clean close.
TEST(TcpClientResets, AResetWhileDataFlowsIsNeverReportedAsACleanClose) {
    TcpTestListener listener;
    const std::vector<std::uint8_t> chunk(512, 'x');
    for (int round = 0; round < 60; ++round) {
        auto log = std::make_shared<TcpEventLog>();
        auto client = net::TcpClient::create(log, base::DispatchQueue::createSerial("tcp-test-events"));
        ASSERT_TRUE(client->connect("127.0.0.1", listener.port()));
        const int peer = listener.accept();
        ASSERT_EQ(log->waitFor(1), "connect");
        client->readData(0);
        std::atomic<bool> writing{true};
        std::thread writer([&] {
            while (writing) {
                client->writeData(chunk, 1);
                std::this_thread::sleep_for(20us);
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + round % 5));
        char drained[65536];
        (void)::read(peer, drained, sizeof drained);
        resetConnection(peer);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        std::string last;
        while (std::chrono::steady_clock::now() < deadline) {
            last = log->waitFor(log->count());
            if (last.rfind("close ", 0) == 0) break;
            std::this_thread::sleep_for(1ms);
        }
        writing = false;
        writer.join();
        ASSERT_EQ(last.rfind("close ", 0), 0u) << "round " << round;
        EXPECT_NE(last, "close 0") << "round " << round;
    }
}

TEST_F(TcpClientTest, OwnDisconnectIsReportedOnceAfterwards) {
    TcpTestListener listener;
    ASSERT_TRUE(client->connect("127.0.0.1", listener.port()));
    const int peer = listener.accept();
    ASSERT_EQ(log->waitFor(1), "connect");
    client->readData(0);
    EXPECT_TRUE(client->disconnect());
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->disconnect());
    EXPECT_EQ(log->waitFor(2), "close 0");
    EXPECT_EQ(readSome(peer), "") << "the peer sees the end";
    ::close(peer);
    // A new connection on the same client works.
    ASSERT_TRUE(client->connect("127.0.0.1", listener.port()));
    const int again = listener.accept();
    EXPECT_EQ(log->waitFor(3), "connect");
    EXPECT_TRUE(client->disconnect(ETIMEDOUT));
    EXPECT_EQ(log->waitFor(4), "close " + std::to_string(ETIMEDOUT));
    ::close(again);
    EXPECT_EQ(log->count(), 4u);
}

TEST_F(TcpClientTest, NobodyListeningIsARefusal) {
    int port = 0;
    {
        TcpTestListener closed;
        port = closed.port();
    }
    ASSERT_TRUE(client->connect("127.0.0.1", port));
    EXPECT_EQ(log->waitFor(1), "close " + std::to_string(ECONNREFUSED));
    EXPECT_FALSE(client->isConnected());
}

}  // namespace
