#include "platform/net/HttpExchange.h"

#include <atomic>
#include <mutex>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include "platform/net/IoThread.h"
#include "platform/net/TlsContext.h"

namespace net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

HttpExchange::~HttpExchange() = default;

namespace {

enum ExchangeError : std::int64_t { kResolveFailed = 1, kConnectFailed = 2, kTlsFailed = 3, kIoFailed = 4 };

template <class Stream>
class Exchange final : public HttpExchange, public std::enable_shared_from_this<Exchange<Stream>> {
public:
    Exchange(std::shared_ptr<IoThread> io, HttpExchangeRequest request,
             std::function<void(HttpExchangeResponse)> completion)
        : io_(std::move(io)), request_(std::move(request)), completion_(std::move(completion)), resolver_(io_->context()),
          stream_(makeStream()) {}

    void run() {
        auto self = this->shared_from_this();
        asio::post(io_->context(), [self] { self->resolve(); });
    }

    void cancel() override {
        {
            std::lock_guard lock(mutex_);
            completion_ = nullptr;
        }
        auto self = this->shared_from_this();
        asio::post(io_->context(), [self] {
            self->resolver_.cancel();
            beast::error_code ignored;
            self->lowest().socket().close(ignored);
        });
    }

private:
    Stream makeStream() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>)
            return Stream(io_->context());
        else
            return Stream(io_->context(), detail::clientTlsContext());
    }

    beast::tcp_stream& lowest() { return beast::get_lowest_layer(stream_); }

    void resolve() {
        if (cancelled()) return;
        lowest().expires_after(request_.timeout);
        deadline_ = std::chrono::steady_clock::now() + request_.timeout;
        auto self = this->shared_from_this();
        resolver_.async_resolve(request_.host, std::to_string(request_.port),
                                [self](beast::error_code error, tcp::resolver::results_type results) {
                                    if (error) return self->fail(kResolveFailed, error, false);
                                    self->connect(results);
                                });
    }

    void connect(const tcp::resolver::results_type& results) {
        auto self = this->shared_from_this();
        lowest().expires_at(deadline_);
        lowest().async_connect(results, [self](beast::error_code error, const tcp::endpoint&) {
            if (error) return self->fail(kConnectFailed, error, error == beast::error::timeout);
            self->lowest().socket().set_option(tcp::no_delay(true));
            self->secure();
        });
    }

    void secure() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            write();
        } else {
            if (!SSL_set_tlsext_host_name(stream_.native_handle(), request_.host.c_str()))
                return fail(kTlsFailed, beast::error_code(), false);
            stream_.set_verify_mode(request_.verifyPeer ? asio::ssl::verify_peer : asio::ssl::verify_none);
            if (request_.verifyPeer) stream_.set_verify_callback(asio::ssl::host_name_verification(request_.host));
            auto self = this->shared_from_this();
            stream_.async_handshake(asio::ssl::stream_base::client, [self](beast::error_code error) {
                if (error) return self->fail(kTlsFailed, error, error == beast::error::timeout);
                self->write();
            });
        }
    }

    void write() {
        message_.method_string(request_.method);
        message_.target(request_.target);
        message_.version(11);
        message_.set(http::field::host, request_.host + ":" + std::to_string(request_.port));
        message_.set(http::field::connection, "close");
        for (const auto& [name, value] : request_.headers) message_.set(name, value);
        if (!request_.body.empty() || request_.method == "POST") {
            message_.body() = request_.body;
            message_.prepare_payload();
        }
        auto self = this->shared_from_this();
        lowest().expires_at(deadline_);
        http::async_write(stream_, message_, [self](beast::error_code error, std::size_t) {
            if (error) return self->fail(kIoFailed, error, error == beast::error::timeout);
            self->read();
        });
    }

    void read() {
        auto self = this->shared_from_this();
        parser_.body_limit(16 * 1024 * 1024);
        lowest().expires_at(deadline_);
        http::async_read(stream_, buffer_, parser_, [self](beast::error_code error, std::size_t) {
            if (error) return self->fail(kIoFailed, error, error == beast::error::timeout);
            HttpExchangeResponse response;
            response.status = static_cast<int>(self->parser_.get().result_int());
            response.body = std::move(self->parser_.get().body());
            beast::error_code ignored;
            self->lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
            self->finish(std::move(response));
        });
    }

    bool cancelled() {
        std::lock_guard lock(mutex_);
        return !completion_;
    }

    void fail(ExchangeError code, const beast::error_code& error, bool timedOut) {
        HttpExchangeResponse response;
        response.timedOut = timedOut;
        response.error = base::Error(std::string(kHttpExchangeErrorDomain), code,
                                     timedOut ? std::string("timed out") : error.message());
        finish(std::move(response));
    }

    void finish(HttpExchangeResponse response) {
        std::function<void(HttpExchangeResponse)> completion;
        {
            std::lock_guard lock(mutex_);
            completion = std::exchange(completion_, nullptr);
        }
        if (completion) completion(std::move(response));
    }

    std::shared_ptr<IoThread> io_;
    HttpExchangeRequest request_;
    std::mutex mutex_;
    std::function<void(HttpExchangeResponse)> completion_;
    tcp::resolver resolver_;
    Stream stream_;
    std::chrono::steady_clock::time_point deadline_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> message_;
    http::response_parser<http::string_body> parser_;
};

} // namespace

std::shared_ptr<HttpExchange> HttpExchange::start(const std::shared_ptr<IoThread>& io, HttpExchangeRequest request,
                                                  std::function<void(HttpExchangeResponse)> completion) {
    if (request.secure) {
        auto exchange = std::make_shared<Exchange<beast::ssl_stream<beast::tcp_stream>>>(io, std::move(request),
                                                                                         std::move(completion));
        exchange->run();
        return exchange;
    }
    auto exchange = std::make_shared<Exchange<beast::tcp_stream>>(io, std::move(request), std::move(completion));
    exchange->run();
    return exchange;
}

} // namespace net
