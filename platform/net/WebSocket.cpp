#include "platform/net/WebSocket.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <deque>
#include <mutex>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "platform/net/IoThread.h"
#include "platform/net/WebSocketFrame.h"
#include "platform/net/TlsContext.h"

namespace net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

WebSocket::~WebSocket() = default;

std::optional<WebSocketAddress> parseWebSocketAddress(std::string_view url) {
    WebSocketAddress address;
    if (url.substr(0, 5) == "ws://") {
        url.remove_prefix(5);
    } else if (url.substr(0, 6) == "wss://") {
        address.secure = true;
        url.remove_prefix(6);
    } else {
        return std::nullopt;
    }
    auto slash = url.find_first_of("/?");
    std::string_view authority = url.substr(0, slash);
    address.target = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
    if (!address.target.empty() && address.target[0] == '?') address.target.insert(0, "/");
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view host = authority;
    std::string_view portText;
    if (authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        auto rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            portText = rest.substr(1);
        }
    } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        portText = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    address.host = std::string(host);
    address.port = address.secure ? 443 : 80;
    if (!portText.empty()) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
        if (error != std::errc() || end != portText.data() + portText.size() || value == 0 || value > 65535)
            return std::nullopt;
        address.port = static_cast<std::uint16_t>(value);
    }
    return address;
}

namespace {

// A stream of messages nobody asked for (a chat room's flood) is read in
// gulps: once this many arrive within kFloodWindow with nothing sent
// meanwhile, the socket is told to wake the network thread only when
// kHoldBytes wait or kHoldTime has passed, rather than for every frame the
// peer writes. Each of those wake-ups is paid for by the writer as well.
constexpr std::uint32_t kFloodMessages = 32;
constexpr auto kFloodWindow = std::chrono::milliseconds(2);
constexpr auto kHoldTime = std::chrono::milliseconds(1);
constexpr int kHoldBytes = 32 * 1024;

base::Error socketError(WebSocketErrorCode code, std::string_view message) {
    return base::Error(std::string(kWebSocketErrorDomain), static_cast<std::int64_t>(code), message);
}

// The shared part of a connection: what the facade needs whatever the stream.
class Session {
public:
    virtual ~Session() = default;
    virtual void start() = 0;
    virtual void sendText(std::string text) = 0;
    virtual void ping() = 0;
    virtual void close(std::uint16_t code, std::string reason) = 0;
};

struct SharedState {
    std::mutex mutex;
    // Emptied by close() so nothing runs afterwards; shared rather than
    // copied for each frame.
    std::shared_ptr<const WebSocketHandlers> handlers = std::make_shared<const WebSocketHandlers>();
    std::atomic<WebSocket::State> state{WebSocket::State::Idle};

    template <class F>
    void call(F&& pick) {
        // Taken under the lock; the handler itself runs unlocked so it may
        // call back into the socket.
        std::shared_ptr<const WebSocketHandlers> current;
        {
            std::lock_guard lock(mutex);
            current = handlers;
        }
        pick(*current);
    }
    void setHandlers(WebSocketHandlers replacement) {
        auto made = std::make_shared<const WebSocketHandlers>(std::move(replacement));
        std::lock_guard lock(mutex);
        handlers = std::move(made);
    }
    void silence() {
        auto empty = std::make_shared<const WebSocketHandlers>();
        std::lock_guard lock(mutex);
        handlers = std::move(empty);
    }
};

template <class Stream>
class StreamSession final : public Session, public std::enable_shared_from_this<StreamSession<Stream>> {
public:
    StreamSession(std::shared_ptr<IoThread> io, std::shared_ptr<SharedState> shared, WebSocketRequest request,
                  WebSocketAddress address)
        : io_(std::move(io)), shared_(std::move(shared)), request_(std::move(request)), address_(std::move(address)),
          resolver_(io_->context()), ws_(makeStream()), holdTimer_(io_->context()) {}

    ~StreamSession() override {
        if (directFd_ >= 0) ::close(directFd_);
    }

    void start() override {
        auto self = this->shared_from_this();
        asio::post(io_->context(), [self] { self->resolve(); });
    }

    // Any thread. A frame for an idle plain socket is written here and now
    // (without waking the network thread); anything else joins the queue
    // the network thread writes in order.
    void sendText(std::string text) override {
        sends_.fetch_add(1, std::memory_order_relaxed);
        std::unique_lock lock(writeMutex_);
        if (directAllowed()) {
            auto frame = encodeWebSocketTextFrame(text, randomWebSocketMaskKey());
            const ssize_t sent = ::send(directFd_, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent == static_cast<ssize_t>(frame.size())) return;
            if (sent > 0) {
                // The socket took part of it: the rest goes before anything else.
                remainder_ = frame.substr(static_cast<std::size_t>(sent));
                lock.unlock();
                auto self = this->shared_from_this();
                asio::post(io_->context(), [self] { self->writeRemainder(); });
                return;
            }
            // Nothing taken (full, or failing): the network thread writes it
            // or meets the failure.
        }
        outbox_.push_back(std::move(text));
        if (outbox_.size() > 1 || writing_) return;  // a write or a wake-up is on its way already
        lock.unlock();
        auto self = this->shared_from_this();
        asio::post(io_->context(), [self] { self->writeNext(); });
    }

    void ping() override {
        auto self = this->shared_from_this();
        asio::post(io_->context(), [self] {
            if (!self->opened_ || self->ended_ || self->closing_) return;
            {
                std::unique_lock lock(self->writeMutex_);
                self->flushRemainder(lock);
                ++self->pings_;
            }
            self->ws_.async_ping({}, [self](beast::error_code error) {
                {
                    std::lock_guard lock(self->writeMutex_);
                    --self->pings_;
                }
                if (error) self->end(0, {}, socketError(WebSocketErrorCode::ConnectionLost, error.message()));
            });
        });
    }

    void close(std::uint16_t code, std::string reason) override {
        {
            // Nothing written after close() was asked for, by anyone.
            std::lock_guard lock(writeMutex_);
            direct_ = false;
        }
        auto self = this->shared_from_this();
        asio::post(io_->context(), [self, code, reason = std::move(reason)] {
            if (self->ended_ || self->closing_) return;
            self->closing_ = true;
            {
                std::unique_lock lock(self->writeMutex_);
                self->flushRemainder(lock);
            }
            if (!self->opened_) {
                self->abort();
                return;
            }
            self->ws_.async_close(websocket::close_reason(static_cast<websocket::close_code>(code), reason), [self](beast::error_code) { self->abort(); });
        });
    }

private:
    websocket::stream<Stream> makeStream() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>)
            return websocket::stream<Stream>(io_->context());
        else
            return websocket::stream<Stream>(io_->context(), detail::clientTlsContext());
    }

    beast::tcp_stream& lowest() { return beast::get_lowest_layer(ws_); }

    void resolve() {
        if (closing_) return;
        deadline_ = std::chrono::steady_clock::now() + request_.timeout;
        auto self = this->shared_from_this();
        timer_guard();
        resolver_.async_resolve(address_.host, std::to_string(address_.port),
                                [self](beast::error_code error, tcp::resolver::results_type results) {
                                    if (error)
                                        return self->end(0, {}, socketError(WebSocketErrorCode::ConnectFailed,
                                                                            "cannot resolve the host"));
                                    self->connect(results);
                                });
    }

    // Resolution has no deadline of its own: cancel it when opening takes too long.
    void timer_guard() {
        auto self = this->shared_from_this();
        openTimer_ = std::make_shared<asio::steady_timer>(io_->context(), deadline_);
        openTimer_->async_wait([self](beast::error_code error) {
            if (error || self->opened_ || self->ended_) return;
            self->resolver_.cancel();
            self->end(0, {}, socketError(WebSocketErrorCode::TimedOut, "opening timed out"));
        });
    }

    void connect(const tcp::resolver::results_type& results) {
        if (ended_ || closing_) return;
        auto self = this->shared_from_this();
        lowest().expires_at(deadline_);
        lowest().async_connect(results, [self](beast::error_code error, const tcp::endpoint&) {
            if (error)
                return self->end(0, {}, socketError(error == beast::error::timeout ? WebSocketErrorCode::TimedOut
                                                                                 : WebSocketErrorCode::ConnectFailed,
                                                    error.message()));
            self->lowest().socket().set_option(tcp::no_delay(true));
            self->secure();
        });
    }

    void secure() {
        if (ended_ || closing_) return;
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            upgrade();
        } else {
            auto& tls = ws_.next_layer();
            if (!SSL_set_tlsext_host_name(tls.native_handle(), address_.host.c_str()))
                return end(0, {}, socketError(WebSocketErrorCode::TlsFailed, "cannot set the server name"));
            tls.set_verify_mode(request_.verifyPeer ? asio::ssl::verify_peer : asio::ssl::verify_none);
            if (request_.verifyPeer) tls.set_verify_callback(asio::ssl::host_name_verification(address_.host));
            auto self = this->shared_from_this();
            lowest().expires_at(deadline_);
            tls.async_handshake(asio::ssl::stream_base::client, [self](beast::error_code error) {
                if (error) return self->end(0, {}, socketError(WebSocketErrorCode::TlsFailed, error.message()));
                self->upgrade();
            });
        }
    }

    void upgrade() {
        if (ended_ || closing_) return;
        lowest().expires_never();
        auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
        if (remaining.count() < 1) remaining = std::chrono::milliseconds(1);
        websocket::stream_base::timeout timeouts{remaining, websocket::stream_base::none(), false};
        ws_.set_option(timeouts);
        auto headers = request_.headers;
        ws_.set_option(websocket::stream_base::decorator([headers](websocket::request_type& request) {
            request.set(beast::http::field::user_agent, "quenvar");
            for (const auto& [name, value] : headers) request.set(name, value);
        }));
        ws_.control_callback([weak = this->weak_from_this()](websocket::frame_type kind, beast::string_view) {
            auto self = weak.lock();
            if (!self) return;
            if (kind != websocket::frame_type::pong) {
                // The stream answers a ping or a close itself, right after this
                // call: our own bytes stop at a frame's end before it does.
                std::unique_lock lock(self->writeMutex_);
                self->flushRemainder(lock);
                if (kind == websocket::frame_type::ping)
                    self->answering_ = true;
                else
                    self->direct_ = false;
                return;
            }
            self->shared_->call([](const WebSocketHandlers& handlers) {
                if (handlers.onPong) handlers.onPong();
            });
        });
        auto self = this->shared_from_this();
        std::string host = address_.host;
        if (address_.port != (address_.secure ? 443 : 80)) host += ":" + std::to_string(address_.port);
        ws_.async_handshake(upgradeResponse_, host, address_.target, [self](beast::error_code error) {
            if (error) {
                auto code = error == beast::error::timeout ? WebSocketErrorCode::TimedOut
                            : self->upgradeResponse_.result_int() != 0 ? WebSocketErrorCode::UpgradeRefused
                                                                       : WebSocketErrorCode::ConnectionLost;
                return self->end(0, {}, socketError(code, error.message()));
            }
            self->opened();
        });
    }

    void opened() {
        if (ended_ || closing_) return;
        opened_ = true;
        if (openTimer_) openTimer_->cancel();
        // Opened: no idle limit at this level; the protocol above has its own heartbeats.
        ws_.set_option(websocket::stream_base::timeout{std::chrono::seconds(30), websocket::stream_base::none(), false});
        ws_.text(true);
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            // A duplicate: the stream may close its descriptor on its own
            // (failing the connection); ours stays valid until abort().
            const int fd = ::dup(lowest().socket().native_handle());
            if (fd >= 0) {
                std::lock_guard lock(writeMutex_);
                directFd_ = fd;
                direct_ = true;
            }
        }
        shared_->state = WebSocket::State::Open;
        shared_->call([](const WebSocketHandlers& handlers) {
            if (handlers.onOpen) handlers.onOpen();
        });
        readNext();
        writeNext();
    }

    void readNext() {
        auto self = this->shared_from_this();
        ws_.async_read(inbox_, [self](beast::error_code error, std::size_t) {
            if (error) {
                if (self->closing_) return self->abort();
                if (error == websocket::error::closed) {
                    auto reason = self->ws_.reason();
                    return self->end(reason.code, std::string(reason.reason.data(), reason.reason.size()),
                                     socketError(WebSocketErrorCode::ConnectionLost, "closed by the peer"));
                }
                return self->end(0, {}, socketError(WebSocketErrorCode::ConnectionLost, error.message()));
            }
            {
                // A whole message read: any pong the stream sent on the way is out.
                std::lock_guard lock(self->writeMutex_);
                self->answering_ = false;
            }
            std::string text = beast::buffers_to_string(self->inbox_.data());
            self->inbox_.consume(self->inbox_.size());
            self->noteArrival();
            self->shared_->call([&text](const WebSocketHandlers& handlers) {
                if (handlers.onText) handlers.onText(std::move(text));
            });
            if (!self->ended_) self->readNext();
        });
    }

    // On the network thread, for each message read: a flood holds the
    // socket's wake-ups back (see kFloodMessages). An answer to something we
    // sent never counts as one.
    void noteArrival() {
        const auto sends = sends_.load(std::memory_order_relaxed);
        if (sends != sendsSeen_) {
            sendsSeen_ = sends;
            runCount_ = 0;
            return;
        }
        const auto now = std::chrono::steady_clock::now;
        if (runCount_ == 0) runStart_ = now();
        if (++runCount_ < kFloodMessages) return;
        runCount_ = 0;
        if (!holding_ && now() - runStart_ <= kFloodWindow) hold();
    }

    void hold() {
        beast::error_code error;
        lowest().socket().set_option(asio::socket_base::receive_low_watermark(kHoldBytes), error);
        if (error) return;
        holding_ = true;
        holdTimer_.expires_after(kHoldTime);
        holdTimer_.async_wait([self = this->shared_from_this()](beast::error_code waited) {
            if (!waited) self->release();
        });
    }

    // The low mark back to one byte; the socket signals at once whatever
    // waited meanwhile, and the pending read takes it.
    void release() {
        holding_ = false;
        if (ended_) return;
        beast::error_code ignored;
        lowest().socket().set_option(asio::socket_base::receive_low_watermark(1), ignored);
    }

    // On the network thread: the oldest queued message, once nothing else is being written.
    void writeNext() {
        const std::string* front = nullptr;
        {
            std::lock_guard lock(writeMutex_);
            if (!opened_ || ended_ || closing_ || writing_ || outbox_.empty() || !remainder_.empty()) return;
            writing_ = true;
            front = &outbox_.front();  // stays put while others are queued behind it
        }
        auto self = this->shared_from_this();
        ws_.async_write(asio::buffer(*front), [self](beast::error_code error, std::size_t) {
            {
                std::lock_guard lock(self->writeMutex_);
                self->writing_ = false;
                if (!error) self->outbox_.pop_front();
            }
            if (error) {
                if (!self->closing_)
                    self->end(0, {}, socketError(WebSocketErrorCode::ConnectionLost, error.message()));
                return;
            }
            self->writeNext();
        });
    }

    // On the network thread: the rest of a frame written directly, as the
    // socket takes it, then the queue.
    void writeRemainder() {
        {
            std::lock_guard lock(writeMutex_);
            while (!remainder_.empty() && directFd_ >= 0) {
                const ssize_t sent =
                    ::send(directFd_, remainder_.data(), remainder_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
                if (sent > 0) {
                    remainder_.erase(0, static_cast<std::size_t>(sent));
                } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    auto self = this->shared_from_this();
                    lowest().socket().async_wait(tcp::socket::wait_write, [self](beast::error_code error) {
                        if (!error) self->writeRemainder();
                    });
                    return;
                } else if (sent < 0 && errno != EINTR) {
                    break;  // the read side meets the failure too
                }
            }
            remainder_.clear();
        }
        writeNext();
    }

    // On the network thread, holding `lock` (on writeMutex_), before the
    // stream writes anything of its own: the rest of a frame written
    // directly, written out now. Waits for the socket with the lock released
    // (nobody else writes meanwhile); rare, as it takes a frame that met a
    // full send buffer and a control frame to send at that moment. A peer
    // that takes nothing for long has gone.
    void flushRemainder(std::unique_lock<std::mutex>& lock) {
        using clock = std::chrono::steady_clock;
        const auto giveUp = clock::now() + std::chrono::seconds(10);
        while (!remainder_.empty() && directFd_ >= 0) {
            const ssize_t sent = ::send(directFd_, remainder_.data(), remainder_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent > 0) {
                remainder_.erase(0, static_cast<std::size_t>(sent));
                continue;
            }
            if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - clock::now()).count();
            if (left <= 0) break;
            pollfd writable{directFd_, POLLOUT, 0};
            lock.unlock();
            ::poll(&writable, 1, static_cast<int>(left));
            lock.lock();
        }
        if (remainder_.empty()) return;
        // A frame cut short cannot be followed by anything: the connection ends.
        remainder_.clear();
        direct_ = false;
        if (directFd_ >= 0) ::shutdown(directFd_, SHUT_RDWR);
    }

    // Under writeMutex_.
    bool directAllowed() const {
        return direct_ && !writing_ && pings_ == 0 && !answering_ && outbox_.empty() && remainder_.empty();
    }

    void abort() {
        ended_ = true;
        {
            std::lock_guard lock(writeMutex_);
            direct_ = false;
            remainder_.clear();
            if (directFd_ >= 0) ::close(directFd_);
            directFd_ = -1;
        }
        if (openTimer_) openTimer_->cancel();
        holdTimer_.cancel();
        resolver_.cancel();
        beast::error_code ignored;
        lowest().socket().close(ignored);
        shared_->state = WebSocket::State::Closed;
    }

    void end(std::uint16_t code, std::string reason, std::optional<base::Error> error) {
        if (ended_) return;
        abort();
        WebSocketClosure closure{code, std::move(reason), std::move(error)};
        shared_->call([&closure](const WebSocketHandlers& handlers) {
            if (handlers.onClose) handlers.onClose(closure);
        });
        shared_->silence();
    }

    std::shared_ptr<IoThread> io_;
    std::shared_ptr<SharedState> shared_;
    WebSocketRequest request_;
    WebSocketAddress address_;
    tcp::resolver resolver_;
    websocket::stream<Stream> ws_;
    std::shared_ptr<asio::steady_timer> openTimer_;
    std::chrono::steady_clock::time_point deadline_;
    websocket::response_type upgradeResponse_;
    beast::flat_buffer inbox_;
    // Holding wake-ups back during a flood (network thread only, but sends_).
    asio::steady_timer holdTimer_;
    std::atomic<std::uint32_t> sends_{0};
    std::uint32_t sendsSeen_ = 0;
    std::uint32_t runCount_ = 0;
    std::chrono::steady_clock::time_point runStart_;
    bool holding_ = false;
    bool opened_ = false;
    bool closing_ = false;
    bool ended_ = false;

    // What writes to the socket, shared by the network thread and callers
    // that write a frame themselves.
    std::mutex writeMutex_;
    std::deque<std::string> outbox_;  // messages for the stream to write, in order
    bool writing_ = false;            // the stream is writing the outbox's first message
    int pings_ = 0;                   // our pings the stream is writing
    bool answering_ = false;          // the stream may be answering a ping until its read ends
    bool direct_ = false;             // open plain socket, not closing: frames may be written directly
    int directFd_ = -1;               // our duplicate of the socket's descriptor
    std::string remainder_;           // the end of a frame written directly that the socket has yet to take
};

class WebSocketClient final : public WebSocket {
public:
    WebSocketClient(WebSocketHandlers handlers, std::shared_ptr<IoThread> io)
        : io_(io ? std::move(io) : IoThread::create("websocket")), shared_(std::make_shared<SharedState>()) {
        shared_->setHandlers(std::move(handlers));
    }

    ~WebSocketClient() override {
        shared_->silence();
        std::lock_guard lock(mutex_);
        if (session_) session_->close(1001, {});
    }

    void open(WebSocketRequest request) override {
        std::lock_guard lock(mutex_);
        if (session_) return;
        auto address = parseWebSocketAddress(request.url);
        shared_->state = State::Opening;
        if (!address) {
            auto shared = shared_;
            asio::post(io_->context(), [shared] {
                shared->state = State::Closed;
                WebSocketClosure closure{0, {}, socketError(WebSocketErrorCode::BadAddress, "not a ws:// or wss:// address")};
                shared->call([&closure](const WebSocketHandlers& handlers) {
                    if (handlers.onClose) handlers.onClose(closure);
                });
                shared->silence();
            });
            return;
        }
        if (address->secure)
            session_ = std::make_shared<StreamSession<beast::ssl_stream<beast::tcp_stream>>>(io_, shared_, std::move(request),
                                                                                             std::move(*address));
        else
            session_ = std::make_shared<StreamSession<beast::tcp_stream>>(io_, shared_, std::move(request), std::move(*address));
        session_->start();
    }

    void sendText(std::string text) override {
        std::lock_guard lock(mutex_);
        if (session_) session_->sendText(std::move(text));
    }

    void ping() override {
        std::lock_guard lock(mutex_);
        if (session_) session_->ping();
    }

    void close(std::uint16_t code, std::string reason) override {
        shared_->silence();
        std::lock_guard lock(mutex_);
        if (shared_->state != State::Closed) shared_->state = State::Closing;
        if (session_) session_->close(code, std::move(reason));
    }

    State state() const override { return shared_->state; }

private:
    std::shared_ptr<IoThread> io_;
    std::shared_ptr<SharedState> shared_;
    std::mutex mutex_;
    std::shared_ptr<Session> session_;
};

} // namespace

std::shared_ptr<WebSocket> WebSocket::create(WebSocketHandlers handlers, std::shared_ptr<IoThread> io) {
    return std::make_shared<WebSocketClient>(std::move(handlers), std::move(io));
}

} // namespace net
