#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <string>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/DispatchQueue.h"
#include "platform/net/CryptoLibrary.h"

namespace net {

namespace {

std::atomic<long long> gDefaultTimeoutMs{15000};

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        startCryptoLibrary();
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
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
// threads talk to it through a command queue and an eventfd it waits on
// beside libcurl's sockets (cheaper to signal than libcurl's own wake-up
// socket). libcurl is driven socket by socket from an epoll set: each wake-up
// hands it only the sockets that are ready, with their readiness, so it
// neither walks every transfer nor polls each socket again.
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
    // Takes the transfer off the multi handle and out of running_; keeps it for the next when it can.
    void dropTransfer(Transfer* transfer);
    std::unique_ptr<Transfer> takeTransfer();
    void setConstantOptions(Transfer& transfer);
    void keepIdle(std::unique_ptr<Transfer> transfer);
    void sendDeliveries();
    // Runs libcurl's due timers (new transfers are due at once).
    void runDueTimers();
    // Waits for ready sockets, a due timer or wake(), and hands the sockets to libcurl.
    void waitAndAct(long timeoutMs);
    void collectFinished();
    static int onSocket(CURL* easy, curl_socket_t socket, int what, void* user, void* socketData);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);

    CURLM* multi_ = nullptr;
    CURLSH* share_ = nullptr;
    int wakeFd_ = -1;
    int epollFd_ = -1;
    // Without epoll or eventfd (never seen): libcurl polls its sockets itself.
    bool polling_ = false;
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
    // Transfers on the multi handle; each knows its place here (libcurl hands
    // back the transfer of an easy handle as its private pointer).
    std::vector<std::unique_ptr<Transfer>> running_;
    // Finished transfers with their easy handles, kept for the next requests.
    std::vector<std::unique_ptr<Transfer>> idle_;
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

// Idle transfers (with their easy handles) kept for the next ones: their setup is not free.
constexpr std::size_t kIdleHandleLimit = 16;

} // namespace

// One easy handle and what a transfer on it needs; it keeps its handle from
// one request to the next, so the options that point at it are set once.
struct HttpClientEngine::Transfer {
    CURL* easy = nullptr;
    std::size_t slot = 0;  // place in running_
    std::shared_ptr<Task> task;
    HttpResponse response;
    // The request's header lines: nodes and text are ours, built without a
    // block per line, and outlive the transfer's use of them.
    std::vector<curl_slist> headerNodes;
    std::string headerText;
    std::uint64_t received = 0;
    bool tooLarge = false;
    // A download's file while it is written ("<path>.part").
    std::FILE* file = nullptr;
    std::string partPath;
    bool fileFailed = false;
    // What the handle was last told, so an unchanged value is not set again.
    long timeoutMs = -1;
    long maxRedirects = -1;
    curl_off_t maxFileSize = -1;

    ~Transfer() {
        closeUnfinishedFile();
        if (easy) curl_easy_cleanup(easy);
    }
    // Still open: the transfer did not complete.
    void closeUnfinishedFile() {
        if (!file) return;
        std::fclose(file);
        file = nullptr;
        std::remove(partPath.c_str());
    }
    // Ready for the next request; the handle keeps its options.
    void clear() {
        closeUnfinishedFile();
        task.reset();
        response = HttpResponse{};
        headerNodes.clear();
        headerText.clear();
        received = 0;
        tooLarge = false;
        partPath.clear();
        fileFailed = false;
    }
    void forgetOptions() {
        timeoutMs = -1;
        maxRedirects = -1;
        maxFileSize = -1;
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
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wakeFd_;
    polling_ = epollFd_ < 0 || wakeFd_ < 0 || epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &event) != 0;
    if (polling_) {
        spdlog::warn("no epoll set for the network thread; libcurl polls its sockets");
    } else {
        curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &HttpClientEngine::onSocket);
        curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    }
    share_ = curl_share_init();
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    thread_ = std::thread([this] { loop(); });
}

HttpClientEngine::~HttpClientEngine() {
    stop();
    // The cleanup may still tell onSocket to forget sockets: the epoll set stays until then.
    curl_multi_cleanup(multi_);
    curl_share_cleanup(share_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    if (epollFd_ >= 0) ::close(epollFd_);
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
            for (auto& transfer : running_) {
                if (transfer->task == task) {
                    dropTransfer(transfer.get());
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

        runDueTimers();
        collectFinished();
        // The next waiting requests go out before the replies are handed on.
        const bool started = startWaiting();
        sendDeliveries();
        {
            std::lock_guard lock(mutex_);
            if (started || !commands_.empty() || !added_.empty()) continue;
            wakeNeeded_ = true;
        }
        long timeoutMs = -1;
        curl_multi_timeout(multi_, &timeoutMs);
        if (timeoutMs == 0) continue;
        waitAndAct(timeoutMs);
    }
    // Shutting down: nobody is left to hear about the transfers still open.
    for (auto& task : waiting_) {
        task->take().discard();
        --active_;
    }
    waiting_.clear();
    while (!running_.empty()) {
        running_.back()->task->take().discard();
        dropTransfer(running_.back().get());
    }
    idle_.clear();
    std::lock_guard lock(mutex_);
    commands_.clear();
    for (auto& task : added_) {
        task->take().discard();
        --active_;
    }
    added_.clear();
}

void HttpClientEngine::runDueTimers() {
    int running = 0;
    if (polling_) {
        curl_multi_perform(multi_, &running);
        return;
    }
    long timeoutMs = -1;
    curl_multi_timeout(multi_, &timeoutMs);
    if (timeoutMs == 0) curl_multi_socket_action(multi_, CURL_SOCKET_TIMEOUT, 0, &running);
}

void HttpClientEngine::waitAndAct(long timeoutMs) {
    // A wait of -1 is for ever; a long one is cut short all the same.
    timeoutMs = timeoutMs < 0 ? 60000 : std::min(timeoutMs, 60000L);
    if (polling_) {
        curl_waitfd wakeWait{wakeFd_, CURL_WAIT_POLLIN, 0};
        curl_multi_poll(multi_, wakeFd_ >= 0 ? &wakeWait : nullptr, wakeFd_ >= 0 ? 1 : 0,
                        static_cast<int>(std::min(timeoutMs, 1000L)), nullptr);
        if (wakeWait.revents & CURL_WAIT_POLLIN) {
            std::uint64_t count;
            [[maybe_unused]] auto taken = ::read(wakeFd_, &count, sizeof count);
        }
        return;
    }
    constexpr int kMaxEvents = 32;
    epoll_event events[kMaxEvents];
    const int count = epoll_wait(epollFd_, events, kMaxEvents, static_cast<int>(timeoutMs));
    for (int i = 0; i < count; ++i) {
        const int fd = events[i].data.fd;
        if (fd == wakeFd_) {
            std::uint64_t value;
            [[maybe_unused]] auto taken = ::read(wakeFd_, &value, sizeof value);
            continue;
        }
        int bits = 0;
        if (events[i].events & EPOLLIN) bits |= CURL_CSELECT_IN;
        if (events[i].events & EPOLLOUT) bits |= CURL_CSELECT_OUT;
        // A reset or closed socket: the read or write that follows says what happened.
        if (events[i].events & (EPOLLERR | EPOLLHUP)) bits |= CURL_CSELECT_IN | CURL_CSELECT_OUT;
        int running = 0;
        curl_multi_socket_action(multi_, fd, bits, &running);
    }
}

void HttpClientEngine::collectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE) finishTransfer(message->easy_handle, message->data.result);
    }
}

// libcurl says which sockets to watch and for what; the epoll set follows.
int HttpClientEngine::onSocket(CURL*, curl_socket_t socket, int what, void* user, void* socketData) {
    auto* engine = static_cast<HttpClientEngine*>(user);
    if (what == CURL_POLL_REMOVE) {
        // Fails harmlessly when the socket is already closed (closing leaves the set too).
        if (socketData) epoll_ctl(engine->epollFd_, EPOLL_CTL_DEL, socket, nullptr);
        return 0;
    }
    epoll_event event{};
    event.events = (what & CURL_POLL_IN ? EPOLLIN : 0u) | (what & CURL_POLL_OUT ? EPOLLOUT : 0u);
    event.data.fd = socket;
    int op = socketData ? EPOLL_CTL_MOD : EPOLL_CTL_ADD;
    if (epoll_ctl(engine->epollFd_, op, socket, &event) != 0) {
        // The set and libcurl disagree (a socket closed and its number reused): take libcurl's word.
        op = errno == ENOENT ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
        if (epoll_ctl(engine->epollFd_, op, socket, &event) != 0) {
            spdlog::warn("network thread cannot watch a socket: {}", std::strerror(errno));
            return -1;
        }
    }
    // Any non-null mark: the socket is in the set.
    if (!socketData) curl_multi_assign(engine->multi_, socket, engine);
    return 0;
}

void HttpClientEngine::startOrQueue(const std::shared_ptr<Task>& task) {
    if (maxActive_ > 0 && (running_.size() >= maxActive_ || !waiting_.empty())) {
        waiting_.push_back(task);
        return;
    }
    startTransfer(task);
}

bool HttpClientEngine::startWaiting() {
    bool started = false;
    while (!waiting_.empty() && (maxActive_ == 0 || running_.size() < maxActive_)) {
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
    auto transfer = takeTransfer();
    if (!transfer) return fail(HttpErrorKind::Network, "no handle");
    if (!request.downloadPath.empty()) {
        transfer->partPath = request.downloadPath + ".part";
        transfer->file = std::fopen(transfer->partPath.c_str(), "wb");
        if (!transfer->file) {
            keepIdle(std::move(transfer));
            return fail(HttpErrorKind::Invalid, "cannot create the download file");
        }
    }
    transfer->task = task;
    CURL* easy = transfer->easy;

    // Every option a transfer may set is set here either way (or was, to the
    // same value, on this handle before), so a reused handle needs no reset
    // (keepIdle resets only a POST's, which leaves it a GET again).
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    const long timeout = static_cast<long>(request.timeout ? request.timeout->count() : gDefaultTimeoutMs.load());
    if (transfer->timeoutMs != timeout) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
        transfer->timeoutMs = timeout;
    }
    if (transfer->maxRedirects != request.maxRedirects) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
        if (request.maxRedirects > 0) curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
        transfer->maxRedirects = request.maxRedirects;
    }
    if (request.useCookieJar) curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    // One text holds every line, sized first so the nodes can point into it
    // as it grows. No "Expect: 100-continue" round trip for bodies (a GET
    // sends none anyway).
    constexpr std::string_view kNoExpect{"Expect:", sizeof "Expect:"};
    const bool post = request.method == HttpMethod::Post;
    const std::size_t lines = request.headers.size() + (post ? 1 : 0);
    std::size_t size = post ? kNoExpect.size() : 0;
    for (const auto& [name, value] : request.headers) size += name.size() + value.size() + 3;
    std::string& text = transfer->headerText;
    text.reserve(size);
    auto& nodes = transfer->headerNodes;
    nodes.resize(lines);
    std::size_t line = 0;
    auto addLine = [&] {
        nodes[line].data = text.data() + text.size();
        nodes[line].next = line + 1 < lines ? &nodes[line + 1] : nullptr;
        ++line;
    };
    if (post) {
        addLine();
        text += kNoExpect;
    }
    for (const auto& [name, value] : request.headers) {
        addLine();
        text += name;
        text += value.empty() ? ";" : ": ";
        text += value;
        text += '\0';
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, lines ? nodes.data() : nullptr);
    // Refused up front when Content-Length says so; onBody counts the rest.
    // 0 is no limit.
    const bool capped = request.maxBodyBytes < static_cast<std::uint64_t>(std::numeric_limits<curl_off_t>::max());
    const curl_off_t maxFileSize = capped ? static_cast<curl_off_t>(request.maxBodyBytes) : 0;
    if (transfer->maxFileSize != maxFileSize) {
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, maxFileSize);
        transfer->maxFileSize = maxFileSize;
    }

    transfer->slot = running_.size();
    running_.push_back(std::move(transfer));
    curl_multi_add_handle(multi_, easy);
}

void HttpClientEngine::finishTransfer(CURL* easy, CURLcode code) {
    Transfer* found = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &found);
    if (!found || found->slot >= running_.size() || running_[found->slot].get() != found) return;
    auto& transfer = *found;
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
    // is no file at all. Clearing the transfer removes what was written.
    if (!response.failed() && transfer.file && (status < 200 || status >= 300)) {
        response.error = HttpErrorKind::Status;
        response.errorText = "answered with status " + std::to_string(status);
    }
    if (!response.failed() && !transfer.commitFile()) {
        response.error = HttpErrorKind::Invalid;
        response.errorText = "cannot write the download file";
    }
    finished_.emplace_back(transfer.task, std::move(response));
    dropTransfer(found);
}

void HttpClientEngine::dropTransfer(Transfer* transfer) {
    curl_multi_remove_handle(multi_, transfer->easy);
    const std::size_t slot = transfer->slot;
    std::unique_ptr<Transfer> owned = std::move(running_[slot]);
    if (slot + 1 != running_.size()) {
        running_[slot] = std::move(running_.back());
        running_[slot]->slot = slot;
    }
    running_.pop_back();
    --active_;
    // A reset keeps a handle's cookie engine on: one that used the jar is not reused.
    if (owned->task->request.useCookieJar) return;
    keepIdle(std::move(owned));
}

std::unique_ptr<HttpClientEngine::Transfer> HttpClientEngine::takeTransfer() {
    if (!idle_.empty()) {
        auto transfer = std::move(idle_.back());
        idle_.pop_back();
        return transfer;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) return nullptr;
    setConstantOptions(*transfer);
    return transfer;
}

void HttpClientEngine::setConstantOptions(Transfer& transfer) {
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClientEngine::onBody);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClientEngine::onHeader);
    curl_easy_setopt(easy, CURLOPT_SHARE, share_);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    transfer.forgetOptions();
}

void HttpClientEngine::keepIdle(std::unique_ptr<Transfer> transfer) {
    if (idle_.size() >= kIdleHandleLimit) return;
    // startTransfer sets every other option anew; a POST's body would linger
    // (and a reset is not free, so only then). The multi handle keeps the
    // connections either way.
    if (transfer->task && transfer->task->request.method == HttpMethod::Post) {
        curl_easy_reset(transfer->easy);
        setConstantOptions(*transfer);
    }
    // The header lines are freed below: the handle must not point at them.
    curl_easy_setopt(transfer->easy, CURLOPT_HTTPHEADER, nullptr);
    transfer->clear();
    idle_.push_back(std::move(transfer));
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
