#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <string>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/base/DispatchQueue.h"

namespace net {

namespace {

std::atomic<long long> gDefaultTimeoutMs{15000};

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpErrorKind errorKindFor(CURLcode code) {
    switch (code) {
    case CURLE_OK: return HttpErrorKind::None;
    case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::Timeout;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpErrorKind::Invalid;
    default: return HttpErrorKind::Network;
    }
}

class Task;
struct Delivery;
// Replies finished in one turn of the network thread, handed to the main
// queue together: one wake-up of the main thread for the lot.
using DeliveryBatch = std::vector<Delivery>;
// Replies waiting for the main thread. While a delivery task is on its way
// (the list is not empty), later replies join it instead of posting another:
// one wake-up of the main thread for all that are ready when it runs.
struct DeliveryMailbox {
    std::mutex mutex;
    DeliveryBatch waiting;
};

} // namespace

// The network thread: owns the multi handle and every easy handle; other
// threads talk to it through a command queue and an eventfd it polls beside
// libcurl's sockets (cheaper to signal than libcurl's own wake-up socket).
class HttpClientEngine : public std::enable_shared_from_this<HttpClientEngine> {
public:
    HttpClientEngine();
    ~HttpClientEngine();

    void add(std::shared_ptr<Task> task);
    void cancel(const std::shared_ptr<Task>& task);
    void setMaximumActive(std::size_t count);
    void clearCookies();
    std::size_t activeCount() const { return active_.load(); }
    void stop();

private:
    struct Transfer;
    void loop();
    void wake();
    void startOrQueue(const std::shared_ptr<Task>& task);
    // Starts waiting tasks while the limit allows; whether any started.
    bool startWaiting();
    void startTransfer(const std::shared_ptr<Task>& task);
    void finishTransfer(CURL* easy, CURLcode code);
    void dropTransfer(CURL* easy);
    CURL* takeHandle();
    void setConstantOptions(CURL* easy);
    void returnHandle(CURL* easy, bool posted);
    void sendDeliveries();
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);

    CURLM* multi_ = nullptr;
    CURLSH* share_ = nullptr;
    int wakeFd_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::deque<std::function<void()>> commands_;
    // Requests to start, in order, beside the commands (no command made per request).
    std::vector<std::shared_ptr<Task>> added_;
    // The network thread's taken commands and requests, kept between turns (no fresh deque each turn).
    std::deque<std::function<void()>> takenCommands_;
    std::vector<std::shared_ptr<Task>> takenAdded_;
    bool stopping_ = false;
    // The network thread sleeps (or is about to) and nobody has woken it yet.
    bool wakeNeeded_ = true;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;
    std::vector<CURL*> idleHandles_;
    // Past the limit, tasks wait here in order (network thread only).
    std::size_t maxActive_ = 0;
    std::size_t limit_ = 0;  // the same, under mutex_ for add()
    std::deque<std::shared_ptr<Task>> waiting_;
    DeliveryBatch finished_;  // network thread only
    std::string headerLine_;  // network thread only: one header line at a time
    std::shared_ptr<DeliveryMailbox> mailbox_ = std::make_shared<DeliveryMailbox>();
    std::atomic<std::size_t> active_{0};
};

namespace {

// The completion lives under the task's lock, and whoever takes it out
// (the delivery on the main queue, or cancel() on the caller's thread) is
// the only one to run or drop it. So a cancel, in flight or not, drops the
// completion at once on the cancelling thread: it never runs, not even as
// "lost", and whatever it holds (often the owner of the task) is freed.
class Task : public HttpTask, public std::enable_shared_from_this<Task> {
public:
    Task(HttpRequest request, HttpCompletion completion, std::weak_ptr<HttpClientEngine> engine)
        : request(std::move(request)), engine_(std::move(engine)), completion_(std::move(completion)) {}

    void cancel() override {
        HttpCompletion dropped;
        {
            std::lock_guard lock(mutex_);
            if (finished_) return;
            finished_ = true;
            cancelled_ = true;
            dropped = std::move(completion_);
        }
        dropped.discard();
        if (auto engine = engine_.lock()) engine->cancel(shared_from_this());
    }
    bool finished() const override {
        std::lock_guard lock(mutex_);
        return finished_;
    }
    bool cancelled() const {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }
    // The completion, once: empty after cancel() or an earlier take.
    HttpCompletion take() {
        std::lock_guard lock(mutex_);
        finished_ = true;
        return std::move(completion_);
    }

    const HttpRequest request;

private:
    std::weak_ptr<HttpClientEngine> engine_;
    mutable std::mutex mutex_;
    bool finished_ = false;
    bool cancelled_ = false;
    HttpCompletion completion_;
};

// Carries a reply to the main queue. Dropped undelivered (the queue shut
// down), the completion reports it lost, unless cancel() took it first.
struct Delivery {
    Delivery(std::shared_ptr<Task> task, HttpResponse response) : task(std::move(task)), response(std::move(response)) {}
    Delivery(Delivery&&) noexcept = default;
    Delivery& operator=(Delivery&&) = delete;
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    ~Delivery() {
        if (task && !delivered) task->take();
    }

    std::shared_ptr<Task> task;
    HttpResponse response;
    bool delivered = false;

    void deliver() {
        delivered = true;
        if (auto completion = task->take()) completion(std::move(response));
    }
};

// Idle easy handles kept for the next transfers (their setup is not free).
constexpr std::size_t kIdleHandleLimit = 16;

} // namespace

struct HttpClientEngine::Transfer {
    std::shared_ptr<Task> task;
    HttpResponse response;
    curl_slist* headerList = nullptr;
    std::uint64_t received = 0;
    bool tooLarge = false;
    // A download's file while it is written ("<path>.part").
    std::FILE* file = nullptr;
    std::string partPath;
    bool fileFailed = false;

    ~Transfer() {
        curl_slist_free_all(headerList);
        // Still open: the transfer did not complete.
        if (file) {
            std::fclose(file);
            std::remove(partPath.c_str());
        }
    }
    // Closes a complete download and moves it in place.
    bool commitFile() {
        if (!file) return true;
        bool ok = std::fclose(file) == 0 && !fileFailed;
        file = nullptr;
        if (ok) ok = std::rename(partPath.c_str(), task->request.downloadPath.c_str()) == 0;
        if (!ok) std::remove(partPath.c_str());
        return ok;
    }
    // Whether `more` bytes would pass the cap; marks the transfer when so.
    bool passesCap(std::uint64_t more) {
        if (more > task->request.maxBodyBytes - std::min(received, task->request.maxBodyBytes)) tooLarge = true;
        return tooLarge;
    }
    std::string tooLargeText() const {
        return "reply larger than " + std::to_string(task->request.maxBodyBytes) + " bytes";
    }
};

HttpClientEngine::HttpClientEngine() {
    initCurlOnce();
    multi_ = curl_multi_init();
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) spdlog::warn("no eventfd for the network thread; it wakes through libcurl");
    share_ = curl_share_init();
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    thread_ = std::thread([this] { loop(); });
}

HttpClientEngine::~HttpClientEngine() {
    stop();
    curl_multi_cleanup(multi_);
    curl_share_cleanup(share_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void HttpClientEngine::wake() {
    if (wakeFd_ < 0) {
        curl_multi_wakeup(multi_);
        return;
    }
    std::uint64_t one = 1;
    // Fails only when the counter is full, which means "awake" as well.
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

void HttpClientEngine::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
}

void HttpClientEngine::add(std::shared_ptr<Task> task) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            task->take().discard();
            return;
        }
        // A network thread that is awake looks for commands before it sleeps,
        // and one already woken needs no second wake-up: a burst of requests
        // costs one at most. Past the limit the request can only start once
        // a transfer ends, which wakes the thread anyway.
        const bool full = limit_ > 0 && active_.load() >= limit_;
        wake = !full && std::exchange(wakeNeeded_, false);
        added_.push_back(std::move(task));
        ++active_;
    }
    if (wake) this->wake();
}

void HttpClientEngine::cancel(const std::shared_ptr<Task>& task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // The completion is already gone (Task::cancel); only the transfer is left.
        commands_.emplace_back([this, task] {
            for (auto& [easy, transfer] : transfers_) {
                if (transfer->task == task) {
                    dropTransfer(easy);
                    return;
                }
            }
            if (auto it = std::find(waiting_.begin(), waiting_.end(), task); it != waiting_.end()) {
                waiting_.erase(it);
                --active_;
            }
        });
    }
    wake();
}

void HttpClientEngine::setMaximumActive(std::size_t count) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        limit_ = count;
        commands_.emplace_back([this, count] { maxActive_ = count; });
    }
    wake();
}

void HttpClientEngine::clearCookies() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        commands_.emplace_back([this] {
            CURL* easy = curl_easy_init();
            if (!easy) return;
            curl_easy_setopt(easy, CURLOPT_SHARE, share_);
            curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
            curl_easy_cleanup(easy);
        });
    }
    wake();
}

void HttpClientEngine::loop() {
    for (;;) {
        bool stopping;
        {
            std::lock_guard lock(mutex_);
            takenCommands_.swap(commands_);
            takenAdded_.swap(added_);
            stopping = stopping_;
            wakeNeeded_ = false;
        }
        // Commands first (a new limit applies to requests added with it); a
        // cancel of a request not started yet leaves it marked, and it is
        // dropped when it would start.
        for (auto& command : takenCommands_) command();
        takenCommands_.clear();
        for (auto& task : takenAdded_) startOrQueue(task);
        takenAdded_.clear();
        if (stopping) break;

        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE) finishTransfer(message->easy_handle, message->data.result);
        }
        // The next waiting requests go out before the replies are handed on.
        const bool started = startWaiting();
        sendDeliveries();
        {
            std::lock_guard lock(mutex_);
            if (started || !commands_.empty() || !added_.empty()) continue;
            wakeNeeded_ = true;
        }
        // Sleeps until a socket is ready, a time-out is due or wake().
        curl_waitfd wakeWait{wakeFd_, CURL_WAIT_POLLIN, 0};
        curl_multi_poll(multi_, wakeFd_ >= 0 ? &wakeWait : nullptr, wakeFd_ >= 0 ? 1 : 0, 1000, nullptr);
        if (wakeWait.revents & CURL_WAIT_POLLIN) {
            std::uint64_t count;
            [[maybe_unused]] auto taken = ::read(wakeFd_, &count, sizeof count);
        }
    }
    // Shutting down: nobody is left to hear about the transfers still open.
    for (auto& task : waiting_) {
        task->take().discard();
        --active_;
    }
    waiting_.clear();
    while (!transfers_.empty()) {
        auto it = transfers_.begin();
        it->second->task->take().discard();
        dropTransfer(it->first);
    }
    for (CURL* easy : idleHandles_) curl_easy_cleanup(easy);
    idleHandles_.clear();
    std::lock_guard lock(mutex_);
    commands_.clear();
    for (auto& task : added_) {
        task->take().discard();
        --active_;
    }
    added_.clear();
}

void HttpClientEngine::startOrQueue(const std::shared_ptr<Task>& task) {
    if (maxActive_ > 0 && (transfers_.size() >= maxActive_ || !waiting_.empty())) {
        waiting_.push_back(task);
        return;
    }
    startTransfer(task);
}

bool HttpClientEngine::startWaiting() {
    bool started = false;
    while (!waiting_.empty() && (maxActive_ == 0 || transfers_.size() < maxActive_)) {
        auto task = std::move(waiting_.front());
        waiting_.pop_front();
        startTransfer(task);
        started = true;
    }
    return started;
}

void HttpClientEngine::startTransfer(const std::shared_ptr<Task>& task) {
    if (task->cancelled()) {
        --active_;
        return;
    }
    auto fail = [&](HttpErrorKind kind, std::string text) {
        --active_;
        finished_.emplace_back(task, HttpResponse::failure(kind, std::move(text)));
        sendDeliveries();
    };
    const HttpRequest& request = task->request;
    auto transfer = std::make_unique<Transfer>();
    transfer->task = task;
    if (!request.downloadPath.empty()) {
        transfer->partPath = request.downloadPath + ".part";
        transfer->file = std::fopen(transfer->partPath.c_str(), "wb");
        if (!transfer->file) return fail(HttpErrorKind::Invalid, "cannot create the download file");
    }
    CURL* easy = takeHandle();
    if (!easy) return fail(HttpErrorKind::Network, "no handle");

    // Every option a transfer may set is set here either way, so a reused
    // handle needs no reset (returnHandle resets only a POST's).
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    auto timeout = request.timeout ? request.timeout->count() : gDefaultTimeoutMs.load();
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    if (request.maxRedirects > 0) curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
    if (request.useCookieJar) curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // No "Expect: 100-continue" round trip for bodies (a GET sends none anyway).
    if (request.method == HttpMethod::Post) transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
    for (const auto& [name, value] : request.headers) {
        headerLine_.assign(name);
        headerLine_ += value.empty() ? ";" : ": ";
        headerLine_ += value;
        transfer->headerList = curl_slist_append(transfer->headerList, headerLine_.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
    // Refused up front when Content-Length says so; onBody counts the rest.
    // 0 is no limit.
    const bool capped = request.maxBodyBytes < static_cast<std::uint64_t>(std::numeric_limits<curl_off_t>::max());
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, capped ? static_cast<curl_off_t>(request.maxBodyBytes) : 0);

    transfers_.emplace(easy, std::move(transfer));
    curl_multi_add_handle(multi_, easy);
}

void HttpClientEngine::finishTransfer(CURL* easy, CURLcode code) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    auto& transfer = *it->second;
    HttpResponse response = std::move(transfer.response);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    response.error = errorKindFor(code);
    if (code != CURLE_OK) response.errorText = curl_easy_strerror(code);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = HttpErrorKind::TooLarge;
        response.errorText = transfer.tooLargeText();
        response.body.clear();
    } else if (transfer.fileFailed) {
        response.error = HttpErrorKind::Invalid;
        response.errorText = "cannot write the download file";
    }
    // A download is the body of a 2xx answer; anything else (an error page)
    // is no file at all. The destructor removes what was written.
    if (!response.failed() && transfer.file && (status < 200 || status >= 300)) {
        response.error = HttpErrorKind::Status;
        response.errorText = "answered with status " + std::to_string(status);
    }
    if (!response.failed() && !transfer.commitFile()) {
        response.error = HttpErrorKind::Invalid;
        response.errorText = "cannot write the download file";
    }
    finished_.emplace_back(transfer.task, std::move(response));
    dropTransfer(easy);
}

void HttpClientEngine::dropTransfer(CURL* easy) {
    curl_multi_remove_handle(multi_, easy);
    auto it = transfers_.find(easy);
    // A reset keeps a handle's cookie engine on: one that used the jar is not reused.
    if (it != transfers_.end() && it->second->task->request.useCookieJar) {
        curl_easy_cleanup(easy);
    } else {
        returnHandle(easy, it == transfers_.end() || it->second->task->request.method == HttpMethod::Post);
    }
    if (it != transfers_.end()) {
        transfers_.erase(it);
        --active_;
    }
}

CURL* HttpClientEngine::takeHandle() {
    if (!idleHandles_.empty()) {
        CURL* easy = idleHandles_.back();
        idleHandles_.pop_back();
        return easy;
    }
    CURL* easy = curl_easy_init();
    if (easy) setConstantOptions(easy);
    return easy;
}

void HttpClientEngine::setConstantOptions(CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClientEngine::onBody);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClientEngine::onHeader);
    curl_easy_setopt(easy, CURLOPT_SHARE, share_);
}

void HttpClientEngine::returnHandle(CURL* easy, bool posted) {
    if (idleHandles_.size() >= kIdleHandleLimit) {
        curl_easy_cleanup(easy);
        return;
    }
    // startTransfer sets every other option anew; a POST's body would linger
    // (and a reset is not free, so only then). The multi handle keeps the
    // connections either way.
    if (posted) {
        curl_easy_reset(easy);
        setConstantOptions(easy);
    }
    // Nothing of the finished transfer may be reached through the handle.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, nullptr);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    idleHandles_.push_back(easy);
}

void HttpClientEngine::sendDeliveries() {
    if (finished_.empty()) return;
    bool post = false;
    {
        std::lock_guard lock(mailbox_->mutex);
        post = mailbox_->waiting.empty();
        for (auto& delivery : finished_) mailbox_->waiting.emplace_back(std::move(delivery));
    }
    finished_.clear();
    if (!post) return;  // the task already posted takes these too
    base::DispatchQueue::main().async([mailbox = mailbox_] {
        DeliveryBatch batch;
        {
            std::lock_guard lock(mailbox->mutex);
            batch.swap(mailbox->waiting);
        }
        for (auto& delivery : batch) delivery.deliver();
    });
}

std::size_t HttpClientEngine::onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    // Returning less than given makes libcurl stop the transfer at once.
    if (transfer->passesCap(length)) return 0;
    transfer->received += length;
    if (transfer->file) {
        if (std::fwrite(data, 1, length, transfer->file) != length) {
            transfer->fileFailed = true;
            return 0;
        }
    } else {
        transfer->response.body.append(data, length);
    }
    return length;
}

std::size_t HttpClientEngine::onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new reply (after a redirect or a 100): only the last one counts.
        transfer->response.headers.clear();
        // Room for a usual reply's fields at once, not grown field by field.
        transfer->response.headers.reserve(12);
        transfer->response.body.clear();
        transfer->received = 0;
        return size * count;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return size * count;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    transfer->response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    return size * count;
}

HttpCompletion makeHttpCompletion(std::function<void(HttpResponse)> function) {
    return HttpCompletion(std::move(function),
                          [] { return std::make_tuple(HttpResponse::failure(HttpErrorKind::Lost, "reply lost")); });
}

void HttpClient::prepare() { initCurlOnce(); }

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : engine_(std::make_shared<HttpClientEngine>()) {}

HttpClient::~HttpClient() { engine_->stop(); }

std::shared_ptr<HttpTask> HttpClient::start(HttpRequest request, HttpCompletion completion) {
    auto task = std::make_shared<Task>(std::move(request), std::move(completion), engine_);
    engine_->add(task);
    return task;
}

std::chrono::milliseconds HttpClient::defaultTimeout() { return std::chrono::milliseconds(gDefaultTimeoutMs.load()); }

void HttpClient::setDefaultTimeout(std::chrono::milliseconds timeout) { gDefaultTimeoutMs = timeout.count(); }

void HttpClient::setMaximumActiveTransfers(std::size_t count) { engine_->setMaximumActive(count); }

void HttpClient::clearCookies() { engine_->clearCookies(); }

std::size_t HttpClient::activeCount() const { return engine_->activeCount(); }

} // namespace net
