#include "platform/net/TcpClient.h"

#include <cerrno>
#include <deque>
#include <utility>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <fmt/format.h>

#include "platform/base/DispatchQueue.h"
#include "platform/net/IoThread.h"

namespace net {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

constexpr std::size_t kTcpReadChunk = 64 * 1024;

// System errors keep their errno value; resolver and other failures read as
// an unreachable host.
int tcpErrorCode(const boost::system::error_code& error) {
    if (error == asio::error::eof) return 0;
    if (error.category() == boost::system::system_category() && error.value() != 0) return error.value();
    return EHOSTUNREACH;
}

} // namespace

// Everything of one connection attempt. Handlers hold it, so it outlives the
// client while they are pending; only the I/O thread touches it.
struct TcpClient::Connection {
    Connection(asio::io_context& context, std::uint64_t generation, std::string host, int port,
               std::weak_ptr<TcpClientDelegate> delegate, std::shared_ptr<base::DispatchQueue> queue)
        : socket(context), resolver(context), generation(generation), host(std::move(host)), port(port),
          delegate(std::move(delegate)), queue(std::move(queue)) {}

    tcp::socket socket;
    tcp::resolver resolver;
    const std::uint64_t generation;
    const std::string host;
    const int port;
    const std::weak_ptr<TcpClientDelegate> delegate;
    const std::shared_ptr<base::DispatchQueue> queue;
    bool connected = false;
    bool closed = false;
    bool reading = false;
    std::deque<long> readTags;
    std::vector<std::uint8_t> readBuffer = std::vector<std::uint8_t>(kTcpReadChunk);
    bool writing = false;
    std::deque<std::pair<std::vector<std::uint8_t>, long>> writes;
    // The read side ended while a write was in flight; that write decides.
    bool readEndedWhileWriting = false;

    template <class Event>
    void report(Event event) {
        queue->async([delegate = delegate, event = std::move(event)]() mutable {
            if (auto strong = delegate.lock()) event(*strong);
        });
    }
};

TcpClient::TcpClient(Key, std::weak_ptr<TcpClientDelegate> delegate, std::shared_ptr<base::DispatchQueue> delegateQueue)
    : io_(IoThread::create("tcp")), delegate_(std::move(delegate)), delegateQueue_(std::move(delegateQueue)) {}

TcpClient::~TcpClient() = default;

std::shared_ptr<TcpClient> TcpClient::create(std::weak_ptr<TcpClientDelegate> delegate,
                                             std::shared_ptr<base::DispatchQueue> delegateQueue) {
    return std::make_shared<TcpClient>(Key{}, std::move(delegate), std::move(delegateQueue));
}

bool TcpClient::connect(const std::string& host, int port) {
    if (host.empty() || port < 1 || port > 65535) return false;
    State expected = State::Idle;
    if (!state_.compare_exchange_strong(expected, State::Connecting)) return false;
    const std::uint64_t generation = ++generation_;
    auto connection = std::make_shared<Connection>(io_->context(), generation, host, port, delegate_, delegateQueue_);
    asio::post(io_->context(), [weak = weak_from_this(), connection] {
        auto self = weak.lock();
        if (!self) return;
        self->connection_ = connection;
        connection->resolver.async_resolve(
            connection->host, std::to_string(connection->port),
            [weak, connection](const boost::system::error_code& error, const tcp::resolver::results_type& results) {
                auto self = weak.lock();
                if (!self || connection->closed) return;
                if (error) {
                    self->finish(connection, tcpErrorCode(error));
                    return;
                }
                asio::async_connect(connection->socket, results,
                                    [weak, connection](const boost::system::error_code& error, const tcp::endpoint&) {
                                        auto self = weak.lock();
                                        if (!self || connection->closed) return;
                                        if (error) {
                                            self->finish(connection, tcpErrorCode(error));
                                            return;
                                        }
                                        boost::system::error_code ignored;
                                        connection->socket.set_option(tcp::no_delay(true), ignored);
                                        connection->connected = true;
                                        if (self->generation_.load() == connection->generation) {
                                            State connecting = State::Connecting;
                                            self->state_.compare_exchange_strong(connecting, State::Connected);
                                        }
                                        connection->report([](TcpClientDelegate& d) { d.tcpClientDidConnect(); });
                                        self->startRead(connection);
                                        self->startWrite(connection);
                                    });
            });
    });
    return true;
}

void TcpClient::readData(long tag) {
    asio::post(io_->context(), [weak = weak_from_this(), tag] {
        auto self = weak.lock();
        if (!self || !self->connection_ || self->connection_->closed) return;
        self->connection_->readTags.push_back(tag);
        self->startRead(self->connection_);
    });
}

void TcpClient::writeData(const std::uint8_t* bytes, std::size_t length, long tag) {
    writeData(std::vector<std::uint8_t>(bytes, bytes + length), tag);
}

void TcpClient::writeData(std::vector<std::uint8_t> bytes, long tag) {
    asio::post(io_->context(), [weak = weak_from_this(), bytes = std::move(bytes), tag]() mutable {
        auto self = weak.lock();
        if (!self || !self->connection_ || self->connection_->closed) return;
        self->connection_->writes.emplace_back(std::move(bytes), tag);
        self->startWrite(self->connection_);
    });
}

bool TcpClient::disconnect(int reportedCode) {
    if (state_.exchange(State::Idle) == State::Idle) return false;
    asio::post(io_->context(), [weak = weak_from_this(), reportedCode] {
        auto self = weak.lock();
        if (!self || !self->connection_) return;
        self->finish(self->connection_, reportedCode);
    });
    return true;
}

bool TcpClient::isConnected() const { return state_.load() == State::Connected; }

std::string TcpClient::description() const {
    switch (state_.load()) {
    case State::Idle: return "<TcpClient idle>";
    case State::Connecting: return "<TcpClient connecting>";
    case State::Connected: return "<TcpClient connected>";
    }
    return {};
}

void TcpClient::finish(const std::shared_ptr<Connection>& connection, int code) {
    if (connection->closed) return;
    connection->closed = true;
    boost::system::error_code ignored;
    connection->resolver.cancel();
    connection->socket.shutdown(tcp::socket::shutdown_both, ignored);
    connection->socket.close(ignored);
    connection->writes.clear();
    connection->readTags.clear();
    if (generation_.load() == connection->generation) {
        State current = state_.load();
        while (current != State::Idle && !state_.compare_exchange_weak(current, State::Idle)) {
        }
    }
    connection->report([code](TcpClientDelegate& d) { d.tcpClientDidDisconnect(code); });
}

void TcpClient::startRead(const std::shared_ptr<Connection>& connection) {
    if (!connection->connected || connection->closed || connection->reading || connection->readTags.empty()) return;
    connection->reading = true;
    connection->socket.async_read_some(
        asio::buffer(connection->readBuffer),
        [weak = weak_from_this(), connection](const boost::system::error_code& error, std::size_t length) {
            connection->reading = false;
            auto self = weak.lock();
            if (!self || connection->closed) return;
            if (error == asio::error::eof && connection->writing) {
                // A reset whose error a write took first leaves this read only
                // an end of stream: the write's own outcome tells which it was.
                connection->readEndedWhileWriting = true;
                boost::system::error_code ignored;
                connection->socket.cancel(ignored);
                return;
            }
            if (error) {
                self->finish(connection, tcpErrorCode(error));
                return;
            }
            const long tag = connection->readTags.front();
            connection->readTags.pop_front();
            std::vector<std::uint8_t> bytes(connection->readBuffer.begin(),
                                            connection->readBuffer.begin() + static_cast<std::ptrdiff_t>(length));
            connection->report([bytes = std::move(bytes), tag](TcpClientDelegate& d) { d.tcpClientDidRead(bytes, tag); });
            self->startRead(connection);
        });
}

void TcpClient::startWrite(const std::shared_ptr<Connection>& connection) {
    if (!connection->connected || connection->closed || connection->writing || connection->writes.empty() ||
        connection->readEndedWhileWriting)
        return;
    connection->writing = true;
    asio::async_write(connection->socket, asio::buffer(connection->writes.front().first),
                      [weak = weak_from_this(), connection](const boost::system::error_code& error, std::size_t) {
                          connection->writing = false;
                          auto self = weak.lock();
                          if (!self || connection->closed) return;
                          if (connection->readEndedWhileWriting) {
                              const bool failed = error && error != asio::error::operation_aborted;
                              self->finish(connection, failed ? tcpErrorCode(error) : 0);
                              return;
                          }
                          if (error) {
                              self->finish(connection, tcpErrorCode(error));
                              return;
                          }
                          const long tag = connection->writes.front().second;
                          connection->writes.pop_front();
                          connection->report([tag](TcpClientDelegate& d) { d.tcpClientDidWrite(tag); });
                          self->startWrite(connection);
                      });
}

} // namespace net
