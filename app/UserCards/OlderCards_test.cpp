// The older card and the artists carousel offscreen, on the virtual clock:
// styles and geometry, the link, the taps that close, and the strip's scale
// and snap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/UserCards/QVLHArtistsCardsFlowLayout.h"
#include "app/UserCards/QVUserCardsButtons.h"
#include "platform/ui/CollectionView.h"
#include <cmath>
#include "app/UserCards/QVUCLoadingCoverView.h"
#include "app/UserCards/QVUserCards.h"
#include "app/UserCards/QVUserCardsView.h"
#include "app/UserCards/QVUserCardsViewController.h"
#include "platform/base/Json.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

class OlderCardsTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        host_ = std::make_shared<ui::ViewController>();
        window_->setRootViewController(host_);
        window_->layoutIfNeeded();
    }
    void TearDown() override {
        window_->setHidden(true);
        CoreTestEnvironment::TearDown();
    }
    void frames(int count) { ui::testing::Finger::wait(clock_, count); }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> host_;
};

TEST_F(OlderCardsTest, PresentsCentredAndClosesOnATapBesideIt) {
    auto card = QVUserCardsViewController::initWithUserID("10232", "", "30001", "quenvar://room/30001?isLiveHouse=1");
    EXPECT_TRUE(card->isFromLiveHouse());
    host_->presentViewController(card, true);
    frames(40);
    ASSERT_EQ(host_->presentedViewController(), card);
    auto body = card->contentView();
    ASSERT_TRUE(body);
    EXPECT_DOUBLE_EQ(body->frame().width(), 375 - 90);
    EXPECT_NEAR(body->frame().midY(), 667 / 2.0, 1);
    card->_fetchUserCardsSuccess(QVUserCards::initWithDictionary(base::Json::parse(
        R"({"uid":10232,"nickName":"观众乙","gender":1,"city":"上海","userRole":0,"rights":0,"role":0,
            "roomUri":"http://127.0.0.1/room/20009","showCommunity":true,"medal":[101],
            "activeDetail":{"ul":2,"rk":12,"mi":102,"sn":"铁粉"},"consumerDetail":{"ul":3,"rk":5}})").value()));
    frames(10);
    body->layoutIfNeeded();
    EXPECT_EQ(body->style(), 2);
    EXPECT_EQ(body->nicknameLable()->text(), "观众乙");
    EXPECT_EQ(body->userIDLabel()->text(), "UID:10232");
    EXPECT_FALSE(body->loadingView());
    EXPECT_TRUE(body->attachmentView()->hidden());
    ui::testing::Finger finger(*window_, clock_);
    finger.down({body->frame().midX(), body->frame().midY()});
    finger.up();
    frames(40);
    EXPECT_EQ(host_->presentedViewController(), card);
    finger.down({10, 20});
    finger.up();
    frames(40);
    EXPECT_FALSE(host_->presentedViewController());
}

// Card style -> attachment style, whether it shows, and the fitting height.
TEST_F(OlderCardsTest, StylesPickTheParts) {
    auto parent = ui::View::create({0, 0, 375, 667});
    auto body = QVUserCardsView::create({45, 0, 285, 300});
    parent->addSubview(body);
    const double basic = body->basicUserInfoCrad()->sizeThatFits({255, 0}).height;
    struct Case {
        std::int64_t style;
        std::uint64_t attachmentStyle;
        bool attachmentShown;
        double height;
    } cases[] = {
        {-1, 1, false, basic + 22},  // a new view: attachment left as it was
        {4, 1, true, basic + 124},   // counters, follow, room line, no extra view
        {0, 0, true, basic + 20},
        {8, 0, true, basic + 20},
        {2, 0, false, basic + 22},
        {16, 2, true, basic + 124},
        {7, 2, false, basic + 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        body->setStyle(c.style);
        const double basicNow = body->basicUserInfoCrad()->sizeThatFits({255, 0}).height;
        body->setFrame({45, 0, 285, body->sizeThatFits({0, 0}).height});
        body->layoutIfNeeded();
        EXPECT_EQ(body->attachmentView()->style, c.attachmentStyle);
        EXPECT_EQ(!body->attachmentView()->hidden(), c.attachmentShown);
        EXPECT_DOUBLE_EQ(body->sizeThatFits({0, 0}).width, 285);
        EXPECT_DOUBLE_EQ(body->sizeThatFits({0, 0}).height, c.height - basic + basicNow);
    }
    // Without UID text the line hides and the part is 18 shorter.
    const double withUid = body->basicUserInfoCrad()->sizeThatFits({255, 0}).height;
    body->userIDLabel()->setText("");
    EXPECT_DOUBLE_EQ(body->basicUserInfoCrad()->sizeThatFits({255, 0}).height, withUid - 18);
    // The more button sticks out 10 points right of the part and still answers there.
    auto more = body->moreButton();
    auto part = body->basicUserInfoCrad();
    EXPECT_EQ(part->hitTest({255 + 5, 10}), more);
    EXPECT_FALSE(part->hitTest({255 + 15, 10}));
}

class CarouselLayoutTest : public OlderCardsTest {};

TEST_F(CarouselLayoutTest, CardsScaleByTheirDistanceAndADragSnapsTheNearest) {
    EXPECT_DOUBLE_EQ(QVLHArtistsCardsFlowLayout2::scaleForDistance(0), 1.05);
    EXPECT_NEAR(QVLHArtistsCardsFlowLayout2::scaleForDistance(260), 0.957, 0.001);
    EXPECT_DOUBLE_EQ(QVLHArtistsCardsFlowLayout2::scaleForDistance(279), 0.95);

    struct Pages : ui::CollectionViewDataSource {
        int numberOfItemsInSection(ui::CollectionView&, int) override { return 7; }
        std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& v, const ui::IndexPath& p) override {
            return v.dequeueReusableCell("page", p);
        }
    };
    auto pages = std::make_shared<Pages>();
    auto layout = std::make_shared<QVLHArtistsCardsFlowLayout2>();
    auto strip = ui::CollectionView::create({0, 0, 375, 667}, layout);
    strip->registerCellClass<ui::CollectionViewCell>("page");
    strip->setDataSource(pages);
    window_->addSubview(strip);
    strip->layoutIfNeeded();
    // The first card stands in the middle; its right neighbour is 260 away.
    auto first = strip->layoutAttributesForItemAtIndexPath({0, 0});
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->frame.midX(), 375 / 2.0);
    EXPECT_DOUBLE_EQ(first->frame.width(), 240);
    EXPECT_DOUBLE_EQ(first->frame.midY(), 667 / 2.0);
    auto shown = layout->layoutAttributesForElementsInRect(strip->bounds());
    ASSERT_GE(shown.size(), 2u);
    EXPECT_DOUBLE_EQ(layout->transformForElement(shown[0]).a, 1.05);
    EXPECT_NEAR(layout->transformForElement(shown[1]).a, 0.957, 0.001);
    // The strip draws its cells so.
    EXPECT_DOUBLE_EQ(strip->cellForItemAtIndexPath({0, 0})->transform().a, 1.05);
    // Snap: the card nearest the proposed middle comes to the middle.
    const double pitch = 260;
    for (double proposed : {0.0, 100.0, 131.0, 2.4 * pitch}) {
        const gfx::Point target = layout->targetContentOffsetForProposedContentOffset({proposed, 0}, {0, 0});
        EXPECT_DOUBLE_EQ(std::fmod(target.x, pitch), 0) << proposed;
        EXPECT_LE(std::abs(target.x - proposed), pitch / 2) << proposed;
    }
    // Far past the last card, nothing is in range: the proposal stands.
    EXPECT_DOUBLE_EQ(layout->targetContentOffsetForProposedContentOffset({50000, 0}, {0, 0}).x, 50000);
}

} // namespace
