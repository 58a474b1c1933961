#include "app/Room/Views/PresentCollectionContentView.h"

#include <gtest/gtest.h>

#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftRedPacketObject.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/PresentCell.h"
#include "app/Room/Views/testing/GiftPanelTesting.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/String.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

using namespace std::chrono_literals;

struct PageOwner : PresentCollectionContentViewDelegate {
    std::vector<std::string> directions;
    AnchorsSuccess success;
    std::function<void()> failed;
    int completed = 0;
    void scrollViewDraggingWithDirection(const std::string& direction) override { directions.push_back(direction); }
    bool refreshMultiActorsAction(AnchorsSuccess s, std::function<void()> f) override {
        success = std::move(s);
        failed = std::move(f);
        return true;
    }
    void refreshMultiActorsCompleted() override { ++completed; }
};

class PresentPage : public ::testing::Test {
protected:
    std::shared_ptr<PresentCollectionContentView> makePage(std::int64_t type) {
        auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
        layout->itemSize = {67, 89};
        auto page = PresentCollectionContentView::create({0, 100, 375, 260}, layout);
        page->setType(type);
        page->setMyDelegate(owner);
        scene.host->addSubview(page);
        return page;
    }
    static std::shared_ptr<GiftObject> gift(const char* id, bool lucky, bool weak) {
        auto g = std::make_shared<GiftObject>();
        g->giftId = base::String::make(id);
        g->giftPrice = 10000;
        g->isLucky = lucky;
        g->isWeakStar = weak;
        return g;
    }

    gift_testing::PanelScene scene;
    std::shared_ptr<PageOwner> owner = std::make_shared<PageOwner>();
};

TEST_F(PresentPage, ADragReportsItsFirstDirectionOnce) {
    auto page = makePage(PresentCollectionContentView::kTypeGifts);
    std::vector<base::ObjectPtr> gifts;
    for (int i = 0; i < 40; ++i) gifts.push_back(gift("1", false, false));
    page->setDataArray(gifts);
    scene.settle();
    scene.drag({180, 300}, {180, 150});
    scene.run(1500ms);
    scene.drag({180, 150}, {180, 300});
    scene.run(1500ms);
    EXPECT_EQ(owner->directions, (std::vector<std::string>{"up", "down"}));
}

TEST_F(PresentPage, GiftsCarryTheirTagsOutsideLiveHousesAndPricesInCoins) {
    auto page = makePage(PresentCollectionContentView::kTypeGifts);
    page->setDataArray({gift("1", true, true), gift("2", true, false), gift("3", false, false)});
    auto both = gift_testing::cellAt(*page, 0);
    auto lucky = gift_testing::cellAt(*page, 1);
    auto plain = gift_testing::cellAt(*page, 2);
    ASSERT_TRUE(both && lucky && plain);
    EXPECT_EQ(both->tagPresent()->image(), ImageResource::imageForKey("tag_week"));
    EXPECT_EQ(lucky->tagPresent()->image(), ImageResource::imageForKey("tag_lucky"));
    EXPECT_TRUE(plain->tagPresent()->hidden());
    EXPECT_EQ(plain->label()->text(), "1万星币");

    auto house = makePage(PresentCollectionContentView::kTypeGifts);
    house->setIsLiveHouse(true);
    house->setDataArray({gift("1", true, true)});
    EXPECT_TRUE(gift_testing::cellAt(*house, 0)->tagPresent()->hidden());
}

TEST_F(PresentPage, EveryItemsIconFallsBackToThePlaceholderWhenItsPictureFails) {
    auto withPicture = gift("1", false, false);
    withPicture->giftLargeImageUrl = base::String::make("");
    auto redPacket = std::make_shared<GiftRedPacketObject>();
    redPacket->giftId = base::String::make("9001");
    redPacket->bIcon = base::String::make("");
    auto pack = std::make_shared<QVUserPackObject>();
    pack->name = base::String::make("棒棒糖");
    pack->gift = withPicture;
    auto page = makePage(PresentCollectionContentView::kTypeGifts);
    page->setDataArray({withPicture, redPacket, pack});
    const auto placeholder = ImageResource::imageForKey("present_default");
    ASSERT_TRUE(placeholder);
    for (int row = 0; row < 3; ++row) {
        auto cell = gift_testing::cellAt(*page, row);
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->icon()->placeHolderImage(), placeholder) << row;
        EXPECT_EQ(cell->icon()->errorHolderImage(), placeholder) << row;
    }
}

TEST_F(PresentPage, AnEmptyAnchorListSaysSoOnceAndTheRetryRunsItsStates) {
    auto page = makePage(PresentCollectionContentView::kTypeAnchors);
    page->setDataArray({});
    page->setDataArray({});
    int texts = 0;
    for (const auto& view : page->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->text() == "艺人列表为空") ++texts;
    EXPECT_EQ(texts, 1);
    page->clearMutiTipViews();

    page->setupMultiTipViews();
    page->setMultipActiviting(2);
    EXPECT_EQ(page->cribeLabel()->text(), "当前网络状态不太给力,请稍后重试");
    EXPECT_FALSE(page->refreshBtn()->hidden());
    page->refreshAction();
    EXPECT_EQ(page->cribeLabel()->text(), "努力加载中...");
    EXPECT_TRUE(page->activity()->isAnimating());
    owner->success({});
    EXPECT_EQ(page->cribeLabel()->text(), "艺人列表为空");
    EXPECT_FALSE(page->refreshBtn()->hidden());
    page->refreshAction();
    owner->failed();
    EXPECT_EQ(page->cribeLabel()->text(), "当前网络状态不太给力,请稍后重试");
    page->refreshAction();
    auto one = std::make_shared<QVAudienceAnchorRankShowItem>();
    one->anchorName = base::String::make("阿木");
    owner->success({one});
    EXPECT_FALSE(page->cribeLabel());
    EXPECT_FALSE(page->showEmptyTip());
    EXPECT_EQ(page->dataArray().size(), 1u);
    EXPECT_EQ(owner->completed, 1);
    EXPECT_EQ(gift_testing::cellAt(*page, 0)->label()->text(), "阿木");
}

} // namespace
