// Card bodies as an outside server could send them: every key of the wrong
// kind, arrays where objects go, ten thousand medal ids, a body of a
// megabyte. The readers build a card or nothing, and never crash.
#include <gtest/gtest.h>

#include <string>

#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/UserCards/QVLHArtistsCards.h"
#include "app/UserCards/QVLHArtistsCardsViewModel.h"
#include "app/UserCards/QVUserCards.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"

namespace {

class CardBadInputTest : public qvcore_testing::CoreTestEnvironment {
protected:
    static base::ObjectPtr json(const std::string& text) {
        auto parsed = base::Json::parse(text);
        return parsed ? *parsed : nullptr;
    }
    static void readAll(const base::ObjectPtr& body) {
        for (auto card : {QVUserCards::initWithDictionary(body), QVUserCards::initWithSocketDictionary(body),
                          std::static_pointer_cast<QVUserCards>(QVLHArtistsCards::userCardInfoWithDictionary(body))}) {
            ASSERT_TRUE(card);
            (void)card->intro2();
            (void)card->formatUID();
            (void)card->remainingTimeText();
        }
    }
};

TEST_F(CardBadInputTest, WrongKindsInEveryKeyGiveTheDefaults) {
    const char* keys[] = {"uid", "faceUrl", "gender", "nickName", "city", "attentioned", "attentionedNum", "starNum",
                          "isShowing", "userLevel", "roomUri", "birthday", "patronSaintEndTime", "sysCurTime",
                          "userRole", "rights", "role", "activeDetail", "consumerDetail", "ld", "lh", "medal",
                          "n", "ag", "u", "gd", "f", "l", "uc", "r", "sg", "tr", "or", "rs", "atn", "bk",
                          "coin", "topFans", "roomId", "anchorResume"};
    const char* values[] = {"[1,2]", "{\"a\":1}", "\"x\"", "true", "null", "-1e308", "1e308", "18446744073709551616"};
    for (const char* value : values) {
        std::string body = "{";
        for (const char* key : keys) body += std::string(body.size() > 1 ? "," : "") + "\"" + key + "\":" + value;
        body += "}";
        SCOPED_TRACE(value);
        readAll(json(body));
    }
    // Arrays and scalars where a whole body goes.
    for (const char* body : {"[]", "[{\"uid\":1}]", "7", "\"text\"", "null"}) readAll(json(body));
    auto socketCard = QVUserCards::initWithSocketDictionary(json(R"({"n":[1],"ag":"x","u":{"a":1},"sg":7})"));
    EXPECT_EQ(socketCard->age(), 0);
    EXPECT_EQ(socketCard->journal->utf8(), "7");
}

TEST_F(CardBadInputTest, TenThousandMedalsAndAMegabyteBody) {
    std::string medals;
    for (int i = 0; i < 10000; ++i) medals += (i ? "," : "") + std::to_string(i);
    auto card = QVUserCards::initWithDictionary(json("{\"medal\":[" + medals + "]}"));
    EXPECT_EQ(card->medals.size(), 10000u);

    std::string huge(1 << 20, 'a');
    auto big = QVUserCards::initWithSocketDictionary(json("{\"n\":\"" + huge + "\",\"sg\":\"" + huge + "\"}"));
    EXPECT_EQ(big->nickname()->utf8().size(), huge.size());
    auto artist = QVLHArtistsCards::userCardInfoWithDictionary(
        json("{\"topFans\":[{\"nickName\":\"" + huge + "\"}]}"));
    auto viewModel = QVLHArtistsCardsViewModel::viewModelWithModel(artist);
    EXPECT_EQ(viewModel->fansViewModels().size(), 5u);
    // A body that does not parse builds nothing to read.
    EXPECT_FALSE(json("{\"ci\":" + huge));
}

} // namespace
