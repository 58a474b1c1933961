#include "app/LaunchScreen/QVLAdAsset.h"

#include <gtest/gtest.h>

#include <chrono>

#include "app/LaunchScreen/QVLSAdToken.h"
#include "platform/base/Data.h"
#include "platform/base/Date.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/testing/TempFolder.h"

namespace {

using namespace std::chrono_literals;

class QVLAdAssetTest : public ::testing::Test {
protected:
    static std::shared_ptr<QVLAdAsset> asset(const char* name, std::optional<double> start, std::optional<double> end,
                                             bool link = true) {
        return QVLAdAsset::initWithName(
            base::String::make(name), base::URL::URLWithString("http://127.0.0.1/img/cover/1.png?w=150&h=267"),
            base::URL::URLWithString("http://127.0.0.1/img/cover/1.png?w=750&h=1334"),
            link ? base::URL::URLWithString("qv://room/123") : nullptr, start ? base::Date::make(*start) : nullptr,
            end ? base::Date::make(*end) : nullptr);
    }
    double now() const { return base::Date::now()->timeIntervalSince1970(); }

    base::ScopedVirtualClock clock;
    base::testing::ScopedDataRoot root;
};

TEST_F(QVLAdAssetTest, ValidityNeedsBothTimesAndAnEndStrictlyAfterNow) {
    const double t = now();
    EXPECT_TRUE(asset("current", t - 10, t + 10)->isValid());
    EXPECT_TRUE(asset("starts later", t + 100, t + 200)->isValid()) << "the start is not compared";
    EXPECT_FALSE(asset("ends now", t - 10, t)->isValid());
    EXPECT_FALSE(asset("no start", std::nullopt, t + 10)->isValid());
    EXPECT_FALSE(asset("no end", t - 10, std::nullopt)->isValid());
    EXPECT_LT(asset("a", 5, 9)->compare(*asset("b", 6, 7)), 0);
    EXPECT_EQ(asset("a", 5, 9)->compare(*asset("b", 5, 7)), 0);
    EXPECT_DOUBLE_EQ(asset("a", 5, 9)->duration(), 5.0);
}

TEST_F(QVLAdAssetTest, TheListAndTokenRoundTripThroughTheUserDefaultsAndNoneRemovesThem) {
    EXPECT_FALSE(QVLAdAsset::fetchAdAssets());
    EXPECT_FALSE(QVLSAdToken::fetchAdToken());
    std::vector<std::shared_ptr<QVLAdAsset>> list{asset("first", 100, 4e9), asset("second", 200, 4e9, false)};
    QVLAdAsset::cacheAdAssets(&list);
    auto token = QVLSAdToken::initWithTokenString(base::String::make("sign-7"), base::Date::make(1700000000));
    QVLSAdToken::cacheAdToken(token);

    auto stored = QVLAdAsset::fetchAdAssets();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ((*stored)[0]->name()->utf8(), "first");
    EXPECT_EQ((*stored)[0]->link()->absoluteString(), "qv://room/123");
    EXPECT_EQ((*stored)[0]->fullscreenURL()->absoluteString(), list[0]->fullscreenURL()->absoluteString());
    EXPECT_DOUBLE_EQ((*stored)[0]->startTime()->timeIntervalSince1970(), 100);
    EXPECT_FALSE((*stored)[1]->link());
    EXPECT_DOUBLE_EQ((*stored)[1]->duration(), 5.0);
    auto storedToken = QVLSAdToken::fetchAdToken();
    ASSERT_TRUE(storedToken);
    EXPECT_TRUE(storedToken->isEqual(*token));
    EXPECT_EQ(storedToken->hash(), token->hash());

    QVLAdAsset::cacheAdAssets(nullptr);
    QVLSAdToken::cacheAdToken(nullptr);
    EXPECT_FALSE(QVLAdAsset::fetchAdAssets());
    EXPECT_FALSE(QVLSAdToken::fetchAdToken());
}

TEST_F(QVLAdAssetTest, ADamagedStoredListOrTokenReadsAsNone) {
    std::vector<std::shared_ptr<QVLAdAsset>> list{asset("first", 100, 4e9)};
    QVLAdAsset::cacheAdAssets(&list);
    QVLSAdToken::cacheAdToken(QVLSAdToken::initWithTokenString(base::String::make("s"), base::Date::make(1)));
    auto& defaults = base::UserDefaults::standard();
    for (const char* key : {QVLAdAsset::kCachedAdAssetsKey, QVLSAdToken::kCachedTokenKey}) {
        auto data = defaults.dataForKey(key);
        ASSERT_TRUE(data);
        std::string bytes(reinterpret_cast<const char*>(data->bytes()), data->length());
        bytes.resize(bytes.size() / 2);  // cut in half
        defaults.setObject(base::Data::make(bytes), key);
    }
    EXPECT_FALSE(QVLAdAsset::fetchAdAssets());
    EXPECT_FALSE(QVLSAdToken::fetchAdToken());
    // A value of another kind under the keys, too.
    defaults.setObject(base::String::make("not an archive"), QVLAdAsset::kCachedAdAssetsKey);
    EXPECT_FALSE(QVLAdAsset::fetchAdAssets());
}

TEST_F(QVLAdAssetTest, TokensAreEqualBySignAndDateAndValidOnlyWithBoth) {
    auto a = QVLSAdToken::initWithTokenString(base::String::make("s"), base::Date::make(5));
    auto b = QVLSAdToken::initWithTokenString(base::String::make("s"), base::Date::make(5));
    auto c = QVLSAdToken::initWithTokenString(base::String::make("s"), base::Date::make(6));
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(*c));
    EXPECT_TRUE(a->isValid());
    EXPECT_FALSE(QVLSAdToken::initWithTokenString(base::String::make(""), base::Date::make(5))->isValid());
    EXPECT_FALSE(QVLSAdToken::initWithTokenString(base::String::make("s"), nullptr)->isValid());
    EXPECT_FALSE(a->isEqual(*base::String::make("s")));
}

} // namespace
