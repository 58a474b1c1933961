// Frame-effect packs against the stand-in: the download operation with every
// hostile pack in a scratch data root (nothing changes outside the pack
// folder, the next pack still comes), completeness, and the resource manager
// on Wi-Fi, on cellular and across a Wi-Fi flap, with its answers in time or
// not at all.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Room/GiftEffect/QVFrameActor.h"
#include "app/Room/GiftEffect/QVFrameEffect.h"
#include "app/Room/GiftEffect/QVFrameEffectManager.h"
#include "app/Room/GiftEffect/QVFrameOperation.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Dictionary.h"
#include "platform/base/OperationQueue.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "tests/effects/EffectsTesting.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

namespace fs = std::filesystem;
using testing_support::runFor;
using testing_support::runUntil;

class FrameEffectPacks : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        path_ = std::make_shared<effects_testing::TestPathSource>();
        path_->setWiFi();
        net::setNetworkPathSource(path_);
        ASSERT_EQ(post("__test/effects", R"({"code":"fx-1","version":1,"list":"normal","slowMs":0,"hold":false,"clearRecords":true,
            "packs":{"2":"normal","5":"normal","8":"normal","11":"normal","14":"normal","17":"normal"}})"),
                  200);
        ASSERT_EQ(post("__test/fault/clear", "{}"), 200);
    }
    void TearDown() override {
        manager_.reset();
        net::setNetworkPathSource(nullptr);
        session_.reset();
    }

    long post(const std::string& path, const std::string& json) const {
        return effects_testing::postJson(standIn_->baseUrl(), path, json);
    }
    std::vector<effects_testing::Download> downloads() const { return effects_testing::downloads(standIn_->baseUrl()); }
    std::vector<std::string> codes() const { return effects_testing::codesSeen(standIn_->baseUrl()); }
    static std::string timeOf(int gift, int version = 1) { return std::to_string(version) + "0" + std::to_string(gift); }
    std::shared_ptr<const base::Dictionary> resource(int gift) const {
        return base::Dictionary::make(
            {{"link", base::String::make(standIn_->baseUrl() + "packs/" + std::to_string(gift) + "/" + timeOf(gift) +
                                         ".zip")},
             {"time", base::String::make(timeOf(gift))}});
    }
    // Runs an operation on a queue; its end flag, or nothing when it did not call end.
    std::optional<bool> run(const std::shared_ptr<QVFrameOperation>& operation) {
        auto ended = std::make_shared<std::atomic<int>>(-1);
        auto finished = std::make_shared<std::atomic<bool>>(false);
        operation->setEnd([ended](bool ok) { ended->store(ok ? 1 : 0); });
        operation->setCompletionBlock([finished] { finished->store(true); });
        queue_.addOperation(operation);
        // A bomb's refusal reads far into it: slow under a sanitizer on a busy machine.
        EXPECT_TRUE(runUntil([&] { return finished->load(); }, std::chrono::seconds(120)));
        if (ended->load() < 0) return std::nullopt;
        return ended->load() == 1;
    }
    std::optional<bool> runPack(int gift) { return run(QVFrameOperation::initWithID(std::to_string(gift), resource(gift).get())); }
    std::shared_ptr<QVFrameEffectManager> makeManager() {
        manager_ = QVFrameEffectManager::create();
        return manager_;
    }
    static fs::path packFolder(int gift, int version = 1) {
        return QVFrameEffectManager::cacheFolder() / std::to_string(gift) / timeOf(gift, version);
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::shared_ptr<effects_testing::TestPathSource> path_;
    std::shared_ptr<QVFrameEffectManager> manager_;
    base::OperationQueue queue_{"pack test"};
};

std::unique_ptr<testing_support::StandIn> FrameEffectPacks::standIn_;

TEST_F(FrameEffectPacks, HostilePacksChangeNothingOutsideTheirFolder) {
    struct Case {
        const char* mode;
        bool ends;                 // end(YES)
        std::size_t actors;        // of the index, when it ends well
    } cases[] = {
        {"damaged", false, 0},     {"html404", false, 0},    {"hostile", false, 0},  {"bomb", false, 0},
        {"frames-3-0", false, 0},  {"wide-later-frame", false, 0}, {"unloadable", false, 0},
        {"folders-013", true, 2}, {"no-path-json", true, 2},  // the last one's pack is read below
    };
    const fs::path absolute = "/tmp/quenvar-effect-absolute.png";
    std::error_code error;
    fs::remove(absolute, error);
    const auto root = base::AppFolders::dataRoot().parent_path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(post("__test/effects", std::string(R"({"packs":{"5":")") + c.mode + "\"}}"), 200);
        fs::remove_all(packFolder(5), error);
        fs::create_directories(packFolder(5), error);
        const auto pack = fs::relative(packFolder(5), root).string();
        const auto before = effects_testing::tree(root, pack);
        auto ended = runPack(5);
        ASSERT_TRUE(ended.has_value());
        EXPECT_EQ(*ended, c.ends);
        EXPECT_EQ(effects_testing::tree(root, pack), before);
        EXPECT_FALSE(fs::exists(absolute));
        EXPECT_FALSE(fs::exists(packFolder(5) / "tmp.zip"));
        EXPECT_FALSE(fs::exists(packFolder(5) / "tmp.zip.part"));
        for (const auto& entry : effects_testing::tree(packFolder(5))) {
            EXPECT_EQ(entry.find("-> link"), std::string::npos) << entry;
            EXPECT_EQ(entry.find("__MACOSX"), std::string::npos) << entry;
            EXPECT_EQ(entry.find("nested"), std::string::npos) << entry;
        }
        auto effect = QVFrameEffect::initWithPath(packFolder(5));
        EXPECT_EQ(effect != nullptr, c.ends);
        // A pack that failed is removed whole.
        if (!c.ends) {
            EXPECT_TRUE(effects_testing::tree(packFolder(5)).empty());
        }
        if (effect) {
            EXPECT_EQ(effect->actors().size(), c.actors);
        }
        // The next pack still comes.
        EXPECT_EQ(runPack(2), std::optional<bool>(true));
        fs::remove_all(packFolder(2), error);
    }
    // The folder an index element names is the one it describes: folder 2 of
    // a pack whose folder 1 had no readable path.json.
    auto skipped = QVFrameEffect::initWithPath(packFolder(5));
    ASSERT_NE(skipped, nullptr);
    EXPECT_EQ(skipped->actors()[1]->folderNumber(), 2u);
    EXPECT_EQ(skipped->actors()[1]->framePaths().size(), 3u);
    // A 404 saved nothing: the pack folder is empty but for nothing at all.
    ASSERT_EQ(post("__test/effects", R"({"packs":{"5":"html404"}})"), 200);
    fs::remove_all(packFolder(5), error);
    EXPECT_EQ(runPack(5), std::optional<bool>(false));
    EXPECT_TRUE(effects_testing::tree(packFolder(5)).empty());
}

TEST_F(FrameEffectPacks, CompletePacksNeedNoNetworkAndBrokenOnesComeAgain) {
    ASSERT_EQ(runPack(5), std::optional<bool>(true));
    const auto fetched = downloads().size();
    auto operation = QVFrameOperation::initWithID("5", resource(5).get());
    EXPECT_EQ(run(operation), std::optional<bool>(true));
    EXPECT_NE(operation->effect(), nullptr);
    EXPECT_EQ(downloads().size(), fetched);  // complete: no network

    struct Damage {
        const char* name;
        std::function<void()> apply;
    } damages[] = {
        {"a missing frame", [] { fs::remove(packFolder(5) / "actor1" / "frame3.png"); }},
        {"an index of []", [] { std::ofstream(packFolder(5) / "_total_.json") << "[]"; }},
        {"a broken index", [] { std::ofstream(packFolder(5) / "_total_.json") << "[{"; }},
        {"a later frame past the cap",
         [] {
             const gfx::Bitmap wide(static_cast<int>(QVFrameActor::kMaxFrameSide) + 1, 2);
             ASSERT_TRUE(wide.writePng(packFolder(5) / "actor0" / "frame2.png"));
         }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        damage.apply();
        const auto before = downloads().size();
        auto again = QVFrameOperation::initWithID("5", resource(5).get());
        EXPECT_TRUE(again->checkNeedReDownload());
        EXPECT_EQ(run(again), std::optional<bool>(true));
        EXPECT_EQ(downloads().size(), before + 1);
        EXPECT_NE(QVFrameEffect::initWithPath(packFolder(5)), nullptr);
    }
}

TEST_F(FrameEffectPacks, UnsafeResourcesMakeNoOperation) {
    struct Case {
        std::string id;
        std::string time;
        std::string link;
    } cases[] = {
        {"../x", "1", "http://127.0.0.1/p.zip"}, {"5", "..", "http://127.0.0.1/p.zip"},
        {"5", "1", "file:///etc/passwd"},       {"a/b", "1", "http://127.0.0.1/p.zip"},
        {"5", "1", "ftp://127.0.0.1/p.zip"},    {"", "1", "http://127.0.0.1/p.zip"},
        {"5", "", "http://127.0.0.1/p.zip"},    {std::string(65, 'k'), "1", "http://127.0.0.1/p.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id + " " + c.time + " " + c.link);
        auto resource = base::Dictionary::make({{"link", base::String::make(c.link)}, {"time", base::String::make(c.time)}});
        EXPECT_EQ(QVFrameOperation::initWithID(c.id, resource.get()), nullptr);
    }
    EXPECT_NE(QVFrameOperation::initWithID("12", resource(2).get()), nullptr);
}

TEST_F(FrameEffectPacks, OnWiFiEveryPackComesFourAtOnceAndARelaunchSendsTheStoredCode) {
    // The stand-in holds the packs until four are asked for: on a busy
    // machine a short delay alone could end one before the fourth starts.
    ASSERT_EQ(post("__test/effects", R"({"hold":true})"), 200);
    auto manager = makeManager();
    manager->startBackgroundUpdate();
    ASSERT_TRUE(runUntil([&] { return downloads().size() >= 4; }, std::chrono::seconds(60)));
    ASSERT_EQ(post("__test/effects", R"({"hold":false})"), 200);
    ASSERT_TRUE(runUntil([&] { return manager->loadedEffectCount() == 6; }, std::chrono::seconds(60)));
    EXPECT_EQ(codes(), (std::vector<std::string>{"lzn_naxhy_tsa_krqu"}));
    const auto list = downloads();
    EXPECT_EQ(list.size(), 6u);
    EXPECT_EQ(effects_testing::mostAtOnce(list), 4u);
    EXPECT_TRUE(fs::exists(QVFrameEffectManager::configFolder() / "config.plist"));

    // A relaunch: the stored code goes, and complete packs download nothing.
    manager_.reset();
    manager = makeManager();
    manager->startBackgroundUpdate();
    ASSERT_TRUE(runUntil([&] { return manager->loadedEffectCount() == 6; }, std::chrono::seconds(30)));
    EXPECT_EQ(codes(), (std::vector<std::string>{"lzn_naxhy_tsa_krqu", "fx-1"}));
    EXPECT_EQ(downloads().size(), 6u);
}

TEST_F(FrameEffectPacks, OnCellularNothingDownloadsUntilWiFiReturns) {
    path_->setCellular();
    auto manager = makeManager();
    manager->startBackgroundUpdate();
    ASSERT_TRUE(runUntil([&] { return manager->lastRequestSuc(); }));
    runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(downloads().empty());
    auto resources = manager->config()->objectForKeyAs<base::Dictionary>("resources");
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->count(), 6u);
    // A missing pack asked for on cellular gets no answer and no download.
    bool answered = false;
    manager->getEffect("2", 5, [&](const std::shared_ptr<QVFrameEffect>&) { answered = true; });
    runFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(answered);
    EXPECT_TRUE(downloads().empty());

    path_->setWiFi();
    path_->change();
    ASSERT_TRUE(runUntil([&] { return manager->loadedEffectCount() == 6; }, std::chrono::seconds(60)));
    EXPECT_EQ(codes().size(), 1u);  // no new request
}

TEST_F(FrameEffectPacks, AWiFiFlapNeverPutsTwoOperationsOnOneFolder) {
    // The stand-in holds every pack, so the first four are mid-download at the flap.
    ASSERT_EQ(post("__test/effects", R"({"hold":true})"), 200);
    auto manager = makeManager();
    manager->startBackgroundUpdate();
    ASSERT_TRUE(runUntil([&] { return downloads().size() >= 4; }, std::chrono::seconds(30)));
    EXPECT_EQ(manager->operationCount(), 6u);
    path_->setCellular();
    path_->change();
    runUntil([] { return false; }, std::chrono::milliseconds(1));
    path_->setWiFi();
    path_->change();
    runUntil([] { return false; }, std::chrono::milliseconds(1));
    // Gifts whose cancelled operation has not ended yet stay marked: nothing
    // new is queued for them, so there is never more than one per gift.
    EXPECT_LE(manager->operationCount(), 6u);
    ASSERT_EQ(post("__test/effects", R"({"hold":false})"), 200);
    ASSERT_TRUE(runUntil([&] { return manager->loadedEffectCount() == 6; }, std::chrono::seconds(60)));
    for (int gift : {2, 5, 8, 11, 14, 17}) EXPECT_NE(QVFrameEffect::initWithPath(packFolder(gift)), nullptr) << gift;
}

TEST_F(FrameEffectPacks, AnswersComeInTimeOrNotAtAll) {
    auto manager = makeManager();
    manager->startBackgroundUpdate();
    ASSERT_TRUE(runUntil([&] { return manager->loadedEffectCount() == 6; }, std::chrono::seconds(60)));

    // In memory: at once, each caller with its own copy.
    std::vector<std::shared_ptr<QVFrameEffect>> answers;
    manager->getEffect("5", 5, [&](const std::shared_ptr<QVFrameEffect>& e) { answers.push_back(e); });
    manager->getEffect("5", 5, [&](const std::shared_ptr<QVFrameEffect>& e) { answers.push_back(e); });
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }));
    EXPECT_NE(answers[0], answers[1]);
    answers[0]->setNum(3);
    EXPECT_EQ(answers[1]->num(), 0u);
    EXPECT_EQ(answers[0]->actors(), answers[1]->actors());

    // Unknown or empty ids: no answer.
    bool stray = false;
    manager->getEffect("999", 5, [&](const std::shared_ptr<QVFrameEffect>&) { stray = true; });
    manager->getEffect("", 5, [&](const std::shared_ptr<QVFrameEffect>&) { stray = true; });

    // Complete on disk but not in memory (a new manager): loaded and answered.
    manager_.reset();
    ASSERT_EQ(post("__test/fault", R"({"path":"v2/gift/show_resources","mode":"status","status":500,"count":1})"), 200);
    const auto asked = effects_testing::requestCount(standIn_->baseUrl(), "v2/gift/show_resources");
    manager = makeManager();
    manager->startBackgroundUpdate();  // fails: the stored list stays
    ASSERT_TRUE(runUntil([&] {
        return effects_testing::requestCount(standIn_->baseUrl(), "v2/gift/show_resources") > asked;
    }));
    runFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(manager->lastRequestSuc());
    std::shared_ptr<QVFrameEffect> fromDisk;
    manager->getEffect("2", 5, [&](const std::shared_ptr<QVFrameEffect>& e) { fromDisk = e; });
    ASSERT_TRUE(runUntil([&] { return fromDisk != nullptr; }));
    EXPECT_TRUE(manager->hasLoadedEffect("2"));

    // A download slower than the limit: no answer, but cached.
    fs::remove_all(packFolder(8));
    ASSERT_EQ(post("__test/effects", R"({"slowMs":700})"), 200);
    bool late = false;
    manager->getEffect("8", 0.5, [&](const std::shared_ptr<QVFrameEffect>&) { late = true; });
    ASSERT_TRUE(runUntil([&] { return manager->hasLoadedEffect("8"); }, std::chrono::seconds(30)));
    runFor(std::chrono::milliseconds(100));
    EXPECT_FALSE(late);
    EXPECT_FALSE(stray);

    // A new code from the server empties the memory cache.
    ASSERT_EQ(post("__test/effects", R"({"code":"fx-2","slowMs":0})"), 200);
    path_->setCellular();
    path_->change();
    ASSERT_TRUE(runUntil([&] { return manager->lastRequestSuc(); }));
    EXPECT_EQ(codes().back(), "fx-1");
    EXPECT_EQ(manager->loadedEffectCount(), 0u);
    auto code = manager->config()->objectForKeyAs<base::String>("code");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->utf8(), "fx-2");
}

TEST_F(FrameEffectPacks, APackThatFailsIsNotFetchedAgainBeforeItsBackoff) {
    base::ScopedVirtualClock clock;
    ASSERT_EQ(post("__test/effects", R"({"packs":{"5":"unloadable"}})"), 200);
    auto fetchesOf5 = [&] {
        std::size_t n = 0;
        for (const auto& d : downloads()) n += d.id == "5" ? 1 : 0;
        return n;
    };
    auto manager = makeManager();
    manager->startBackgroundUpdate();
    ASSERT_TRUE(runUntil([&] { return manager->loadedEffectCount() == 5 && manager->operationCount() == 0; },
                         std::chrono::seconds(60)));
    EXPECT_EQ(fetchesOf5(), 1u);
    EXPECT_FALSE(manager->hasLoadedEffect("5"));
    EXPECT_TRUE(manager->isBackingOff("5"));
    EXPECT_FALSE(fs::exists(packFolder(5)));
    // Every later chance to fetch (a return to Wi-Fi, a gift) finds it backing off.
    auto flap = [&] {
        path_->setCellular();
        manager->checkNetwork();
        path_->setWiFi();
        manager->checkNetwork();
    };
    for (int i = 0; i < 3; ++i) {
        flap();
        EXPECT_EQ(manager->operationCount(), 0u);
    }
    // Past the back-off it comes again; failing again doubles the wait.
    clock.advance(QVFrameEffectManager::kFirstBackoff + std::chrono::seconds(1));
    EXPECT_FALSE(manager->isBackingOff("5"));
    flap();
    ASSERT_TRUE(runUntil([&] { return manager->operationCount() == 0 && !manager->isDownloading("5"); },
                         std::chrono::seconds(30)));
    EXPECT_EQ(fetchesOf5(), 2u);
    clock.advance(QVFrameEffectManager::kFirstBackoff + std::chrono::seconds(1));
    EXPECT_TRUE(manager->isBackingOff("5"));
    flap();
    EXPECT_EQ(manager->operationCount(), 0u);
    // Once it passes and the pack is sound, a gift gets it.
    clock.advance(QVFrameEffectManager::kFirstBackoff);
    ASSERT_EQ(post("__test/effects", R"({"packs":{"5":"normal"}})"), 200);
    std::shared_ptr<QVFrameEffect> answer;
    manager->getEffect("5", 30, [&](const std::shared_ptr<QVFrameEffect>& e) { answer = e; });
    ASSERT_TRUE(runUntil([&] { return answer != nullptr; }, std::chrono::seconds(30)));
    EXPECT_EQ(fetchesOf5(), 3u);
    EXPECT_FALSE(manager->isBackingOff("5"));
}

TEST_F(FrameEffectPacks, ResourceListShapes) {
    struct Case {
        const char* list;
        std::size_t stored;  // resources kept (6 listed)
        bool replaced;       // the stored list was replaced
    } cases[] = {
        {"numeric-id", 6, true},  {"no-resources", 0, true}, {"wrong-kinds", 6, false}, {"no-link", 6, true},
        {"id-dotdot", 6, true},   {"time-dotdot", 6, true},  {"file-link", 6, true},    {"empty-data", 6, false},
    };
    path_->setCellular();  // the list only: no downloads
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // The stored list before: the normal one under code "fx-0".
        ASSERT_EQ(post("__test/effects", R"({"list":"normal","code":"fx-0"})"), 200);
        manager_.reset();
        auto first = makeManager();
        first->startBackgroundUpdate();
        ASSERT_TRUE(runUntil([&] { return first->lastRequestSuc(); }));
        manager_.reset();
        ASSERT_EQ(post("__test/effects", std::string(R"({"code":"fx-9","list":")") + c.list + "\"}"), 200);
        auto manager = makeManager();
        manager->startBackgroundUpdate();
        ASSERT_TRUE(runUntil([&] { return manager->lastRequestSuc(); }));
        auto config = manager->config();
        auto code = config->objectForKeyAs<base::String>("code");
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->utf8(), c.replaced ? "fx-9" : "fx-0");
        auto resources = config->objectForKeyAs<base::Dictionary>("resources");
        EXPECT_EQ(resources ? resources->count() : 0u, c.stored);
        if (resources && c.stored) {
            EXPECT_NE(resources->objectForKey("2"), nullptr);
            EXPECT_EQ(resources->objectForKey("../x"), nullptr);
            EXPECT_EQ(resources->objectForKey("20"), nullptr);
            EXPECT_EQ(resources->objectForKey("23"), nullptr);
            auto time = resources->objectForKeyAs<base::Dictionary>("2")->objectForKeyAs<base::String>("time");
            ASSERT_NE(time, nullptr);
            EXPECT_EQ(time->utf8(), "102");
        }
    }
    EXPECT_TRUE(downloads().empty());
    EXPECT_FALSE(fs::exists(QVFrameEffectManager::cacheFolder().parent_path() / "x"));
}

} // namespace
