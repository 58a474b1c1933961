#include "app/UserCards/QVLHArtistsCards.h"

#include <gtest/gtest.h>

#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/UserCards/QVLHArtistsCardsViewModel.h"
#include "app/UserCards/QVLHFansInArtistsCards.h"
#include "app/UserCards/QVLHFansInArtistsCardsViewModel.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

base::ObjectPtr artistsCardJson(std::string_view text) {
    auto parsed = base::Json::parse(text);
    return parsed ? parsed.value() : nullptr;
}

std::string artistsFansJson(int count) {
    std::string fans = "[";
    for (int i = 0; i < count; ++i) {
        if (i) fans += ",";
        fans += R"({"nickName": "fan)" + std::to_string(i + 1) + R"(", "coins": )" + std::to_string(1000 * (i + 1)) +
                R"(, "userLevel": "3"})";
    }
    return fans + "]";
}

class ArtistsCardsTest : public qvcore_testing::CoreTestEnvironment {};

TEST_F(ArtistsCardsTest, CardKeysWinOverTheUserCardReader) {
    auto card = QVLHArtistsCards::userCardInfoWithDictionary(artistsCardJson(R"({
        "uid": 20001, "nickName": "主播甲", "roomUri": "http://127.0.0.1/r/555", "roomId": "8801",
        "coin": 12345, "anchorLevel": "7", "userLevel": 4, "anchorResume": "唱歌的",
        "topFans": [{"nickName": "粉丝", "coins": 99, "userLevel": 6, "indexUrl": "http://127.0.0.1/u/1",
                     "faceUrl": "http://127.0.0.1/f/1.png"}]})"));
    EXPECT_EQ(card->roomID->utf8(), "8801");
    EXPECT_EQ(card->roomURL->absoluteString(), "http://127.0.0.1/r/555");
    EXPECT_EQ(card->harvestCoins->longLongValue(), 12345);
    EXPECT_EQ(card->anchorLevel, 7);
    EXPECT_EQ(card->nobleLevel, 4);
    EXPECT_EQ(card->anchorDescription->utf8(), "唱歌的");
    ASSERT_EQ(card->contributionList.size(), 1u);
    const auto& fan = card->contributionList[0];
    EXPECT_EQ(fan->nickname()->utf8(), "粉丝");
    EXPECT_EQ(fan->coins->longLongValue(), 99);
    EXPECT_EQ(fan->level, 6);
    EXPECT_EQ(fan->indexURL->absoluteString(), "http://127.0.0.1/u/1");
    EXPECT_EQ(fan->avatarURL()->absoluteString(), "http://127.0.0.1/f/1.png");
    EXPECT_EQ(fan->ID(), nullptr);

    auto viewModel = QVLHArtistsCardsViewModel::viewModelWithModel(card);
    EXPECT_EQ(viewModel->UID(), "UID 20001");
    EXPECT_EQ(viewModel->harvestText(), "本场收获12,345星币");
    EXPECT_EQ(viewModel->nickname()->utf8(), "主播甲");
    EXPECT_EQ(viewModel->anchorDescription()->utf8(), "唱歌的");
}

TEST_F(ArtistsCardsTest, FanLevelReadsTheSameAsNumberOrText) {
    auto asNumber = QVLHFansInArtistsCards::fansWithDictionary(artistsCardJson(R"({"userLevel": 12})"));
    auto asText = QVLHFansInArtistsCards::fansWithDictionary(artistsCardJson(R"({"userLevel": "12"})"));
    EXPECT_EQ(asNumber->level, 12);
    EXPECT_EQ(asText->level, 12);
}

TEST_F(ArtistsCardsTest, FanRowsArePaddedToFiveWithNumberedPlaceholders) {
    struct Row {
        const char* topFans;
        std::size_t rows;
        std::size_t fans;
    };
    const std::string four = artistsFansJson(4), seven = artistsFansJson(7);
    for (const Row& row : {Row{"null", 5, 0}, Row{"{}", 5, 0}, Row{four.c_str(), 5, 4}, Row{seven.c_str(), 7, 7}}) {
        SCOPED_TRACE(row.topFans);
        auto card = QVLHArtistsCards::initWithDictionary(
            artistsCardJson(std::string(R"({"uid": 1, "topFans": )") + row.topFans + "}"));
        auto viewModel = QVLHArtistsCardsViewModel::viewModelWithModel(card);
        const auto& rows = viewModel->fansViewModels();
        ASSERT_EQ(rows.size(), row.rows);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->indexText(), std::to_string(i + 1));
            if (i < row.fans) {
                EXPECT_EQ(rows[i]->nickname(), "fan" + std::to_string(i + 1));
                EXPECT_EQ(rows[i]->coinsText(), QVLHFansInArtistsCardsViewModel::coinsTextForCoins(1000.0 * (i + 1)));
            } else {
                EXPECT_EQ(rows[i]->model(), nullptr);
                EXPECT_EQ(rows[i]->nickname(), "虚位以待");
                EXPECT_EQ(rows[i]->coinsText(), "--,--,--");
            }
        }
    }
}

TEST_F(ArtistsCardsTest, CoinsTextsGroupBelowAHundredMillionAndNeverRoundUpAbove) {
    struct Row {
        long long coins;
        const char* text;
    };
    for (const Row& row : {Row{99999999, "99,999,999星币"}, Row{100000000, "10000.0万星币"},
                           Row{100009999, "10000.9万星币"}, Row{123456789, "12345.6万星币"}, Row{0, "0星币"}}) {
        auto fan = std::make_shared<QVLHFansInArtistsCards>();
        fan->coins = base::Number::make(row.coins);
        EXPECT_EQ(QVLHFansInArtistsCardsViewModel::viewModelWithModel(fan)->coinsText(), row.text);
    }
}

TEST_F(ArtistsCardsTest, TheSameCardOrFanAgainChangesNothing) {
    auto card = QVLHArtistsCards::initWithDictionary(artistsCardJson(R"({"uid": 5, "coin": 10})"));
    auto viewModel = QVLHArtistsCardsViewModel::viewModelWithModel(card);
    card->harvestCoins = base::Number::make(20);
    viewModel->setArtistsCards(card);
    EXPECT_EQ(viewModel->harvestText(), "本场收获10星币");
    auto other = QVLHArtistsCards::initWithDictionary(artistsCardJson(R"({"uid": 6, "coin": 30})"));
    viewModel->setArtistsCards(other);
    EXPECT_EQ(viewModel->harvestText(), "本场收获30星币");
    EXPECT_EQ(viewModel->UID(), "UID 6");
}

TEST_F(ArtistsCardsTest, AdminFlagNeedsAManageableCardAndRightsWhenAUserIsGiven) {
    struct Row {
        const char* card;
        bool withUser;
        std::uint64_t rights;
        bool isAdmins;
    };
    for (const Row& row : {Row{R"({"userRole": 1})", true, 15, true}, Row{R"({"userRole": 1})", true, 0, false},
                           Row{R"({"userRole": 1})", false, 0, true}, Row{R"({"userRole": 2})", true, 15, false},
                           Row{R"({"userRole": 2})", false, 0, false},
                           Row{R"({"localAnchor": true})", true, 15, false}}) {
        SCOPED_TRACE(row.card);
        auto viewModel = QVLHArtistsCardsViewModel::viewModelWithModel(
            QVLHArtistsCards::initWithDictionary(artistsCardJson(row.card)));
        std::shared_ptr<RoomUserObject> user;
        if (row.withUser) {
            user = std::make_shared<RoomUserObject>();
            user->rights = row.rights;
        }
        viewModel->setIsAdminsWithOperationUser(user);
        EXPECT_EQ(viewModel->isAdmins(), row.isAdmins);
    }
}

} // namespace
