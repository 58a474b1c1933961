#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace net::testing {

// A tiny HTTP/1.1 server on 127.0.0.1 for client tests: one thread per
// connection, one request per connection. The handler returns the whole raw
// reply; nothing means "hold the connection open until stop()".
class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;  // path and query
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::optional<std::string> header(std::string_view name) const;
    };
    using Handler = std::function<std::optional<std::string>(const Request&)>;

    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();

    int port() const { return port_; }
    std::string url(std::string_view path) const;
    void stop();
    int requestCount() const { return requests_.load(); }

    // A reply with a body and extra header lines ("Name: value\r\n" each).
    static std::string reply(int status, std::string_view body, std::string_view contentType = "text/plain",
                             std::string_view extraHeaders = {});

private:
    void acceptLoop();
    void serve(int fd);

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::thread acceptThread_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<std::thread> connections_;
    std::atomic<int> requests_{0};
};

} // namespace net::testing
