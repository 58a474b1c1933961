// The small pop-over card and the impression pop-over, offscreen on the
// virtual clock: heights and badge places, tiles for 3, 6 and 8 tags, a tag
// that answers and closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/Room/UserCards/QVImpressionObject.h"
#include "app/Tools/QVWebImageView.h"
#include "app/UserCards/LiveHouseUserCard.h"
#include "app/UserCards/QVUserReviewPopoverView.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

class PopoversTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        window_->setHidden(true);
        CoreTestEnvironment::TearDown();
    }
    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
};

TEST_F(PopoversTest, SmallCardIs79HighAnd107WithATitle) {
    auto card = LiveHouseUserCard::create();
    EXPECT_DOUBLE_EQ(card->container()->frame().height(), 79);
    // Neither badge nor marker: the name sits on the row's middle.
    EXPECT_DOUBLE_EQ(card->nameLabel()->frame().midY(), 79 / 2.0);
    EXPECT_DOUBLE_EQ(card->fansView()->frame().minX(), card->levelView()->frame().minX());
    card->setIsSuperFans(true);
    EXPECT_DOUBLE_EQ(card->nameLabel()->frame().minY(), 39);
    EXPECT_DOUBLE_EQ(card->fansView()->frame().minX(), card->levelView()->frame().minX());
    card->setTitle("超级粉丝");
    EXPECT_DOUBLE_EQ(card->container()->frame().height(), 107);
    EXPECT_DOUBLE_EQ(card->cardView()->frame().minY(), 28);
    EXPECT_FALSE(card->titleLabel()->hidden());
    card->setTitle("");
    EXPECT_DOUBLE_EQ(card->container()->frame().height(), 79);
    EXPECT_TRUE(card->titleLabel()->hidden());
    // Name and avatar do not lay out; an empty avatar shows the placeholder.
    const int passes = card->layoutPasses();
    card->setNickName("观众乙");
    card->setFaceUrl("");
    EXPECT_EQ(card->layoutPasses(), passes);
    EXPECT_EQ(card->nameLabel()->text(), "观众乙");
    EXPECT_TRUE(card->avatarView()->image());
    EXPECT_TRUE(card->avatarView()->imageURL().empty());
}

std::shared_ptr<QVImpressionObject> impressionWithTags(int count) {
    std::string tags;
    for (int i = 1; i <= count; ++i) tags += (i > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"name":"标签)" + std::to_string(i) + "\"}";
    return QVImpressionObject::initWithDic(
        base::Json::parse(R"({"needed":1,"imprg":{"desc":"给主播一个印象吧","imprs":[)" + tags + "]}}").value());
}

TEST_F(PopoversTest, ImpressionTilesForThreeSixAndEightTags) {
    struct Case {
        int tags;
        std::vector<std::string> texts;
        std::vector<double> alphas;
    } cases[] = {
        {3, {"标签1", "标签2", "标签3", "", "", ""}, {1, 1, 1, 0.2, 0.2, 0.2}},
        {6, {"标签1", "标签2", "标签3", "标签4", "标签5", "标签6"}, {1, 1, 1, 1, 1, 1}},
        {8, {"标签1", "标签2", "标签3", "标签4", "标签5", "标签6"}, {1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tags);
        auto pop = QVUserReviewPopoverView::create({0, 0, 375, 667});
        pop->setObject(impressionWithTags(c.tags));
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(pop->reviewLabelArray()[i]->text(), c.texts[i]) << i;
            EXPECT_DOUBLE_EQ(pop->reviewViewArray()[i]->alpha(), c.alphas[i]) << i;
        }
        // Tiles in two rows under the description.
        EXPECT_DOUBLE_EQ(pop->reviewViewArray()[0]->frame().minY(), 203);
        EXPECT_DOUBLE_EQ(pop->reviewViewArray()[5]->frame().minY(), 251);
        EXPECT_DOUBLE_EQ(pop->descLabel()->frame().minY(), 163);
    }
}

TEST_F(PopoversTest, ATagAnswersFadesTheOthersAndCloses) {
    auto host = ui::View::create({0, 0, 375, 667});
    window_->addSubview(host);
    auto pop = QVUserReviewPopoverView::create({0, 0, 375, 667});
    pop->setObject(impressionWithTags(3));
    std::vector<std::string> sent;
    pop->impressionTapAction = [&](const std::string& id) { sent.push_back(id); };
    pop->popFromView(host, false);
    ui::testing::Finger::wait(clock_, 40);
    ASSERT_EQ(pop->superview(), window_);
    pop->reviewTap(4);  // an empty tile
    EXPECT_TRUE(sent.empty());
    pop->reviewTap(1);
    EXPECT_EQ(sent, (std::vector<std::string>{"2"}));
    ui::testing::Finger::wait(clock_, 30);
    EXPECT_NEAR(pop->reviewViewArray()[0]->presentationState().opacity, 0.7, 0.31);
    ui::testing::Finger::wait(clock_, 60);
    EXPECT_DOUBLE_EQ(pop->reviewViewArray()[0]->alpha(), 0.4);
    EXPECT_FALSE(pop->superview());
    // Followed: the button is off and says so.
    pop->setIsFollowed(true);
    EXPECT_FALSE(pop->attentionBtn()->enabled());
}

TEST_F(PopoversTest, ImpressionClosesWhenAScreenGoesAway) {
    auto host = ui::View::create({0, 0, 375, 667});
    window_->addSubview(host);
    auto pop = QVUserReviewPopoverView::create({0, 0, 375, 667});
    pop->setObject(impressionWithTags(6));
    pop->popFromView(host, false);
    base::NotificationCenter::defaultCenter().post("ViewControllerDismissNotification");
    ui::testing::Finger::wait(clock_, 20);
    EXPECT_FALSE(pop->superview());
}

} // namespace
