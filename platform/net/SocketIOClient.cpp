#include "platform/net/SocketIOClient.h"

#include <charconv>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>

#include <time.h>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "platform/base/Array.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include "platform/net/HttpExchange.h"
#include "platform/net/IoThread.h"
#include "platform/net/SocketIOPacket.h"
#include "platform/net/SocketIOTransport.h"

namespace net {

namespace asio = boost::asio;

SocketIOClientDelegate::~SocketIOClientDelegate() = default;
void SocketIOClientDelegate::socketIODidConnect(SocketIOClient&) {}
void SocketIOClientDelegate::socketIODidReceiveEvent(SocketIOClient&, const SocketIOEventPacket&) {}
void SocketIOClientDelegate::socketIODidReceiveEvents(SocketIOClient& client, std::vector<SocketIOEventPacket>& packets) {
    for (const auto& packet : packets) socketIODidReceiveEvent(client, packet);
}
void SocketIOClientDelegate::socketIOOnError(SocketIOClient&, const base::Error&) {}
void SocketIOClientDelegate::socketIODidDisconnect(SocketIOClient&, const std::optional<base::Error>&) {}

SocketIOClient::~SocketIOClient() = default;

namespace {

// The heartbeat's clock: the kernel's tick-grained monotonic time (the same
// epoch as steady_clock), read for each packet without touching the
// hardware counter; a few milliseconds are nothing against a limit of
// seconds.
std::chrono::steady_clock::time_point heardNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::steady_clock::time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

std::string cacheBuster() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

class Client final : public SocketIOClient, public std::enable_shared_from_this<Client> {
    // Events that skip the delegate queue, and where they go instead.
    struct Express {
        std::function<bool(std::string_view name)> wants;
        std::shared_ptr<base::DispatchQueue> queue;
        std::function<void(SocketIOEventPacket packet)> deliver;
    };

public:
    explicit Client(std::weak_ptr<SocketIOClientDelegate> delegate)
        : io_(IoThread::create("socket.io")), delegate_(std::move(delegate)), heartbeat_(io_->context()) {}

    ~Client() override {
        // The transport lives on the IoThread: close it there before it goes.
        if (io_->isCurrent()) {
            closeTransport(false);
            return;
        }
        std::promise<void> closed;
        post([this, &closed] {
            closeTransport(false);
            closed.set_value();
        });
        closed.get_future().wait();
    }

    void setDelegateQueue(std::shared_ptr<base::DispatchQueue> queue) override {
        std::lock_guard lock(mutex_);
        delegateQueue_ = std::move(queue);
    }

    void setCookies(std::vector<SocketIOCookie> cookies) override {
        std::lock_guard lock(mutex_);
        cookies_ = std::move(cookies);
    }

    void setExpressEvents(std::function<bool(std::string_view name)> wants, std::shared_ptr<base::DispatchQueue> queue,
                          std::function<void(SocketIOEventPacket packet)> deliver) override {
        std::shared_ptr<const Express> express;
        if (wants && queue && deliver)
            express = std::make_shared<const Express>(Express{std::move(wants), std::move(queue), std::move(deliver)});
        std::lock_guard lock(mutex_);
        express_ = std::move(express);
    }

    void connect(SocketIOConnectOptions options) override {
        std::uint64_t generation;
        {
            std::lock_guard lock(mutex_);
            if (state_ != State::Disconnected) return;
            state_ = State::Connecting;
            generation = ++generation_;
            options_ = std::move(options);
            transportName_.clear();
        }
        post([self = shared_from_this(), generation] { self->startHandshake(generation); });
    }

    bool sendEvent(std::string_view name, const base::ObjectPtr& argument, AckCallback ack) override {
        SocketIOPacket packet;
        packet.type = SocketIOPacketType::Event;
        packet.data = encodeSocketIOEvent(name, argument);
        std::function<void(std::string)> sender;
        {
            std::lock_guard lock(mutex_);
            if (state_ == State::Disconnected) return false;
            if (ack) {
                packet.id = std::to_string(++lastAckId_);
                packet.ackWithData = true;
                acks_[packet.id] = std::move(ack);
            }
            if (state_ == State::Connecting) {
                outbox_.push_back(encodeSocketIOPacket(packet));
                return true;
            }
            sender = sender_;
        }
        // Straight to the transport from this thread: a WebSocket that is
        // idle writes it at once, without waking the network thread.
        if (sender) sender(encodeSocketIOPacket(packet));
        return true;
    }

    void disconnect() override { end(true); }
    void disconnectForced() override { end(false); }

    State state() const override {
        std::lock_guard lock(mutex_);
        return state_;
    }

    std::string transport() const override {
        std::lock_guard lock(mutex_);
        return transportName_;
    }

private:
    template <class F>
    void post(F&& work) {
        asio::post(io_->context(), std::forward<F>(work));
    }

    bool isCurrent(std::uint64_t generation) const {
        std::lock_guard lock(mutex_);
        return generation == generation_ && state_ != State::Disconnected;
    }

    // Hands a delegate call to the delegate queue; the client stays alive until it ran.
    // A call tied to a generation is dropped once a newer connection began:
    // the end of the last connection must not read as the end of the next.
    void report(std::function<void(SocketIOClientDelegate&, SocketIOClient&)> call,
                std::optional<std::uint64_t> onlyAtGeneration = std::nullopt) {
        std::shared_ptr<base::DispatchQueue> queue;
        {
            std::lock_guard lock(mutex_);
            queue = delegateQueue_;
        }
        auto task = [self = shared_from_this(), call = std::move(call), onlyAtGeneration] {
            if (onlyAtGeneration) {
                std::lock_guard lock(self->mutex_);
                if (self->generation_ != *onlyAtGeneration) return;
            }
            if (auto delegate = self->delegate_.lock()) call(*delegate, *self);
        };
        if (queue)
            queue->async(std::move(task));
        else
            base::DispatchQueue::main().async(std::move(task));
    }

    std::string cookieHeader() const {
        std::string header;
        for (const auto& cookie : cookies_) {
            if (!header.empty()) header += "; ";
            header += cookie.name + "=" + cookie.value;
        }
        return header;
    }

    // ---- handshake -------------------------------------------------------------

    void startHandshake(std::uint64_t generation) {
        HttpExchangeRequest request;
        {
            std::lock_guard lock(mutex_);
            if (generation != generation_ || state_ != State::Connecting) return;
            request.secure = options_.secure;
            request.verifyPeer = options_.verifyPeer;
            request.host = options_.host;
            request.port = options_.port;
            request.timeout = options_.handshakeTimeout;
            auto cookie = cookieHeader();
            if (!cookie.empty()) request.headers.emplace_back("Cookie", std::move(cookie));
            cookieHeader_ = request.headers;
        }
        request.target = "/socket.io/1/?t=" + cacheBuster();
        std::weak_ptr<Client> weak = weak_from_this();
        handshake_ = HttpExchange::start(io_, std::move(request), [weak, generation](HttpExchangeResponse response) {
            if (auto self = weak.lock()) self->handshakeEnded(generation, std::move(response));
        });
    }

    void handshakeEnded(std::uint64_t generation, HttpExchangeResponse response) {
        if (!isCurrent(generation)) return;
        handshake_.reset();
        if (response.error)
            return handshakeFailed(generation, makeSocketIOError(response.timedOut ? SocketIOErrorCode::HandshakeTimedOut
                                                                                   : SocketIOErrorCode::HandshakeFailed,
                                                                 response.error->localizedDescription()));
        if (response.status != 200)
            return handshakeFailed(generation, makeSocketIOError(SocketIOErrorCode::HandshakeRefused,
                                                                 "handshake answered " + std::to_string(response.status)));
        auto handshake = parseSocketIOHandshake(response.body);
        if (!handshake)
            return handshakeFailed(generation,
                                   makeSocketIOError(SocketIOErrorCode::HandshakeRefused,
                                                     "handshake reply is not a session with sane time-outs"));
        SocketIOTransportSettings settings;
        std::string chosen;
        std::chrono::milliseconds margin;
        {
            std::lock_guard lock(mutex_);
            for (const auto& name : options_.transports)
                if ((name == "websocket" || name == "xhr-polling") && handshake->offers(name)) {
                    chosen = name;
                    break;
                }
            settings.secure = options_.secure;
            settings.verifyPeer = options_.verifyPeer;
            settings.host = options_.host;
            settings.port = options_.port;
            settings.openTimeout = options_.handshakeTimeout;
            margin = options_.heartbeatMargin;
            transportName_ = chosen;
        }
        if (chosen.empty())
            return handshakeFailed(generation,
                                   makeSocketIOError(SocketIOErrorCode::NoUsableTransport, "no transport in common"));
        settings.sessionId = handshake->sessionId;
        settings.headers = cookieHeader_;
        heartbeatLimit_ = handshake->heartbeatTimeoutSeconds > 0
                              ? std::chrono::milliseconds(std::chrono::seconds(handshake->heartbeatTimeoutSeconds)) + margin
                              : std::chrono::milliseconds(0);
        settings.pollTimeout = std::max(std::chrono::milliseconds(40000), heartbeatLimit_);

        std::weak_ptr<Client> weak = weak_from_this();
        SocketIOTransportEvents events;
        events.onPacket = [weak, generation](std::string packet) {
            if (auto self = weak.lock()) self->received(generation, std::move(packet));
        };
        events.onFailure = [weak, generation](base::Error error) {
            if (auto self = weak.lock()) self->drop(generation, std::move(error));
        };
        transport_ = chosen == "websocket" ? SocketIOTransport::makeWebSocket(io_, std::move(settings), std::move(events))
                                           : SocketIOTransport::makePolling(io_, std::move(settings), std::move(events));
        transport_->open();
        armHeartbeat(generation);
    }

    void handshakeFailed(std::uint64_t generation, base::Error error) {
        std::function<void(std::string)> sender;
        {
            std::lock_guard lock(mutex_);
            if (generation != generation_) return;
            state_ = State::Disconnected;
            ++generation_;
            outbox_.clear();
            acks_.clear();
            sender.swap(sender_);  // destroyed outside the lock
        }
        report([error = std::move(error)](SocketIOClientDelegate& delegate, SocketIOClient& client) {
            delegate.socketIOOnError(client, error);
        });
    }

    // ---- packets ---------------------------------------------------------------

    // One timer per connection, checked against the time of the last packet
    // rather than re-armed for each packet.
    void armHeartbeat(std::uint64_t generation) {
        if (heartbeatLimit_.count() <= 0) return;
        lastHeard_ = heardNow();
        if (heartbeatGeneration_ == generation) return;
        heartbeatGeneration_ = generation;
        waitForHeartbeat(generation, heartbeatLimit_);
    }

    void waitForHeartbeat(std::uint64_t generation, std::chrono::steady_clock::duration wait) {
        heartbeat_.expires_after(wait);
        std::weak_ptr<Client> weak = weak_from_this();
        heartbeat_.async_wait([weak, generation](const boost::system::error_code& error) {
            auto self = weak.lock();
            if (error || !self || !self->isCurrent(generation)) return;
            auto quiet = heardNow() - self->lastHeard_;
            if (quiet < self->heartbeatLimit_) return self->waitForHeartbeat(generation, self->heartbeatLimit_ - quiet);
            self->drop(generation, makeSocketIOError(SocketIOErrorCode::HeartbeatTimedOut, "the server went quiet"));
        });
    }

    void received(std::uint64_t generation, std::string text) {
        std::shared_ptr<const Express> express;
        {
            std::lock_guard lock(mutex_);
            if (generation != generation_ || state_ == State::Disconnected) return;
            express = express_;
        }
        armHeartbeat(generation);
        auto packet = parseSocketIOPacket(std::move(text));
        if (!packet) return malformed(SocketIOErrorCode::MalformedPacket, "frame is not a packet");
        if (!packet->endpoint.empty()) return;  // only the default endpoint is used
        switch (packet->type) {
        case SocketIOPacketType::Connect:
            return connected(generation);
        case SocketIOPacketType::Heartbeat:
            if (transport_) transport_->send("2::");
            return;
        case SocketIOPacketType::Event:
            return eventReceived(*packet, express);
        case SocketIOPacketType::Ack:
            return ackReceived(packet->data);
        case SocketIOPacketType::Disconnect:
            return drop(generation, makeSocketIOError(SocketIOErrorCode::ServerDisconnected, "the server disconnected"));
        case SocketIOPacketType::Error:
            return drop(generation, makeSocketIOError(SocketIOErrorCode::ServerError, "server error " + packet->data));
        case SocketIOPacketType::Message:
        case SocketIOPacketType::Json:
        case SocketIOPacketType::Noop:
            return;
        }
    }

    struct InboundEvent {
        std::string json;                          // still to decode
        std::optional<SocketIOEventPacket> decoded;  // decoded already (it was acknowledged)
        std::optional<base::Error> error;            // a malformed frame, reported in its place
    };

    // Reported where the frame stood among the events around it.
    void malformed(SocketIOErrorCode code, std::string message) {
        InboundEvent inbound;
        inbound.error = makeSocketIOError(code, message);
        queueInbound(std::move(inbound));
    }

    // Events of a burst reach the delegate queue in one hand-over, in order.
    void queueInbound(InboundEvent inbound) {
        bool schedule = false;
        {
            std::lock_guard lock(inboundMutex_);
            inbound_.push_back(std::move(inbound));
            if (!inboundScheduled_) inboundScheduled_ = schedule = true;
        }
        if (schedule)
            report([](SocketIOClientDelegate& delegate, SocketIOClient& client) {
                static_cast<Client&>(client).deliverInbound(delegate);
            });
    }

    void connected(std::uint64_t generation) {
        {
            std::lock_guard lock(mutex_);
            if (generation != generation_ || state_ != State::Connecting || !transport_) return;
            state_ = State::Connected;
            sender_ = transport_->anyThreadSender();
            // Under the lock: whatever is sent from now on goes after these.
            for (auto& text : outbox_) sender_(std::move(text));
            outbox_.clear();
        }
        report([](SocketIOClientDelegate& delegate, SocketIOClient& client) { delegate.socketIODidConnect(client); });
    }

    void eventReceived(SocketIOPacket& packet, const std::shared_ptr<const Express>& route) {
        InboundEvent inbound;
        if (!packet.id.empty()) {
            // The server asked for an acknowledgement, due only for an event
            // that decodes; we have nothing to add to it.
            auto event = decodeSocketIOEvent(packet.data);
            if (!event) return malformed(SocketIOErrorCode::MalformedEvent, event.error().localizedDescription());
            if (transport_) {
                SocketIOPacket ack;
                ack.type = SocketIOPacketType::Ack;
                ack.data = packet.id + (packet.ackWithData ? "+[]" : "");
                transport_->send(encodeSocketIOPacket(ack));
            }
            inbound.decoded = SocketIOEventPacket{std::move(event.value().name), std::move(event.value().args)};
        } else if (takesExpress(route, packet.data)) {
            auto event = decodeSocketIOEvent(packet.data);
            if (!event) return malformed(SocketIOErrorCode::MalformedEvent, event.error().localizedDescription());
            route->queue->async([express = route, packet = SocketIOEventPacket{std::move(event.value().name),
                                                                         std::move(event.value().args)}]() mutable {
                express->deliver(std::move(packet));
            });
            return;
        } else {
            // Decoded on the delegate queue: the network thread only frames,
            // so it keeps draining the socket during a burst.
            inbound.json = std::move(packet.data);
        }
        queueInbound(std::move(inbound));
    }

    // Whether the express route takes this event.
    static bool takesExpress(const std::shared_ptr<const Express>& route, std::string_view json) {
        if (!route) return false;
        auto name = peekSocketIOEventName(json);
        return name && route->wants(*name);
    }

public:
    // On the delegate queue. A malformed event is reported where it stood
    // among the others.
    void deliverInbound(SocketIOClientDelegate& delegate) {
        // The lists keep their room from burst to burst (the network
        // thread fills the one handed back): made anew, a burst's lists were
        // large allocations, each making the allocator tidy the small blocks
        // other threads had freed meanwhile.
        std::vector<InboundEvent> batch;
        std::vector<SocketIOEventPacket> packets;
        {
            std::lock_guard lock(inboundMutex_);
            batch.swap(spareInbound_);
            packets.swap(sparePackets_);
        }
        for (;;) {
            {
                std::lock_guard lock(inboundMutex_);
                if (inbound_.empty()) {
                    inboundScheduled_ = false;
                    if (batch.capacity() <= kKeptInboundRoom) batch.swap(spareInbound_);
                    if (packets.capacity() <= kKeptInboundRoom) packets.swap(sparePackets_);
                    return;
                }
                batch.swap(inbound_);
            }
            packets.reserve(batch.size());
            for (auto& inbound : batch) {
                if (inbound.error) {
                    if (!packets.empty()) delegate.socketIODidReceiveEvents(*this, packets);
                    packets.clear();
                    delegate.socketIOOnError(*this, *inbound.error);
                    continue;
                }
                if (inbound.decoded) {
                    packets.push_back(std::move(*inbound.decoded));
                    continue;
                }
                auto event = decodeSocketIOEvent(inbound.json);
                if (event) {
                    packets.push_back(SocketIOEventPacket{std::move(event.value().name), std::move(event.value().args)});
                    continue;
                }
                if (!packets.empty()) delegate.socketIODidReceiveEvents(*this, packets);
                packets.clear();
                delegate.socketIOOnError(*this, makeSocketIOError(SocketIOErrorCode::MalformedEvent,
                                                                  event.error().localizedDescription()));
            }
            if (!packets.empty()) delegate.socketIODidReceiveEvents(*this, packets);
            packets.clear();
            batch.clear();
        }
    }

private:

    void ackReceived(std::string_view data) {
        auto plus = data.find('+');
        std::string id(data.substr(0, plus));
        std::shared_ptr<base::Array> args = base::Array::make();
        if (plus != std::string_view::npos) {
            auto parsed = base::Json::parse(data.substr(plus + 1));
            auto array = parsed ? std::dynamic_pointer_cast<base::Array>(parsed.value()) : nullptr;
            if (!array) return malformed(SocketIOErrorCode::MalformedPacket, "acknowledgement arguments are not a list");
            args = array;
        }
        AckCallback callback;
        {
            std::lock_guard lock(mutex_);
            auto found = acks_.find(id);
            if (found == acks_.end()) return;
            callback = std::move(found->second);
            acks_.erase(found);
        }
        report([callback = std::move(callback), args](SocketIOClientDelegate&, SocketIOClient&) { callback(args); });
    }

    // ---- ending ------------------------------------------------------------------

    void drop(std::uint64_t generation, base::Error error) {
        std::function<void(std::string)> sender;
        State previous;
        std::uint64_t ended;
        {
            std::lock_guard lock(mutex_);
            if (generation != generation_ || state_ == State::Disconnected) return;
            previous = state_;
            state_ = State::Disconnected;
            ended = ++generation_;
            outbox_.clear();
            acks_.clear();
            sender.swap(sender_);  // destroyed outside the lock
        }
        closeTransport(false);
        if (previous != State::Disconnected)
            report([error = std::move(error)](SocketIOClientDelegate& delegate,
                                              SocketIOClient& client) { delegate.socketIODidDisconnect(client, error); },
                   ended);
    }

    void end(bool graceful) {
        std::function<void(std::string)> sender;
        State previous;
        std::uint64_t ended;
        {
            std::lock_guard lock(mutex_);
            previous = state_;
            if (previous == State::Disconnected) return;
            state_ = State::Disconnected;
            ended = ++generation_;
            outbox_.clear();
            acks_.clear();
            sender.swap(sender_);  // destroyed outside the lock
        }
        post([self = shared_from_this(), sayGoodbye = graceful && previous == State::Connected] {
            self->closeTransport(sayGoodbye);
        });
        if (graceful)
            report([](SocketIOClientDelegate& delegate,
                      SocketIOClient& client) { delegate.socketIODidDisconnect(client, std::nullopt); },
                   ended);
    }

    // On the IoThread.
    void closeTransport(bool sayGoodbye) {
        heartbeat_.cancel();
        heartbeatGeneration_ = 0;
        if (handshake_) {
            handshake_->cancel();
            handshake_.reset();
        }
        if (transport_) {
            if (sayGoodbye) transport_->send("0::");
            transport_->close();
            transport_.reset();
        }
    }

    std::shared_ptr<IoThread> io_;
    std::weak_ptr<SocketIOClientDelegate> delegate_;

    mutable std::mutex mutex_;  // guards what callers on other threads read or change
    std::shared_ptr<base::DispatchQueue> delegateQueue_;
    std::vector<SocketIOCookie> cookies_;
    SocketIOConnectOptions options_;
    State state_ = State::Disconnected;
    std::uint64_t generation_ = 0;  // one per connection attempt; stale handlers compare it
    std::string transportName_;
    std::deque<std::string> outbox_;
    std::function<void(std::string)> sender_;  // the connected transport's, for any thread
    std::uint64_t lastAckId_ = 0;
    std::map<std::string, AckCallback> acks_;
    std::shared_ptr<const Express> express_;

    // IoThread only.
    std::shared_ptr<HttpExchange> handshake_;
    std::unique_ptr<SocketIOTransport> transport_;
    std::vector<std::pair<std::string, std::string>> cookieHeader_;
    std::chrono::milliseconds heartbeatLimit_{0};
    std::chrono::steady_clock::time_point lastHeard_;
    std::uint64_t heartbeatGeneration_ = 0;
    asio::steady_timer heartbeat_;

    std::mutex inboundMutex_;  // events waiting for the delegate queue
    std::vector<InboundEvent> inbound_;
    bool inboundScheduled_ = false;
    // Emptied lists kept for the next burst, up to this many entries' room.
    static constexpr std::size_t kKeptInboundRoom = 4096;
    std::vector<InboundEvent> spareInbound_;
    std::vector<SocketIOEventPacket> sparePackets_;
};

} // namespace

std::shared_ptr<SocketIOClient> SocketIOClient::create(std::weak_ptr<SocketIOClientDelegate> delegate) {
    return std::make_shared<Client>(std::move(delegate));
}

} // namespace net
