// Acceptance of the room API against the stand-in and its checking chat
// server: a signed-in viewer's chat line comes back as a broadcast, the chat
// server refuses what it must, gifts from the downloaded catalogue move the
// balance on both sides, administration by taps follows the stand-in's
// rights, the catalogue is fetched once and a second process only asks for
// its sign, a hostile badge pack stays in its folder, and the room
// benchmark prints both of its ratios.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Managers/LiveHouseUserManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Room/Managers/RMRequestManager.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using room_actions_testing::control;
using room_actions_testing::state;
using room_actions_testing::standInCoins;
using room_actions_testing::localCoins;
using room_actions_testing::enterRoom;
using room_actions_testing::leaveRoom;
using room_actions_testing::Outcome;
using testing_support::runUntil;

// What the second process is told: where the data folder and the stand-in
// are, and how many sign requests the stand-in had counted before it.
constexpr const char* kAcceptanceChildRoot = "QV_ROOM_ACCEPTANCE_ROOT";
constexpr const char* kAcceptanceChildApi = "QV_ROOM_ACCEPTANCE_API";
constexpr const char* kAcceptanceChildSigns = "QV_ROOM_ACCEPTANCE_SIGNS";

// A stand-in hook by plain address (the second process has no session).
base::ObjectPtr acceptanceHook(const std::string& url, std::uint32_t type = kQVRequestTypeGet) {
    base::ObjectPtr result;
    bool done = false;
    auto request = BaseRequest::create(url, nullptr, type,
                                       [&](const base::ObjectPtr&, const base::ObjectPtr& data,
                                           const std::optional<base::Error>&) { result = data, done = true; });
    request->run();
    EXPECT_TRUE(runUntil([&] { return done; })) << url;
    return result;
}

std::int64_t acceptanceRequestCount(const std::string& api, const std::string& path) {
    return longLongForKey(ModelValueDictionary(acceptanceHook(api + "__test/gifts/requests?path=" + path)), "count", -1);
}

std::set<std::string> acceptanceFilesUnder(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_directory()) names.insert(fs::relative(it->path(), folder).string());
    }
    return names;
}

class RoomApiAcceptance : public room_actions_testing::StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        UserGlobalSetting::setCurrentGiftSign(nullptr);
        ui::AlertCenter::shared().reset();
    }
    void TearDown() override {
        if (subscriber_) removeAllMessages(*subscriber_);
        leaveRoom();
        if (menu_) menu_->cancelCurrentManagement();
        ui::AlertCenter::shared().reset();
        if (window_) window_->setHidden(true);
        StandInRoomTest::TearDown();
    }

    std::int64_t requests(const std::string& path) const { return acceptanceRequestCount(standIn_->baseUrl(), path); }
    static std::string storedGiftSign() {
        auto sign = UserGlobalSetting::currentGiftSign();
        return sign ? sign->utf8() : "<none>";
    }
    void downloadCatalogue(const std::string& sign) {
        ASSERT_TRUE(session_->hook("__test/gifts/catalogue?mode=normal&sign=" + sign, kQVRequestTypePost));
        GiftCacheManager::shareInstance().checkGiftConfigure();
        ASSERT_TRUE(runUntil([&] { return storedGiftSign() == sign; }));
    }

    // ---- the administration menu, offscreen, by taps on the virtual clock ----
    void openMenu(base::ScopedVirtualClock& clock, const std::string& uid, const std::string& name,
                  std::uint64_t rights) {
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        menu_ = std::make_shared<LiveHouseUserManager>();
        menu_->startMenuWithUser(uid, name, "30001", rights);
        ASSERT_TRUE(waitFor(clock, [&] { return !buttonTitles().empty(); }));
        settle(clock);
    }
    static void settle(base::ScopedVirtualClock& clock) { room_actions_testing::runFrames(clock, 400ms); }
    static std::vector<std::string> buttonTitles() { return room_actions_testing::alertButtonTitles(); }
    bool windowShows(const std::string& text) const { return room_actions_testing::showsText(window_, text); }
    // Replies arrive in real time; animations move on the virtual clock.
    static bool waitFor(base::ScopedVirtualClock& clock, const std::function<bool()>& done) {
        return runUntil([&] {
            clock.advance(16ms);
            return done();
        });
    }
    static void tap(base::ScopedVirtualClock& clock, const std::string& text) {
        room_actions_testing::tapAlertButton(clock, text);
    }
    std::int64_t standInStatus(const std::string& uid, const std::string& key) const {
        auto status = qv_objectForKey<base::Dictionary>(ModelValueDictionary(state(*session_, uid, "30001")), "status");
        return status ? longLongForKey(ModelValueDictionary(status), key, -1) : -1;
    }
    bool standInRecordedKick(const std::string& uid, std::int64_t seconds) const {
        auto actions = qv_objectForKey<base::Array>(ModelValueDictionary(state(*session_, uid, "30001")), "actions");
        if (!actions) return false;
        for (const auto& entry : *actions) {
            const ModelValueDictionary values(entry);
            auto action = stringForKey(values, "action");
            if (action && action->utf8().ends_with("v1/room/kick_out") && longLongForKey(values, "t", 0) == seconds) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<base::Object> subscriber_ = std::make_shared<base::Object>();
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<LiveHouseUserManager> menu_;
};

TEST_F(RoomApiAcceptance, AViewerChatsAndGivesInAShowRoom) {
    downloadCatalogue("gift-sign-acceptance");
    session_->signInAs("10231");
    control(*session_, "balance?uid=10231&coins=1000");
    ASSERT_TRUE(enterRoom("20001", 0));
    std::vector<std::string> heard;
    addMessageNames(*subscriber_, {kRMMessageChat}, [&](const std::shared_ptr<RMMessage>& m) {
        heard.push_back(m->object ? m->object->description() : std::string());
    });

    // A line comes back as the room's broadcast.
    ASSERT_TRUE(run([](auto d, auto f) { return RMRequestManager::sendChatMessage("大家晚上好", false, d, f); }).succeeded);
    ASSERT_TRUE(runUntil([&] { return !heard.empty(); }));
    EXPECT_NE(heard.front().find("大家晚上好"), std::string::npos) << heard.front();

    // 51 characters are refused.
    std::string tooLong;
    for (int i = 0; i < 51; ++i) tooLong += "字";
    EXPECT_EQ(run([&](auto d, auto f) { return RMRequestManager::sendChatMessage(tooLong, false, d, f); }).message(),
              "留言不能超过50个字");

    // 100 × 3 from the downloaded catalogue lowers the balance by 300, hands
    // the catalogue's gift on, and the next profile agrees.
    std::shared_ptr<GiftObject> handedOn;
    ASSERT_TRUE(run([&](auto d, auto f) {
                    return RMRequestManager::sendGift("10", 3, "10001",
                                                      [&handedOn, d](const base::ObjectPtr& gift) {
                                                          handedOn = base::as<GiftObject>(gift);
                                                          d();
                                                      },
                                                      f);
                }).succeeded);
    ASSERT_TRUE(handedOn);
    EXPECT_EQ(handedOn->giftId->utf8(), "10");
    EXPECT_EQ(handedOn->giftPrice, 100);
    EXPECT_EQ(localCoins(), 700);
    EXPECT_EQ(standInCoins(*session_, "10231"), 700);
    QVApp::sharedApp().currentUser()->setCoins(0);
    bool profiled = false;
    LiveHouseRequestManager::getShowProfile(
        "20001", [&](const std::shared_ptr<RoomObject>&) { profiled = true; }, [&](const base::Error&) { profiled = true; });
    ASSERT_TRUE(runUntil([&] { return profiled; }));
    EXPECT_EQ(localCoins(), 700);

    // Beyond the balance: refused, and nothing changes on either side.
    Outcome tooDear = run([](auto d, auto f) {
        return RMRequestManager::sendGift("10", 8, "10001", [d](const base::ObjectPtr&) { d(); }, f);
    });
    EXPECT_FALSE(tooDear.succeeded);
    EXPECT_FALSE(tooDear.message().empty());
    EXPECT_EQ(localCoins(), 700);
    EXPECT_EQ(standInCoins(*session_, "10231"), 700);
}

TEST_F(RoomApiAcceptance, AnAdministratorWithAllRightsKicksASilencedLevel2AdministratorForAMonth) {
    session_->signInAs("10221");  // super administrator, rights 15
    ASSERT_TRUE(control(*session_, "status?rid=30001&uid=10212&ban=1&kickout=0"));
    base::ScopedVirtualClock clock;
    openMenu(clock, "10212", "二级管理员", 15);
    EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"设为Lv1管理员", "解除管理员", "取消禁言", "踢出", "全站踢出", "取消"}));
    tap(clock, "踢出");
    tap(clock, "踢出1月");
    ASSERT_TRUE(waitFor(clock, [&] { return windowShows("已踢出，该用户已由客服审核"); }));
    EXPECT_EQ(standInStatus("10212", "kickout"), 1);
    EXPECT_TRUE(standInRecordedKick("10212", 2592000));
}

TEST_F(RoomApiAcceptance, ALevel1AdministratorsKickOfTheAnchorIsRefused) {
    session_->signInAs("10211");  // level-1 administrator, rights 3
    ASSERT_TRUE(control(*session_, "status?rid=30001&uid=10201&kickout=0"));
    base::ScopedVirtualClock clock;
    openMenu(clock, "10201", "乐队主唱阿木", 3);
    tap(clock, "踢出");
    tap(clock, "踢出1小时");
    ASSERT_TRUE(waitFor(clock, [&] { return windowShows("不能对主播进行操作"); }));
    EXPECT_EQ(standInStatus("10201", "kickout"), 0);
    EXPECT_FALSE(standInRecordedKick("10201", 3600));
}

TEST_F(RoomApiAcceptance, TheCatalogueDownloadsOnceAndASecondProcessOnlyAsksForItsSign) {
    const auto fetchesBefore = requests("v2/gift/get");
    downloadCatalogue("gift-sign-two-processes");
    EXPECT_EQ(requests("v2/gift/get"), fetchesBefore + 1);
    base::UserDefaults::standard().synchronize();

    // The same test binary, run as a second process on the same data folder.
    const auto signsBefore = requests("v2/gift/sign");
    std::vector<std::string> settings = {
        std::string(kAcceptanceChildRoot) + "=" + base::AppFolders::dataRoot().string(),
        std::string(kAcceptanceChildApi) + "=" + standIn_->baseUrl(),
        std::string(kAcceptanceChildSigns) + "=" + std::to_string(signsBefore)};
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
    for (auto& setting : settings) environment.push_back(setting.data());
    environment.push_back(nullptr);
    std::string program = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=RoomApiAcceptanceSecondProcess.*";
    std::string quiet = "--gtest_brief=1";
    char* arguments[] = {program.data(), filter.data(), quiet.data(), nullptr};
    // Its verdict is read from its output: the process may be reaped for us.
    const fs::path report = base::AppFolders::dataRoot().parent_path() / "second-process.txt";
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    ASSERT_TRUE(runUntil([&] { return ::waitpid(child, nullptr, WNOHANG) == child || ::kill(child, 0) != 0; }, 60s));
    std::ifstream in(report);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;

    EXPECT_EQ(requests("v2/gift/sign"), signsBefore + 1);
    EXPECT_EQ(requests("v2/gift/get"), fetchesBefore + 1);
}

TEST_F(RoomApiAcceptance, AHostileBadgePackWritesNothingOutsideItsFolder) {
    ASSERT_TRUE(session_->hook("__test/gifts/level_pack?kind=user&sign=user-hostile&mode=hostile", kQVRequestTypePost));
    const auto documents = ToolsHelper::documentPath();
    const auto dataRoot = base::AppFolders::dataRoot();
    const auto before = acceptanceFilesUnder(dataRoot);
    std::optional<bool> installed;
    LevelImageManager::checkLevelImageByType(1, [&](bool done) { installed = done; });
    ASSERT_TRUE(runUntil([&] { return installed.has_value(); }));
    const auto packFolder = fs::relative(documents / "LevelResouceImage" / "user", dataRoot).string() + "/";
    for (const auto& name : acceptanceFilesUnder(dataRoot)) {
        if (before.count(name)) continue;
        // New files only in the kind's folder (and the downloaded pack beside it).
        bool inPackFolder = name.rfind(packFolder, 0) == 0;
        bool isPack = name == fs::relative(documents / "LevelResouceImage" / "user.zip", dataRoot).string();
        bool isPreference = name.find("Preferences") != std::string::npos;
        EXPECT_TRUE(inPackFolder || isPack || isPreference) << name;
    }
    EXPECT_FALSE(fs::exists(dataRoot.parent_path() / "escaped.png"));
    EXPECT_FALSE(fs::exists(dataRoot.parent_path() / "outside.png"));
    EXPECT_FALSE(fs::exists("/tmp/quenvar-absolute.png"));
    ASSERT_TRUE(session_->hook("__test/gifts/level_pack?kind=user&mode=flat", kQVRequestTypePost));
}

#ifdef QV_BENCH_ROOM_PATH
TEST_F(RoomApiAcceptance, TheRoomBenchmarkPrintsBothRatios) {
    std::string command = std::string("'") + QV_BENCH_ROOM_PATH + "' --quick 2>&1";
    FILE* bench = ::popen(command.c_str(), "r");
    ASSERT_TRUE(bench);
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, bench)) output += buffer;
    ASSERT_EQ(::pclose(bench), 0) << output;
    for (const char* name : {"gift_lookup_vs_rapidjson", "room_action_rtt_vs_node"}) {
        std::smatch match;
        ASSERT_TRUE(std::regex_search(output, match, std::regex(std::string("RATIO ") + name + " ([0-9.]+)\n")))
            << name << "\n" << output;
        double ratio = std::stod(match[1]);
        EXPECT_TRUE(std::isfinite(ratio) && ratio > 0) << name << " " << ratio;
    }
}
#endif

// The second process of the catalogue test: a fresh process on the data
// folder the first one filled runs the start-up check, then waits until the
// stand-in has counted its sign request. Skipped when run on its own.
TEST(RoomApiAcceptanceSecondProcess, ChecksTheStoredSign) {
    const char* root = std::getenv(kAcceptanceChildRoot);
    const char* api = std::getenv(kAcceptanceChildApi);
    const char* signs = std::getenv(kAcceptanceChildSigns);
    if (!root || !api || !signs) GTEST_SKIP() << "run by TheCatalogueDownloadsOnceAndASecondProcessOnlyAsksForItsSign";
    base::AppFolders::setDataRoot(root);
    AppConfig::setApiUrlOverride(api);
    auto storedSign = UserGlobalSetting::currentGiftSign();
    ASSERT_TRUE(storedSign);
    ASSERT_EQ(storedSign->utf8(), "gift-sign-two-processes");
    ASSERT_TRUE(GiftCacheManager::shareInstance().getGiftObjectForkey("10"));
    GiftCacheManager::shareInstance().checkGiftConfigure();
    const std::int64_t before = std::atoll(signs);
    ASSERT_TRUE(runUntil([&] { return acceptanceRequestCount(api, "v2/gift/sign") > before; }));
    // A catalogue fetch would have gone out on the sign's reply, before this
    // round trip's own request.
    acceptanceRequestCount(api, "v2/gift/get");
    AppConfig::setApiUrlOverride("");
}

} // namespace
