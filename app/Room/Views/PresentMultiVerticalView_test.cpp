#include "app/Room/Views/PresentMultiVerticalView.h"

#include <gtest/gtest.h>

#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Views/CountCards.h"
#include "app/Room/Views/PresentCell.h"
#include "app/Room/Views/QVPresentTextField.h"
#include "app/Room/Views/QVSponsorGuidePopView.h"
#include "app/Room/Views/testing/GiftPanelTesting.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

using namespace std::chrono_literals;

std::shared_ptr<QVAudienceAnchorRankShowItem> anchor(const char* id, const char* name) {
    auto item = std::make_shared<QVAudienceAnchorRankShowItem>();
    item->anchorId = base::String::make(id);
    item->anchorName = base::String::make(name);
    item->faceUrl = base::String::make("");
    return item;
}

std::string guideText(const PresentMultiVerticalView& panel) {
    auto guide = panel.guidePop();
    if (!guide || !guide->popoverVisiable() || !guide->contentView()) return "";
    for (const auto& view : guide->contentView()->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) return label->text();
    return "";
}

class MultiPanel : public ::testing::TestWithParam<double> {
protected:
    MultiPanel() : scene(GetParam()) {
        std::vector<gift_testing::CatalogueGift> gifts;
        for (int id = 1; id <= 6; ++id) gifts.push_back({id, id * 10});
        gift_testing::storeCatalogue(gifts, {{"lh", {{1, 2, 3}, {4, 5, 6}}}}, gift_testing::sixCounts());
        scene.setCoins(100000);
        const auto size = scene.window->bounds().size;
        panel = PresentMultiVerticalView::initWithFrame({0, size.height, size.width, size.height - 211}, scene.owner, true);
        scene.owner->liveHouse = true;
        panel->setIsLiveHouse(true);
        scene.host->addSubview(panel);
    }
    ~MultiPanel() override {
        // The one-bubble flag must not outlive the test.
        if (panel->guidePop()) panel->guidePop()->dismissWithAnimated(false);
    }
    void open(std::int64_t type = 0, PresentVerticalView::OneAnchor one = {}) {
        panel->reloadPresentData("lh", std::nullopt,
                                 std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>>{anchor("10201", "阿木"),
                                                                                            anchor("10202", "小七")},
                                 std::nullopt, one, type);
        // As the owner opens it: the send bar in front of the panel.
        scene.host->bringSubviewToFront(panel->floatToolBarView());
        panel->show(true);
        scene.run(800ms);
        scene.settle();
    }

    gift_testing::PanelScene scene;
    std::shared_ptr<PresentMultiVerticalView> panel;
};

INSTANTIATE_TEST_SUITE_P(ScreenWidths, MultiPanel, ::testing::Values(375.0, 320.0, 414.0));

TEST_P(MultiPanel, TheAnchorsComeFirstWithoutTabsAndTheCountBoxSitsBetweenGiftAndButton) {
    open();
    ASSERT_EQ(panel->contentViews().size(), 3u);
    EXPECT_EQ(panel->contentViews()[0]->type(), PresentCollectionContentView::kTypeAnchors);
    EXPECT_TRUE(panel->tabsView()->hidden());
    EXPECT_EQ(panel->cribeLabel()->text(), "选择送礼对象");
    const double w = scene.window->bounds().width();
    EXPECT_EQ(panel->baseTextFieldView()->frame().minX(), 104);
    EXPECT_EQ(panel->baseTextFieldView()->frame().maxX(), w - 75);  // 10 left of the send button
    EXPECT_EQ(panel->selectImView()->frame().minX(), 62);
}

TEST_P(MultiPanel, OpenedNormallyTheGuideAsksForAnAnchorOnceTheSendBarIsIn) {
    open();
    EXPECT_EQ(guideText(*panel), "要将礼物送给哪位艺人？同时只能送给一位艺人");
    EXPECT_EQ(panel->guidePop()->type(), 1);
    // Its visible body stands 8 above the avatar it points at.
    const double avatarTop = panel->avartarImView()->convertRectToView(panel->avartarImView()->bounds(), nullptr).minY();
    EXPECT_DOUBLE_EQ(panel->guidePop()->frame().maxY() - QVSponsorGuidePopView::kMargin, avatarTop - 8);
}

TEST_P(MultiPanel, AGiftChosenBeforeAnAnchorCannotBeSentUntilAnAnchorIs) {
    open();
    panel->setActiveTabIndex(1);
    panel->handleTabSwitchScrollAnimated(false);
    scene.run(400ms);
    auto cell = gift_testing::cellAt(*panel->contentViews()[1], 0);
    ASSERT_TRUE(cell);
    scene.tapView(*cell);
    scene.run(400ms);
    EXPECT_FALSE(panel->purchaseButton()->enabled());
    scene.tapView(*panel->purchaseButton());
    EXPECT_TRUE(scene.owner->sends.empty());

    panel->handleAvatarTap();
    scene.run(400ms);
    EXPECT_EQ(panel->activeTabIndex(), 0u);
    EXPECT_EQ(panel->avartarImView()->borderWidth(), 1);
    auto face = gift_testing::cellAt(*panel->contentViews()[0], 1);
    ASSERT_TRUE(face);
    scene.tapView(*face);
    scene.run(600ms);
    EXPECT_EQ(guideText(*panel), "");
    EXPECT_EQ(panel->activeTabIndex(), 1u);  // the flight ends on the gifts
    ASSERT_TRUE(panel->currentMultiActorItem());
    EXPECT_TRUE(panel->purchaseButton()->enabled());
    scene.tapView(*panel->purchaseButton());
    ASSERT_EQ(scene.owner->sends.size(), 1u);
    EXPECT_EQ(scene.owner->sends[0].actId, "10202");
}

TEST_P(MultiPanel, ClosingTheCountCardBringsTheGuideBackUnlessThePanelWasHidden) {
    open();
    ASSERT_NE(guideText(*panel), "");
    panel->setActiveTabIndex(1);
    panel->handleTabSwitchScrollAnimated(false);
    scene.run(400ms);
    scene.tapView(*gift_testing::cellAt(*panel->contentViews()[1], 0));
    scene.run(400ms);
    panel->clickTextFieldAction();
    EXPECT_EQ(guideText(*panel), "");  // the count box took the focus
    EXPECT_EQ(panel->baseTextFieldView()->borderWidth(), 1);
    panel->dismissPop();
    scene.run(200ms);
    EXPECT_EQ(guideText(*panel), "");
    scene.run(100ms);
    EXPECT_EQ(guideText(*panel), "要将礼物送给哪位艺人？同时只能送给一位艺人");
    EXPECT_EQ(panel->selectImView()->borderWidth(), 1);

    panel->clickTextFieldAction();
    panel->dismissPop();
    panel->close();
    scene.run(600ms);
    EXPECT_EQ(guideText(*panel), "");
}

TEST_P(MultiPanel, OpenedForOneAnchorItSaysOthersCanBeChosenTheFirstTimeOnly) {
    PresentVerticalView::OneAnchor one;
    one.aId = "10201";
    one.index = 0;
    open(1, one);
    EXPECT_EQ(panel->activeTabIndex(), 1u);
    ASSERT_TRUE(panel->currentMultiActorItem());
    EXPECT_EQ(panel->currentMultiActorItem()->anchorId->utf8(), "10201");
    EXPECT_EQ(guideText(*panel), "点击可选择其他艺人");
    EXPECT_FALSE(panel->isFirstShow());
    panel->close();
    scene.run(600ms);
    EXPECT_EQ(guideText(*panel), "");
    panel->show(true);
    scene.run(800ms);
    EXPECT_EQ(guideText(*panel), "");
}

TEST_P(MultiPanel, ARecipientWithoutAnIdCountsAsNone) {
    PresentVerticalView::OneAnchor one;
    one.aId = "";
    open(1, one);
    EXPECT_FALSE(panel->currentMultiActorItem());
    EXPECT_FALSE(panel->isSelectAnchor());
}

} // namespace
