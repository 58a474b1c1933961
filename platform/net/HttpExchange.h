#pragma once

// One HTTP/1.1 request on its own connection, run on an IoThread: the small
// HTTP the socket.io handshake and polling need, sharing the socket's thread.
// The callback runs on that thread, once, unless cancel() came first.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Error.h"

namespace net {

class IoThread;

struct HttpExchangeRequest {
    std::string method = "GET";
    bool secure = false;
    bool verifyPeer = true;
    std::string host;
    std::uint16_t port = 80;
    std::string target = "/";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::chrono::milliseconds timeout{10000};
};

struct HttpExchangeResponse {
    int status = 0;
    std::string body;
    std::optional<base::Error> error;  // transport failure; status stays 0
    bool timedOut = false;
};

class HttpExchange {
public:
    virtual ~HttpExchange();
    // Thread-safe; after it returns the callback never runs.
    virtual void cancel() = 0;

    static std::shared_ptr<HttpExchange> start(const std::shared_ptr<IoThread>& io, HttpExchangeRequest request,
                                               std::function<void(HttpExchangeResponse)> completion);
};

inline constexpr std::string_view kHttpExchangeErrorDomain = "net.http-exchange";

} // namespace net
