// Signed GETs through BaseRequest (8 in flight on the network thread's multi
// handle, 8 more waiting in the client, which starts the next as one finishes;
// replies on the main queue, which tops the waiting ones up) against raw
// libcurl on a multi handle
// with 8 in flight, both to the stand-in's same signed endpoint with the same
// header fields, so both get the same checks and the same reply. The peer
// signs each request itself (nettle's MD5) and parses each reply (RapidJSON),
// as a hand-written client would.
// The goal compares CPU time per request of this process (the stand-in is a
// child) against a peer of the same shape as ours: the multi handle on a
// network thread that hands each batch of finished replies to a main loop on
// this thread with one wake-up, the main loop parsing them and handing the
// next requests back. The same multi handle driven from one thread is printed
// for information; wall time is printed beside them. A one-in-flight peer run
// shows how much the single-threaded stand-in bounds both.

#include <curl/curl.h>
#include <sys/resource.h>
#include <nettle/md5.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/BaseRequestEnvironment.h"
#include "app/QVCore/QVAccessToken.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"
#include "tests/support/StandIn.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRequests = 4000;
constexpr int kInFlight = 8;
constexpr const char* kPath = "__test/net/signed-echo";

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

constexpr int kRounds = 7;

struct Figures {
    double seconds = 1e9;
    double meanLatencyMs = 0;
    double cpuMicrosPerRequest = 1e9;  // this process only (the stand-in is a child)
    double systemMicrosPerRequest = 0;  // the kernel's share of it
    double switchesPerRequest = 0;      // voluntary context switches: the thread wake-ups a request costs
    int failures = 0;
};

double micros(const timeval& time) { return time.tv_sec * 1e6 + time.tv_usec; }

double processCpuMicros() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

double voluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_nvcsw);
}

double processSystemMicros() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return micros(usage.ru_stime);
}

// The best of two runs, figure by figure (the machine is shared; noise only
// ever adds); failures add up.
Figures better(const Figures& a, const Figures& b) {
    Figures best = a.seconds <= b.seconds ? a : b;
    const Figures& leaner = a.cpuMicrosPerRequest <= b.cpuMicrosPerRequest ? a : b;
    best.cpuMicrosPerRequest = leaner.cpuMicrosPerRequest;
    best.systemMicrosPerRequest = leaner.systemMicrosPerRequest;
    best.switchesPerRequest = leaner.switchesPerRequest;
    best.failures = a.failures + b.failures;
    return best;
}

// Distinct values per request, so no two signed requests repeat one another.
int gSerial = 2000000;

Figures runOurs() {
    Figures figures;
    figures.seconds = 0;
    figures.cpuMicrosPerRequest = 1e9;
    int started = 0, finished = 0;
    double latencySum = 0;
    std::function<void()> startOne = [&] {
        ++started;
        auto begin = Clock::now();
        auto parameters = base::Dictionary::make({{"i", base::String::make(std::to_string(gSerial++))}});
        BaseRequest::sendGetRequestWithMethod(
            kPath, parameters,
            [&, begin](const base::ObjectPtr&, const base::ObjectPtr&, const std::optional<base::Error>& error) {
                latencySum += std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
                if (error) ++figures.failures;
                ++finished;
                if (started < kRequests) startOne();
            });
    };
    auto cpuBegin = processCpuMicros();
    auto systemBegin = processSystemMicros();
    auto switchesBegin = voluntarySwitches();
    auto begin = Clock::now();
    net::HttpClient::shared().setMaximumActiveTransfers(kInFlight);
    for (int i = 0; i < 2 * kInFlight; ++i) startOne();
    base::RunLoop::main().runUntil([&] { return finished == kRequests; }, std::chrono::seconds(120));
    net::HttpClient::shared().setMaximumActiveTransfers(0);
    figures.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    figures.meanLatencyMs = latencySum / kRequests;
    figures.cpuMicrosPerRequest = (processCpuMicros() - cpuBegin) / kRequests;
    figures.systemMicrosPerRequest = (processSystemMicros() - systemBegin) / kRequests;
    figures.switchesPerRequest = (voluntarySwitches() - switchesBegin) / kRequests;
    return figures;
}

// What a hand-written client sends: the same header fields as ours (built
// once, they are per-process constants) and a MAC computed per request.
struct PeerRequest {
    std::string baseUrl;
    std::string token;
    std::string secretKey;
    std::string userAgent;
    std::string info;
};

std::string md5Hex(std::string_view text) {
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&context, sizeof digest, digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (auto byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

// Values of one request, distinct from ours so no signature repeats.
constexpr int kPeerSerialBase = 1000000;

// One signed request of the peer: its address and header lines.
struct PeerTransfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    std::string body;
    Clock::time_point begin;
    CURLcode result = CURLE_OK;  // as the network thread found it
    long status = 0;
};

// A client reads the reply it asked for: the peer parses it (RapidJSON) and
// reads the envelope's code, as BaseRequest parses it into values.
bool peerReplySucceeded(const std::string& body) {
    rapidjson::Document reply;
    reply.Parse(body.data(), body.size());
    if (reply.HasParseError() || !reply.IsObject()) return false;
    auto response = reply.FindMember("response");
    if (response == reply.MemberEnd() || !response->value.IsObject()) return false;
    auto code = response->value.FindMember("code");
    return code != response->value.MemberEnd() && code->value.IsString() &&
           std::string_view(code->value.GetString(), code->value.GetStringLength()) == "SUCCESS";
}

void preparePeer(const PeerRequest& peer, PeerTransfer& transfer, std::mt19937& random) {
    static int serial = kPeerSerialBase;
    std::string i = std::to_string(serial++);
    transfer.url = peer.baseUrl + kPath + "?cl=3724001&i=" + i + "&v=7";
    auto ts = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
    auto nonce = static_cast<std::uint32_t>(random() % 10000);
    // ASCII values: byte order is the server's UTF-16 order.
    std::string values[] = {"3724001", i, "7"};
    std::sort(std::begin(values), std::end(values));
    std::string signedText = std::to_string(ts) + std::to_string(nonce);
    for (const auto& value : values) signedText += value;
    signedText += peer.secretKey;
    std::string authorization = "Authorization: MAC id=" + peer.token + ",ts=" + std::to_string(ts) +
                                ",nonce=" + std::to_string(nonce) + ",mac=" + md5Hex(signedText);
    curl_slist_free_all(transfer.headers);
    transfer.headers = curl_slist_append(nullptr, ("User-Agent: " + peer.userAgent).c_str());
    transfer.headers = curl_slist_append(transfer.headers, authorization.c_str());
    transfer.headers = curl_slist_append(transfer.headers, ("info: " + peer.info).c_str());
    transfer.headers = curl_slist_append(transfer.headers, "Cache-Control: no-cache");
    transfer.body.clear();
    curl_easy_setopt(transfer.easy, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(transfer.easy, CURLOPT_HTTPHEADER, transfer.headers);
    curl_easy_setopt(transfer.easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(transfer.easy, CURLOPT_WRITEDATA, &transfer.body);
    curl_easy_setopt(transfer.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(transfer.easy, CURLOPT_PRIVATE, &transfer);
    transfer.begin = Clock::now();
}

// A hand-written client with the same concurrency as ours: one multi handle,
// `inFlight` transfers at a time, each handle reused for the next request.
Figures runCurl(const PeerRequest& peer, int inFlight) {
    Figures figures;
    int failures = 0, started = 0, finished = 0;
    long long latencyMicros = 0;
    std::mt19937 random{std::random_device{}()};
    CURLM* multi = curl_multi_init();
    std::vector<PeerTransfer> transfers(static_cast<std::size_t>(inFlight));
    auto cpuBegin = processCpuMicros();
    auto systemBegin = processSystemMicros();
    auto switchesBegin = voluntarySwitches();
    auto begin = Clock::now();
    for (auto& transfer : transfers) {
        transfer.easy = curl_easy_init();
        preparePeer(peer, transfer, random);
        curl_multi_add_handle(multi, transfer.easy);
        ++started;
    }
    while (finished < kRequests) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            PeerTransfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            CURLcode code = message->data.result;
            long status = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            if (code != CURLE_OK || status != 200 || !peerReplySucceeded(transfer->body)) ++failures;
            latencyMicros += std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - transfer->begin).count();
            ++finished;
            curl_multi_remove_handle(multi, transfer->easy);
            if (started < kRequests) {
                preparePeer(peer, *transfer, random);
                curl_multi_add_handle(multi, transfer->easy);
                ++started;
            }
        }
        if (finished < kRequests) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    figures.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    figures.cpuMicrosPerRequest = (processCpuMicros() - cpuBegin) / kRequests;
    figures.systemMicrosPerRequest = (processSystemMicros() - systemBegin) / kRequests;
    figures.switchesPerRequest = (voluntarySwitches() - switchesBegin) / kRequests;
    figures.meanLatencyMs = latencyMicros / 1000.0 / kRequests;
    figures.failures = failures;
    for (auto& transfer : transfers) {
        curl_slist_free_all(transfer.headers);
        curl_easy_cleanup(transfer.easy);
    }
    curl_multi_cleanup(multi);
    return figures;
}

// The peer of our shape: the multi handle runs on a network thread; each
// batch of finished transfers goes to the main loop (the calling thread) in
// one hand-over with one wake-up; the main loop reads each reply, signs the
// next request and hands the batch of them back with one wake-up of the
// network thread. `inFlight` transfers at a time, each handle reused.
Figures runCurlHandoff(const PeerRequest& peer, int inFlight) {
    Figures figures;
    int failures = 0, started = 0, finished = 0;
    long long latencyMicros = 0;
    std::mt19937 random{std::random_device{}()};
    CURLM* multi = curl_multi_init();
    std::vector<PeerTransfer> transfers(static_cast<std::size_t>(inFlight));
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<PeerTransfer*> done, toStart;
    bool stop = false;
    auto cpuBegin = processCpuMicros();
    auto systemBegin = processSystemMicros();
    auto switchesBegin = voluntarySwitches();
    auto begin = Clock::now();
    std::thread network([&] {
        std::vector<PeerTransfer*> batch, starting;
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                starting.swap(toStart);
            }
            for (PeerTransfer* transfer : starting) curl_multi_add_handle(multi, transfer->easy);
            starting.clear();
            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                PeerTransfer* transfer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                transfer->result = message->data.result;
                curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &transfer->status);
                curl_multi_remove_handle(multi, transfer->easy);
                batch.push_back(transfer);
            }
            if (!batch.empty()) {
                bool idle = false;
                {
                    std::lock_guard lock(mutex);
                    idle = done.empty();
                    done.insert(done.end(), batch.begin(), batch.end());
                }
                if (idle) wake.notify_one();
                batch.clear();
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    });
    std::vector<PeerTransfer*> handed, next;
    for (auto& transfer : transfers) {
        transfer.easy = curl_easy_init();
        preparePeer(peer, transfer, random);
        next.push_back(&transfer);
        ++started;
    }
    while (finished < kRequests) {
        if (!next.empty()) {
            {
                std::lock_guard lock(mutex);
                toStart.insert(toStart.end(), next.begin(), next.end());
            }
            next.clear();
            curl_multi_wakeup(multi);
        }
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return !done.empty(); });
            handed.swap(done);
        }
        for (PeerTransfer* transfer : handed) {
            if (transfer->result != CURLE_OK || transfer->status != 200 || !peerReplySucceeded(transfer->body))
                ++failures;
            latencyMicros +=
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - transfer->begin).count();
            ++finished;
            if (started < kRequests) {
                preparePeer(peer, *transfer, random);
                next.push_back(transfer);
                ++started;
            }
        }
        handed.clear();
    }
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    curl_multi_wakeup(multi);
    network.join();
    figures.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    figures.cpuMicrosPerRequest = (processCpuMicros() - cpuBegin) / kRequests;
    figures.systemMicrosPerRequest = (processSystemMicros() - systemBegin) / kRequests;
    figures.switchesPerRequest = (voluntarySwitches() - switchesBegin) / kRequests;
    figures.meanLatencyMs = latencyMicros / 1000.0 / kRequests;
    figures.failures = failures;
    for (auto& transfer : transfers) {
        curl_slist_free_all(transfer.headers);
        curl_easy_cleanup(transfer.easy);
    }
    curl_multi_cleanup(multi);
    return figures;
}

} // namespace

int main() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::fprintf(stderr, "stand-in did not start\n");
        return 1;
    }
    auto& environment = baseRequestEnvironment();
    std::string apiUrl = standIn.baseUrl();
    environment = BaseRequestEnvironment{};
    environment.apiUrl = [apiUrl] { return apiUrl; };
    environment.channelID = [] { return std::string("3724001"); };
    environment.buildVersion = [] { return std::string("7"); };
    environment.shortVersion = [] { return std::string("1.0"); };
    environment.appUUID = [] { return std::string("6F9619FF-8B86-D011-B42D-00C04FC964FF"); };

    // One tourist token for both sides (the first request fetches it).
    bool ready = false;
    BaseRequest::sendGetRequestWithMethod("__test/net/echo", nullptr,
                                          [&](const base::ObjectPtr&, const base::ObjectPtr&,
                                              const std::optional<base::Error>&) { ready = true; });
    base::RunLoop::main().runUntil([&] { return ready; }, std::chrono::seconds(20));
    auto token = QVAccessToken::currentAccessToken();
    if (!token) {
        std::fprintf(stderr, "no token\n");
        return 1;
    }

    PeerRequest peer{apiUrl, token->tokenText(), token->secretKeyText(), BaseRequest::userAgent(),
                     BaseRequest::getClientInfo()};

    // For profilers: QV_BENCH_HTTP_SIDE=ours|handoff runs only that side,
    // QV_BENCH_HTTP_ROUNDS times (default 4); counting instructions at two
    // round counts and taking the difference leaves the cost per request.
    if (const char* side = std::getenv("QV_BENCH_HTTP_SIDE")) {
        const char* roundsText = std::getenv("QV_BENCH_HTTP_ROUNDS");
        const int rounds = roundsText ? std::atoi(roundsText) : 4;
        const bool oursOnly = std::string_view(side) == "ours";
        int failures = 0;
        for (int round = 0; round < rounds; ++round) {
            Figures figures = oursOnly ? runOurs() : runCurlHandoff(peer, kInFlight);
            std::printf("%s: client CPU %.1f us, of it kernel %.1f us, switches %.2f per request\n", side,
                        figures.cpuMicrosPerRequest, figures.systemMicrosPerRequest, figures.switchesPerRequest);
            failures += figures.failures;
        }
        return failures == 0 ? 0 : 2;
    }
    // Warm both (connections, the stand-in's compiled code), then pair the
    // sides in alternating rounds: the machine is shared, so the goal is the
    // median of the rounds' ratios (with their spread), the table the best.
    runOurs();
    runCurl(peer, kInFlight);
    runCurlHandoff(peer, kInFlight);
    Figures ours, curl, handoff;
    std::vector<double> cpuRatios, handoffRatios;
    for (int round = 0; round < kRounds; ++round) {
        Figures oursNow, curlNow, handoffNow;
        if (round % 2 == 0) {
            oursNow = runOurs();
            handoffNow = runCurlHandoff(peer, kInFlight);
            curlNow = runCurl(peer, kInFlight);
        } else {
            curlNow = runCurl(peer, kInFlight);
            handoffNow = runCurlHandoff(peer, kInFlight);
            oursNow = runOurs();
        }
        cpuRatios.push_back(oursNow.cpuMicrosPerRequest / curlNow.cpuMicrosPerRequest);
        handoffRatios.push_back(oursNow.cpuMicrosPerRequest / handoffNow.cpuMicrosPerRequest);
        ours = better(ours, oursNow);
        curl = better(curl, curlNow);
        handoff = better(handoff, handoffNow);
    }
    std::sort(cpuRatios.begin(), cpuRatios.end());
    std::sort(handoffRatios.begin(), handoffRatios.end());
    const double cpuRatio = cpuRatios[cpuRatios.size() / 2];
    const double handoffRatio = handoffRatios[handoffRatios.size() / 2];
    // Whether the single-threaded stand-in bounds both: one in flight.
    Figures single = runCurl(peer, 1);

    std::printf("%-32s %10s %14s %14s %14s %9s %9s\n", "", "requests/s", "mean latency", "client CPU", "of it kernel",
                "switches", "failures");
    auto print = [](const char* name, const Figures& figures) {
        std::printf("%-32s %10.0f %11.3f ms %11.1f us %11.1f us %9.2f %9d\n", name, kRequests / figures.seconds,
                    figures.meanLatencyMs, figures.cpuMicrosPerRequest, figures.systemMicrosPerRequest,
                    figures.switchesPerRequest, figures.failures);
    };
    print("BaseRequest (8 in flight)", ours);
    print("libcurl multi + hand-over (8)", handoff);
    print("libcurl multi (8 in flight)", curl);
    print("libcurl multi (1 in flight)", single);
    // Ours counts from the call, its time waiting in the client included.
    std::printf("added latency per request (ours from the call, waiting included): %.3f ms\n",
                ours.meanLatencyMs - curl.meanLatencyMs);
    // The goal: our CPU per request against the same work done by hand in our
    // shape (a network thread handing replies to a main loop).
    std::printf("CPU per request, ours / the hand-over peer's, over %d paired rounds: median %.3f (%.3f-%.3f)\n",
                kRounds, handoffRatio, handoffRatios.front(), handoffRatios.back());
    // For information: against the multi handle driven from one thread, which
    // no client that hands replies to a main loop can match.
    std::printf("CPU per request, ours / the one-thread peer's, over %d paired rounds: median %.3f (%.3f-%.3f)\n",
                kRounds, cpuRatio, cpuRatios.front(), cpuRatios.back());
    std::printf("baserequest_cpu_vs_curl %.3f\n", cpuRatio);
    std::printf("RATIO baserequest_cpu_vs_curl_handoff %.3f\n", handoffRatio);
    // Beside it, the wall time of the same runs (bound mostly by the stand-in).
    std::printf("wall baserequest_vs_curl %.3f\n", ours.seconds / curl.seconds);
    ours.failures += curl.failures + handoff.failures + single.failures;
    return ours.failures == 0 ? 0 : 2;
}
