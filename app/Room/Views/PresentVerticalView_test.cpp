#include "app/Room/Views/PresentVerticalView.h"

#include <gtest/gtest.h>

#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftRedPacketObject.h"
#include "app/Room/Gift/GiftSegmentInfo.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/CountCards.h"
#include "app/Room/Views/CountChoiceLists.h"
#include "app/Room/Views/PresentCell.h"
#include "app/Room/Views/PresentTabView.h"
#include "app/Room/Views/QVPresentTextField.h"
#include "app/Room/Views/testing/GiftPanelTesting.h"
#include "platform/base/String.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

using namespace std::chrono_literals;
using gift_testing::CatalogueGift;

std::shared_ptr<GiftRedPacketObject> redPacket(const char* id, std::int64_t coin, std::int64_t parts) {
    auto item = std::make_shared<GiftRedPacketObject>();
    item->giftId = base::String::make(id);
    item->name = base::String::make("红包");
    item->coin = coin;
    item->num = parts;
    return item;
}

std::shared_ptr<QVUserPackObject> packItem(const char* gid, const char* name, std::uint64_t count, const char* desc = "") {
    auto item = std::make_shared<QVUserPackObject>();
    item->gid = base::String::make(gid);
    item->name = base::String::make(name);
    item->count = count;
    item->desc = base::String::make(desc);
    item->gift = GiftCacheManager::shareInstance().getGiftObjectForkey(gid);
    return item;
}

class PresentPanel : public ::testing::TestWithParam<double> {
protected:
    PresentPanel() : scene(GetParam()) {}

    // A catalogue of gifts 1…12 (gift n costs n × 10, gift 12 has no count
    // list), 20 at 100000, 21 at 30000000, 22 at 1; show "one" has one
    // section, "two" two, "phone" a first section of 9.
    void catalogue() {
        std::vector<CatalogueGift> gifts;
        for (int id = 1; id <= 12; ++id) gifts.push_back({id, id * 10, id == 12 ? 0 : 1});
        gifts.push_back({20, 100000});
        gifts.push_back({21, 30000000});
        gifts.push_back({22, 1});
        gift_testing::storeCatalogue(gifts,
                                     {{"one", {{1, 2, 3, 4, 5, 6}}},
                                      {"two", {{1, 2, 3}, {4, 5, 20, 21, 22, 12}}},
                                      {"phone", {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11}}},
                                      {"missing", {{1, 404, 2}}}},
                                     gift_testing::sixCounts());
    }
    std::shared_ptr<PresentVerticalView> open(const std::string& key,
                                              std::optional<std::vector<std::shared_ptr<QVUserPackObject>>> packs = {},
                                              std::vector<std::shared_ptr<GiftRedPacketObject>> redPackets = {}) {
        const auto size = scene.window->bounds().size;
        panel = PresentVerticalView::initWithFrame({0, size.height, size.width, 300}, scene.owner, false);
        panel->setActId("10003");
        panel->setIsMobileHouse(key == "phone");
        scene.host->addSubview(panel);
        panel->reloadPresentData(key, packs, std::nullopt, redPackets, {}, 0);
        scene.host->bringSubviewToFront(panel->floatToolBarView());
        panel->show(true);
        scene.run(800ms);  // the panel's slide, then the send bar's
        scene.settle();
        return panel;
    }
    PresentCollectionContentView& page(std::size_t index) { return *panel->contentViews().at(index); }
    void choose(std::size_t pageIndex, int row) {
        if (panel->activeTabIndex() != pageIndex) {
            panel->setActiveTabIndex(pageIndex);
            panel->handleTabSwitchScrollAnimated(false);
            scene.run(400ms);
        }
        auto cell = gift_testing::cellAt(page(pageIndex), row);
        ASSERT_TRUE(cell) << "row " << row;
        scene.tapView(*cell);
        scene.run(400ms);
    }
    void type(const std::string& digits) {
        for (char c : digits) panel->presentCountField()->insertText(std::string(1, c));
    }

    gift_testing::PanelScene scene;
    std::shared_ptr<PresentVerticalView> panel;
};

INSTANTIATE_TEST_SUITE_P(ScreenWidths, PresentPanel, ::testing::Values(375.0, 320.0, 414.0));

TEST_P(PresentPanel, OneSectionHasNoTabRowAndTwoSplitTheRowInHalves) {
    catalogue();
    open("one");
    EXPECT_TRUE(panel->tabsView()->hidden());
    EXPECT_EQ(panel->presentScrollView()->frame().minY(), 40);
    ASSERT_EQ(panel->contentViews().size(), 1u);

    open("two");
    EXPECT_FALSE(panel->tabsView()->hidden());
    EXPECT_EQ(panel->presentScrollView()->frame().minY(), 80);
    ASSERT_EQ(panel->tabs().size(), 2u);
    const double w = scene.window->bounds().width();
    EXPECT_DOUBLE_EQ(panel->tabs()[1]->frame().width(), w / 2);
    EXPECT_DOUBLE_EQ(panel->tabs()[1]->frame().minX(), w / 2);
    EXPECT_EQ(panel->tabTitleViews()[0]->text(), "第1页");
}

TEST_P(PresentPanel, APageShowsFourGiftsARowOnNarrowScreensAndFiveOnWideOnes) {
    catalogue();
    open("phone");
    auto first = gift_testing::cellAt(page(0), 0);
    ASSERT_TRUE(first);
    int inRow = 0;
    for (int row = 0; row < 9; ++row) {
        auto cell = gift_testing::cellAt(page(0), row);
        ASSERT_TRUE(cell);
        if (cell->frame().minY() == first->frame().minY()) ++inRow;
    }
    EXPECT_EQ(inRow, scene.window->bounds().width() > 400 ? 5 : 4);
}

TEST_P(PresentPanel, APhoneRoomMixesItsTwoRedPacketItemsIntoTheFirstSection) {
    catalogue();
    auto first = redPacket("9001", 500, 10);
    auto second = redPacket("9002", 10000, 5);
    open("phone", std::nullopt, {first, second});
    const auto& items = page(0).dataArray();
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[2], first);
    EXPECT_EQ(items[10], second);
    auto cell = gift_testing::cellAt(page(0), 10);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->label()->text(), "1万星币");
}

TEST_P(PresentPanel, AGiftTheCatalogueLacksIsLeftOutOfItsPage) {
    catalogue();
    open("missing");
    ASSERT_EQ(page(0).dataArray().size(), 2u);
    for (const auto& item : page(0).dataArray()) EXPECT_TRUE(std::dynamic_pointer_cast<GiftObject>(item));
}

TEST_P(PresentPanel, ChoosingAGiftShowsTheCountAndTheBalanceAgainstItsCost) {
    catalogue();
    scene.setCoins(8800);
    open("two");
    choose(0, 2);  // gift 3, 30 coins
    EXPECT_EQ(panel->sendPresentCount(), 1);
    EXPECT_EQ(panel->presentCountField()->text(), "x1 (一心一意)");
    EXPECT_EQ(panel->balanceLbl()->text(), "余额: 8800");
    EXPECT_EQ(panel->balanceLbl()->textColor(), gfx::Color::fromRgb(0x414141));
    EXPECT_TRUE(panel->purchaseButton()->enabled());
    EXPECT_TRUE(panel->isFloatBarShow());

    scene.setCoins(20);
    panel->updateToolbar();
    EXPECT_EQ(panel->balanceLbl()->text(), "余额: 20(余额不足)");
    EXPECT_EQ(panel->balanceLbl()->textColor(), gfx::Color::fromRgb(0xf7af4c));
    EXPECT_FALSE(panel->purchaseButton()->enabled());
}

TEST_P(PresentPanel, ATypedCountIsCappedByWhatTheGiftCostsAndEndsAsItsCountText) {
    catalogue();
    scene.setCoins(2000000000);
    open("two");
    const struct {
        int row;
        std::int64_t limit;
        const char* shown;  // a count the card names shows its name
    } cases[] = {{2, 20000, "x20000"}, {3, 66, "x66 (六六大顺)"}, {4, 99999, "x99999"}};  // prices 100000, 30000000, 1
    for (const auto& c : cases) {
        choose(1, c.row);
        panel->clickTextFieldAction();
        scene.run(300ms);
        auto card = panel->presentCountCardView();
        ASSERT_TRUE(card);
        card->didSelectCountCardCell(card->segmentInfoArray().back());  // "自定义"
        scene.run(400ms);
        ASSERT_TRUE(panel->presentCountField()->isFirstResponder());
        EXPECT_EQ(panel->kMaxInputNumber(), c.limit);
        EXPECT_EQ(panel->presentCountField()->placeholder(), "最多可赠送" + std::to_string(c.limit));
        EXPECT_EQ(panel->purchaseButton()->currentTitle(), "完成");
        type("9999999");
        EXPECT_EQ(panel->presentCountField()->text(), std::to_string(c.limit));
        EXPECT_EQ(panel->sendPresentCount(), c.limit);
        scene.tapView(*panel->purchaseButton());  // "完成" only ends typing
        scene.run(400ms);
        EXPECT_TRUE(scene.owner->sends.empty());
        EXPECT_EQ(panel->presentCountField()->text(), c.shown);
        EXPECT_EQ(panel->purchaseButton()->currentTitle(), "赠送");
    }
}

TEST_P(PresentPanel, TypingZeroEmptiesTheFieldAndATypedNamedCountShowsItsName) {
    catalogue();
    scene.setCoins(100000);
    open("two");
    choose(0, 0);  // gift 1, 10 coins
    panel->clickTextFieldAction();
    auto card = panel->presentCountCardView();
    ASSERT_TRUE(card);
    card->didSelectCountCardCell(card->segmentInfoArray().back());
    type("0");
    EXPECT_EQ(panel->presentCountField()->text(), "");
    EXPECT_EQ(panel->sendPresentCount(), 0);
    type("520");
    panel->hideKeyBoard();
    scene.run(400ms);
    EXPECT_EQ(panel->presentCountField()->text(), "x520 (我爱你)");
    scene.tapView(*panel->purchaseButton());
    ASSERT_EQ(scene.owner->sends.size(), 1u);
    const auto& send = scene.owner->sends[0];
    EXPECT_EQ(send.call, "present");
    EXPECT_EQ(send.giftId, "1");
    EXPECT_EQ(send.name, "礼物1");
    EXPECT_EQ(send.count, 520);
    EXPECT_EQ(send.actId, "10003");
    // Pending until the owner answers: a second tap sends nothing.
    EXPECT_FALSE(panel->purchaseButton()->enabled());
    scene.tapView(*panel->purchaseButton());
    EXPECT_EQ(scene.owner->sends.size(), 1u);
    send.suc();
    EXPECT_TRUE(panel->purchaseButton()->enabled());
}

TEST_P(PresentPanel, TheCountCardListsTheGiftsCountsThenTheRoomsOwnAndTyping) {
    catalogue();
    scene.setCoins(100000);
    open("two");
    panel->setCustomGiftNumber(1314);
    choose(0, 0);
    panel->clickTextFieldAction();
    auto card = panel->presentCountCardView();
    ASSERT_TRUE(card);
    const auto& entries = card->segmentInfoArray();
    ASSERT_EQ(entries.size(), 8u);
    auto name = [&](std::size_t i) { return std::static_pointer_cast<GiftSegmentInfo>(entries[i])->name->utf8(); };
    EXPECT_EQ(name(6), "播客定义");
    EXPECT_EQ(std::static_pointer_cast<GiftSegmentInfo>(entries[6])->number, 1314);
    EXPECT_EQ(name(7), "自定义");
    EXPECT_EQ(card->frame().height(), 3 * 70);
    EXPECT_EQ(panel->configCountDic().at("66"), "六六大顺");
    EXPECT_EQ(panel->baseTextFieldView()->borderWidth(), 1);
    card->didSelectCountCardCell(entries[1]);
    scene.run(300ms);
    EXPECT_EQ(panel->presentCountField()->text(), "x10 (十全十美)");
    EXPECT_EQ(panel->sendPresentCount(), 10);
    EXPECT_EQ(panel->baseTextFieldView()->borderWidth(), 0);

    // A gift without a count list: the single count and typing.
    choose(1, 5);  // gift 12
    panel->clickTextFieldAction();
    ASSERT_EQ(panel->presentCountCardView()->segmentInfoArray().size(), 2u);
    EXPECT_EQ(panel->presentCountCardView()->frame().height(), 70);
}

TEST_P(PresentPanel, PacketItemsShowTheirRemainderAndRunningOutUndoesTheChoice) {
    catalogue();
    open("two", std::vector<std::shared_ptr<QVUserPackObject>>{packItem("3", "棒棒糖", 3, "送给喜欢的主播")});
    ASSERT_EQ(panel->contentViews().size(), 3u);
    EXPECT_EQ(panel->tabTitleViews()[2]->text(), "包裹");
    choose(2, 0);
    EXPECT_TRUE(panel->balanceLbl()->hidden());
    EXPECT_EQ(panel->packCountLabel()->text(), "棒棒糖 剩余:3个");
    EXPECT_TRUE(panel->purchaseButton()->enabled());
    panel->clickTextFieldAction();
    EXPECT_EQ(panel->presentCountCardView()->frame().height(), 3 * 70 + 35);  // with its description
    panel->presentCountCardView()->didSelectCountCardCell(panel->presentCountCardView()->segmentInfoArray()[1]);  // 10
    scene.run(300ms);
    EXPECT_EQ(panel->packCountLabel()->text(), "棒棒糖: 剩余3个(数量不足)");
    EXPECT_EQ(panel->packCountLabel()->textColor(), gfx::Color::fromRgb(0xf7af4c));
    EXPECT_FALSE(panel->purchaseButton()->enabled());

    auto pack = std::static_pointer_cast<QVUserPackObject>(panel->currentCellObj());
    pack->count = 0;
    panel->updateToolbar();
    scene.run(400ms);
    EXPECT_FALSE(panel->currentCellObj());
    EXPECT_FALSE(panel->isFloatBarShow());
    EXPECT_EQ(panel->presentCountField()->text(), "x1 (一心一意)");
}

TEST_P(PresentPanel, APacketItemIsSentWithItsGiftIdAndItsGiftsName) {
    catalogue();
    open("two", std::vector<std::shared_ptr<QVUserPackObject>>{packItem("5", "鲜花", 20)});
    choose(2, 0);
    scene.tapView(*panel->purchaseButton());
    ASSERT_EQ(scene.owner->sends.size(), 1u);
    EXPECT_EQ(scene.owner->sends[0].call, "pack");
    EXPECT_EQ(scene.owner->sends[0].giftId, "5");
    EXPECT_EQ(scene.owner->sends[0].name, "礼物5");
    EXPECT_EQ(scene.owner->sends[0].count, 1);
}

TEST_P(PresentPanel, AnEmptyPacketPageSaysSoAndAFailedListMakesNoPage) {
    catalogue();
    open("two", std::vector<std::shared_ptr<QVUserPackObject>>{});
    ASSERT_EQ(panel->contentViews().size(), 3u);
    EXPECT_TRUE(page(2).showEmptyTip());
    ASSERT_TRUE(page(2).emptyTipLabel());
    EXPECT_EQ(page(2).emptyTipLabel()->text(), "你的包裹是空的\n什么都没有哦");
    EXPECT_FALSE(page(2).emptyTipLabel()->hidden());

    open("two", std::nullopt);
    EXPECT_EQ(panel->contentViews().size(), 2u);
}

TEST_P(PresentPanel, ARedPacketItemShowsItsPartsAndItsCoinsComeOffOnSuccess) {
    catalogue();
    scene.setCoins(1200);
    open("phone", std::nullopt, {redPacket("9001", 500, 10), redPacket("9002", 1000, 5)});
    choose(0, 2);
    EXPECT_EQ(panel->presentCountField()->text(), "10个随机红包");
    panel->clickTextFieldAction();
    EXPECT_FALSE(panel->presentCountCardView());
    scene.tapView(*panel->purchaseButton());
    ASSERT_EQ(scene.owner->sends.size(), 1u);
    EXPECT_EQ(scene.owner->sends[0].call, "redpacket");
    EXPECT_EQ(scene.owner->sends[0].giftId, "9001");
    EXPECT_EQ(scene.owner->sends[0].name, "");
    scene.owner->sends[0].suc();
    EXPECT_EQ(QVApp::sharedApp().currentUser()->coins(), 700);
    EXPECT_EQ(panel->balanceLbl()->text(), "余额: 700");
}

TEST_P(PresentPanel, TheLoadingPageTurnsIntoTheFailurePageAndRefreshesThroughTheOwner) {
    const auto size = scene.window->bounds().size;
    panel = PresentVerticalView::initWithFrame({0, size.height, size.width, 300}, scene.owner, false);
    scene.host->addSubview(panel);
    panel->handleWeakNetWithState(0);
    ASSERT_TRUE(panel->isEmptyViewShow());
    EXPECT_EQ(panel->desLabel()->text(), "努力加载中...");
    EXPECT_TRUE(panel->activity()->isAnimating());
    EXPECT_TRUE(panel->baseRefreshBtn()->hidden());
    panel->handleLoadGiftFailed();
    EXPECT_EQ(panel->desLabel()->text(), "当前网络状态不太给力,请稍后重试");
    EXPECT_FALSE(panel->baseRefreshBtn()->hidden());
    EXPECT_TRUE(panel->activity()->hidden());

    panel->show(true);
    scene.run(400ms);
    scene.tapView(*panel->baseRefreshBtn());
    EXPECT_EQ(scene.owner->reloads, 1);
    EXPECT_EQ(panel->desLabel()->text(), "努力加载中...");
    scene.owner->reloadFail();
    EXPECT_EQ(panel->desLabel()->text(), "当前网络状态不太给力,请稍后重试");

    catalogue();
    panel->reloadPresentData("two", std::nullopt, std::nullopt, std::nullopt, {}, 0);
    EXPECT_FALSE(panel->isEmptyViewShow());
    EXPECT_FALSE(panel->emptyCollection());
    EXPECT_EQ(panel->contentViews().size(), 2u);
    // A second load shows the loading page again.
    panel->handleWeakNetWithState(0);
    EXPECT_TRUE(panel->isEmptyViewShow());
    EXPECT_EQ(panel->desLabel()->text(), "努力加载中...");
}

TEST_P(PresentPanel, ATouchOutsideClosesThePanelButFirstOnlyTheKeyboard) {
    catalogue();
    scene.setCoins(100000);
    open("two");
    EXPECT_TRUE(panel->isShow());
    const auto size = scene.window->bounds().size;
    EXPECT_EQ(panel->frame().minY(), size.height - 300);
    choose(0, 0);
    panel->clickTextFieldAction();
    auto card = panel->presentCountCardView();
    card->didSelectCountCardCell(card->segmentInfoArray().back());
    scene.run(400ms);
    ASSERT_TRUE(panel->presentCountField()->isFirstResponder());
    EXPECT_LT(panel->floatToolBarView()->frame().maxY(), size.height - 100);  // riding on the keyboard
    scene.tap({size.width / 2, 100});
    scene.run(400ms);
    EXPECT_FALSE(panel->presentCountField()->isFirstResponder());
    EXPECT_TRUE(panel->isShow());
    EXPECT_EQ(panel->floatToolBarView()->frame().maxY(), size.height);
    scene.tap({size.width / 2, 100});
    scene.run(400ms);
    EXPECT_FALSE(panel->isShow());
    EXPECT_EQ(panel->frame().minY(), size.height);
    // Closing a closed panel does nothing; opening slides it once.
    panel->close();
    panel->show(true);
    panel->show(true);
    scene.run(400ms);
    EXPECT_EQ(panel->frame().minY(), size.height - 300);
}

TEST_P(PresentPanel, DraggingAPageUpHidesTheSendBarAndDownShowsItAgain) {
    catalogue();
    scene.setCoins(100000);
    open("phone");
    ASSERT_TRUE(panel->isFloatBarShow());
    panel->scrollViewDraggingWithDirection("up");
    scene.run(400ms);
    EXPECT_FALSE(panel->isFloatBarShow());
    panel->scrollViewDraggingWithDirection("down");
    scene.run(400ms);
    EXPECT_TRUE(panel->isFloatBarShow());
}

} // namespace
