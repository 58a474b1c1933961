#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/net/testing/LocalHttpServer.h"

namespace {

using namespace std::chrono_literals;
using net::HttpClient;
using net::HttpErrorKind;
using net::HttpRequest;
using net::HttpResponse;
using net::testing::LocalHttpServer;

constexpr auto kHttpGuard = 10s;

std::optional<HttpResponse> runToCompletion(HttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> result;
    client.start(std::move(request), [&](HttpResponse response) { result = std::move(response); });
    base::RunLoop::main().runUntil([&] { return result.has_value(); }, kHttpGuard);
    return result;
}

TEST(HttpClient, GetSendsHeadersAndReadsReply) {
    LocalHttpServer server([](const LocalHttpServer::Request& request) -> std::optional<std::string> {
        return LocalHttpServer::reply(200, request.method + " " + request.target + " " + request.header("X-Probe").value_or("-"),
                                      "application/json; charset=utf-8", "Set-Cookie: a=1\r\n");
    });
    HttpClient client;
    HttpRequest request;
    request.url = net::appendQuery(server.url("path"), net::formEncode({{"q", "a b&中"}, {"n", "1"}}));
    request.setHeader("X-Probe", "yes");
    auto response = runToCompletion(client, std::move(request));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpErrorKind::None);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "GET /path?q=a%20b%26%E4%B8%AD&n=1 yes");
    EXPECT_EQ(response->mediaType(), "application/json");
    EXPECT_EQ(response->header("set-cookie"), "a=1");
}

// A name goes through the resolver, whose answer must wake the network thread too.
TEST(HttpClient, ANamedHostIsResolvedAndReached) {
    LocalHttpServer server([](const LocalHttpServer::Request& request) -> std::optional<std::string> {
        return LocalHttpServer::reply(200, request.target);
    });
    HttpClient client;
    HttpRequest request;
    request.url = "http://localhost:" + std::to_string(server.port()) + "/named";
    auto response = runToCompletion(client, std::move(request));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpErrorKind::None) << response->errorText;
    EXPECT_EQ(response->body, "/named");
}

TEST(HttpClient, PostBodiesArriveAsSent) {
    std::optional<LocalHttpServer::Request> seen;
    std::mutex mutex;
    LocalHttpServer server([&](const LocalHttpServer::Request& request) -> std::optional<std::string> {
        std::lock_guard lock(mutex);
        seen = request;
        return LocalHttpServer::reply(201, "ok");
    });
    HttpClient client;

    HttpRequest form;
    form.url = server.url("form");
    form.method = net::HttpMethod::Post;
    form.setFormBody({net::FormField::text("text", "x=y&z"), net::FormField::text("n", "5")});
    auto response = runToCompletion(client, std::move(form));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 201);
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(seen->body, "text=x%3Dy%26z&n=5");
        EXPECT_EQ(seen->header("Content-Type"), "application/x-www-form-urlencoded");
    }

    HttpRequest multipart;
    multipart.url = server.url("upload");
    multipart.method = net::HttpMethod::Post;
    std::string bytes("\x89PNG\0\r\n", 7);
    multipart.setMultipartBody(
        {net::FormField::text("up", "new"), net::FormField::file("img", bytes, "f.png", "image/png")}, "BOUNDARY");
    response = runToCompletion(client, std::move(multipart));
    ASSERT_TRUE(response);
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen->header("Content-Type"), "multipart/form-data; boundary=BOUNDARY");
    EXPECT_EQ(seen->body, "--BOUNDARY\r\nContent-Disposition: form-data; name=\"up\"\r\n\r\nnew\r\n"
                          "--BOUNDARY\r\nContent-Disposition: form-data; name=\"img\"; filename=\"f.png\"\r\n"
                          "Content-Type: image/png\r\n\r\n" + bytes + "\r\n--BOUNDARY--\r\n");
}

TEST(HttpClient, ATransferCarriesNothingOverToTheNext) {
    LocalHttpServer server([](const LocalHttpServer::Request& request) -> std::optional<std::string> {
        return LocalHttpServer::reply(200, request.method + " " + request.header("X-Probe").value_or("-") + " " +
                                               std::to_string(request.body.size()));
    });
    HttpClient client;
    // A handful in a row, so the later ones run on handles the earlier ones used.
    for (int round = 0; round < 3; ++round) {
        HttpRequest post;
        post.url = server.url("post");
        post.method = net::HttpMethod::Post;
        post.setHeader("X-Probe", "yes");
        post.setFormBody({net::FormField::text("a", "12345")});
        auto response = runToCompletion(client, std::move(post));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->body, "POST yes 7");

        HttpRequest get;
        get.url = server.url("get");
        response = runToCompletion(client, std::move(get));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->body, "GET - 0");
    }
}

// Handles are reused: a cap or a redirect rule of one transfer must not
// hold for the next.
TEST(HttpClient, ATransferCarriesNoLimitOverToTheNext) {
    const std::string body(1000, 'x');
    LocalHttpServer server([&](const LocalHttpServer::Request& request) -> std::optional<std::string> {
        if (request.target == "/moved") return LocalHttpServer::reply(302, "", "text/plain", "Location: /big\r\n");
        return LocalHttpServer::reply(200, body);
    });
    HttpClient client;
    struct Case {
        const char* path;
        std::uint64_t cap;
        int maxRedirects;
        HttpErrorKind error;
        long status;
    };
    const std::uint64_t noCap = net::kDefaultMaxBodyBytes;
    const Case cases[] = {
        {"big", 999, 8, HttpErrorKind::TooLarge, 200},
        {"big", noCap, 8, HttpErrorKind::None, 200},
        {"moved", noCap, 0, HttpErrorKind::None, 302},
        {"moved", noCap, 8, HttpErrorKind::None, 200},
        {"moved", noCap, 0, HttpErrorKind::None, 302},
        {"big", 999, 8, HttpErrorKind::TooLarge, 200},
        {"moved", noCap, 8, HttpErrorKind::None, 200},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        request.url = server.url(c.path);
        request.maxBodyBytes = c.cap;
        request.maxRedirects = c.maxRedirects;
        auto response = runToCompletion(client, std::move(request));
        ASSERT_TRUE(response) << c.path;
        EXPECT_EQ(response->error, c.error) << c.path << " " << c.cap << " " << c.maxRedirects;
        if (c.error == HttpErrorKind::None) {
            EXPECT_EQ(response->status, c.status) << c.path << " " << c.maxRedirects;
            EXPECT_EQ(response->body, c.status == 200 ? body : "") << c.path;
        }
    }
}

TEST(HttpClient, ABurstOfTransfersEachCompletesOnceWithItsOwnReply) {
    LocalHttpServer server([](const LocalHttpServer::Request& request) -> std::optional<std::string> {
        return LocalHttpServer::reply(200, request.target);
    });
    HttpClient client;
    constexpr int kCount = 40;
    std::vector<int> calls(kCount, 0);
    std::vector<std::string> bodies(kCount);
    int finished = 0;
    for (int index = 0; index < kCount; ++index) {
        HttpRequest request;
        request.url = server.url("n" + std::to_string(index));
        client.start(std::move(request), [&, index](HttpResponse response) {
            EXPECT_TRUE(base::RunLoop::isMainThread());
            ++calls[index];
            bodies[index] = response.body;
            ++finished;
        });
    }
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return finished == kCount; }, kHttpGuard));
    for (int index = 0; index < kCount; ++index) {
        EXPECT_EQ(calls[index], 1) << index;
        EXPECT_EQ(bodies[index], "/n" + std::to_string(index));
    }
    EXPECT_EQ(client.activeCount(), 0u);
}

// A server that holds every request until the test lets the oldest held one go.
class HoldingServer {
public:
    HoldingServer()
        : server_([this](const LocalHttpServer::Request& request) -> std::optional<std::string> {
              std::unique_lock lock(mutex_);
              const int arrival = static_cast<int>(arrivals_.size());
              arrivals_.push_back(request.target);
              mostHeld_ = std::max(mostHeld_, ++held_);
              changed_.wait(lock, [&] { return released_ > arrival; });
              --held_;
              ++answered_;
              return LocalHttpServer::reply(200, request.target);
          }) {}
    ~HoldingServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = 1 << 20;
        }
        changed_.notify_all();
        server_.stop();
    }
    std::string url(std::string_view path) const { return server_.url(path); }
    int held() {
        std::lock_guard lock(mutex_);
        return held_;
    }
    // Every released request answered and at least `count` arrived.
    bool settled(int count) {
        std::lock_guard lock(mutex_);
        return answered_ == released_ && static_cast<int>(arrivals_.size()) >= count;
    }
    void releaseOldest() {
        {
            std::lock_guard lock(mutex_);
            ++released_;
        }
        changed_.notify_all();
    }
    std::vector<std::string> arrivals() {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }
    int mostHeld() {
        std::lock_guard lock(mutex_);
        return mostHeld_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> arrivals_;
    int held_ = 0, mostHeld_ = 0, released_ = 0, answered_ = 0;
    LocalHttpServer server_;
};

TEST(HttpClient, PastTheLimitRequestsWaitAndStartInOrder) {
    constexpr int kCount = 5;
    for (int limit : {1, 2}) {
        SCOPED_TRACE(limit);
        HoldingServer server;
        HttpClient client;
        client.setMaximumActiveTransfers(static_cast<std::size_t>(limit));
        std::vector<std::string> bodies(kCount);
        int finished = 0;
        for (int index = 0; index < kCount; ++index) {
            HttpRequest request;
            request.url = server.url(std::to_string(index));
            client.start(std::move(request), [&, index](HttpResponse response) {
                EXPECT_TRUE(base::RunLoop::isMainThread());
                bodies[static_cast<std::size_t>(index)] = response.body;
                ++finished;
            });
        }
        EXPECT_EQ(client.activeCount(), static_cast<std::size_t>(kCount));
        // The server lets one go only once as many as the limit allows are held.
        for (int released = 0; released < kCount; ++released) {
            const int expected = std::min(limit, kCount - released);
            ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return server.settled(released + expected); }, kHttpGuard));
            EXPECT_EQ(server.held(), expected);
            server.releaseOldest();
        }
        ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return finished == kCount; }, kHttpGuard));
        EXPECT_EQ(server.mostHeld(), limit);
        auto arrivals = server.arrivals();
        ASSERT_EQ(arrivals.size(), static_cast<std::size_t>(kCount));
        // The first `limit` go out together; each later one as one finishes, in order.
        std::sort(arrivals.begin(), arrivals.begin() + limit);
        for (int index = 0; index < kCount; ++index) {
            EXPECT_EQ(arrivals[static_cast<std::size_t>(index)], "/" + std::to_string(index));
            EXPECT_EQ(bodies[static_cast<std::size_t>(index)], "/" + std::to_string(index));
        }
        EXPECT_EQ(client.activeCount(), 0u);
    }
}

TEST(HttpClient, AWaitingRequestCancelledNeverGoesOut) {
    HoldingServer server;
    HttpClient client;
    client.setMaximumActiveTransfers(1);
    std::vector<std::string> completed;
    auto start = [&](const std::string& name) {
        HttpRequest request;
        request.url = server.url(name);
        return client.start(std::move(request), [&, name](HttpResponse) { completed.push_back(name); });
    };
    auto first = start("first");
    auto second = start("second");
    auto third = start("third");
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return server.settled(1); }, kHttpGuard));
    second->cancel();
    EXPECT_TRUE(second->finished());
    server.releaseOldest();
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return server.settled(2); }, kHttpGuard));
    server.releaseOldest();
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return completed.size() == 2; }, kHttpGuard));
    EXPECT_EQ(completed, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(server.arrivals(), (std::vector<std::string>{"/first", "/third"}));
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return client.activeCount() == 0; }, kHttpGuard));
}

TEST(HttpClient, FollowsRedirectsAndKeepsCookiesInTheJar) {
    LocalHttpServer server([&](const LocalHttpServer::Request& request) -> std::optional<std::string> {
        if (request.target == "/start")
            return LocalHttpServer::reply(302, "", "", "Location: /end\r\nSet-Cookie: sid=42; Path=/\r\n");
        return LocalHttpServer::reply(200, request.header("Cookie").value_or("none"));
    });
    HttpClient client;
    HttpRequest request;
    request.url = server.url("start");
    request.useCookieJar = true;
    auto response = runToCompletion(client, std::move(request));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "sid=42");

    HttpRequest without;
    without.url = server.url("end");
    response = runToCompletion(client, std::move(without));
    EXPECT_EQ(response->body, "none");
}

TEST(HttpClient, FailuresAreKindsNotCrashes) {
    LocalHttpServer stalling([](const LocalHttpServer::Request&) -> std::optional<std::string> { return std::nullopt; });
    HttpClient client;

    HttpRequest slow;
    slow.url = stalling.url("slow");
    slow.timeout = 200ms;
    auto response = runToCompletion(client, std::move(slow));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpErrorKind::Timeout);

    // A port nobody listens on: bind one, note it, close it.
    int closedPort;
    {
        LocalHttpServer gone([](const LocalHttpServer::Request&) { return std::optional<std::string>(); });
        closedPort = gone.port();
    }
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
    response = runToCompletion(client, std::move(refused));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpErrorKind::Network);

    HttpRequest bad;
    bad.url = "nonsense://x";
    response = runToCompletion(client, std::move(bad));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpErrorKind::Invalid);
    stalling.stop();
}

TEST(HttpClient, DefaultTimeoutIsASetting) {
    auto saved = HttpClient::defaultTimeout();
    EXPECT_EQ(saved, 15s);
    LocalHttpServer stalling([](const LocalHttpServer::Request&) -> std::optional<std::string> { return std::nullopt; });
    HttpClient::setDefaultTimeout(150ms);
    HttpClient client;
    HttpRequest slow;
    slow.url = stalling.url("slow");
    auto response = runToCompletion(client, std::move(slow));
    HttpClient::setDefaultTimeout(saved);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpErrorKind::Timeout);
    stalling.stop();
}

TEST(HttpClient, CancelledCompletionNeverRuns) {
    LocalHttpServer server([](const LocalHttpServer::Request&) -> std::optional<std::string> {
        return LocalHttpServer::reply(200, "late");
    });
    HttpClient client;
    int calls = 0;
    HttpRequest request;
    request.url = server.url("x");
    auto task = client.start(std::move(request), [&](HttpResponse) { ++calls; });
    task->cancel();
    EXPECT_TRUE(task->finished());
    // Let any reply arrive and any posted delivery run.
    base::RunLoop::main().runUntil([&] { return client.activeCount() == 0; }, kHttpGuard);
    base::RunLoop::main().runUntil([] { return false; }, 100ms);
    EXPECT_EQ(calls, 0);

    // Cancelling after completion changes nothing; the completion ran once.
    HttpRequest second;
    second.url = server.url("y");
    std::optional<HttpResponse> result;
    auto done = client.start(std::move(second), [&](HttpResponse response) {
        ++calls;
        result = std::move(response);
    });
    base::RunLoop::main().runUntil([&] { return result.has_value(); }, kHttpGuard);
    done->cancel();
    base::RunLoop::main().runUntil([] { return false; }, 50ms);
    EXPECT_EQ(calls, 1);
}

TEST(HttpClient, CancelInFlightDropsTheCompletionAndWhatItHolds) {
    LocalHttpServer holding([](const LocalHttpServer::Request&) -> std::optional<std::string> { return std::nullopt; });
    HttpClient client;
    std::atomic<int> calls{0};
    auto owner = std::make_shared<int>(1);
    std::weak_ptr<int> watched = owner;
    HttpRequest request;
    request.url = holding.url("held");
    auto task = client.start(std::move(request), [&calls, owner](HttpResponse) { ++calls; });
    owner.reset();
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return holding.requestCount() == 1; }, kHttpGuard));

    task->cancel();
    EXPECT_TRUE(watched.expired());
    // Dropping the handle once the network thread let go of the transfer must not report it lost.
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return client.activeCount() == 0; }, kHttpGuard));
    task.reset();
    base::RunLoop::main().runUntil([] { return false; }, 50ms);
    EXPECT_EQ(calls.load(), 0);
    holding.stop();
}

TEST(HttpClient, BodiesPastTheCapStopWithTooLarge) {
    const std::string body(1000, 'x');
    LocalHttpServer server([&](const LocalHttpServer::Request& request) -> std::optional<std::string> {
        if (request.target == "/declared") return LocalHttpServer::reply(200, body);
        // No Content-Length: the body ends when the connection does.
        return "HTTP/1.1 200 X\r\nConnection: close\r\n\r\n" + body;
    });
    HttpClient client;
    struct Case {
        const char* path;
        std::uint64_t cap;
        HttpErrorKind expected;
    };
    const Case cases[] = {
        {"declared", 999, HttpErrorKind::TooLarge},
        {"declared", 1000, HttpErrorKind::None},
        {"undeclared", 999, HttpErrorKind::TooLarge},
        {"undeclared", 1000, HttpErrorKind::None},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        request.url = server.url(c.path);
        request.maxBodyBytes = c.cap;
        auto response = runToCompletion(client, std::move(request));
        ASSERT_TRUE(response) << c.path;
        EXPECT_EQ(response->error, c.expected) << c.path << " " << c.cap;
        if (c.expected == HttpErrorKind::TooLarge) {
            EXPECT_TRUE(response->body.empty());
            EXPECT_EQ(response->errorText, "reply larger than 999 bytes");
        } else {
            EXPECT_EQ(response->body, body);
        }
    }
}

TEST(HttpClient, DownloadsStreamToTheirFileUnderTheirOwnCap) {
    const std::string body = std::string(300000, 'a') + std::string(300000, 'b');
    LocalHttpServer server([&](const LocalHttpServer::Request&) -> std::optional<std::string> {
        return LocalHttpServer::reply(200, body, "application/octet-stream");
    });
    base::testing::TempFolder folder;
    HttpClient client;

    HttpRequest whole;
    whole.url = server.url("file");
    whole.downloadPath = (folder / "whole.bin").string();
    whole.maxBodyBytes = body.size();
    auto response = runToCompletion(client, std::move(whole));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpErrorKind::None);
    EXPECT_TRUE(response->body.empty());
    std::ifstream in(folder / "whole.bin", std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, body);

    HttpRequest capped;
    capped.url = server.url("file");
    capped.downloadPath = (folder / "capped.bin").string();
    capped.maxBodyBytes = body.size() - 1;
    response = runToCompletion(client, std::move(capped));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpErrorKind::TooLarge);
    // Nothing half-written is left behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "capped.bin"));
    EXPECT_FALSE(std::filesystem::exists(folder / "capped.bin.part"));

    HttpRequest nowhere;
    nowhere.url = server.url("file");
    nowhere.downloadPath = (folder / "missing" / "x.bin").string();
    response = runToCompletion(client, std::move(nowhere));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpErrorKind::Invalid);
}

TEST(HttpClient, ADownloadAnsweredOutside2xxFailsAndLeavesNoFile) {
    LocalHttpServer server([&](const LocalHttpServer::Request& request) -> std::optional<std::string> {
        if (request.target == "/missing") return LocalHttpServer::reply(404, "");
        if (request.target == "/broken") return LocalHttpServer::reply(500, "server trouble");
        if (request.target == "/moved") return LocalHttpServer::reply(302, "", "text/plain", "Location: /missing\r\n");
        if (request.target == "/empty") return LocalHttpServer::reply(204, "");
        return LocalHttpServer::reply(200, "pack bytes", "application/zip");
    });
    base::testing::TempFolder folder;
    HttpClient client;
    struct Case {
        const char* path;
        long status;
        HttpErrorKind error;
        std::optional<std::string> written;  // the file, when one is left
    } cases[] = {
        {"missing", 404, HttpErrorKind::Status, std::nullopt},
        {"broken", 500, HttpErrorKind::Status, std::nullopt},
        {"moved", 404, HttpErrorKind::Status, std::nullopt},
        {"empty", 204, HttpErrorKind::None, ""},
        {"pack", 200, HttpErrorKind::None, "pack bytes"},
    };
    for (const auto& c : cases) {
        const auto path = folder / "download.bin";
        HttpRequest request;
        request.url = server.url(c.path);
        request.downloadPath = path.string();
        auto response = runToCompletion(client, std::move(request));
        ASSERT_TRUE(response) << c.path;
        EXPECT_EQ(response->status, c.status) << c.path;
        EXPECT_EQ(response->error, c.error) << c.path;
        EXPECT_EQ(response->failed(), c.error != HttpErrorKind::None) << c.path;
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".part")) << c.path;
        EXPECT_EQ(std::filesystem::exists(path), c.written.has_value()) << c.path;
        if (c.written) {
            std::ifstream in(path, std::ios::binary);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), *c.written);
        }
        std::filesystem::remove(path);
    }
}

TEST(OnceCompletion, RunsOnceAndReportsLossWhenDropped) {
    std::vector<HttpErrorKind> seen;
    {
        auto completion = net::makeHttpCompletion([&](HttpResponse response) { seen.push_back(response.error); });
        completion(HttpResponse{});
        completion(HttpResponse::failure(HttpErrorKind::Network));
    }
    { auto dropped = net::makeHttpCompletion([&](HttpResponse response) { seen.push_back(response.error); }); }
    {
        auto discarded = net::makeHttpCompletion([&](HttpResponse response) { seen.push_back(response.error); });
        discarded.discard();
    }
    {
        auto first = net::makeHttpCompletion([&](HttpResponse response) { seen.push_back(response.error); });
        auto moved = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_TRUE(moved);
    }
    EXPECT_EQ(seen, (std::vector<HttpErrorKind>{HttpErrorKind::None, HttpErrorKind::Lost, HttpErrorKind::Lost}));
}

} // namespace
