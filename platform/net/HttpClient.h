#pragma once

#include <chrono>
#include <memory>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/OnceCompletion.h"

namespace net {

class HttpClientEngine;

// Runs once with the reply; reports HttpErrorKind::Lost when dropped.
using HttpCompletion = OnceCompletion<HttpResponse>;
HttpCompletion makeHttpCompletion(std::function<void(HttpResponse)> function);

// A transfer in flight; cancel() stops it and drops its completion at once,
// on the calling thread: it never runs, not even as lost. Thread-safe.
class HttpTask {
public:
    virtual ~HttpTask() = default;
    virtual void cancel() = 0;
    // Completed or cancelled.
    virtual bool finished() const = 0;
};

// HTTP over libcurl's multi interface on one network thread. Completions run
// on the main queue, at most once, never after cancel().
class HttpClient {
public:
    static HttpClient& shared();
    // Sets up libcurl ahead of the first client, from any thread: a start
    // that opens the library lazily opens it there rather than on the first request's thread.
    static void prepare();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpTask> start(HttpRequest request, HttpCompletion completion);
    std::shared_ptr<HttpTask> start(HttpRequest request, std::function<void(HttpResponse)> completion) {
        return start(std::move(request), makeHttpCompletion(std::move(completion)));
    }

    // Time-out for requests that set none (15 s unless changed; tests shorten it).
    static std::chrono::milliseconds defaultTimeout();
    static void setDefaultTimeout(std::chrono::milliseconds timeout);

    // At most `count` transfers at once (0: no limit, the default); the
    // rest wait in the order they were started, and the network thread
    // starts the next as one finishes, without waiting for the main queue.
    void setMaximumActiveTransfers(std::size_t count);
    // Forget every kept cookie.
    void clearCookies();
    // Transfers started and not finished, waiting ones included.
    std::size_t activeCount() const;

private:
    std::shared_ptr<HttpClientEngine> engine_;
};

} // namespace net
