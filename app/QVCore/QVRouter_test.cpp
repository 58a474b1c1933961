#include "app/QVCore/QVRouter.h"

#include <gtest/gtest.h>

#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "platform/base/Block.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"

namespace {

using RouterCall = RecordingAppNavigator::Call;

class QVRouterTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        QVRouter::resetForTesting();
        QVApp::sharedApp().setNavigator(navigator_);
    }
    void TearDown() override {
        QVRouter::resetForTesting();
        CoreTestEnvironment::TearDown();
    }

    // Registers a pattern whose handler keeps the parameters it got.
    void keepParameters(const std::string& pattern) {
        QVRouter::registerURLPattern(pattern, [this](const QVRouter::Parameters& parameters) { seen_ = parameters; });
    }
    std::string seenValue(std::string_view key) const {
        auto text = seen_ ? seen_->objectForKeyAs<base::String>(key) : nullptr;
        return text ? text->utf8() : "<none>";
    }

    std::shared_ptr<RecordingAppNavigator> navigator_ = std::make_shared<RecordingAppNavigator>();
    QVRouter::Parameters seen_;
};

TEST_F(QVRouterTest, AppLinksReachTheNavigator) {
    struct Case {
        std::string link;
        std::vector<RouterCall> expected;
    };
    const std::vector<Case> cases = {
        {"qv://room/123?rt=8", {{"navToRoom", {"123", "8", ""}}}},
        {"quenvar://room/123", {{"navToRoomWithRoomID", {"123", "", "NO"}}}},
        {"qv://room/123?rt=", {{"navToRoomWithRoomID", {"123", "", "NO"}}}},
        {"qv://room/1?roomID=2", {{"navToRoomWithRoomID", {"2", "", "NO"}}}},
        {"qv://room/1?roomID=2&rt=8", {{"navToRoom", {"2", "8", ""}}}},
        {"qv://room/5?isLiveHouse=1&rt=3", {{"navToRoom", {"5", "3", ""}}}},
        {"qv://home/extra/parts", {{"switchToHomeTab", {"0"}}}},
        {"quenvar://activity/home", {{"switchToHomeTab", {"0"}}}},
        {"qv://fanswall/31", {{"navToUserPage", {"31"}}}},
        {"qv://someonepage/77?a=1&b=2=3", {{"navToUserPage", {"77"}}}},
        {"https://a.b", {{"navToWebURL", {"https://a.b", "0"}}}},
        {"http://127.0.0.1/h5/page.html?x=1", {{"navToWebURL", {"http://127.0.0.1/h5/page.html?x=1", "0"}}}},
        {"https://x", {}},
        {"QV://home", {}},
        {"qv://nowhere/1", {}},
        {"qv://room", {}},
        {"qv://", {}},
        {"qv://room/5?back=http://other/x", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        navigator_->clear();
        QVRouter::openURL(c.link);
        EXPECT_EQ(navigator_->calls(), c.expected) << c.link;
    }
}

TEST_F(QVRouterTest, CoverAndJumpFlagTravelInTheUserInfo) {
    QVRouter::openURL("qv://room/123?rt=8", std::string("http://covers/1.jpg"));
    QVRouter::openURL("qv://room/123?rt=8", std::nullopt, true);
    std::vector<RouterCall> expected = {{"navToRoom", {"123", "8", "http://covers/1.jpg"}},
                                        {"navToRoomWithRoomID", {"123", "", "YES"}}};
    EXPECT_EQ(navigator_->calls(), expected);
}

TEST_F(QVRouterTest, QueryItemsCannotTakeTheHandlersOrTheRoutersOwnEntries) {
    keepParameters("test://page/:userID");
    // A "block" item is only a value, both on a node with a handler and on one without.
    QVRouter::openURL("test://page/4?block=x&QVRouterParameterURL=evil&QVRouterParameterUserInfo=u");
    EXPECT_EQ(seenValue("block"), "x");
    EXPECT_EQ(seenValue(kQVRouterParameterURL), "test://page/4?block=x&QVRouterParameterURL=evil&QVRouterParameterUserInfo=u");
    EXPECT_EQ(seenValue(kQVRouterParameterUserInfo), "u");  // no user info was given
    seen_ = nullptr;
    QVRouter::openURL("test://page?block=x");
    QVRouter::openURL("qv://room?block=x");
    EXPECT_EQ(seen_, nullptr);
    EXPECT_TRUE(navigator_->calls().empty());

    auto info = base::MutableDictionary::make();
    info->setObjectForKey(base::String::make("i"), "k");
    QVRouter::openURL("test://page/4?QVRouterParameterUserInfo=u", info, [](const base::ObjectPtr&) {});
    ASSERT_NE(seen_, nullptr);
    auto kept = seen_->objectForKeyAs<base::Dictionary>(kQVRouterParameterUserInfo);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->objectForKeyAs<base::String>("k")->utf8(), "i");
    EXPECT_NE(seen_->objectForKeyAs<base::Block>(kQVRouterParameterCompletion), nullptr);
}

TEST_F(QVRouterTest, ParametersAreGatheredAndUnescaped) {
    keepParameters("test://page/:userID");
    QVRouter::openURL("test://page/77?a=1&b=2=3&a=4&title=你好 世界&c");
    EXPECT_EQ(seenValue("userID"), "77");
    EXPECT_EQ(seenValue("a"), "4");  // a later item replaces an earlier one
    EXPECT_EQ(seenValue("b"), "2");
    EXPECT_EQ(seenValue("title"), "你好 世界");
    EXPECT_EQ(seenValue("c"), "<none>");

    keepParameters("test://doc/:id.html");
    QVRouter::openURL("test://doc/42.html");
    EXPECT_EQ(seenValue("id"), "42");
}

TEST_F(QVRouterTest, CompletionRunsOnlyForAnEmptyLink) {
    int calls = 0;
    base::ObjectPtr received = base::String::make("not yet");
    QVRouter::openURL("", [&](const base::ObjectPtr& object) {
        ++calls;
        received = object;
    });
    QVRouter::openURL("qv://nowhere", [&](const base::ObjectPtr&) { ++calls; });
    QVRouter::openURL("qv://home", [&](const base::ObjectPtr&) { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, nullptr);
}

TEST_F(QVRouterTest, CanOpenObjectsAndRemoval) {
    EXPECT_TRUE(QVRouter::canOpenURL("qv://room"));  // a node without a handler still answers yes
    EXPECT_TRUE(QVRouter::canOpenURL("qv://room/1"));
    EXPECT_FALSE(QVRouter::canOpenURL("qv://nowhere/1"));

    QVRouter::registerURLPattern("test://object/:id", QVRouter::ObjectHandler([](const QVRouter::Parameters& p) {
                                     return p->objectForKey("id");
                                 }));
    auto object = std::dynamic_pointer_cast<base::String>(QVRouter::objectForURL("test://object/9"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->utf8(), "9");
    EXPECT_EQ(QVRouter::objectForURL("test://nothing"), nullptr);

    QVRouter::deregisterURLPattern("test://object/:id");
    EXPECT_EQ(QVRouter::objectForURL("test://object/9"), nullptr);
    QVRouter::deregisterURLPattern("qv://home");
    QVRouter::openURL("qv://home");
    EXPECT_TRUE(navigator_->calls().empty());
}

TEST_F(QVRouterTest, PathComponentsAndGeneratedLinks) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(QVRouter::pathComponentsFromURL("qv://room/:roomID"), (Parts{"qv", "~", "room", ":roomID"}));
    EXPECT_EQ(QVRouter::pathComponentsFromURL("http://"), (Parts{"http"}));
    EXPECT_EQ(QVRouter::pathComponentsFromURL("http://host/a/b.html?q=1"), (Parts{"http", "~", "host", "a", "b.html"}));
    EXPECT_EQ(QVRouter::pathComponentsFromURL("qv://a?x=qv://b"), (Parts{"qv", "a"}));

    EXPECT_EQ(QVRouter::generateURLWithPattern("qv://someonepage/:userID", {"5"}), "qv://someonepage/5");
    EXPECT_EQ(QVRouter::generateURLWithPattern("qv://room/:roomID", {"123"}), "qv://room/123");
    EXPECT_EQ(QVRouter::generateURLWithPattern("qv://a/:x/b/:y", {"7"}), "qv://a/7/b/7");
    EXPECT_EQ(QVRouter::generateURLWithPattern("qv://a/:x/b/:y", {"7", "8"}), "qv://a/7/b/8");
    EXPECT_EQ(QVRouter::generateURLWithPattern("qv://a/:x", {}), "qv://a/:x");

    EXPECT_TRUE(QVRouter::checkIfContainsSpecialCharacter("a.b"));
    EXPECT_FALSE(QVRouter::checkIfContainsSpecialCharacter("ab"));
}

} // namespace
