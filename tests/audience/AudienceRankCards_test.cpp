// The contribution rank card: its ten places, header, segments, and the
// boards it asks for in each kind of room.
#include <gtest/gtest.h>

#include "app/NetWork/Reachability.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowCell.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowModel.h"
#include "app/Room/Audience/QVAudienceBaseModel.h"
#include "app/Room/Audience/QVAudienceFansRankShowCell.h"
#include "app/Room/Audience/QVAudienceGroup.h"
#include "app/Room/Audience/QVAudienceHotCell.h"
#include "app/Room/Audience/QVAudienceView.h"
#include "app/Room/Audience/QVContributeRankModels.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Array.h"
#include "platform/base/Json.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/base/testing/JsonFixture.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/Label.h"
#include <tuple>
#include "tests/guardian/GuardianTesting.h"
#include "app/Room/Audience/LoadMoreTableFooterView.h"
#include "app/Room/Vote/QVProgressView.h"
#include "app/Room/Vote/VoteTitleView.h"

namespace {

using base::testing::jsonFixture;

std::shared_ptr<RoomObject> rankRoom(int type, const std::string& anchorId = "10001") {
    const std::string anchor = anchorId.empty() ? "" : R"("anchor":{"id":")" + anchorId + R"("},)";
    return RoomObject::initWithDic(
        jsonFixture(R"({"room":{"id":"20001","type":)" + std::to_string(type) + "}," + anchor + R"("screen":{"hot":321}})"));
}

class CardDelegate : public QVBaseAudienceCellDelegate {
public:
    int huds = 0;
    std::vector<std::int64_t> tags;
    std::vector<std::string> tapped;
    void showHUD() override { ++huds; }
    void didTapSegementWithTag(std::int64_t tag) override { tags.push_back(tag); }
    void audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr&, const base::ObjectPtr& item) override {
        if (auto entry = base::as<QVNormalAllContributeRankModel>(item)) tapped.push_back(entry->nickName->utf8());
    }
};

std::shared_ptr<QVAudienceFansRankShowCell> card(const std::shared_ptr<RoomObject>& roomObject,
                                                 const std::shared_ptr<CardDelegate>& delegate = nullptr) {
    auto cell = std::dynamic_pointer_cast<QVAudienceFansRankShowCell>(
        QVBaseAudienceCell::cellWithGroup(QVAudienceGroup::initWithType(1), delegate));
    cell->setFrame({0, 0, 375, 519});
    cell->setLiveHouseObject(roomObject);
    cell->setNetworkStatus([] { return static_cast<std::int64_t>(ReachableViaWiFi); });
    return cell;
}

std::shared_ptr<base::MutableArray> ordinaryBoard(int entries) {
    std::string list;
    for (int i = 0; i < entries; ++i)
        list += (i ? "," : "") + std::string(R"({"userId":)") + std::to_string(100 + i) + R"(,"nickName":"粉丝)" + std::to_string(i + 1) +
                R"(","consumeCoin":)" + std::to_string(12345 - i) + "}";
    return QVNormalAllContributeRankModel::listWithData(jsonFixture("[" + list + "]"), false);
}

std::shared_ptr<QVrankThreeCell> place(QVAudienceFansRankShowCell& cell, int row) {
    auto rowCell = std::dynamic_pointer_cast<QVrankThreeCell>(cell.cellForRowAtIndexPath(*cell.myTableView(), {0, row}));
    rowCell->setFrame({0, 0, 375, 44});
    rowCell->layoutIfNeeded();
    return rowCell;
}

TEST(AudienceRankCard, TenPlacesFilledInOrderAndPlaceholdersAfter) {
    struct Case {
        int entries;
        int filled;
    };
    for (const Case& c : {Case{3, 3}, Case{12, 10}, Case{0, 0}}) {
        auto cell = card(rankRoom(0));
        cell->setModels(ordinaryBoard(c.entries));
        EXPECT_EQ(cell->numberOfRowsInSection(*cell->myTableView(), 0), 10);
        for (int row = 0; row < 10; ++row) {
            auto rowCell = place(*cell, row);
            EXPECT_EQ(rowCell->numLabel()->text(), std::to_string(row + 1));
            const bool filled = row < c.filled;
            EXPECT_EQ(rowCell->titleLabel()->text(), filled ? "粉丝" + std::to_string(row + 1) : "虚位以待") << c.entries << " " << row;
            EXPECT_EQ(rowCell->priceLabel()->text(), filled ? "12," + std::to_string(345 - row) + "星币" : "--,--,--");
            const bool face = row < 3;
            EXPECT_EQ(rowCell->faceImageView()->frame().width(), face ? 26 : 0) << row;
            EXPECT_DOUBLE_EQ(rowCell->priceLabel()->frame().maxX(), 365);
            // The coins are shown whole, not cut to the placeholder's width.
            EXPECT_LE(rowCell->priceLabel()->sizeThatFits({1000, 100}).width, rowCell->priceLabel()->frame().width() + 0.5) << row;
        }
    }
}

TEST(AudienceRankCard, HeaderHeightAndHotnessFollowTheBoard) {
    struct Case {
        int type;
        const char* board;  // a live-house board, or nothing
        double header;
        bool hotShown;
        const char* title;
    };
    const Case cases[] = {
        {3, R"({"title":"本场贡献榜","desc":"本场送出的星币","rank":[]})", 106, false, "本场贡献榜"},
        {3, R"({"title":"总贡献榜","desc":"","rank":[]})", 74, false, "总贡献榜"},
        {0, nullptr, 74, true, "本场热度"},
        {3, nullptr, 74, false, "本场热度"},
    };
    for (const Case& c : cases) {
        auto cell = card(rankRoom(c.type));
        if (c.board) cell->setModels(base::MutableArray::make({QVLiveHouseAllContributeRankModel::withData(jsonFixture(c.board))}));
        cell->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(cell->headerView()->frame().height(), c.header) << c.title;
        EXPECT_FALSE(cell->titleLabel()->hidden());
        EXPECT_EQ(cell->titleLabel()->text(), c.title);
        EXPECT_EQ(!cell->hotNumLabel()->hidden(), c.hotShown) << c.title;
        if (c.hotShown) {
            EXPECT_EQ(cell->hotNumLabel()->text(), "(321)");
        }
    }
}

TEST(AudienceRankCard, SegmentsNeedTheAnchorAndATapOnAnEntryGoesToTheDelegate) {
    auto delegate = std::make_shared<CardDelegate>();
    auto noAnchor = rankRoom(0);
    noAnchor->anchorObject = nullptr;
    auto anchorless = card(noAnchor, delegate);
    anchorless->tapSeg(QVAudienceFansRankShowCell::kAllTag);
    EXPECT_EQ(delegate->huds, 0);
    EXPECT_TRUE(delegate->tags.empty());
    auto cell = card(rankRoom(0), delegate);
    cell->tapSeg(QVAudienceFansRankShowCell::kAllTag);
    EXPECT_EQ(delegate->huds, 1);
    EXPECT_EQ(delegate->tags, std::vector<std::int64_t>{56});
    cell->setNetworkStatus([] { return static_cast<std::int64_t>(NotReachable); });
    cell->tapSeg(QVAudienceFansRankShowCell::kCurrentTag);
    EXPECT_EQ(delegate->tags.size(), 1u);

    cell->setModels(ordinaryBoard(2));
    cell->didSelectRowAtIndexPath(*cell->myTableView(), {0, 1});
    cell->didSelectRowAtIndexPath(*cell->myTableView(), {0, 5});
    EXPECT_EQ(delegate->tapped, std::vector<std::string>{"粉丝2"});
}

TEST(AudienceRankCard, SetHotStrStoresTheValueInTheRoom) {
    auto roomObject = rankRoom(0);
    auto cell = card(roomObject);
    cell->setHotStr("98765");
    EXPECT_EQ(roomObject->hotValue, 98765);
    EXPECT_EQ(cell->hotNumLabel()->text(), "(98765)");
}

// ---- Against the stand-in

class AudienceBoardsTest : public guardian_testing::GuardianTest {};

class NoAnchors : public QVAudienceViewDelegate {};

TEST_F(AudienceBoardsTest, EachSegmentAsksItsBoardAndAFailedBoardEmptiesTheCard) {
    struct Case {
        const char* roomId;
        const char* current;
        const char* all;
    };
    for (const Case& c : {Case{"20001", "v1/room/20001/screen_ranking", "v1/room/rank/consume"},
                          Case{"30001", "v1/lh/multi/fansRank", "v1/lh/multi/fansHistoryRank"}}) {
        auto roomObject = enter(c.roomId, "10231");
        ASSERT_TRUE(roomObject) << c.roomId;
        if (std::string(c.roomId) == "30001") {
            roomObject->roomInfoObject->fansRankShow = true;
            roomObject->roomInfoObject->anchorRankShow = false;
        }
        const auto currentBefore = guardian_testing::requestsUnder(*standIn_, c.current);
        const auto allBefore = guardian_testing::requestsUnder(*standIn_, c.all);
        auto delegate = std::make_shared<NoAnchors>();
        auto view = QVAudienceView::create({0, 0, 375, 667});
        view->setNetworkStatus([] { return static_cast<std::int64_t>(ReachableViaWiFi); });
        view->setDelegate(delegate);
        view->setLiveHouseObject(roomObject);
        const auto section = view->sectionOfKind(1);
        ASSERT_GE(section, 0);
        auto rankCard = [&]() -> std::shared_ptr<QVAudienceFansRankShowCell> {
            for (const auto& cell : view->cellArr())
                if (auto found = std::dynamic_pointer_cast<QVAudienceFansRankShowCell>(cell)) return found;
            return nullptr;
        };
        // The board, and in the show room the first page of who is online (its reply reloads the
        // whole list, which would drop a selection made before it).
        const bool online = view->sectionOfKind(3) >= 0;
        ASSERT_TRUE(until([&] {
            view->layoutIfNeeded();
            view->rootTableView()->layoutIfNeeded();
            auto found = rankCard();
            return found && found->modelArr()->count() == 3 && (!online || view->pageNum() > 0);
        })) << c.roomId;
        EXPECT_EQ(guardian_testing::requestsUnder(*standIn_, c.current) - currentBefore, 1) << c.roomId;
        // A row of another section stays selected: the segment's reply reloads the rank section alone.
        const auto other = view->sectionOfKind(std::string(c.roomId) == "30001" ? 4 : 2);
        ASSERT_GE(other, 0) << c.roomId;
        const ui::IndexPath otherRow{static_cast<int>(other), 0};
        view->rootTableView()->selectRowAtIndexPath(otherRow, false, ui::TableViewScrollPosition::None);
        const auto currentBoard = rankCard()->modelArr();
        view->didTapSegementWithTag(QVAudienceFansRankShowCell::kAllTag);
        EXPECT_TRUE(view->isALLSeg());
        // The whole board's reply is in the card: a list of its own.
        ASSERT_TRUE(until([&] { return rankCard()->modelArr() != currentBoard; })) << c.roomId;
        EXPECT_EQ(guardian_testing::requestsUnder(*standIn_, c.all) - allBefore, 1) << c.roomId;
        EXPECT_EQ(view->segTmp(), 1);
        EXPECT_EQ(view->rootTableView()->indexPathForSelectedRow(), std::optional<ui::IndexPath>(otherRow)) << c.roomId;
        // The board fails: the card empties.
        guardian_testing::post(*standIn_, "__test/fault", std::string(R"({"path":")") + c.current + R"(","mode":"status","status":500,"count":1})");
        view->didTapSegementWithTag(QVAudienceFansRankShowCell::kCurrentTag);
        ASSERT_TRUE(until([&] { return rankCard()->modelArr()->count() == 0; })) << c.roomId;
        room_actions_testing::leaveRoom();
    }
}

} // namespace

namespace {

class AnchorTaps : public QVBaseAudienceCellDelegate {
public:
    std::vector<std::tuple<std::string, std::string, std::uint64_t>> taps;
    void audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& model, const base::ObjectPtr& item,
                                                                      std::uint64_t index) override {
        taps.emplace_back(base::as<QVAudienceAnchorRankShowItem>(model)->anchorId->utf8(),
                          base::as<QVAudienceAnchorRankShowItem>(item)->anchorId->utf8(), index);
    }
};

std::shared_ptr<QVAudienceAnchorRankShowCell> anchorCard(std::size_t anchors, const std::shared_ptr<AnchorTaps>& delegate) {
    auto cell = std::dynamic_pointer_cast<QVAudienceAnchorRankShowCell>(
        QVBaseAudienceCell::cellWithGroup(QVAudienceGroup::initWithType(0), delegate));
    std::string rank;
    for (std::size_t i = 0; i < anchors; ++i)
        rank += (i ? "," : "") + std::string(R"({"anchorId":")") + std::to_string(10201 + i) + R"(","anchorName":"艺人)" +
                std::to_string(i + 1) + R"(","anchorCoin":)" + std::to_string(9000 - 100 * i) + "}";
    cell->setFrame({0, 0, 375, 383});
    if (anchors > 0) {
        auto model = QVAudienceAnchorRankShowModel::withData(jsonFixture(R"({"title":"艺人榜","rank":[)" + rank + "]}"));
        cell->setModels(base::MutableArray::make({model}));
    }
    cell->layoutIfNeeded();
    cell->collectionView()->layoutIfNeeded();
    return cell;
}

TEST(AudienceAnchorCard, FiveAnchorsFillTwoLinesWithMedalsForTheFirstThree) {
    auto delegate = std::make_shared<AnchorTaps>();
    auto cell = anchorCard(5, delegate);
    EXPECT_EQ(cell->titleLabel()->text(), "艺人榜");
    EXPECT_DOUBLE_EQ(cell->collectionView()->frame().minY(), 30);
    EXPECT_DOUBLE_EQ(cell->collectionView()->frame().height(), 383 - 35);
    std::vector<double> tops;
    for (int i = 0; i < 5; ++i) {
        auto grid = std::dynamic_pointer_cast<QVAudienceAnchorCollectionViewCell>(
            cell->cellForItemAtIndexPath(*cell->collectionView(), ui::IndexPath::forItem(i, 0)));
        ASSERT_TRUE(grid);
        const bool medal = i < 3;
        EXPECT_EQ(grid->index, i + 1);
        EXPECT_EQ(grid->numImageView()->hidden(), !medal) << i;
        EXPECT_EQ(grid->numFirstBgView()->hidden(), medal) << i;
        EXPECT_EQ(grid->faceBgView()->backgroundColor(), medal ? gfx::Color::fromRgb(0xF0717E) : gfx::Color::whiteColor()) << i;
        if (!medal) {
            EXPECT_EQ(grid->numLabel()->text(), std::to_string(i + 1));
        } else {
            EXPECT_TRUE(grid->numImageView()->image());
        }
        const char* coins[] = {"9,000星币", "8,900星币", "8,800星币", "8,700星币", "8,600星币"};
        EXPECT_EQ(grid->priceLabel()->text(), coins[i]);
        auto attributes = cell->collectionView()->collectionViewLayout()->layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(i, 0));
        ASSERT_TRUE(attributes);
        tops.push_back(attributes->frame.minY());
    }
    EXPECT_EQ(tops, (std::vector<double>{10, 10, 10, 179, 179}));
    cell->didSelectItemAtIndexPath(*cell->collectionView(), ui::IndexPath::forItem(3, 0));
    ASSERT_EQ(delegate->taps.size(), 1u);
    EXPECT_EQ(delegate->taps[0], std::make_tuple(std::string("10201"), std::string("10204"), std::uint64_t{3}));
}

// Placed in a list, the card's grid lies over its content and takes the taps
// on the faces (the content view, attached on placing, covered it before).
TEST(AudienceAnchorCard, APlacedCardsFacesTakeTheTaps) {
    auto delegate = std::make_shared<AnchorTaps>();
    auto cell = anchorCard(3, delegate);
    auto list = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 383});
    list->addSubview(cell);
    list->layoutIfNeeded();
    cell->collectionView()->layoutIfNeeded();
    auto attributes = cell->collectionView()->collectionViewLayout()->layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(2, 0));
    ASSERT_TRUE(attributes);
    const gfx::Point face = cell->collectionView()->convertPointToView(
        {attributes->frame.midX(), attributes->frame.minY() + 40}, list.get());
    auto hit = list->hitTest(face);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->isDescendantOfView(cell->collectionView().get())) << hit->dumpClassName();
}

TEST(AudienceAnchorCard, WithoutABoardNothingIsLaidOut) {
    auto cell = anchorCard(0, nullptr);
    EXPECT_TRUE(cell->collectionView()->frame().isEmpty());
    EXPECT_TRUE(cell->titleView()->frame().isEmpty());
    cell->setModels(base::MutableArray::make({std::make_shared<QVAudienceBaseModel>()}));
    EXPECT_FALSE(cell->model());
}

// Every part of the page's views knows the view it was added to: taps,
// the window and positions on screen go up through that link (parts added
// in a constructor had none, so a script could not find the anchors' names).
TEST(AudienceParts, EveryPartKnowsItsSuperview) {
    auto title = std::make_shared<VoteTitleView>(gfx::Rect{0, 0, 375, 50});
    title->didCreate();
    const std::vector<std::pair<std::string, std::shared_ptr<ui::View>>> views = {
        {"anchor card", QVBaseAudienceCell::cellWithGroup(QVAudienceGroup::initWithType(0), {})},
        {"vote header", title},
        {"vote bar", QVProgressView::create({0, 0, 100, 4})},
        {"load-more footer", LoadMoreTableFooterView::create({0, 0, 375, 400})},
        {"hotness row", QVAudienceHotView::create({0, 0, 375, 35})},
        {"anchor face", QVAudienceAnchorFaceView::create({0, 0, 80, 149})},
    };
    for (const auto& [name, view] : views) {
        ASSERT_TRUE(view) << name;
        std::vector<std::shared_ptr<ui::View>> parents = {view};
        std::size_t parts = 0;
        while (!parents.empty()) {
            auto parent = parents.back();
            parents.pop_back();
            for (const auto& part : parent->subviews()) {
                EXPECT_EQ(part->superview(), parent) << name << " " << part->dumpClassName();
                parents.push_back(part);
                ++parts;
            }
        }
        EXPECT_GE(parts, 1u) << name;
    }
}

} // namespace
