#include "app/Room/GiftEffect/QVFrameEffect.h"

#include <fstream>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "app/Room/GiftEffect/QVFrameActor.h"
#include "platform/base/testing/TempFolder.h"

namespace {

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// One index element: frames `count`, frame size, coordinate base and points.
std::string element(const std::string& count, const std::string& width, const std::string& height,
                    const std::string& path, const std::string& extra = "") {
    return "{\"count\":" + count + ",\"width\":" + width + ",\"height\":" + height + ",\"path\":" + path + extra + "}";
}

std::string points(int n, const std::string& point = "{}") {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? "," : "") + point;
    return "[" + list + "]";
}

std::string path(const std::string& m, const std::string& w, const std::string& pointList) {
    return "{\"base\":{\"m\":" + m + ",\"w\":" + w + "},\"points\":" + pointList + "}";
}

TEST(QVFrameEffectTest, ActorFieldsFromTheIndex) {
    base::testing::TempFolder folder;
    const auto pack = folder / "7" / "5";
    writeText(pack / "_total_.json",
              "[" + element("3", "300", "150", path("750", "200", points(25))) + "," +
                  element("2", "150", "300",
                          path("750", "200", "[{\"x\":10,\"y\":20,\"al\":128,\"a\":255,\"s\":2,\"ag\":90,\"n\":500}]")) +
                  "]");
    auto effect = QVFrameEffect::initWithPath(pack);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->actors().size(), 2u);
    const auto& first = *effect->actors()[0];
    EXPECT_DOUBLE_EQ(first.totalTime(), 25 * 0.04);  // 25 points without "n": 1 s
    EXPECT_EQ(first.actorCoordinateSize(), (gfx::Size{200, 100}));
    EXPECT_DOUBLE_EQ(first.coordinateWidth(), 750);
    ASSERT_EQ(first.framePaths().size(), 3u);
    EXPECT_EQ(first.framePaths()[2], pack / "actor0" / "frame2.png");
    const auto& second = *effect->actors()[1];
    EXPECT_EQ(second.actorCoordinateSize(), (gfx::Size{100, 200}));
    const auto& p = second.points()[0];
    EXPECT_DOUBLE_EQ(p.position.x, 10);
    EXPECT_DOUBLE_EQ(p.position.y, 20);
    EXPECT_DOUBLE_EQ(p.alpha, 128.0 / 255);  // "al" wins over "a"
    EXPECT_DOUBLE_EQ(p.scale, 2);
    EXPECT_NEAR(p.rotate, std::numbers::pi / 2, 1e-6);
    EXPECT_DOUBLE_EQ(p.time, 0.5);
    EXPECT_EQ(second.framePaths()[0], pack / "actor1" / "frame0.png");
    EXPECT_DOUBLE_EQ(effect->totalTime(), 1.0);
    EXPECT_EQ(effect->num(), 0u);
    EXPECT_FALSE(effect->xSplite());
}

TEST(QVFrameEffectTest, LongestActorAndRecordedFolders) {
    base::testing::TempFolder folder;
    const auto pack = folder / "9" / "1";
    // Two actors of 1.2 s and 2.0 s; the second names folder 3 (a skipped folder shifts nothing).
    writeText(pack / "_total_.json",
              "[" + element("1", "10", "10", path("750", "100", points(1, "{\"n\":1200}")), ",\"actor\":0") + "," +
                  element("1", "10", "10", path("750", "100", points(2, "{\"n\":1000}")), ",\"actor\":3") + "]");
    auto effect = QVFrameEffect::initWithPath(pack);
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->totalTime(), 2.0);
    EXPECT_EQ(effect->actors()[1]->folderNumber(), 3u);
    EXPECT_EQ(effect->actors()[1]->framePaths()[0], pack / "actor3" / "frame0.png");
}

TEST(QVFrameEffectTest, CopiesShareActorsButNotTheCount) {
    base::testing::TempFolder folder;
    writeText(folder / "_total_.json", "[" + element("1", "10", "10", path("750", "100", points(1))) + "]");
    auto effect = QVFrameEffect::initWithPath(folder.path());
    ASSERT_NE(effect, nullptr);
    auto a = effect->copy();
    auto b = effect->copy();
    a->setNum(3);
    b->setNum(9);
    EXPECT_EQ(a->num(), 3u);
    EXPECT_EQ(b->num(), 9u);
    EXPECT_EQ(a->actors()[0], b->actors()[0]);
}

TEST(QVFrameEffectTest, UnusableIndexesLoadNothing) {
    const auto good = path("750", "100", points(1));
    struct Case {
        const char* name;
        std::string index;
    } cases[] = {
        {"count 0", "[" + element("0", "10", "10", good) + "]"},
        {"width 0.5", "[" + element("1", "0.5", "10", good) + "]"},
        {"empty array", "[]"},
        {"object", "{\"count\":1}"},
        {"not JSON", "[{"},
        {"no points", "[" + element("1", "10", "10", path("750", "100", "[]")) + "]"},
        {"m below 1", "[" + element("1", "10", "10", path("0.5", "100", points(1))) + "]"},
        {"frame over 4096 px", "[" + element("1", "4097", "10", good) + "]"},
        {"w over 100000", "[" + element("1", "10", "10", path("750", "100001", points(1))) + "]"},
        {"over 10000 points", "[" + element("1", "10", "10", path("750", "100", points(10001))) + "]"},
        {"actor over 60 s", "[" + element("1", "10", "10", path("750", "100", points(61, "{\"n\":1000}"))) + "]"},
        {"over 300 frames", "[" + element("301", "10", "10", good) + "]"},
        {"one bad of two", "[" + element("1", "10", "10", good) + "," + element("1", "10", "0", good) + "]"},
        {"actor folder beyond 16", "[" + element("1", "10", "10", good, ",\"actor\":16") + "]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base::testing::TempFolder folder;
        writeText(folder / "_total_.json", c.index);
        EXPECT_EQ(QVFrameEffect::initWithPath(folder.path()), nullptr);
    }
    base::testing::TempFolder empty;
    EXPECT_EQ(QVFrameEffect::initWithPath(empty.path()), nullptr);  // no index
    EXPECT_EQ(QVFrameEffect::initWithPath({}), nullptr);
}

TEST(QVFrameEffectTest, OffsetsFileBesideTheFolder) {
    struct Case {
        const char* text;
        bool xSet;
    } cases[] = {{"{\"xSplite\":0.1,\"ySplite\":-0.2}", true}, {"{\"xSplite\":\"0.1\"}", false}, {"[1]", false},
                 {"garbage", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        base::testing::TempFolder folder;
        const auto pack = folder / "7" / "5";
        writeText(pack / "_total_.json", "[" + element("1", "10", "10", path("750", "100", points(1))) + "]");
        writeText(folder / "7" / "5old", c.text);
        auto effect = QVFrameEffect::initWithPath(pack);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->xSplite().has_value(), c.xSet);
        if (c.xSet) {
            EXPECT_DOUBLE_EQ(*effect->xSplite(), 0.1);
            EXPECT_DOUBLE_EQ(*effect->ySplite(), -0.2);
        }
    }
}

} // namespace
