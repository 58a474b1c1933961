// The landscape gift panel with its pages, bar, count and recipient pages
// and reload cover, in a landscape window on the virtual clock.

#include "app/Room/Views/QVLandscapeGiftView.h"

#include <gtest/gtest.h>

#include "app/BaseUI/QVEmptyView.h"
#include "app/BaseUI/QVScrollView.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftSegmentInfo.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/QVGiftNumberView.h"
#include "app/Room/Views/QVLandscapeCountPages.h"
#include "app/Room/Views/QVLandscapeGiftBottomView.h"
#include "app/Room/Views/QVLandscapeGiftCells.h"
#include "app/Room/Views/QVLandscapeGiftContainerView.h"
#include "app/Room/Views/QVLandscapeGiftHeaderView.h"
#include "app/Room/Views/QVLandscapeGiftPages.h"
#include "app/Room/Views/QVLandscapeGiftRefreshView.h"
#include "app/Room/Views/testing/GiftPanelTesting.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Text/QVTextKeyboardManager.h"
#include "platform/base/String.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;
using gift_testing::CatalogueGift;
using gift_testing::PanelScene;

std::shared_ptr<QVAudienceAnchorRankShowItem> landscapeAnchor(const char* id, const char* name) {
    auto item = std::make_shared<QVAudienceAnchorRankShowItem>();
    item->anchorId = base::String::make(id);
    item->anchorName = base::String::make(name);
    item->faceUrl = base::String::make(std::string("http://127.0.0.1:9/face/") + id + ".png");
    return item;
}

std::shared_ptr<QVUserPackObject> landscapePack(const char* gid, const char* name, std::uint64_t count) {
    auto item = std::make_shared<QVUserPackObject>();
    item->gid = base::String::make(gid);
    item->name = base::String::make(name);
    item->count = count;
    item->gift = GiftCacheManager::shareInstance().getGiftObjectForkey(gid);
    return item;
}

std::string landscapeText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

class LandscapePanel : public ::testing::Test {
protected:
    LandscapePanel() : scene(667, 375) {}
    void SetUp() override {
        // Gifts 1…6 at 100 each but gift 6 (no count list); "one" has one
        // section, "two" two, "empty" none of its gifts.
        std::vector<CatalogueGift> gifts;
        for (int id = 1; id <= 6; ++id) gifts.push_back({id, 100, id == 6 ? 0 : 1});
        gift_testing::storeCatalogue(gifts, {{"one", {{1, 2, 3}}}, {"two", {{1, 2}, {4, 5, 6}}}, {"empty", {{404}}}},
                                     gift_testing::sixCounts());
        scene.setCoins(1000);
    }
    std::shared_ptr<QVLandscapeGiftView> open(const std::string& key, bool liveHouse, bool multi,
                                              std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>> anchors = {},
                                              std::vector<std::shared_ptr<QVUserPackObject>> packs = {}) {
        panel = QVLandscapeGiftView::initWithFrame({0, 0, 667, 375}, liveHouse);
        panel->setCanMultiSendGift(multi);
        panel->setSendPresentBlock([this](const std::string& name, const std::string& id, std::int64_t count,
                                          const std::string& to) { sends.push_back({"present", name, id, count, to}); });
        panel->setSendPacketBlock([this](const std::string& name, const std::string& id, std::int64_t count,
                                         const std::string& to) { sends.push_back({"packet", name, id, count, to}); });
        panel->setCloseBlock([this] { ++closes; });
        scene.host->addSubview(panel);
        panel->setCatalogId(key);
        panel->setAnchorId("10003");
        if (!anchors.empty()) panel->setAnchors(anchors);
        if (!liveHouse) panel->setPacks(packs);
        panel->setIsLoading(false);
        panel->reloadData();
        scene.run(400ms);
        scene.settle();
        return panel;
    }
    std::shared_ptr<QVLandscapeCollectionViewCell> cellOf(ui::CollectionView& strip, int item) {
        strip.layoutIfNeeded();
        return std::dynamic_pointer_cast<QVLandscapeCollectionViewCell>(
            strip.cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)));
    }
    ui::CollectionView& giftStrip(std::size_t page = 0) { return *panel->giftContainerView()->pages().at(page)->collectionView(); }
    std::string countTitle() { return panel->bottomView()->countButton()->currentTitle(); }

    struct Send {
        std::string call, name, id;
        std::int64_t count;
        std::string to;
        bool operator==(const Send&) const = default;
    };
    PanelScene scene;
    std::shared_ptr<QVLandscapeGiftView> panel;
    std::vector<Send> sends;
    int closes = 0;
};

TEST_F(LandscapePanel, ElsewhereTheFirstGiftIsChosenAtOneWithoutAFlight) {
    open("two", false, false);
    EXPECT_TRUE(panel->refreshView()->hidden());
    EXPECT_EQ(panel->currentGiftType(), 1);
    EXPECT_TRUE(panel->arrowToastImageView()->hidden());
    EXPECT_TRUE(panel->anchorCollectionView()->hidden());
    EXPECT_TRUE(panel->fromViews().empty());
    auto gift = std::dynamic_pointer_cast<GiftObject>(panel->currentObject());
    ASSERT_TRUE(gift);
    EXPECT_EQ(landscapeText(gift->giftId), "1");
    EXPECT_EQ(countTitle(), "X1 (一心一意)");
    EXPECT_EQ(panel->bottomView()->coinLabel()->text(), "余额 : 1000");
    EXPECT_TRUE(panel->bottomView()->sendButton()->enabled());
    // Two sections and the packet page: three pages, a tab column of three.
    EXPECT_EQ(panel->giftContainerView()->pages().size(), 3u);
    ASSERT_TRUE(panel->giftContainerView()->headerView());
    EXPECT_TRUE(panel->giftContainerView()->headerView()->tabAt(2));
    EXPECT_EQ(panel->scrollView()->contentSize().width, 2 * 667);
    EXPECT_EQ(panel->giftContainerView()->frame().minX(), 0);
    EXPECT_EQ(panel->countCollectionView()->frame().minX(), 667);

    scene.tapView(*panel->bottomView()->sendButton());
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0], (Send{"present", "礼物1", "1", 1, "10003"}));
}

TEST_F(LandscapePanel, MultiRecipientStartsOnTheRecipientsAndTheChosenAvatarAndGiftFlyIntoTheBar) {
    open("one", true, true, {landscapeAnchor("10201", "主唱阿杰"), landscapeAnchor("10202", "吉他手小七")});
    EXPECT_EQ(panel->currentGiftType(), 0);
    EXPECT_FALSE(panel->arrowToastImageView()->hidden());
    EXPECT_FALSE(panel->currentObject());
    EXPECT_EQ(panel->scrollView()->contentSize().width, 3 * 667);
    EXPECT_FALSE(panel->bottomView()->anchorImageView()->hidden());
    // The tip stands over the bar's avatar.
    const auto& avatar = panel->bottomView()->anchorImageView();
    const gfx::Point over = avatar->convertPointToView({avatar->bounds().midX(), 0}, panel.get());
    EXPECT_NEAR(panel->arrowToastImageView()->center().x, over.x, 0.5);
    EXPECT_NEAR(panel->arrowToastImageView()->frame().maxY(), over.y, 0.5);

    auto face = cellOf(*panel->anchorCollectionView()->collectionView(), 1);
    ASSERT_TRUE(face);
    scene.tapView(*face);
    EXPECT_EQ(panel->fromViews().size(), 1u);
    EXPECT_TRUE(QVLandscapeGiftView::isInFlight(*face->animationImageView()));
    ASSERT_TRUE(panel->anchorItem());
    EXPECT_EQ(landscapeText(panel->anchorItem()->anchorId), "10202");
    // Nothing chosen yet: the first gift is preselected.
    ASSERT_TRUE(panel->currentObject());
    scene.run(700ms);
    EXPECT_TRUE(panel->arrowToastImageView()->hidden());
    EXPECT_TRUE(panel->fromViews().empty());
    EXPECT_EQ(panel->currentGiftType(), 1);
    EXPECT_EQ(panel->bottomView()->anchorImageView()->imageURL(), "http://127.0.0.1:9/face/10202.png");
    scene.run(400ms);
    EXPECT_FALSE(QVLandscapeGiftView::isInFlight(*face->animationImageView()));

    // One section in a multi-recipient house: led by the back item.
    auto gift = cellOf(giftStrip(), 2);
    ASSERT_TRUE(gift);
    scene.tapView(*gift);
    EXPECT_EQ(panel->fromViews().size(), 1u);
    scene.run(700ms);
    EXPECT_EQ(panel->currentGiftType(), 2);
    EXPECT_EQ(countTitle(), "X1 (一心一意)");
    EXPECT_EQ(panel->countCollectionView()->dataArray().size(), 7u);  // six and "自定义"
    scene.tapView(*panel->bottomView()->sendButton());
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0], (Send{"present", "礼物2", "2", 1, "10202"}));
}

TEST_F(LandscapePanel, TappingAFlyingCellAgainStartsNoSecondFlightAndTwoFlightsEndTogether) {
    open("two", false, false);
    auto first = cellOf(giftStrip(), 0);
    auto second = cellOf(giftStrip(), 1);
    scene.tapView(*second);
    scene.tapView(*second);
    EXPECT_EQ(panel->fromViews().size(), 1u);
    scene.run(200ms);
    scene.tapView(*first);
    EXPECT_EQ(panel->fromViews().size(), 2u);
    // The first flight to end takes both copies away.
    scene.run(350ms);
    EXPECT_TRUE(panel->fromViews().empty());
    for (const auto& view : panel->subviews())
        EXPECT_FALSE(std::dynamic_pointer_cast<ui::ImageView>(view) && view != panel->arrowToastImageView());
    scene.run(800ms);
    EXPECT_EQ(panel->currentGiftType(), 2);
    EXPECT_TRUE(panel->fromImageViews().empty());
    // After its flight and 0.3 s more, a cell flies again.
    panel->scrollToPage(1);
    scene.run(400ms);
    scene.tapView(*second);
    EXPECT_EQ(panel->fromViews().size(), 1u);
}

TEST_F(LandscapePanel, CountsFromThePageTheButtonAndTheInputBar) {
    panel = open("two", false, false);
    panel->setCustomGiftNumber(5);
    scene.tapView(*panel->bottomView()->countButton());  // the count page
    scene.run(400ms);
    EXPECT_EQ(panel->currentGiftType(), 2);
    const auto& entries = panel->countCollectionView()->dataArray();
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(landscapeText(entries[6]->name), "播客定义");
    EXPECT_EQ(entries[6]->number, 5);
    EXPECT_EQ(landscapeText(entries[7]->name), "自定义");

    auto strip = panel->countCollectionView()->collectionView();
    scene.tapView(*cellOf(*strip, 2));  // 10
    EXPECT_EQ(countTitle(), "X10 (十全十美)");
    EXPECT_EQ(panel->bottomView()->coinLabel()->text(), "余额 : 1000");
    scene.tapView(*cellOf(*strip, 3));  // 66 × 100 is more than the balance
    EXPECT_EQ(panel->bottomView()->coinLabel()->text(), "余额 : 1000(余额不足)");
    EXPECT_EQ(panel->bottomView()->coinLabel()->textColor(), gift_panel::hex(0x0BABD1));
    EXPECT_FALSE(panel->bottomView()->sendButton()->enabled());

    // "自定义" lifts the input bar onto the keyboard.
    strip->setContentOffset({strip->contentSize().width - strip->bounds().width(), 0});
    scene.settle();
    scene.tapView(*cellOf(*strip, 8));
    scene.run(600ms);
    EXPECT_TRUE(panel->numberView()->countTextFiled()->isFirstResponder());
    EXPECT_LT(panel->numberView()->frame().minY(), 375 - 45);
    EXPECT_EQ(panel->numberView()->countTextFiled()->placeholder(), "最多可赠送99999");
    struct Case {
        std::int64_t typed;
        const char* title;
    } cases[] = {{5, "X5 (播客定义)"}, {520, "X520 (我爱你)"}, {7, "X7"}};
    for (const auto& c : cases) {
        panel->numberView()->saveActionBlock(c.typed);
        EXPECT_EQ(countTitle(), c.title);
    }
    // A touch above the strip while typing only ends the typing.
    scene.tap({300, 40});
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(panel->numberView()->countTextFiled()->isFirstResponder());
    // The keyboard goes; told directly, as the shared keyboard window of
    // earlier tests may stand in another size.
    QVTextKeyboardTransition gone;
    gone.fromVisible = true;
    panel->numberView()->keyboardChangedWithTransition(gone);
    EXPECT_EQ(panel->numberView()->frame().minY(), 375);
    // On the count page the next one shows the gifts and closes; the panel reopens on them.
    EXPECT_EQ(panel->currentGiftType(), 2);
    scene.tap({300, 40});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(panel->currentGiftType(), 1);
    // A touch inside the strip closes nothing.
    scene.tap({300, 375 - 20});
    EXPECT_EQ(closes, 1);
}

TEST_F(LandscapePanel, TheCountStripGoesBackByItsBackItemAndAPullPastItsStart) {
    open("two", false, false);
    panel->showCountView();
    scene.run(400ms);
    auto strip = panel->countCollectionView()->collectionView();
    strip->layoutIfNeeded();
    auto back = strip->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0));
    ASSERT_TRUE(back);
    scene.tapView(*back);
    EXPECT_EQ(panel->currentGiftType(), 1);
    panel->showCountView();
    scene.run(400ms);
    int backs = 0;
    panel->countCollectionView()->backBlock = [&](const base::ObjectPtr& object) {
        EXPECT_FALSE(object);
        ++backs;
    };
    strip->setContentOffset({-100, 0});
    EXPECT_EQ(backs, 0);
    strip->setContentOffset({-121, 0});
    strip->setContentOffset({-130, 0});
    EXPECT_EQ(backs, 2);
}

TEST_F(LandscapePanel, PacketItemsShowTheirRemainderAndGoOutThroughThePacketBlock) {
    auto lollipop = landscapePack("2", "棒棒糖", 3);
    open("one", false, false, {}, {lollipop});
    ASSERT_EQ(panel->giftContainerView()->pages().size(), 2u);
    auto& packets = *panel->giftContainerView()->pages()[1]->collectionView();
    panel->giftContainerView()->containerCollectionView()->setContentOffset({0, 100 * gift_panel::layoutScale()});
    scene.settle();
    auto cell = std::dynamic_pointer_cast<QVLandscapePacketCollectionViewCell>(cellOf(packets, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->countPacketButton()->currentTitle(), "X 3");
    scene.tapView(*cell);
    scene.run(700ms);
    EXPECT_EQ(panel->bottomView()->coinLabel()->text(), "礼物2: 剩余3个");
    auto five = GiftSegmentInfo::initWithName("", 5);
    five->name = nullptr;
    panel->updateBottomInfos(five);
    EXPECT_EQ(panel->bottomView()->coinLabel()->text(), "礼物2: 剩余3个 (数量不足)");
    EXPECT_FALSE(panel->bottomView()->sendButton()->enabled());
    auto three = GiftSegmentInfo::initWithName("", 3);
    three->name = nullptr;
    panel->updateBottomInfos(three);
    EXPECT_TRUE(panel->bottomView()->sendButton()->enabled());
    scene.tapView(*panel->bottomView()->sendButton());
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0], (Send{"packet", "礼物2", "2", 3, "10003"}));
    // Without the packet block the item goes out as its gift.
    panel->setSendPacketBlock(nullptr);
    scene.tapView(*panel->bottomView()->sendButton());
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[1], (Send{"present", "礼物2", "2", 3, "10003"}));
}

TEST_F(LandscapePanel, NoRecipientNoSendAndBeforeReloadNothingToChoose) {
    panel = QVLandscapeGiftView::initWithFrame({0, 0, 667, 375}, false);
    scene.host->addSubview(panel);
    EXPECT_FALSE(panel->refreshView()->hidden());
    panel->updateBottomInfos(nullptr);
    EXPECT_EQ(panel->bottomView()->coinLabel()->text(), "余额 : 1000");
    EXPECT_FALSE(panel->bottomView()->sendButton()->enabled());
    open("one", false, false);
    panel->setAnchorId("");
    scene.tapView(*panel->bottomView()->sendButton());
    EXPECT_TRUE(sends.empty());
}

// ---- the bar

class LandscapeBar : public ::testing::Test {
protected:
    LandscapeBar() : scene(667, 375) {}
    PanelScene scene;
    std::shared_ptr<QVLandscapeGiftBottomView> bar = QVLandscapeGiftBottomView::initWithFrame({0, 0, 667, 45});
};

TEST_F(LandscapeBar, TheBalanceDecidesTheSendButton) {
    struct Case {
        std::int64_t coins;
        double price;
        std::int64_t count;
        const char* line;
        std::uint32_t colour;
        bool send;
    } cases[] = {
        {1000, 100, 10, "余额 : 1000", 0x414141, true},
        {999, 100, 10, "余额 : 999(余额不足)", 0x0BABD1, false},
        {1000, 100, 0, "余额 : 1000", 0x414141, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        scene.setCoins(c.coins);
        bar->showBottomInfo("", c.count, std::nullopt, c.price);
        bar->updateCoins();
        EXPECT_EQ(bar->coinLabel()->text(), c.line);
        EXPECT_EQ(bar->coinLabel()->textColor(), gift_panel::hex(c.colour));
        EXPECT_EQ(bar->sendButton()->enabled(), c.send);
        EXPECT_EQ(bar->rechargeButton()->frame().minX(), bar->coinLabel()->frame().maxX());
    }
    bar->showBottomInfo("", 520, std::nullopt, 1);
    EXPECT_EQ(bar->countButton()->currentTitle(), "X520");
    bar->showBottomInfo("", 1, std::string("一心一意"), 1);
    EXPECT_EQ(bar->countButton()->currentTitle(), "X1 (一心一意)");
    bar->updateBottomInfoByPacket(2, "棒棒糖");
    EXPECT_EQ(bar->coinLabel()->text(), "棒棒糖: 剩余2个");
    bar->showBottomInfo("", 3, std::nullopt, 1);
    bar->updateBottomInfoByPacket(2, "棒棒糖");
    EXPECT_EQ(bar->coinLabel()->text(), "棒棒糖: 剩余2个 (数量不足)");
    EXPECT_FALSE(bar->sendButton()->enabled());
}

TEST_F(LandscapeBar, ALongBalanceNarrowsAndWrapsBeforeTheAvatarAndTheOutlinesFollowThePage) {
    bar->doLayoutByText("余额 : 1000");
    const double shortWidth = bar->coinLabel()->frame().width();
    const std::string wide = "礼物名字非常非常非常非常非常非常非常非常长的一个礼物: 剩余99999个 (数量不足)";
    bar->doLayoutByText(wide);
    EXPECT_EQ(bar->coinLabel()->frame().width(), bar->giftImageContainerView()->frame().minX() - 60);
    bar->setCanMultiSendGift(true);
    EXPECT_FALSE(bar->anchorImageView()->hidden());
    EXPECT_FALSE(bar->lineView()->hidden());
    EXPECT_EQ(bar->coinLabel()->frame().width(), bar->anchorImageView()->frame().minX() - 60);
    EXPECT_GT(bar->coinLabel()->frame().width(), shortWidth);
    EXPECT_EQ(bar->rechargeButton()->frame().minX(), bar->coinLabel()->frame().maxX());
    EXPECT_EQ(bar->coinLabel()->numberOfLines(), 2);

    const auto outline = gift_panel::hex(0x169BC9);
    EXPECT_EQ(bar->anchorImageView()->borderColor(), outline);
    bar->setSelected(1);
    EXPECT_EQ(bar->giftImageContainerView()->borderColor(), outline);
    EXPECT_EQ(bar->anchorImageView()->borderColor(), gfx::Color::clearColor());
    bar->setSelected(2);
    EXPECT_EQ(bar->countButton()->borderColor(), outline);
    EXPECT_EQ(bar->giftImageContainerView()->borderColor(), gfx::Color::clearColor());
}

// ---- pages

TEST_F(LandscapePanel, EmptyPagesSayWhatIsEmpty) {
    open("one", false, false);
    auto& pages = panel->giftContainerView()->pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0]->emptyView()->hidden());
    EXPECT_FALSE(pages[1]->emptyView()->hidden());
    EXPECT_EQ(pages[1]->emptyView()->emptyTitle(), "你的包裹列表是空的，什么都没有哦～");
    open("empty", false, false);
    ASSERT_EQ(panel->giftContainerView()->pages().size(), 2u);
    EXPECT_EQ(panel->giftContainerView()->pages()[0]->emptyView()->emptyTitle(), "礼物列表是空的，什么都没有哦～");
    EXPECT_FALSE(panel->giftContainerView()->pages()[0]->emptyView()->hidden());
    EXPECT_FALSE(panel->currentObject());

    auto recipients = QVLandscapeAnchorCollectionView::initWithFrame({0, 0, 667, 100});
    recipients->setEmptyView(QVEmptyView::create());
    recipients->reloadData();
    EXPECT_FALSE(recipients->emptyView()->hidden());
    EXPECT_EQ(recipients->emptyView()->emptyTitle(), "你的送礼列表是空的，什么都没有哦～");
}

TEST_F(LandscapePanel, AOneSectionLiveHouseWithSeveralAnchorsLeadsWithTheBackItemAndChoosesNothing) {
    open("one", true, true, {landscapeAnchor("10201", "主唱阿杰")});
    const auto& pages = panel->giftContainerView()->pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(panel->giftContainerView()->headerView());
    auto gifts = std::dynamic_pointer_cast<QVLandscapeGiftCollectionView>(pages[0]);
    ASSERT_TRUE(gifts);
    EXPECT_TRUE(gifts->hasBack());
    EXPECT_FALSE(panel->currentObject());
    // Its back item and a pull past -120 both show the recipients.
    panel->scrollToPage(1);
    scene.run(400ms);
    scene.tapView(*giftStrip().cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0)));
    EXPECT_EQ(panel->currentGiftType(), 0);
    panel->scrollToPage(1);
    giftStrip().setContentOffset({-121, 0});
    EXPECT_EQ(panel->currentGiftType(), 0);
    // Two sections: no back item.
    open("two", true, true, {landscapeAnchor("10201", "主唱阿杰")});
    for (const auto& page : panel->giftContainerView()->pages())
        EXPECT_FALSE(std::static_pointer_cast<QVLandscapeGiftCollectionView>(page)->hasBack());
}

TEST_F(LandscapePanel, TabsAndPagesKeepInStep) {
    open("two", false, false);
    auto container = panel->giftContainerView();
    auto tabs = container->headerView();
    ASSERT_TRUE(tabs);
    const double pageHeight = container->containerCollectionView()->bounds().height();
    scene.tapView(*tabs->tabAt(1));
    scene.run(400ms);
    EXPECT_EQ(container->currentPage(), 1);
    EXPECT_EQ(container->containerCollectionView()->contentOffset().y, pageHeight);
    EXPECT_TRUE(tabs->tabAt(1)->selected());
    EXPECT_FALSE(tabs->tabAt(0)->selected());
    // A drag whose target is the third page selects the third tab without a report.
    int reports = 0;
    tabs->selectBlock = [&](const auto&, std::int64_t) { ++reports; };
    gfx::Point target{0, 2 * pageHeight};
    container->scrollViewWillEndDragging(*container->containerCollectionView(), {0, 0}, target);
    EXPECT_EQ(container->currentPage(), 2);
    EXPECT_TRUE(tabs->tabAt(2)->selected());
    EXPECT_EQ(reports, 0);
    // Springing back to the page it is on changes nothing; a tap on the selected tab neither.
    target = {0, 2 * pageHeight + 10};
    container->scrollViewWillEndDragging(*container->containerCollectionView(), {0, 0}, target);
    tabs->tapButton(tabs->tabAt(2));
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(tabs->selectIndex(), 2);
}

TEST_F(LandscapePanel, AfterAnyTapExactlyOneVisibleCellIsRinged) {
    open("two", false, false);
    for (int item : {1, 0, 1}) {
        scene.tapView(*cellOf(giftStrip(), item));
        scene.run(1s);
        panel->scrollToPage(1);
        scene.run(400ms);
        int ringed = 0;
        for (const auto& cell : giftStrip().visibleCells())
            if (std::static_pointer_cast<QVLandscapeCollectionViewCell>(cell)->select()) ++ringed;
        EXPECT_EQ(ringed, 1) << item;
        EXPECT_TRUE(cellOf(giftStrip(), item)->select()) << item;
    }
}

TEST(LandscapeRecipients, TwoAnchorsStandCentredAt320Points) {
    PanelScene scene(320, 480);
    auto page = QVLandscapeAnchorCollectionView::initWithFrame({0, 0, 320, 100});
    page->setDataArray({landscapeAnchor("1", "a"), landscapeAnchor("2", "b")});
    EXPECT_EQ(page->followLayout()->sectionInset.left, 82);
    EXPECT_EQ(page->followLayout()->sectionInset.right, 82);
    page->setDataArray({landscapeAnchor("1", "a"), landscapeAnchor("2", "b"), landscapeAnchor("3", "c"), landscapeAnchor("4", "d")});
    EXPECT_EQ(page->followLayout()->sectionInset.left, 22);
    page->setDataArray({});
    EXPECT_EQ(page->followLayout()->sectionInset.left, 22);
    EXPECT_EQ(page->captionLabel()->text(), "请\n选\n择\n送\n礼\n对\n象");
}

TEST(LandscapeRecipients, ChoosingAnotherLeavesOnlyItRinged) {
    PanelScene scene(667, 375);
    auto page = QVLandscapeAnchorCollectionView::initWithFrame({0, 275, 667, 100});
    scene.host->addSubview(page);
    auto first = landscapeAnchor("1", "a");
    auto second = landscapeAnchor("2", "b");
    page->setDataArray({first, second});
    page->reloadData();
    scene.settle();
    std::vector<std::string> chosen;
    page->selectBlock = [&](QVLandscapeCollectionViewCell& cell) {
        chosen.push_back(landscapeText(std::static_pointer_cast<QVAudienceAnchorRankShowItem>(cell.object())->anchorId));
    };
    auto cell = [&](int i) { return page->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(i, 0)); };
    scene.tapView(*cell(0));
    scene.tapView(*cell(1));
    EXPECT_EQ(chosen, (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(first->isSelect);
    EXPECT_TRUE(second->isSelect);
    EXPECT_EQ(std::static_pointer_cast<QVLandscapeCollectionViewCell>(cell(0))->backGroundImageView()->borderColor(),
              gfx::Color::clearColor());
}

TEST(LandscapeCover, RefreshTurnsIntoTheSpinnerAtOnceAndAFailureBringsTheButtonBack) {
    PanelScene scene(667, 375);
    auto cover = QVLandscapeGiftRefreshView::initWithFrame({0, 258, 667, 117});
    scene.host->addSubview(cover);
    EXPECT_EQ(cover->descLabel()->text(), "当前网络状态不太给力,请稍后重试");
    EXPECT_EQ(cover->refreshButton()->currentTitle(), "刷新一下");
    scene.tapView(*cover->refreshButton());  // no reload block set
    EXPECT_TRUE(cover->refreshButton()->hidden());
    EXPECT_TRUE(cover->activityView()->isAnimating());
    EXPECT_FALSE(cover->activityView()->hidden());
    cover->setIsLoading(false);
    EXPECT_FALSE(cover->refreshButton()->hidden());
    EXPECT_TRUE(cover->activityView()->hidden());
    int reloads = 0;
    cover->refreshBlock = [&] { ++reloads; };
    scene.tapView(*cover->refreshButton());
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(cover->bottomView()->frame(), (gfx::Rect{0, 117 - 45, 667, 45}));
}

} // namespace
