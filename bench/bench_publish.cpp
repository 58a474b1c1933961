// A nine-picture photo post (1204 x 903 pictures already picked) against the
// stand-in over loopback, ten times: from the queue's sendPublishItem to its
// success notification (the pictures encoded, written and stored, then the
// text, nine uploads and the finish), against a bare libcurl client sending
// the same nine pictures (encoded as it goes) in the same three steps back to
// back, signed as the platform signs; the two sides alternate, and the goal
// is the ratio of their medians. Then the composer's "发布" with the nine
// pictures on the offscreen host, from the tap to the first composited frame
// of the follow tab, median against 100 ms.

#include <curl/curl.h>
#include <nettle/md5.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/Publish/QVFansGroupPublishViewController.h"
#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/HomeSource/QVHomeFollowViewController.h"
#include "app/NetWork/BaseRequestEnvironment.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 10;
constexpr int kPictures = 9;
constexpr int kWidth = 1204;
constexpr int kHeight = 903;
constexpr const char* kUser = "10231";
constexpr double kFrameBudgetMs = 100;

double msSince(Clock::time_point begin) { return std::chrono::duration<double, std::milli>(Clock::now() - begin).count(); }

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Nine photographs' worth of detail: smooth gradients with a fine texture, so
// the JPEG encoder works as hard as on a picture from a camera.
std::vector<std::shared_ptr<gfx::Bitmap>> makePictures() {
    std::vector<std::shared_ptr<gfx::Bitmap>> pictures;
    std::mt19937 random(7);
    for (int k = 0; k < kPictures; ++k) {
        auto bitmap = std::make_shared<gfx::Bitmap>(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const double noise = static_cast<double>(random() % 32) / 255;
                bitmap->setPixel(x, y,
                                 gfx::Color{std::min(1.0, double(x) / kWidth + noise), std::min(1.0, double(y) / kHeight),
                                            std::min(1.0, double(k) / kPictures + noise), 1});
            }
        }
        pictures.push_back(std::move(bitmap));
    }
    return pictures;
}

// ---- ours: the publish queue --------------------------------------------------

// Success and failure notifications of the queue, by post.
struct Outcomes {
    std::vector<base::ObserverToken> tokens;
    std::vector<std::shared_ptr<base::Object>> sent;
    std::size_t failures = 0;
    Outcomes() {
        auto& center = base::NotificationCenter::defaultCenter();
        tokens.push_back(center.addObserver(std::string(kFansGroupSendSuccessNotification), nullptr,
                                            [this](const base::Notification& n) { sent.push_back(n.object); }));
        tokens.push_back(center.addObserver(std::string(kFansGroupSendFailNotification), nullptr,
                                            [this](const base::Notification&) { ++failures; }));
    }
    bool wasSent(const std::shared_ptr<base::Object>& item) const {
        return std::find(sent.begin(), sent.end(), item) != sent.end();
    }
};

std::shared_ptr<QVPublishService> publishService() {
    return QVAppPersistence::getInstance().serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
}

// One post through the queue: milliseconds to its success, or -1.
double runOurs(const std::vector<std::shared_ptr<gfx::Image>>& images, Outcomes& outcomes) {
    auto service = publishService();
    if (!service) return -1;
    const std::size_t failures = outcomes.failures;
    const auto begin = Clock::now();
    auto item = service->sendPublishItem("bench", images);
    if (!item) return -1;
    base::RunLoop::main().runUntil([&] { return outcomes.wasSent(item) || outcomes.failures > failures; },
                                   std::chrono::seconds(120));
    return outcomes.wasSent(item) ? msSince(begin) : -1;
}

// ---- the peer: a bare libcurl client -------------------------------------------

struct Peer {
    std::string baseUrl;
    std::string token;
    std::string secretKey;
    std::string version;
    std::string channel;
    CURL* easy = nullptr;
    std::mt19937 random{std::random_device{}()};
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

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

// The reply's data, when its code is SUCCESS.
bool succeeded(const std::string& body, rapidjson::Document& reply) {
    reply.Parse(body.data(), body.size());
    if (reply.HasParseError() || !reply.IsObject() || !reply.HasMember("response")) return false;
    const auto& response = reply["response"];
    if (!response.IsObject() || !response.HasMember("code") || !response["code"].IsString()) return false;
    return std::string_view(response["code"].GetString()) == "SUCCESS";
}

// One signed POST: the query's values (plain ASCII, so byte order is the
// server's UTF-16 order) under the MAC, a form body or one picture part.
std::string post(Peer& peer, const std::string& path, std::vector<std::pair<std::string, std::string>> query,
                 const std::string* form, const std::vector<std::uint8_t>* picture) {
    query.emplace_back("v", peer.version);
    query.emplace_back("cl", peer.channel);
    std::string url = peer.baseUrl + path + "?";
    std::vector<std::string> values;
    for (std::size_t i = 0; i < query.size(); ++i) {
        url += (i ? "&" : "") + query[i].first + "=" + query[i].second;
        values.push_back(query[i].second);
    }
    std::sort(values.begin(), values.end());
    const auto ts =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto nonce = static_cast<std::uint32_t>(peer.random() % 10000);
    std::string signedText = std::to_string(ts) + std::to_string(nonce);
    for (const auto& value : values) signedText += value;
    signedText += peer.secretKey;
    const std::string authorization = "Authorization: MAC id=" + peer.token + ",ts=" + std::to_string(ts) +
                                      ",nonce=" + std::to_string(nonce) + ",mac=" + md5Hex(signedText);
    curl_slist* headers = curl_slist_append(nullptr, authorization.c_str());
    std::string body;
    curl_easy_reset(peer.easy);
    curl_easy_setopt(peer.easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(peer.easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(peer.easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(peer.easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(peer.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(peer.easy, CURLOPT_TIMEOUT, 40L);
    curl_mime* mime = nullptr;
    std::string encodedForm;
    if (picture) {
        mime = curl_mime_init(peer.easy);
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_name(part, "sourceImg");
        curl_mime_filename(part, "picture.jpg");
        curl_mime_type(part, "image/jpeg");
        curl_mime_data(part, reinterpret_cast<const char*>(picture->data()), picture->size());
        curl_easy_setopt(peer.easy, CURLOPT_MIMEPOST, mime);
    } else {
        if (form) {
            char* escaped = curl_easy_escape(peer.easy, form->data(), static_cast<int>(form->size()));
            encodedForm = std::string("content=") + (escaped ? escaped : "");
            curl_free(escaped);
        }
        curl_easy_setopt(peer.easy, CURLOPT_POSTFIELDS, encodedForm.c_str());
        curl_easy_setopt(peer.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(encodedForm.size()));
    }
    const CURLcode code = curl_easy_perform(peer.easy);
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    return code == CURLE_OK ? body : std::string();
}

std::string uuid(std::mt19937& random) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
        text += kHex[random() % 16];
    }
    return text;
}

// One post by the peer: milliseconds from the first encode to the finish, or -1.
double runPeer(Peer& peer, const std::vector<std::shared_ptr<gfx::Bitmap>>& pictures) {
    const auto begin = Clock::now();
    rapidjson::Document reply;
    const std::string content = "bench";
    if (!succeeded(post(peer, "v2/fw/send/pic_text",
                        {{"aid", kUser}, {"picNum", std::to_string(pictures.size())}, {"pubId", uuid(peer.random)}},
                        &content, nullptr),
                   reply))
        return -1;
    const auto& data = reply["response"]["data"];
    if (!data.IsObject() || !data.HasMember("id")) return -1;
    const auto& id = data["id"];
    const std::string gid = id.IsString() ? std::string(id.GetString()) : id.IsInt64() ? std::to_string(id.GetInt64()) : "";
    if (gid.empty()) return -1;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        auto jpeg = gfx::encodeJpeg(*pictures[i], 0.7);
        if (!jpeg) return -1;
        if (!succeeded(post(peer, "v1/fw/single_upload", {{"aid", kUser}, {"i", std::to_string(i + 1)}, {"gid", gid}},
                            nullptr, &*jpeg),
                       reply))
            return -1;
    }
    if (!succeeded(post(peer, "v1/fw/pic_text_finished", {{"aid", kUser}, {"gid", gid}}, nullptr, nullptr), reply))
        return -1;
    return msSince(begin);
}

// ---- the composer's "发布" to the follow tab's first frame --------------------

// Switches tabs as the app's shell does: the tab chosen, the previous tab's
// stack back to its root.
class BenchNavigator : public QVAppNavigator {
public:
    std::weak_ptr<ui::TabBarController> tabs;
    void switchToHomeTab(std::int64_t index) override {
        auto bar = tabs.lock();
        if (!bar || index < 0 || static_cast<std::size_t>(index) >= bar->viewControllers().size()) return;
        auto previous = bar->selectedViewController();
        bar->setSelectedIndex(static_cast<std::size_t>(index));
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(previous)) nav->popToRootViewController(false);
    }
};

// Frames until nothing is left to draw (at most a few seconds).
void settle(ui::Host& host) {
    int quiet = 0;
    const auto begin = Clock::now();
    while (quiet < 3 && Clock::now() - begin < std::chrono::seconds(5)) {
        base::RunLoop::main().runPending();
        quiet = host.renderFrame() ? 0 : quiet + 1;
    }
}

} // namespace

int main() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::fprintf(stderr, "stand-in did not start: %s\n", standIn.failure().c_str());
        return 1;
    }
    testing_support::StandInSession session(standIn);
    session.signInAs(kUser);
    auto token = QVAccessToken::currentAccessToken();
    if (!token || !QVAppPersistence::getInstance().switchToUser(kUser) || !publishService()) {
        std::fprintf(stderr, "could not sign in as %s\n", kUser);
        return 1;
    }
    auto& environment = baseRequestEnvironment();
    Peer peer{standIn.baseUrl(), token->tokenText(), token->secretKeyText(), environment.buildVersion(),
              environment.channelID()};
    peer.easy = curl_easy_init();

    const auto bitmaps = makePictures();
    std::vector<std::shared_ptr<gfx::Image>> images;
    for (const auto& bitmap : bitmaps) images.push_back(gfx::Image::withBitmap(bitmap, 1));
    Outcomes outcomes;
    // Both warmed once (connections, the stand-in's compiled code), then in
    // alternation, so a busy moment of the shared machine falls on both.
    if (runOurs(images, outcomes) < 0 || runPeer(peer, bitmaps) < 0) {
        std::fprintf(stderr, "a warm-up post did not go through\n");
        return 1;
    }
    std::vector<double> ours, peers;
    for (int run = 0; run < kRuns; ++run) {
        const double a = runOurs(images, outcomes);
        const double b = runPeer(peer, bitmaps);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "run %d failed (queue %.1f ms, curl %.1f ms)\n", run, a, b);
            return 1;
        }
        ours.push_back(a);
        peers.push_back(b);
    }
    std::printf("nine-picture post, median of %d: queue %.1f ms, bare libcurl %.1f ms\n", kRuns, median(ours),
                median(peers));

    // The composer over a two-tab window: the follow tab and a tab whose stack the composer is pushed on.
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(ui::Screen::main().bounds());
    auto tabs = ui::TabBarController::create();
    auto followNav = ui::NavigationController::create(std::make_shared<QVHomeFollowViewController>());
    auto otherNav = ui::NavigationController::create(std::make_shared<ui::ViewController>());
    tabs->setViewControllers({followNav, otherNav});
    window->setRootViewController(tabs);
    host->setWindow(window);
    window->makeKeyAndVisible();
    auto navigator = std::make_shared<BenchNavigator>();
    navigator->tabs = tabs;
    QVApp::sharedApp().setNavigator(navigator);
    settle(*host);

    std::vector<double> frames;
    for (int run = 0; run <= kRuns; ++run) {
        tabs->setSelectedIndex(1);
        auto composer = QVFansGroupPublishViewController::create();
        std::vector<std::shared_ptr<QVALAsset>> assets;
        for (const auto& image : images) assets.push_back(QVALAsset::initWithFromCameraImage(image));
        composer->setAssetsArray(assets);
        otherNav->pushViewController(composer, false);
        settle(*host);
        const std::size_t sentBefore = outcomes.sent.size();
        const auto tap = Clock::now();
        composer->sendButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        base::RunLoop::main().runUntil([&] { return tabs->selectedIndex() == std::optional<std::size_t>(0); },
                                       std::chrono::seconds(60));
        bool drawn = false;
        while (!drawn && msSince(tap) < 60000) {
            base::RunLoop::main().runPending();
            drawn = host->renderFrame();
        }
        if (tabs->selectedIndex() != std::optional<std::size_t>(0) || !drawn) {
            std::fprintf(stderr, "the follow tab did not come after 发布\n");
            return 1;
        }
        // The first tap warms the screens up and is not counted.
        if (run > 0) frames.push_back(msSince(tap));
        // The post goes up before the next tap, so uploads do not overlap the next measure.
        base::RunLoop::main().runUntil([&] { return outcomes.sent.size() > sentBefore; }, std::chrono::seconds(120));
        settle(*host);
    }
    std::printf("发布 to the follow tab's first frame, median of %d: %.1f ms\n", kRuns, median(frames));

    curl_easy_cleanup(peer.easy);
    std::printf("RATIO publish_vs_direct_upload %.3f\n", median(ours) / median(peers));
    std::printf("RATIO publish_send_to_frame_vs_100ms %.3f\n", median(frames) / kFrameBudgetMs);
    return outcomes.failures == 0 ? 0 : 1;
}
