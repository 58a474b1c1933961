// The publish queue against the stand-in and real SQLite files: the steps of
// a post and what the row and files hold between them, kills and outages,
// refusals, cancel, delete and retry. The user's stores are opened by the
// persistence root, which makes the queue as the app does.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Publish/QVPublishImage.h"
#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/FansGroup/Publish/QVPublishOperation.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/NetWork/MQTT/QVMQTTManager.h"
#include "app/BaseUI/BaseViewController.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"
#include "platform/base/Json.h"
#include "platform/net/HttpExchange.h"
#include "platform/net/IoThread.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
constexpr const char* kUser = "10231";
constexpr const char* kUploadPath = "v1/fw/single_upload";
constexpr const char* kTextPath = "v2/fw/send/pic_text";

std::shared_ptr<gfx::Image> picture(int width, int height) {
    return gfx::Image::withBitmap(gfx::Bitmap(width, height), 1);
}

// Four pictures told apart by their widths.
std::vector<std::shared_ptr<gfx::Image>> fourPictures() {
    return {picture(100, 50), picture(110, 50), picture(120, 50), picture(130, 50)};
}

std::string han(int count) {
    std::string out;
    for (int k = 0; k < count; ++k) out += "字";
    return out;
}

bool showsText(const std::shared_ptr<ui::View>& view, const std::string& wanted) {
    if (!view) return false;
    if (view->displayedText() == wanted) return true;
    return std::ranges::any_of(view->subviews(), [&](const auto& sub) { return showsText(sub, wanted); });
}

std::string text(const base::ObjectPtr& value) {
    if (auto s = base::as<base::String>(value)) return s->utf8();
    if (auto n = base::as<base::Number>(value)) return n->stringValue();
    return {};
}

class PhotoPost : public ::testing::Test {
protected:
    void SetUp() override {
        standIn_ = std::make_unique<testing_support::StandIn>();
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        session_->signInAs(kUser);
        root_ = std::make_unique<QVAppPersistence>(base::NotificationCenter::defaultCenter());
        ASSERT_TRUE(root_->switchToUser(kUser));
        for (auto name : {kFansGroupStartSendNotification, kFansGroupSendSuccessNotification,
                          kFansGroupSendFailNotification}) {
            base::NotificationCenter::defaultCenter().addObserver(
                this, std::string(name), nullptr,
                [this](const base::Notification& notification) { notices_.push_back(notification.name); });
        }
    }
    void TearDown() override {
        base::NotificationCenter::defaultCenter().removeObserver(this);
        root_.reset();
        session_.reset();
        standIn_.reset();
    }

    std::shared_ptr<QVPublishService> service() const {
        return root_->serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
    }
    // The rows as stored (fresh objects, not the ones handed out).
    std::vector<std::shared_ptr<QVPublishItem>> rows() const {
        auto found = service()->findObjectsByClass<QVPublishItem>();
        return found ? *found : std::vector<std::shared_ptr<QVPublishItem>>{};
    }
    std::filesystem::path file(const std::string& name) const {
        return ToolsHelper::documentPath() / "UploadResource" / kUser / (name + ".png");
    }
    // The user's posts at the stand-in: {gid, finished, content, pics: [{i, width}]}.
    std::vector<std::shared_ptr<base::Dictionary>> serverPosts() const {
        std::vector<std::shared_ptr<base::Dictionary>> posts;
        auto data = base::as<base::Dictionary>(session_->hook(std::string("__test/fw/posts?uid=") + kUser));
        auto list = data ? data->objectForKeyAs<base::Array>("posts") : nullptr;
        for (std::size_t k = 0; list && k < list->count(); ++k)
            if (auto post = base::as<base::Dictionary>(list->objectAtIndex(k))) posts.push_back(post);
        return posts;
    }
    static std::vector<int> widths(const std::shared_ptr<base::Dictionary>& post) {
        std::vector<int> out;
        auto pics = post->objectForKeyAs<base::Array>("pics");
        for (std::size_t k = 0; pics && k < pics->count(); ++k) {
            auto pic = base::as<base::Dictionary>(pics->objectAtIndex(k));
            out.push_back(base::as<base::Number>(pic->objectForKey("width"))->intValue());
        }
        return out;
    }
    // The publish steps the stand-in took or refused, as "path i" texts.
    std::vector<std::string> steps() const {
        std::vector<std::string> out;
        auto data = base::as<base::Dictionary>(session_->hook("__test/room/state"));
        auto actions = data ? data->objectForKeyAs<base::Array>("actions") : nullptr;
        for (std::size_t k = 0; actions && k < actions->count(); ++k) {
            auto action = base::as<base::Dictionary>(actions->objectAtIndex(k));
            auto path = text(action->objectForKey("action"));
            if (path.find("fw/") == std::string::npos) continue;
            auto i = text(action->objectForKey("i"));
            out.push_back(i.empty() ? path : path + " " + i);
        }
        return out;
    }
    // A raw request to a test hook: the reply's body (empty on failure).
    std::string raw(const std::string& method, const std::string& path, const std::string& json = {}) const {
        static auto io = net::IoThread::create("photopost-test-http");
        net::HttpExchangeRequest request;
        request.method = method;
        request.host = "127.0.0.1";
        request.port = static_cast<std::uint16_t>(standIn_->port());
        request.target = "/" + path;
        request.body = json;
        if (!json.empty()) request.headers.emplace_back("Content-Type", "application/json");
        request.timeout = std::chrono::seconds(20);
        std::promise<std::string> reply;
        auto future = reply.get_future();
        auto running = net::HttpExchange::start(io, std::move(request), [&reply](net::HttpExchangeResponse response) {
            reply.set_value(response.status == 200 ? response.body : std::string());
        });
        return future.get();
    }
    bool post(const std::string& path, const std::string& json) const { return !raw("POST", path, json).empty(); }
    void fault(const std::string& json) const { ASSERT_TRUE(post("__test/fault", json)); }
    void clearFaults() const { post("__test/fault/clear", "{}"); }
    // Requests the stand-in took on a path, faulted ones included.
    std::int64_t requests(const std::string& path) const {
        auto parsed = base::Json::parse(raw("GET", "__test/requests?path=" + path));
        auto reply = parsed ? base::as<base::Dictionary>(parsed.value()) : nullptr;
        auto number = reply ? base::as<base::Number>(reply->objectForKey("count")) : nullptr;
        return number ? number->longLongValue() : -1;
    }
    static void connected() {
        base::NotificationCenter::defaultCenter().post(base::Notification{std::string(QVMQTTConnectedNotification), nullptr, nullptr});
    }
    // The post's operation in the queue, when it is the upload of picture `i`.
    bool uploading(const std::shared_ptr<QVPublishItem>& item, int i) const {
        auto operation = service()->publishQueue()->getOperationAtQueue(item);
        if (!operation || operation->publishType() != QVPublishOperation::Image) return false;
        auto query = operation->requestUrl();
        return query.find("i=" + std::to_string(i) + "&") != std::string::npos ||
               query.ends_with("i=" + std::to_string(i));
    }
    std::size_t count(std::string_view name) const { return std::ranges::count(notices_, std::string(name)); }

    std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::unique_ptr<QVAppPersistence> root_;
    std::vector<std::string> notices_;
};

TEST_F(PhotoPost, FourPicturesGoUpInOrderWithTheRowKeptBetweenSteps) {
    const auto successes = QVAnalytics::shared().countOfEvent("fanswall_pub_wordpic_success");
    // Each upload is held a moment at the stand-in, so the row can be read while it runs.
    fault(R"({"path":"v1/fw/single_upload","mode":"delay","ms":1000})");
    auto item = service()->sendPublishItem("", fourPictures());
    ASSERT_TRUE(item);
    std::vector<std::string> names;
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(testing_support::runUntil([&] { return uploading(item, i); })) << "upload " << i;
        if (names.empty()) for (const auto& image : item->imageList()) names.push_back(image->name->utf8());
        auto stored = rows();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]->status, QVPublishItem::Sending);
        EXPECT_FALSE(stored[0]->groupIdText().empty());
        EXPECT_EQ(stored[0]->imageCount(), static_cast<std::size_t>(5 - i));
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(std::filesystem::exists(file(names[k - 1])), k >= i) << i << " " << k;
    }
    ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendSuccessNotification) == 1; }));
    EXPECT_EQ(item->status, QVPublishItem::Sent);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("fanswall_pub_wordpic_success"), successes + 1);
    EXPECT_EQ(steps(), (std::vector<std::string>{"v2/fw/send/pic_text", "v1/fw/single_upload 1", "v1/fw/single_upload 2",
                                                 "v1/fw/single_upload 3", "v1/fw/single_upload 4",
                                                 "v1/fw/pic_text_finished"}));
    auto posts = serverPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(text(posts[0]->objectForKey("content")), "");
    EXPECT_EQ(widths(posts[0]), (std::vector<int>{100, 110, 120, 130}));
    EXPECT_EQ(text(posts[0]->objectForKey("st")), std::to_string(item->timestamp));
    EXPECT_EQ(count(kFansGroupStartSendNotification), 1u);
    EXPECT_EQ(count(kFansGroupSendFailNotification), 0u);
}

TEST_F(PhotoPost, AKilledPostResumesAtItsNextPictureOrFailsWhenOld) {
    for (bool old : {false, true}) {
        SCOPED_TRACE(old ? "six minutes later" : "at once");
        fault(R"({"path":"v1/fw/single_upload","mode":"delay","ms":1000})");
        auto item = service()->sendPublishItem("周末的照片", fourPictures());
        ASSERT_TRUE(testing_support::runUntil([&] { return uploading(item, 3); }));
        const auto names = item->imageList();
        // The process goes: nothing of it runs on.
        root_->close();
        clearFaults();
        ASSERT_TRUE(root_->switchToUser(kUser));
        auto stored = rows();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]->imageCount(), 2u);
        if (old) {
            stored[0]->timestamp -= 6 * 60 * 1000;
            ASSERT_TRUE(service()->saveOrUpdateObject(*stored[0]));
        }
        notices_.clear();
        connected();
        if (old) {
            ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendFailNotification) == 1; }));
            ASSERT_EQ(rows().size(), 1u);
            EXPECT_EQ(rows()[0]->status, QVPublishItem::Failed);
            for (const auto& image : rows()[0]->imageList()) EXPECT_TRUE(std::filesystem::exists(file(image->name->utf8())));
            service()->cancelPublishItem(service()->getSendingPublishItems().at(0));
        } else {
            ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendSuccessNotification) == 1; }));
            auto posts = serverPosts();
            ASSERT_EQ(posts.size(), 1u);
            EXPECT_EQ(widths(posts[0]), (std::vector<int>{100, 110, 120, 130}));
            EXPECT_EQ(text(posts[0]->objectForKey("content")), "周末的照片");
            EXPECT_TRUE(rows().empty());
            for (const auto& image : names) EXPECT_FALSE(std::filesystem::exists(file(image->name->utf8())));
        }
    }
}

TEST_F(PhotoPost, ARestartedBrokerResumesAStoredPostOnTheReconnection) {
    // The account's push connection on the stand-in's mosquitto, reconnecting quickly.
    QVMQTTManager::setReconnectPolicyForTesting(net::MqttReconnectPolicy{100ms, 200ms, 1000ms});
    auto mqtt = QVMQTTManager::shareInstance();
    std::size_t connections = 0;
    auto observer = base::NotificationCenter::defaultCenter().addObserver(
        std::string(QVMQTTConnectedNotification), nullptr, [&](const base::Notification&) { ++connections; });
    struct Stop {
        std::shared_ptr<QVMQTTManager> mqtt;
        ~Stop() {
            mqtt->forceClose();
            QVMQTTManager::setReconnectPolicyForTesting(std::nullopt);
        }
    } stop{mqtt};
    mqtt->startUp();
    ASSERT_TRUE(testing_support::runUntil([&] { return connections >= 1; }, 120s)) << standIn_->log();

    // A post whose process went after two of its four pictures: the fresh
    // queue over the same files waits for the next connection.
    fault(R"({"path":"v1/fw/single_upload","mode":"delay","ms":1000})");
    auto item = service()->sendPublishItem("重连", fourPictures());
    ASSERT_TRUE(testing_support::runUntil([&] { return uploading(item, 3) && requests(kUploadPath) == 3; }, 120s));
    root_->close();
    clearFaults();
    ASSERT_TRUE(root_->switchToUser(kUser));
    ASSERT_EQ(rows().size(), 1u);
    ASSERT_EQ(rows()[0]->imageCount(), 2u);
    const auto uploads = requests(kUploadPath);
    notices_.clear();

    ASSERT_TRUE(post("__test/broker/restart", "{}"));
    ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendSuccessNotification) == 1; }, 120s));
    EXPECT_GE(connections, 2u) << "resumed by the reconnection";
    EXPECT_EQ(requests(kUploadPath), uploads + 2) << "pictures 3 and 4, each once";
    auto posts = serverPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(widths(posts[0]), (std::vector<int>{100, 110, 120, 130}));
    EXPECT_TRUE(rows().empty());
}

TEST_F(PhotoPost, AKillAfterTheTextStepReachedTheServerMakesOnePost) {
    // The stand-in makes the post but its reply never arrives whole; the app
    // goes before it saved the post's id.
    fault(R"({"path":"v2/fw/send/pic_text","mode":"truncate","count":1})");
    auto item = service()->sendPublishItem("一次", {picture(100, 50), picture(110, 50)});
    ASSERT_TRUE(testing_support::runUntil([&] {
        return serverPosts().size() == 1 && !service()->publishQueue()->operationExistsAtQueue(item);
    }));
    EXPECT_TRUE(item->groupIdText().empty());
    root_->close();
    ASSERT_TRUE(root_->switchToUser(kUser));
    connected();
    ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendSuccessNotification) == 1; }));
    auto posts = serverPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(widths(posts[0]), (std::vector<int>{100, 110}));
    EXPECT_EQ(text(posts[0]->objectForKey("content")), "一次");
    EXPECT_EQ(requests(kTextPath), 2);
}

TEST_F(PhotoPost, DroppedUploadsAreRetriedAfterTheBackOff) {
    fault(R"({"path":"v1/fw/single_upload","mode":"drop","count":2})");
    auto item = service()->sendPublishItem("x", {picture(100, 50), picture(110, 50)});
    // Between the drops the post stays sending, with nothing queued.
    ASSERT_TRUE(testing_support::runUntil([&] {
        return requests(kUploadPath) >= 1 && !service()->publishQueue()->operationExistsAtQueue(item);
    }));
    EXPECT_EQ(item->status, QVPublishItem::Sending);
    EXPECT_EQ(rows().at(0)->status, QVPublishItem::Sending);
    ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendSuccessNotification) == 1; }));
    EXPECT_EQ(requests(kUploadPath), 4);
    EXPECT_EQ(count(kFansGroupSendFailNotification), 0u);
    ASSERT_EQ(serverPosts().size(), 1u);
    EXPECT_EQ(widths(serverPosts()[0]), (std::vector<int>{100, 110}));
}

TEST_F(PhotoPost, AResendWhileAnUploadRunsSendsItOnce) {
    fault(R"({"path":"v1/fw/single_upload","mode":"delay","ms":500,"count":1})");
    auto item = service()->sendPublishItem("x", {picture(100, 50)});
    ASSERT_TRUE(testing_support::runUntil([&] { return requests(kUploadPath) == 1; }));
    connected();
    connected();
    ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendSuccessNotification) == 1; }));
    EXPECT_EQ(requests(kUploadPath), 1);
    EXPECT_EQ(requests(kTextPath), 1);
}

TEST_F(PhotoPost, RefusedStepsFailThePostAndKeepItsFiles) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::shared_ptr<gfx::Image>> pictures;
        const char* cannedText; // a reply the text step gets instead, or null
    };
    const Case cases[] = {
        {"text too long", han(501), {picture(100, 50)}, nullptr},
        {"picture too high", "x", {picture(20, 13000)}, nullptr},
        {"id zero", "x", {picture(100, 50)}, R"({"id":0})"},
        {"id missing", "x", {picture(100, 50)}, R"({})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& body = c.text;
        if (c.cannedText) {
            ASSERT_TRUE(post("__test/fw/reply", std::string(R"({"path":"v2/fw/send/pic_text","data":)") + c.cannedText + "}"));
        }
        notices_.clear();
        auto item = service()->sendPublishItem(body, c.pictures);
        ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendFailNotification) == 1; }));
        EXPECT_EQ(item->status, QVPublishItem::Failed);
        auto stored = rows();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]->status, QVPublishItem::Failed);
        for (const auto& image : item->imageList()) EXPECT_TRUE(std::filesystem::exists(file(image->name->utf8())));
        service()->cancelPublishItem(item);
        EXPECT_TRUE(rows().empty());
    }
    // A big server id is kept whole.
    ASSERT_TRUE(post("__test/fw/reply",
                                       R"({"path":"v2/fw/send/pic_text","data":{"id":3000000000}})"));
    fault(R"({"path":"v1/fw/single_upload","mode":"delay","ms":1000,"count":1})");
    auto item = service()->sendPublishItem("x", {picture(100, 50)});
    ASSERT_TRUE(testing_support::runUntil([&] { return uploading(item, 1); }));
    EXPECT_EQ(item->groupIdText(), "3000000000");
    EXPECT_NE(service()->publishQueue()->getOperationAtQueue(item)->requestUrl().find("gid=3000000000"),
              std::string::npos);
}

TEST_F(PhotoPost, AMissingFileFailsThePostWithoutARequest) {
    fault(R"({"path":"v1/fw/single_upload","mode":"delay","ms":1000,"count":1})");
    auto item = service()->sendPublishItem("x", {picture(100, 50), picture(110, 50)});
    ASSERT_TRUE(testing_support::runUntil([&] { return uploading(item, 2); }));
    const auto second = item->imageList().at(0)->name->utf8();
    root_->close();
    std::filesystem::remove(file(second));
    ASSERT_TRUE(root_->switchToUser(kUser));
    const auto before = requests(kUploadPath);
    connected();
    ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendFailNotification) == 1; }));
    EXPECT_EQ(requests(kUploadPath), before);
    EXPECT_EQ(rows().at(0)->status, QVPublishItem::Failed);
}

// Picture files are not synced: a power loss may leave a row's file empty.
TEST_F(PhotoPost, AnEmptiedFileFailsThePostWithoutARequest) {
    fault(R"({"path":"v1/fw/single_upload","mode":"delay","ms":1000,"count":1})");
    auto item = service()->sendPublishItem("x", {picture(100, 50), picture(110, 50)});
    ASSERT_TRUE(testing_support::runUntil([&] { return uploading(item, 2); }));
    const auto second = item->imageList().at(0)->name->utf8();
    root_->close();
    std::filesystem::resize_file(file(second), 0);
    ASSERT_TRUE(root_->switchToUser(kUser));
    const auto before = requests(kUploadPath);
    connected();
    ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendFailNotification) == 1; }));
    EXPECT_EQ(requests(kUploadPath), before);
    EXPECT_EQ(rows().at(0)->status, QVPublishItem::Failed);
}

TEST_F(PhotoPost, OrphanFilesAreSweptAtStartAndFilesOfRowsKept) {
    fault(R"({"path":"v2/fw/send/pic_text","mode":"status","status":500})");
    auto item = service()->sendPublishItem("x", {picture(100, 50)});
    ASSERT_TRUE(testing_support::runUntil([&] { return requests(kTextPath) >= 1 && !rows().empty(); }));
    const auto kept = file(item->imageList().at(0)->name->utf8());
    const auto orphan = file("0F0F0F0F-0000-4000-8000-000000000000_1");
    root_->close();
    std::filesystem::copy_file(kept, orphan);
    ASSERT_TRUE(root_->switchToUser(kUser));
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_FALSE(std::filesystem::exists(orphan));
}

TEST_F(PhotoPost, CancelWhileUploadingLeavesNothingAndDeletesTheServerPost) {
    fault(R"({"path":"v1/fw/single_upload","mode":"delay","ms":500,"count":1})");
    auto item = service()->sendPublishItem("x", {picture(100, 50), picture(110, 50)});
    ASSERT_TRUE(testing_support::runUntil([&] { return requests(kUploadPath) == 1; }));
    const auto names = item->imageList();
    const auto groupId = item->groupIdText();
    notices_.clear();
    service()->cancelPublishItem(item);
    ASSERT_TRUE(testing_support::runUntil([&] {
        auto posts = serverPosts();
        return posts.size() == 1 && base::as<base::Number>(posts[0]->objectForKey("deleted"))->boolValue();
    }));
    ASSERT_TRUE(testing_support::runUntil([&] { return !steps().empty() && steps().back() == "v1/fw/del_f"; }));
    testing_support::runMainQueueDry();
    EXPECT_TRUE(notices_.empty());
    EXPECT_TRUE(rows().empty());
    for (const auto& image : names) EXPECT_FALSE(std::filesystem::exists(file(image->name->utf8())));
    EXPECT_EQ(text(serverPosts()[0]->objectForKey("gid")), groupId);
    EXPECT_EQ(requests("v1/fw/pic_text_finished"), 0);
}

TEST_F(PhotoPost, RetryingAFailedPostContinuesWithItsRemainingPictures) {
    fault(R"({"path":"v1/fw/single_upload","mode":"delay","ms":1000,"count":1})");
    auto item = service()->sendPublishItem("x", {picture(100, 50), picture(110, 50)});
    ASSERT_TRUE(testing_support::runUntil([&] { return uploading(item, 2); }));
    root_->close();
    ASSERT_TRUE(root_->switchToUser(kUser));
    // Resumed too late, the post fails and keeps its last picture.
    auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    stored[0]->timestamp -= 6 * 60 * 1000;
    ASSERT_TRUE(service()->saveOrUpdateObject(*stored[0]));
    connected();
    ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendFailNotification) == 1; }));
    auto feed = service()->getQVFGFeedNormalList();
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed[0]->sendStatus, QVFGFeedItem::kSendFailed);
    EXPECT_EQ(feed[0]->photos.size(), 1u);
    auto again = service()->sendFailQVFGFeedNormal(feed[0]);
    ASSERT_TRUE(again);
    EXPECT_GE(again->timestamp, feed[0]->timestamp + 6 * 60 * 1000);
    ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendSuccessNotification) == 1; }));
    EXPECT_EQ(widths(serverPosts().at(0)), (std::vector<int>{100, 110}));
    EXPECT_EQ(requests(kTextPath), 1);
    EXPECT_TRUE(rows().empty());
}

TEST_F(PhotoPost, ASecondOperationForAWaitingStepReplacesIt) {
    // The first post's upload is held; the second post's text step waits behind it.
    fault(R"({"path":"v1/fw/single_upload","mode":"delay","ms":600,"count":1})");
    auto first = service()->sendPublishItem("一", {picture(100, 50)});
    ASSERT_TRUE(testing_support::runUntil([&] { return requests(kUploadPath) == 1; }));
    auto second = service()->sendPublishItem("二", {picture(110, 50)});
    ASSERT_TRUE(testing_support::runUntil([&] { return service()->publishQueue()->operationExistsAtQueue(second); }));
    auto waiting = service()->publishQueue()->getOperationAtQueue(second);
    ASSERT_FALSE(waiting->isExecuting());
    auto replacement = service()->sendText(second);
    EXPECT_TRUE(waiting->isCancelled());
    EXPECT_EQ(service()->publishQueue()->getOperationAtQueue(second), replacement);
    ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendSuccessNotification) == 2; }));
    EXPECT_EQ(requests(kTextPath), 2);
    EXPECT_EQ(serverPosts().size(), 2u);
}

TEST_F(PhotoPost, ARefusalIsShownForTwoSecondsAboveTheBottom) {
    auto navigator = std::make_shared<QVAppNavigator>();
    auto screen = std::make_shared<BaseViewController>();
    auto nav = ui::NavigationController::create(screen);
    navigator->setCurrentContentNav(nav);
    auto previous = QVApp::sharedApp().navigator();
    QVApp::sharedApp().setNavigator(navigator);
    screen->loadViewIfNeeded();
    auto item = service()->sendPublishItem(han(501), {picture(100, 50)});
    ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendFailNotification) == 1; }));
    EXPECT_TRUE(showsText(screen->view(), "字数超出限制"));
    std::shared_ptr<ui::ProgressHUD> hud;
    for (const auto& sub : screen->view()->subviews())
        if (auto found = std::dynamic_pointer_cast<ui::ProgressHUD>(sub)) hud = found;
    ASSERT_TRUE(hud);
    EXPECT_FALSE(hud->blocksTouches());
    EXPECT_EQ(hud->margin(), 5);
    EXPECT_GT(hud->yOffset(), 0);
    QVApp::sharedApp().setNavigator(previous);
    (void)item;
}

TEST_F(PhotoPost, SignOutCancelsEverythingAndASignInResumes) {
    fault(R"({"path":"v1/fw/single_upload","mode":"delay","ms":1000,"count":1})");
    auto item = service()->sendPublishItem("x", {picture(100, 50), picture(110, 50)});
    ASSERT_TRUE(testing_support::runUntil([&] { return uploading(item, 1); }));
    base::NotificationCenter::defaultCenter().post(
        base::Notification{std::string(QVAppPersistence::kSignOutNotification), nullptr, nullptr});
    EXPECT_FALSE(service());
    EXPECT_FALSE(root_->userID());
    ASSERT_TRUE(root_->switchToUser(kUser));
    connected();
    ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendSuccessNotification) == 1; }));
    EXPECT_EQ(widths(serverPosts().at(0)), (std::vector<int>{100, 110}));
}

TEST_F(PhotoPost, DeletingALocalPostWithAServerIdDeletesItThere) {
    auto item = service()->sendPublishItem("x", {picture(100, 50), picture(20, 13000)});
    ASSERT_TRUE(testing_support::runUntil([&] { return count(kFansGroupSendFailNotification) == 1; }));
    auto feed = service()->getQVFGFeedNormalList();
    ASSERT_EQ(feed.size(), 1u);
    ASSERT_TRUE(feed[0]->bid);
    EXPECT_EQ(feed[0]->bid->utf8(), item->groupIdText());
    const auto left = item->imageList();
    ASSERT_EQ(left.size(), 1u);
    service()->deleteByQVFGFeedNormal(feed[0]);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(std::filesystem::exists(file(left[0]->name->utf8())));
    ASSERT_TRUE(testing_support::runUntil([&] { return !steps().empty() && steps().back() == "v1/fw/del_f"; }));
    EXPECT_TRUE(base::as<base::Number>(serverPosts().at(0)->objectForKey("deleted"))->boolValue());
}

} // namespace
