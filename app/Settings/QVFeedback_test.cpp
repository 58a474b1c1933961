#include "app/Settings/QVFeedback.h"

#include <gtest/gtest.h>

#include "app/NetWork/QVError.h"
#include "app/Settings/QVFeedbackUtility.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

TEST(QVFeedbackModel, EachReasonCodeHasItsTextAndAnyOtherIsOther) {
    const struct {
        std::uint64_t option;
        const char* text;
    } cases[] = {{0, "其他"}, {1, "播放录像"}, {2, "涉黄行为"}, {3, "低俗行为"}, {4, "敏感信息"}, {5, "其他"}};
    for (const auto& c : cases) {
        auto reason = QVFeedbackReason::reasonWithOption(c.option);
        EXPECT_EQ(reason->option(), c.option);
        EXPECT_EQ(reason->text(), c.text) << c.option;
    }
}

TEST(QVFeedbackModel, ANewReportHoldsTheFirstReasonAndIsValidOnlyWithBothParties) {
    QVFeedback report;
    ASSERT_EQ(report.reasons.size(), 1u);
    EXPECT_EQ(report.reasons[0]->option(), 1u);
    EXPECT_EQ(report.reasons[0]->text(), "播放录像");
    EXPECT_FALSE(report.isValid());
    report.fromUser = QVUserModel::make("10101", "看客老王");
    report.toUser = QVUserModel::make("", "手机主播小叶");
    EXPECT_FALSE(report.isValid());
    report.toUser->ID = "10004";
    EXPECT_TRUE(report.isValid());
    report.reasons.clear();
    EXPECT_FALSE(report.isValid());
}

TEST(QVFeedbackModel, UsersAreEqualOnlyAsTheSameObjectAndHashTheirFields) {
    auto first = QVUserModel::make("10004", "小叶");
    auto twin = QVUserModel::make("10004", "小叶");
    EXPECT_TRUE(first->isEqual(*first));
    EXPECT_TRUE(first->isEqualToUser(*twin));
    // Same id, another object: the inherited identity does not hold.
    EXPECT_FALSE(first->isEqual(*twin));
    EXPECT_FALSE(first->isEqualToUser(*QVUserModel::make("10005", "小叶")));
    // Equal fields hash alike; each field takes part.
    EXPECT_EQ(first->hash(), twin->hash());
    const std::size_t bare = first->hash();
    twin->age = 20;
    EXPECT_NE(twin->hash(), bare);
    twin->age = 0;
    twin->avatarURL = base::URL::URLWithString("http://127.0.0.1/a.png");
    EXPECT_EQ(twin->hash(), bare ^ twin->avatarURL->hash());
    twin->avatarURL = nullptr;
    twin->birthday = base::Date::now();
    EXPECT_EQ(twin->hash(), bare ^ twin->birthday->hash());
}

TEST(QVFeedbackModel, RoleBitsAnswerTheirTests) {
    auto user = QVUserModel::make("1", "");
    user->role = QVUserModel::kRoleAuthor | QVUserModel::kRoleRoomAdministrator;
    EXPECT_FALSE(user->isNormal());
    EXPECT_FALSE(user->isSuperAdministrator());
    EXPECT_TRUE(user->isAuthor());
    EXPECT_TRUE(user->isRoomAdministrator());
    user->role = QVUserModel::kRoleNormal | QVUserModel::kRoleSuperAdministrator;
    EXPECT_TRUE(user->isNormal());
    EXPECT_TRUE(user->isSuperAdministrator());
    EXPECT_FALSE(user->isAuthor());
}

// Refused before anything is sent: the completion runs at once.
TEST(QVFeedbackModel, AnOverlongExplanationOrNoPictureIsRefusedAtOnce) {
    int calls = 0;
    std::optional<base::Error> refusal;
    const std::string overlong(101, 'a');
    QVFeedbackUtility::sendFeedbackRequest("10004", "20004", 2, overlong, nullptr,
                                           [&](const base::ObjectPtr& result, const std::optional<base::Error>& error) {
                                               ++calls;
                                               EXPECT_FALSE(result);
                                               refusal = error;
                                           });
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->code, 1);
    EXPECT_EQ(QVError::messageWithError(*refusal), "举报说明文本长度大于100!");
    auto name = refusal->userInfo->objectForKeyAs<base::String>(kQVErrorArgumentNameKey);
    auto value = refusal->userInfo->objectForKeyAs<base::String>(kQVErrorArgumentValueKey);
    ASSERT_TRUE(name && value);
    EXPECT_EQ(name->utf8(), "description");
    EXPECT_EQ(value->utf8(), overlong);

    refusal.reset();
    QVFeedbackUtility::sendFeedbackRequest("10004", "20004", 2, std::string(100, 'a'), nullptr,
                                           [&](const base::ObjectPtr&, const std::optional<base::Error>& error) {
                                               ++calls;
                                               refusal = error;
                                           });
    ASSERT_EQ(calls, 2);
    ASSERT_TRUE(refusal);
    auto missing = refusal->userInfo->objectForKeyAs<base::String>(kQVErrorArgumentNameKey);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->utf8(), "image");
}

} // namespace
