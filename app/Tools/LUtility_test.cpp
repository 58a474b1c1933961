#include "app/Tools/LUtility.h"

#include <gtest/gtest.h>

#include "platform/base/DeviceSettings.h"
#include "platform/base/Locale.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Transform3D.h"

namespace {

class ScopedSystemVersion {
public:
    explicit ScopedSystemVersion(std::string version) : previous_(base::DeviceSettings::shared().systemVersion()) {
        base::DeviceSettings::shared().setSystemVersion(std::move(version));
    }
    ~ScopedSystemVersion() { base::DeviceSettings::shared().setSystemVersion(previous_); }

private:
    std::string previous_;
};

std::string entry(const std::shared_ptr<base::MutableDictionary>& info, std::string_view key) {
    auto value = std::dynamic_pointer_cast<base::String>(info->objectForKey(key));
    return value ? value->utf8() : "(none)";
}

TEST(LUtilityTest, QueryInfoSkipsMalformedParts) {
    EXPECT_EQ(LUtility::urlQueryInfo(""), nullptr);
    auto info = LUtility::urlQueryInfo("a=1&b=2&c&d=1=2&a=3&e=&x%20y=%41");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->count(), 4u);
    EXPECT_EQ(entry(info, "a"), "3");  // the later one wins
    EXPECT_EQ(entry(info, "b"), "2");
    EXPECT_EQ(entry(info, "e"), "");
    EXPECT_EQ(entry(info, "x%20y"), "%41");  // not decoded
    EXPECT_EQ(entry(info, "c"), "(none)");
    EXPECT_EQ(entry(info, "d"), "(none)");
}

TEST(LUtilityTest, SystemVersionsCompareNumerically) {
    {
        ScopedSystemVersion version("10.0");
        EXPECT_TRUE(LUtility::isHigherIOS6());
        EXPECT_EQ(LUtility::currentDevice(), "10.0");
    }
    ScopedSystemVersion version("5.1.1");
    EXPECT_FALSE(LUtility::isHigherIOS6());
}

TEST(LUtilityTest, EmailAddresses) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"name@example.com", true},   {"a.b+c%d@mail-host.co", true}, {"name@example", false},
        {"name@example.comcom", false}, {"@example.com", false},      {"name@example.com ", false},
        {"x name@example.com", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LUtility::isValidateEmail(c.text), c.valid) << c.text;
}

TEST(LUtilityTest, GroupedNumbers) {
    auto previous = base::currentLocaleIdentifier();
    base::setCurrentLocaleIdentifier("en_US");
    EXPECT_EQ(LUtility::changeNumberFormat(1234567), "1,234,567");
    EXPECT_EQ(LUtility::changeNumberFormat(-1000), "-1,000");
    base::setCurrentLocaleIdentifier(previous);
}

TEST(LUtilityTest, SelectAnimationPopsTheScale) {
    auto animation = LUtility::selectAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->keyPath, "transform");
    EXPECT_DOUBLE_EQ(animation->duration, 0.6);
    ASSERT_EQ(animation->values.size(), 5u);
    const double expected[] = {1.0, 1.4, 0.84, 1.05, 1.0};
    for (std::size_t i = 0; i < 5; ++i) {
        auto transform = ui::transformValue(animation->values[i]);
        ASSERT_TRUE(transform);
        EXPECT_DOUBLE_EQ(transform->m11, expected[i]);
        EXPECT_DOUBLE_EQ(transform->m22, expected[i]);
        EXPECT_DOUBLE_EQ(transform->m33, 1);
    }
    EXPECT_EQ(animation->keyTimes, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    ASSERT_EQ(animation->timingFunctions.size(), 4u);
    // Half-way through the first step the ease puts the scale exactly between 1 and 1.4.
    auto middle = ui::transformValue(animation->valueAt(0.125));
    ASSERT_TRUE(middle);
    EXPECT_NEAR(middle->m11, 1.2, 1e-6);
}

} // namespace
