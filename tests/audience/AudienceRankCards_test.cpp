// The contribution rank card: its ten places, header, segments, and the
// boards it asks for in each kind of room.
#include <gtest/gtest.h>

#include "app/Room/Audience/QVAudienceFansRankShowCell.h"
#include "app/Room/Audience/QVAudienceGroup.h"
#include "app/Room/Audience/QVAudienceView.h"
#include "app/Room/Audience/QVContributeRankModels.h"
#include "app/NetWork/Reachability.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Array.h"
#include "platform/base/Json.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/ui/Label.h"
#include "tests/guardian/GuardianTesting.h"

namespace {

base::ObjectPtr json(const std::string& text) {
    auto parsed = base::Json::parse(text);
    return parsed ? parsed.value() : nullptr;
}

std::shared_ptr<RoomObject> rankRoom(int type, const std::string& anchorId = "10001") {
    const std::string anchor = anchorId.empty() ? "" : R"("anchor":{"id":")" + anchorId + R"("},)";
    return RoomObject::initWithDic(
        json(R"({"room":{"id":"20001","type":)" + std::to_string(type) + "}," + anchor + R"("screen":{"hot":321}})"));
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
    return QVNormalAllContributeRankModel::listWithData(json("[" + list + "]"), false);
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
        if (c.board) cell->setModels(base::MutableArray::make({QVLiveHouseAllContributeRankModel::withData(json(c.board))}));
        cell->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(cell->headerView()->frame().height(), c.header) << c.title;
        EXPECT_FALSE(cell->titleLabel()->hidden());
        EXPECT_EQ(cell->titleLabel()->text(), c.title);
        EXPECT_EQ(!cell->hotNumLabel()->hidden(), c.hotShown) << c.title;
        if (c.hotShown) EXPECT_EQ(cell->hotNumLabel()->text(), "(321)");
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
        ASSERT_TRUE(until([&] {
            view->layoutIfNeeded();
            view->rootTableView()->layoutIfNeeded();
            auto found = rankCard();
            return found && found->modelArr()->count() == 3;
        })) << c.roomId;
        EXPECT_EQ(guardian_testing::requestsUnder(*standIn_, c.current) - currentBefore, 1) << c.roomId;
        view->didTapSegementWithTag(QVAudienceFansRankShowCell::kAllTag);
        EXPECT_TRUE(view->isALLSeg());
        ASSERT_TRUE(until([&] { return guardian_testing::requestsUnder(*standIn_, c.all) - allBefore == 1; })) << c.roomId;
        until([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_EQ(view->segTmp(), 1);
        // The board fails: the card empties.
        guardian_testing::post(*standIn_, "__test/fault", std::string(R"({"path":")") + c.current + R"(","mode":"status","status":500,"count":1})");
        view->didTapSegementWithTag(QVAudienceFansRankShowCell::kCurrentTag);
        ASSERT_TRUE(until([&] { return rankCard()->modelArr()->count() == 0; })) << c.roomId;
        room_actions_testing::leaveRoom();
    }
}

} // namespace
