#include "tests/toolkit/input_images/WebImageFixture.h"

#include <fstream>
#include <unistd.h>

#include "app/Tools/testing/TestGif.h"
#include "platform/gfx/testing/ImageFixtures.h"
#include "platform/base/AppFolders.h"
#include "platform/net/HttpClient.h"
#include "platform/webimage/ImageManager.h"
#include "tests/support/MainLoopWait.h"

namespace input_images {

std::filesystem::path WebImageStandIn::root_;
std::unique_ptr<testing_support::StandIn> WebImageStandIn::standIn_;

namespace {

net::HttpResponse fetchFromStandIn(net::HttpRequest request) {
    std::optional<net::HttpResponse> reply;
    net::HttpClient::shared().start(std::move(request), [&reply](net::HttpResponse response) { reply = response; });
    testing_support::runUntil([&] { return reply.has_value(); });
    return reply.value_or(net::HttpResponse::failure(net::HttpErrorKind::Timeout));
}

} // namespace

void WebImageStandIn::SetUpTestSuite() {
    root_ = std::filesystem::temp_directory_path() / ("qv-input-images-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "files");
    // An animated GIF of three frames and a still PNG-less file for the folder route.
    auto gif = testing_gif::makeGif(12, 10, {{gfx::Color::redColor(), 5}, {gfx::Color::greenColor(), 5},
                                             {gfx::Color::blueColor(), 5}});
    std::ofstream(root_ / "files" / "spin.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    // An animated WebP of two frames.
    std::vector<gfx::testing::WebpTestFrame> frames;
    for (std::uint8_t shade : {std::uint8_t(40), std::uint8_t(200)}) {
        std::vector<std::uint8_t> bgra(16 * 8 * 4, shade);
        for (std::size_t i = 3; i < bgra.size(); i += 4) bgra[i] = 255;
        gfx::testing::WebpTestFrame frame;
        frame.simpleFile = gfx::testing::makeWebp(bgra, 16, 8);
        frame.width = 16;
        frame.height = 8;
        frames.push_back(frame);
    }
    auto webp = gfx::testing::makeAnimatedWebp(16, 8, frames, 0);
    std::ofstream(root_ / "files" / "blink.webp", std::ios::binary)
        .write(reinterpret_cast<const char*>(webp.data()), static_cast<std::streamsize>(webp.size()));
    base::AppFolders::setDataRoot(root_ / "home");
    standIn_ = std::make_unique<testing_support::StandIn>(
        std::vector<std::string>{"--image-folder", (root_ / "files").string()});
}

void WebImageStandIn::TearDownTestSuite() {
    standIn_.reset();
    std::error_code error;
    std::filesystem::remove_all(root_, error);
}

void WebImageStandIn::SetUp() {
    ASSERT_TRUE(standIn_->ready());
    auto& shared = webimage::ImageManager::shared();
    shared.memoryCache().removeAll();
    shared.diskCache().removeAll();
    shared.clearFailedURLs();
    clearFaults();
}

void WebImageStandIn::TearDown() { clearFaults(); }

std::string WebImageStandIn::url(const std::string& path) { return standIn_->baseUrl() + path; }

void WebImageStandIn::addFault(const std::string& json) {
    net::HttpRequest request;
    request.url = url("__test/fault");
    request.method = net::HttpMethod::Post;
    request.setHeader("Content-Type", "application/json");
    request.body = json;
    auto reply = fetchFromStandIn(std::move(request));
    ASSERT_EQ(reply.status, 200) << reply.body;
}

void WebImageStandIn::clearFaults() {
    net::HttpRequest request;
    request.url = url("__test/fault/clear");
    request.method = net::HttpMethod::Post;
    fetchFromStandIn(std::move(request));
}

int WebImageStandIn::requestCount(const std::string& prefix) {
    net::HttpRequest request;
    request.url = url("__test/requests?path=" + prefix);
    auto reply = fetchFromStandIn(std::move(request));
    auto at = reply.body.find("\"count\":");
    return at == std::string::npos ? -1 : std::stoi(reply.body.substr(at + 8));
}

} // namespace input_images
