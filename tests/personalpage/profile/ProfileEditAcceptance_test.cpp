// Profile editing as a user meets it in the headless app against the
// stand-in: 看客老王 opens his own page by a link, reaches "个人资料" by
// "编辑资料" and edits his name, signature, gender, birthday and city, saves
// his avatar into the photo library and meets a too long name; 观众乙 walks
// from Discover through 星光小鹿's room and her card to her page and profile,
// where nothing but the avatar acts. The test acts between the script's
// steps, paced by the screenshots it writes.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/HeadlessAppTest.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

class ProfileEditAcceptance : public testing_support::HeadlessAppTest {
protected:
    ProfileEditAcceptance() : HeadlessAppTest("qv-profileedit") {}
    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        post("__test/shell/switches", R"({"versionCheck":{"tactics":0}})");
    }
    // QV_PROFILEEDIT_SHOTS=DIR keeps the screenshots there, to look at by eye.
    void TearDown() override {
        post("__test/shell/switches", "{}");
        testing_support::keepShots("QV_PROFILEEDIT_SHOTS", folder_.path(), {".png", ".json", ".log"});
    }
    base::ObjectPtr post(const std::string& path, const std::string& json) const {
        return links_testing::linksPostJson(standIn_->baseUrl(), path, json);
    }
    base::ObjectPtr hook(const std::string& path) const {
        testing_support::StandInSession session(*standIn_);
        return session.hook(path);
    }
    // The run's picture library is a folder of the test's.
    pid_t startScript(const std::filesystem::path& home, const std::string& name, const std::string& script) {
        auto arguments = statsAndHosts();
        std::filesystem::create_directories(photos(name));
        arguments.insert(arguments.end(), {"--photo-library", photos(name).string()});
        return startNamedScript(QV_QUENVAR_PATH, home, name, script, arguments);
    }
    std::filesystem::path photos(const std::string& name) const { return folder_.path() / (name + "-photos"); }
    int openUrl(const std::filesystem::path& home, const std::string& url) {
        return testing_support::waitForExit(testing_support::startWithLog(
            QV_QUENVAR_PATH, {"--home", home.string(), "--open-url", url}, folder_.path() / "open-url.log"));
    }
    // Each recorded edit `action` by `uid`: whether it was taken and the value of `key` sent.
    struct Edit {
        bool taken = false;
        std::string value;
    };
    std::vector<Edit> edits(const std::string& action, const std::string& uid, const std::string& key) const {
        std::vector<Edit> out;
        auto state = base::as<base::Dictionary>(hook("__test/room/state"));
        auto list = state ? state->objectForKeyAs<base::Array>("actions") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
            auto name = entry ? entry->objectForKeyAs<base::String>("action") : nullptr;
            auto by = entry ? entry->objectForKeyAs<base::Number>("by") : nullptr;
            if (!name || name->utf8() != action || !by || std::to_string(by->longLongValue()) != uid) continue;
            auto query = entry->objectForKeyAs<base::Dictionary>("query");
            auto value = query ? query->objectForKeyAs<base::String>(key) : nullptr;
            auto taken = entry->objectForKeyAs<base::Number>("taken");
            out.push_back({taken && taken->boolValue(), value ? value->utf8() : std::string()});
        }
        return out;
    }
    std::string dumpOf(const std::string& name) const { return testing_support::readTextFile(shot(name)); }
    // The entry record the stand-in answers for `uid`, asked as `uid`.
    std::shared_ptr<QVFGEnterInfo> enterRecord(const std::string& uid) const {
        testing_support::StandInSession session(*standIn_);
        session.signInAs(uid);
        std::shared_ptr<QVFGEnterInfo> record;
        bool done = false;
        QVFansGroupRequestManager::getEnterInfo(
            uid,
            [&](const std::shared_ptr<QVFGEnterInfo>& info) {
                record = info;
                done = true;
            },
            [&](const base::Error&) { done = true; });
        EXPECT_TRUE(testing_support::runUntil([&] { return done; }, 60s));
        return record;
    }
    std::size_t picturesIn(const std::filesystem::path& folder) const {
        std::size_t count = 0;
        if (!std::filesystem::exists(folder)) return 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            count += entry.path().extension() == ".png";
        return count;
    }
    // The first view of a dump whose text is `text` (depth first), or null.
    static std::shared_ptr<base::Dictionary> viewWithText(const base::ObjectPtr& node, const std::string& text) {
        if (auto list = base::as<base::Array>(node)) {
            for (std::size_t i = 0; i < list->count(); ++i)
                if (auto found = viewWithText(list->objectAtIndex(i), text)) return found;
            return nullptr;
        }
        auto view = base::as<base::Dictionary>(node);
        if (!view) return nullptr;
        auto shown = view->objectForKeyAs<base::String>("text");
        if (shown && shown->utf8() == text) return view;
        return viewWithText(view->objectForKey("subviews"), text);
    }
    std::shared_ptr<base::Dictionary> viewIn(const std::string& dump, const std::string& text) const {
        auto tree = base::Json::parse(dumpOf(dump));
        return tree.ok() ? viewWithText(*tree, text) : nullptr;
    }
    // The text right of the row title `title` in a dump (the row's value), "" when none.
    std::string rowValue(const std::string& dump, const std::string& title) const {
        auto tree = base::Json::parse(dumpOf(dump));
        if (!tree.ok()) return {};
        std::vector<std::pair<double, std::string>> sameLine;
        double y = -1;
        collectTexts(*tree, [&](double x, double top, const std::string& text) {
            if (text == title && y < 0) y = top;
            sameLine.emplace_back(x + top * 10000, text);
        });
        std::string value;
        double best = 1e12;
        collectTexts(*tree, [&](double x, double top, const std::string& text) {
            if (y >= 0 && std::abs(top - y) < 12 && x > 100 && x < best) {
                best = x;
                value = text;
            }
        });
        return value;
    }
    template <typename Visit>
    static void collectTexts(const base::ObjectPtr& node, const Visit& visit) {
        if (auto list = base::as<base::Array>(node)) {
            for (std::size_t i = 0; i < list->count(); ++i) collectTexts(list->objectAtIndex(i), visit);
            return;
        }
        auto view = base::as<base::Dictionary>(node);
        if (!view) return;
        auto shown = view->objectForKeyAs<base::String>("text");
        auto frame = view->objectForKeyAs<base::Array>("frame");
        if (shown && frame && frame->count() == 4) {
            auto x = base::as<base::Number>(frame->objectAtIndex(0));
            auto y = base::as<base::Number>(frame->objectAtIndex(1));
            auto h = base::as<base::Number>(frame->objectAtIndex(3));
            if (x && y && h) visit(x->doubleValue(), y->doubleValue() + h->doubleValue() / 2, shown->utf8());
        }
        collectTexts(view->objectForKey("subviews"), visit);
    }
    static bool isEnabled(const std::shared_ptr<base::Dictionary>& view) {
        auto enabled = view ? view->objectForKeyAs<base::Number>("enabled") : nullptr;
        return enabled && enabled->boolValue();
    }
};

constexpr const char* kBack = "tap 22 42";
constexpr const char* kBarMore = "tap 350 42";

} // namespace

TEST_F(ProfileEditAcceptance, HisOwnProfileEditedFromHisPage) {
    const auto home = signedInHome("10101", "wang");
    const auto s = [&](const std::string& name) { return shotPath(name); };
    const std::string step = "wait 1\nsettle\n";
    const std::string sheetStep = "wait 0.5\nsettle\n";
    const pid_t wang = startScript(
        home, "wang",
        "wait 2\nsettle\nscreenshot " + s("00-start.png") + "\n"
        "await \"编辑资料\" 90\n" + step + "screenshot " + s("01-page.png") + "\n"
        "tap \"编辑资料\"\nawait \"个人资料\" 30\n" + step + "screenshot " + s("02-profile.png") + "\ndump " + s("02-profile.json") + "\n"
        // The name.
        "tap \"昵称\"\n" + step + "key select-all\ntype \"老王看直播\"\n" + step +
        "screenshot " + s("03-name.png") + "\ntap \"保存\"\nawait \"UID\" 60\n" + step + "expect \"老王看直播\"\n"
        // The signature.
        "tap \"签名\"\n" + step + "key select-all\ntype \"今晚也来\"\n" + step +
        "screenshot " + s("04-sign.png") + "\ntap \"完成\"\nawait \"UID\" 60\n" + step + "expect \"今晚也来\"\n"
        // Gender, birthday (the year wheel dragged) and city (both wheels turned).
        "tap \"性别\"\n" + step + "expect \"选择性别\"\nscreenshot " + s("05-gender.png") + "\ntap \"女\"\n" + step +
        "tap \"生日\"\n" + sheetStep + "drag 62 530 62 640 0.3\n" + step + "screenshot " + s("06-birthday.png") + "\n"
        "tap \"确定\"\n" + step + step +
        "tap \"城市\"\n" + sheetStep + "drag 94 620 94 500 0.3\n" + step + "drag 281 620 281 560 0.3\n" + step +
        "screenshot " + s("07-city.png") + "\ntap \"确定\"\n" + step + step +
        "screenshot " + s("08-edited.png") + "\ndump " + s("08-edited.json") + "\n"
        // The avatar, saved into the photo library.
        "tap \"编辑头像\"\nawait \"个人头像\" 30\n" + step + "screenshot " + s("09-avatar.png") + "\n" + kBarMore + "\n" +
        step + "screenshot " + s("10-avatar-menu.png") + "\nexpect \"更改头像\"\n"
        "tap \"保存图片\"\nawait \"保存成功\" 30\nscreenshot " + s("11-saved.png") + "\nwait 3\nsettle\n" + kBack +
        "\nawait \"UID\" 30\n" + step +
        // A name too long.
        "tap \"昵称\"\n" + step + "key select-all\ntype \"一二三四五六七八\"\n" + step +
        "expect \"输入过长\"\nscreenshot " + s("12-too-long.png") + "\ndump " + s("12-too-long.json") + "\n"
        "tap \"取消\"\n" + step +
        // Back on his page.
        kBack + "\nawait \"编辑资料\" 30\nwait 2\nsettle\nscreenshot " + s("13-page.png") + "\ndump " + s("13-page.json") + "\n");
    ASSERT_TRUE(testing_support::awaitFile(shot("00-start.png"), 120s, wang)) << log("wang");
    EXPECT_EQ(openUrl(home, "qv://someonepage/10101"), 0) << testing_support::readTextFile(shot("open-url.log"));
    ASSERT_EQ(finish(wang), 0) << log("wang");

    // Each edit reached the stand-in once with what was chosen, and the stand-in holds it.
    const auto names = edits("v1/user/change_name", "10101", "nickName");
    ASSERT_EQ(names.size(), 1u) << "the too long name is never sent";
    EXPECT_TRUE(names[0].taken);
    EXPECT_EQ(names[0].value, "老王看直播");
    const auto signs = edits("v1/user/set_sign", "10101", "sign");
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].value, "今晚也来");
    const auto genders = edits("v1/user/set_gender", "10101", "gender");
    ASSERT_EQ(genders.size(), 1u);
    EXPECT_EQ(genders[0].value, "1");
    const auto births = edits("v1/user/set_birth", "10101", "birthStr");
    ASSERT_EQ(births.size(), 1u);
    EXPECT_TRUE(births[0].taken);
    const std::string shownBefore = rowValue("02-profile.json", "生日");
    ASSERT_EQ(shownBefore.size(), 10u) << shownBefore;
    EXPECT_LT(births[0].value, shownBefore) << "the year wheel was dragged to earlier years";
    EXPECT_EQ(births[0].value.substr(4), shownBefore.substr(4)) << "month and day as they were";
    const auto cities = edits("v1/user/set_city", "10101", "city");
    ASSERT_EQ(cities.size(), 1u);
    EXPECT_TRUE(cities[0].taken);
    const auto record = enterRecord("10101");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->nickName.value_or(""), "老王看直播");
    EXPECT_EQ(record->signature.value_or(""), "今晚也来");
    EXPECT_EQ(record->gender, 1);
    EXPECT_EQ(record->cityID.value_or(""), cities[0].value);
    // The rows show what was sent.
    EXPECT_EQ(rowValue("08-edited.json", "生日"), births[0].value);
    EXPECT_NE(rowValue("08-edited.json", "城市"), "添加你的城市");
    EXPECT_EQ(rowValue("08-edited.json", "性别"), "女");
    // The picture is in the library; the too long name left "保存" off.
    EXPECT_EQ(picturesIn(photos("wang") / "Camera Roll"), 1u);
    auto save = viewIn("12-too-long.json", "保存");
    ASSERT_TRUE(save);
    EXPECT_FALSE(isEnabled(save));
    EXPECT_EQ(rowValue("08-edited.json", "签名"), "今晚也来");
    // His page's title shows the new name whole (his own page shows no signature).
    EXPECT_TRUE(viewIn("13-page.json", "老王看直播"));
}

TEST_F(ProfileEditAcceptance, AnotherUsersProfileOnlyShowsItself) {
    const auto home = signedInHome("10232", "yi");
    const auto s = [&](const std::string& name) { return shotPath(name); };
    const std::string step = "wait 1\nsettle\n";
    const pid_t yi = startScript(
        home, "yi",
        // Discover, her room, her avatar's card and "去主页".
        "wait 2\nsettle\nawait \"星光小鹿\" 90\n" + step + "tap \"星光小鹿\"\nawait \"1521\" 60\n" + step +
        "screenshot " + s("20-room.png") + "\ntap 26 42\nawait \"去主页\" 60\n" + step + "screenshot " + s("21-card.png") +
        "\ntap \"去主页\"\nawait \"每晚八点 电台见\" 90\n" + step + "screenshot " + s("22-her-page.png") + "\n"
        "tap \"每晚八点 电台见\"\nawait \"个人资料\" 30\n" + step + "screenshot " + s("23-her-profile.png") + "\n"
        "dump " + s("23-her-profile.json") + "\n"
        "expect-no \"手机\"\nexpect \"首次开播\"\nexpect \"查看头像\"\n"
        // Her rows do nothing.
        "tap \"昵称\"\n" + step + "tap \"性别\"\n" + step + "tap \"生日\"\n" + step + "tap \"城市\"\n" + step +
        "tap \"签名\"\n" + step + "expect \"个人资料\"\nexpect-no \"选择性别\"\nexpect-no \"确定\"\n"
        "screenshot " + s("24-rows-tapped.png") + "\n"
        // Her avatar can be saved, not changed.
        "tap \"查看头像\"\nawait \"个人头像\" 30\n" + step + kBarMore + "\n" + step +
        "screenshot " + s("25-her-avatar.png") + "\nexpect \"保存图片\"\nexpect-no \"更改头像\"\ntap \"取消\"\n" + step);
    ASSERT_EQ(finish(yi), 0) << log("yi");
    EXPECT_EQ(rowValue("23-her-profile.json", "首次开播"), "2015-06-01");
    EXPECT_EQ(rowValue("23-her-profile.json", "城市"), "暂无城市");
    for (const char* action : {"v1/user/change_name", "v1/user/set_sign", "v1/user/set_gender", "v1/user/set_birth",
                               "v1/user/set_city"})
        EXPECT_TRUE(edits(action, "10232", "userId").empty()) << action;
}

