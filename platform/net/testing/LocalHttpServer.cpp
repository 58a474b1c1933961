#include "platform/net/testing/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/base/Ascii.h"
#include "platform/net/HeaderNames.h"

namespace net::testing {

std::optional<std::string> LocalHttpServer::Request::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameHeaderName(key, name)) return value;
    }
    return std::nullopt;
}

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listenFd_, 64);
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() { stop(); }

std::string LocalHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::string(path);
}

void LocalHttpServer::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    stopped_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);
    if (acceptThread_.joinable()) acceptThread_.join();
    ::close(listenFd_);
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& thread : connections) thread.join();
}

std::string LocalHttpServer::reply(int status, std::string_view body, std::string_view contentType,
                                   std::string_view extraHeaders) {
    std::string text = "HTTP/1.1 " + std::to_string(status) + " X\r\n";
    if (!contentType.empty()) text += "Content-Type: " + std::string(contentType) + "\r\n";
    text += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n";
    text += extraHeaders;
    text += "\r\n";
    text += body;
    return text;
}

void LocalHttpServer::acceptLoop() {
    for (;;) {
        pollfd entry{listenFd_, POLLIN, 0};
        ::poll(&entry, 1, 100);
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        if (!(entry.revents & POLLIN)) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LocalHttpServer::serve(int fd) {
    std::string data;
    char buffer[8192];
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    for (;;) {
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 2000) <= 0) break;
        ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count <= 0) break;
        data.append(buffer, static_cast<std::size_t>(count));
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::string head = base::asciiLowered(std::string_view(data).substr(0, headerEnd));
            auto at = head.find("content-length:");
            if (at != std::string::npos) contentLength = std::stoul(head.substr(at + 15));
        }
    }
    Request request;
    if (headerEnd != std::string::npos) {
        std::string head = data.substr(0, headerEnd);
        request.body = data.substr(headerEnd + 4);
        std::size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        auto space1 = first.find(' ');
        auto space2 = first.find(' ', space1 + 1);
        request.method = first.substr(0, space1);
        request.target = first.substr(space1 + 1, space2 - space1 - 1);
        while (lineEnd != std::string::npos) {
            std::size_t next = head.find("\r\n", lineEnd + 2);
            std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
            auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string value = line.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                request.headers.emplace_back(line.substr(0, colon), value);
            }
            lineEnd = next;
        }
        ++requests_;
        auto answer = handler_(request);
        if (answer) {
            std::size_t sent = 0;
            while (sent < answer->size()) {
                ssize_t count = ::send(fd, answer->data() + sent, answer->size() - sent, MSG_NOSIGNAL);
                if (count <= 0) break;
                sent += static_cast<std::size_t>(count);
            }
        } else {
            std::unique_lock lock(mutex_);
            stopped_.wait(lock, [this] { return stopping_; });
        }
    }
    ::close(fd);
}

} // namespace net::testing
