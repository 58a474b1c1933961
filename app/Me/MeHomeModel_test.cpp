#include "app/Me/MeHomeModel.h"

#include <thread>

#include <gtest/gtest.h>

#include "app/Tools/Category/QVModel.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"

namespace {

TEST(MeHomeModel, FilledFromTheSummaryAndCopiedWhole) {
    auto fresh = modelWithJSON<MeHomeModel>(std::string_view(
        R"({"userId":"10101","name":"看客老王","follows":3,"fans":7,"like":12345678901,"coins":88,"isAnchor":"0"})"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->follows, 3u);
    EXPECT_EQ(fresh->like, 12345678901u);

    auto shared = MeHomeModel::shareInstace();
    shared->set(*fresh);
    EXPECT_EQ(shared->name->utf8(), "看客老王");
    // A key missing from the next summary clears the shared value.
    auto next = modelWithJSON<MeHomeModel>(std::string_view(R"({"userId":"10101","fans":8})"));
    ASSERT_TRUE(next);
    shared->set(*next);
    EXPECT_EQ(shared->name, nullptr);
    EXPECT_EQ(shared->follows, 0u);
    EXPECT_EQ(shared->fans, 8u);
    shared->set(MeHomeModel());
}

TEST(MeHomeModel, OneSharedInstanceAlsoFromTwoThreads) {
    std::shared_ptr<MeHomeModel> a;
    std::shared_ptr<MeHomeModel> b;
    std::thread first([&] { a = MeHomeModel::shareInstace(); });
    std::thread second([&] { b = MeHomeModel::shareInstace(); });
    first.join();
    second.join();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, MeHomeModel::shareInstace());
}

TEST(MeHomeModel, TheArchiveKeepsSeventeenFields) {
    auto model = std::make_shared<MeHomeModel>();
    model->userId = base::String::make("1");
    model->name = base::String::make("名");
    model->city = base::String::make("110100");
    model->follows = 2;
    model->coins = 9000000000ULL;
    model->tEarnings = 4;
    model->faceUrlBig = base::String::make("http://big");
    model->timeStamp = 77;
    model->isAnchor = base::String::make("1");
    model->fanAuth = base::String::make("1");
    auto bytes = base::KeyedArchiver::archivedBytes(model);
    ASSERT_TRUE(bytes.ok());
    auto decoded = base::KeyedUnarchiver::unarchivedObjectOfClass<MeHomeModel>(bytes.value(), {"MeHomeModel"});
    ASSERT_TRUE(decoded.ok());
    auto back = decoded.value();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->userId->utf8(), "1");
    EXPECT_EQ(back->name->utf8(), "名");
    EXPECT_EQ(back->city->utf8(), "110100");
    EXPECT_EQ(back->follows, 2u);
    EXPECT_EQ(back->coins, 9000000000ULL);
    EXPECT_EQ(back->tEarnings, 4u);
    EXPECT_EQ(back->faceUrlBig, nullptr);
    EXPECT_EQ(back->timeStamp, 0u);
    EXPECT_EQ(back->isAnchor, nullptr);
    EXPECT_EQ(back->fanAuth, nullptr);
}

} // namespace
