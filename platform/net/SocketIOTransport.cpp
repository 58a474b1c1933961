#include "platform/net/SocketIOTransport.h"

#include <chrono>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "platform/net/HttpExchange.h"
#include "platform/net/IoThread.h"
#include "platform/net/SocketIOPacket.h"
#include "platform/net/WebSocket.h"

namespace net {

SocketIOTransport::~SocketIOTransport() = default;

namespace {

namespace asio = boost::asio;

std::string transportCacheBuster() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

class WebSocketTransport final : public SocketIOTransport {
public:
    WebSocketTransport(std::shared_ptr<IoThread> io, SocketIOTransportSettings settings, SocketIOTransportEvents events)
        : settings_(std::move(settings)) {
        WebSocketHandlers handlers;
        handlers.onText = events.onPacket;
        handlers.onClose = [onFailure = events.onFailure](const WebSocketClosure& closure) {
            if (onFailure)
                onFailure(closure.error ? *closure.error
                                        : makeSocketIOError(SocketIOErrorCode::TransportFailed, "the socket closed"));
        };
        socket_ = WebSocket::create(std::move(handlers), std::move(io));
    }
    ~WebSocketTransport() override { socket_->close(1000); }

    void open() override {
        WebSocketRequest request;
        request.url = std::string(settings_.secure ? "wss://" : "ws://") + settings_.host + ":" +
                      std::to_string(settings_.port) + "/socket.io/1/websocket/" + settings_.sessionId;
        request.headers = settings_.headers;
        request.timeout = settings_.openTimeout;
        request.verifyPeer = settings_.verifyPeer;
        socket_->open(std::move(request));
    }
    void send(std::string packet) override { socket_->sendText(std::move(packet)); }
    // The socket takes text from any thread (an idle one writes it at once).
    std::function<void(std::string packet)> anyThreadSender() override {
        return [socket = socket_](std::string packet) { socket->sendText(std::move(packet)); };
    }
    void close() override { socket_->close(1000); }

private:
    SocketIOTransportSettings settings_;
    std::shared_ptr<WebSocket> socket_;
};

// Long polling: one GET waits for packets while POSTs carry ours, one at a
// time, packets gathered meanwhile going together in one framed body.
class PollingTransport final : public SocketIOTransport {
    struct Shared {
        std::shared_ptr<IoThread> io;
        SocketIOTransportSettings settings;
        SocketIOTransportEvents events;
        bool closed = false;
        std::shared_ptr<HttpExchange> poll;
        std::shared_ptr<HttpExchange> post;
        std::vector<std::string> pending;
    };

public:
    PollingTransport(std::shared_ptr<IoThread> io, SocketIOTransportSettings settings, SocketIOTransportEvents events)
        : shared_(std::make_shared<Shared>()) {
        shared_->io = std::move(io);
        shared_->settings = std::move(settings);
        shared_->events = std::move(events);
    }
    ~PollingTransport() override { close(); }

    // All three are called on the IoThread.
    void open() override { poll(shared_); }
    void send(std::string packet) override { sendOn(shared_, std::move(packet)); }
    std::function<void(std::string packet)> anyThreadSender() override {
        return [weak = std::weak_ptr<Shared>(shared_), io = shared_->io](std::string packet) {
            asio::post(io->context(), [weak, packet = std::move(packet)]() mutable {
                if (auto shared = weak.lock()) sendOn(shared, std::move(packet));
            });
        };
    }
    void close() override {
        shared_->closed = true;
        if (shared_->poll) shared_->poll->cancel();
        if (shared_->post) shared_->post->cancel();
        shared_->poll.reset();
        shared_->post.reset();
    }

private:
    static HttpExchangeRequest request(const Shared& shared, std::string method) {
        HttpExchangeRequest request;
        request.method = std::move(method);
        request.secure = shared.settings.secure;
        request.verifyPeer = shared.settings.verifyPeer;
        request.host = shared.settings.host;
        request.port = shared.settings.port;
        request.target = "/socket.io/1/xhr-polling/" + shared.settings.sessionId + "?t=" + transportCacheBuster();
        request.headers = shared.settings.headers;
        return request;
    }

    static void sendOn(const std::shared_ptr<Shared>& shared, std::string packet) {
        if (shared->closed) return;
        shared->pending.push_back(std::move(packet));
        if (!shared->post) flush(shared);
    }

    static void fail(const std::shared_ptr<Shared>& shared, base::Error error) {
        if (shared->closed) return;
        shared->closed = true;
        if (shared->poll) shared->poll->cancel();
        if (shared->post) shared->post->cancel();
        if (shared->events.onFailure) shared->events.onFailure(std::move(error));
    }

    static void poll(const std::shared_ptr<Shared>& shared) {
        if (shared->closed) return;
        auto get = request(*shared, "GET");
        get.timeout = shared->settings.pollTimeout;
        std::weak_ptr<Shared> weak = shared;
        shared->poll = HttpExchange::start(shared->io, std::move(get), [weak](HttpExchangeResponse response) {
            auto shared = weak.lock();
            if (!shared || shared->closed) return;
            if (response.error || response.status != 200)
                return fail(shared, makeSocketIOError(SocketIOErrorCode::TransportFailed,
                                                      response.error ? response.error->localizedDescription()
                                                                     : "poll refused"));
            auto packets = decodeSocketIOPayload(response.body);
            if (!packets) {
                // A damaged body loses its packets, not the session.
                if (shared->events.onPacket) shared->events.onPacket(std::string());
            } else {
                for (auto& packet : packets.value()) {
                    if (shared->closed) return;
                    if (shared->events.onPacket) shared->events.onPacket(std::move(packet));
                }
            }
            poll(shared);
        });
    }

    static void flush(const std::shared_ptr<Shared>& shared) {
        if (shared->closed || shared->pending.empty()) return;
        auto post = request(*shared, "POST");
        post.body = encodeSocketIOPayload(shared->pending);
        post.headers.emplace_back("Content-Type", "text/plain; charset=UTF-8");
        post.timeout = shared->settings.openTimeout;
        shared->pending.clear();
        std::weak_ptr<Shared> weak = shared;
        shared->post = HttpExchange::start(shared->io, std::move(post), [weak](HttpExchangeResponse response) {
            auto shared = weak.lock();
            if (!shared || shared->closed) return;
            shared->post.reset();
            if (response.error || response.status != 200)
                return fail(shared, makeSocketIOError(SocketIOErrorCode::TransportFailed, "send refused"));
            flush(shared);
        });
    }

    std::shared_ptr<Shared> shared_;
};

} // namespace

std::unique_ptr<SocketIOTransport> SocketIOTransport::makeWebSocket(std::shared_ptr<IoThread> io,
                                                                    SocketIOTransportSettings settings,
                                                                    SocketIOTransportEvents events) {
    return std::make_unique<WebSocketTransport>(std::move(io), std::move(settings), std::move(events));
}

std::unique_ptr<SocketIOTransport> SocketIOTransport::makePolling(std::shared_ptr<IoThread> io,
                                                                  SocketIOTransportSettings settings,
                                                                  SocketIOTransportEvents events) {
    return std::make_unique<PollingTransport>(std::move(io), std::move(settings), std::move(events));
}

} // namespace net
