// The rows of the single-anchor room's chat: which room messages make a row
// and what it says, the name's colour and highlight, badges and medals, the
// horn form, and what copying a row gives.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/FansGroup/QVActiveMedalImageView.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Tools/Category/QVModel.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/RMChatAttributeNames.h"
#include "app/Room/Views/RMChatImageViewAttachment.h"
#include "app/Room/Views/RMChatMessageLayout.h"
#include "app/Room/Views/testing/RoomChatTesting.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

namespace room_chat_testing {
namespace {

constexpr double kRowWidth = 240;
constexpr char16_t kPicture = u'\uFFFC';

std::shared_ptr<RMChatMessageLayout> chatRow(const std::shared_ptr<RMMessage>& message, std::uint64_t type = 0) {
    return RMChatMessageLayout::layoutWithMsg(message, type, kRowWidth, {3, 5, 5, 5});
}

std::string copied(const RMChatMessageLayout& row) {
    auto text = row.text->text();
    return QVTextPlainTextForRange(*text, QVTextRangeOfAll(*text)).value_or("");
}

// Where the name starts: after the pictures (badge, medals) and their spaces.
std::size_t nameStart(const typeset::AttributedString& text) {
    std::size_t i = 0;
    while (i < text.length() && (text.characterAt(i) == kPicture || text.characterAt(i) == u' ')) ++i;
    return i;
}

std::size_t picturesBeforeName(const typeset::AttributedString& text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < nameStart(text); ++i) count += text.characterAt(i) == kPicture;
    return count;
}

class RoomChatRows : public qvcore_testing::CoreTestEnvironment {
protected:
    std::shared_ptr<RoomObject> show = room("20001", 0, "10001", 0);
};

TEST_F(RoomChatRows, EachRoomMessageGivesItsRowOrNone) {
    struct Case {
        std::string_view name;
        std::string body;
        std::string data;
        std::optional<std::string> text;
    };
    const std::string who = R"("i":"501","n":"甲")";
    const Case cases[] = {
        {kRMMessageChat, "{" + who + R"(,"m":"你好"})", "{}", "甲 你好"},
        {kRMMessageGrabedRedpack, "{" + who + R"(,"c":25000})", "{}", "甲 领取了红包，获得2.5万星币"},
        {kRMMessagePLUGrabedRedpack, "{" + who + R"(,"c":800})", "{}", "甲 领取了红包，获得800星币"},
        {KRMMessagePLUPickedup, "{" + who + "}", "{}", "甲 发的红包已抢完"},
        {kRMMessageAttentionUser, "{" + who + "}", "{}", "甲 路转粉了"},
        {kRMMessageAttentionUser, "{" + who + "}", R"({"operate":1})", "甲 路转粉了"},
        {kRMMessageAttentionUser, "{" + who + "}", R"({"operate":0})", std::nullopt},
        {kRMMessagePatronus, "{" + who + R"(,"fi":true})", "{}", "甲 为心爱的主播开通了守护"},
        {kRMMessagePatronus, "{" + who + R"(,"fi":false})", "{}", "甲 成功续费了守护神"},
        {kRMMessagePatronus, "{" + who + "}", "{}", "甲 成功续费了守护神"},
        {kRMMessagePatronus, "{" + who + "}", R"({"body":"续费"})", "甲 为心爱的主播开通了守护"},
        {kRMMessageUserEnter, "{" + who + "}", "{}", "甲 来了"},
        {kRMMessageRoomKickOut, "{" + who + "}", "{}", "甲 被踢出了本直播间"},
        {kRMMessageSiteKickOut, "{" + who + "}", "{}", "甲 被踢出了本直播间"},
        {kRMMessageUserBan, "{" + who + "}", "{}", "甲 已被禁言"},
        {kRMMessageRoomShare, "{" + who + "}", "{}", "甲 分享了本直播，邀请了好多朋友来"},
        {kRMMessageRoomPromote, "{" + who + "}", "{}", "甲 被任命为管理员"},
        {kRMMessageRoomDegrade, "{" + who + "}", "{}", "甲 被取消了管理员权限"},
        {kRMMessageHorn, "{" + who + R"(,"m":"喇叭"})", "{}", std::nullopt},
        {kRMMessageSendGift, "{" + who + R"(,"g":"1","q":1})", "{}", std::nullopt},
        {kRMMessageChat, R"({"i":"501","n":"","m":"无名"})", "{}", std::nullopt},
    };
    for (const auto& c : cases) {
        auto row = chatRow(message(c.name, show, c.body, c.data));
        ASSERT_EQ(row != nullptr, c.text.has_value()) << c.name << " " << c.body << " " << c.data;
        if (row) {
            EXPECT_EQ(copied(*row), *c.text) << c.name;
        }
    }
}

TEST_F(RoomChatRows, NamesAreVioletForTheAnchorAndNoOneElseYellowAndTappableWithAnId) {
    struct Case {
        std::string body;
        gfx::Color color;
        bool highlighted;
    };
    const Case cases[] = {
        {R"({"i":"10001","n":"主播","m":"晚上好"})", gfx::Color::fromRgb(0x9F8AFB), true},
        {R"({"i":"501","n":"甲","m":"晚上好"})", gfx::Color::fromRgb(0xFFD862), true},
        {R"({"n":"系统公告","m":"文明观看"})", gfx::Color::fromRgb(0x9F8AFB), false},
    };
    for (const auto& c : cases) {
        auto row = chatRow(message(kRMMessageChat, show, c.body));
        ASSERT_TRUE(row) << c.body;
        auto text = row->text->text();
        const std::size_t at = nameStart(*text);
        EXPECT_EQ(QVTextColorAtIndex(*text, at), c.color) << c.body;
        auto highlight = std::dynamic_pointer_cast<const QVTextHighlight>(
            QVTextAttributeAtIndex(*text, QVTextHighlightAttributeName, at));
        ASSERT_EQ(highlight != nullptr, c.highlighted) << c.body;
        if (!highlight) continue;
        auto userId = base::as<base::String>(highlight->userInfo->objectForKey(kRMChatUserIDAttributeName));
        EXPECT_EQ(userId->utf8(), c.body.substr(6, c.body.find('"', 6) - 6));
        EXPECT_EQ(highlight->userInfo->objectForKey(kRMChatMessageAttributeName), row->msg);
        // The line after the name is white and never tappable.
        EXPECT_EQ(QVTextColorAtIndex(*text, text->length() - 1), gfx::Color::whiteColor());
        EXPECT_FALSE(QVTextAttributeAtIndex(*text, QVTextHighlightAttributeName, text->length() - 1));
    }
}

TEST_F(RoomChatRows, OnlyShowRoomViewersWithALevelWearALevelBadge) {
    struct Case {
        std::uint64_t roomType;
        std::string body;
        std::size_t pictures;
    };
    const Case cases[] = {
        {0, R"({"i":"501","n":"甲","m":"嗨","l":3})", 1},
        {0, R"({"i":"501","n":"甲","m":"嗨","l":0})", 0},
        {0, R"({"i":"501","n":"甲","m":"嗨","l":3,"gf":1})", 0},
        {8, R"({"i":"501","n":"甲","m":"嗨","l":3})", 0},
    };
    for (const auto& c : cases) {
        auto row = chatRow(message(kRMMessageChat, room("20001", c.roomType, "10001"), c.body));
        ASSERT_TRUE(row) << c.body;
        EXPECT_EQ(picturesBeforeName(*row->text->text()), c.pictures) << c.roomType << " " << c.body;
        EXPECT_EQ(copied(*row), "甲 嗨");
    }
}

TEST_F(RoomChatRows, TheLastImageMedalAndTheLastDrawnMedalShowThenASpace) {
    storeMedals({{"1", "http://127.0.0.1:9/A.png", 10},
                 {"2", "http://127.0.0.1:9/B.png", 8},
                 {"3", "http://127.0.0.1:9/C.png", 10},
                 {"4", "http://127.0.0.1:9/D.png", 8},
                 {"5", "http://127.0.0.1:9/E.png", 4}});
    auto row = chatRow(message(kRMMessageChat, show, R"({"i":"501","n":"甲","m":"嗨","oms":[1,2,3,4,5]})"));
    ASSERT_TRUE(row);
    const auto& attachments = row->text->attachments();
    ASSERT_EQ(attachments.size(), 2u);
    auto image = std::dynamic_pointer_cast<RMChatImageViewAttachment>(attachments[0]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->imageURL(), "http://127.0.0.1:9/C.png");
    EXPECT_DOUBLE_EQ(image->size().width, 14.0 * 4 / 3);
    // The drawn medal: the badge scaled to the line, showing D's picture.
    auto holder = std::dynamic_pointer_cast<ui::View>(attachments[1]->content);
    ASSERT_TRUE(holder);
    EXPECT_DOUBLE_EQ(holder->bounds().height(), 14);
    auto badge = std::dynamic_pointer_cast<QVActiveMedalImageView>(holder);
    if (!badge && !holder->subviews().empty()) badge = std::dynamic_pointer_cast<QVActiveMedalImageView>(holder->subviews()[0]);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->icon()->imageURL(), "http://127.0.0.1:9/D.png");
    auto text = row->text->text();
    EXPECT_EQ(text->characterAt(2), u' ');
    EXPECT_EQ(nameStart(*text), 3u);
    // Copying gives the name and line only.
    EXPECT_EQ(copied(*row), "甲 嗨");
}

TEST_F(RoomChatRows, HornsAreNoChatRowButAShadowedLargerLineAsHorns) {
    auto horn = message(kRMMessageHorn, show, R"({"i":"501","n":"甲","m":"大家好"})");
    EXPECT_FALSE(chatRow(horn, 0));
    auto row = chatRow(horn, 1);
    ASSERT_TRUE(row);
    auto text = row->text->text();
    EXPECT_DOUBLE_EQ(QVTextFontAtIndex(*text, 0)->pointSize(), 16);
    auto shadow = QVTextShadowAtIndex(*text, text->length() - 1);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->color, gfx::Color::fromWhite(0, 0.5));
    EXPECT_EQ(shadow->offset, (gfx::Size{0, 1.5}));
    EXPECT_DOUBLE_EQ(shadow->radius, 2);
    // A chat line is 14 points with rows 17.5 apart.
    auto chat = chatRow(message(kRMMessageChat, show, R"({"i":"501","n":"甲","m":"嗨"})"));
    EXPECT_DOUBLE_EQ(QVTextFontAtIndex(*chat->text->text(), 0)->pointSize(), 14);
    EXPECT_FALSE(QVTextShadowAtIndex(*chat->text->text(), 0));
}

TEST_F(RoomChatRows, AGiftItemRedPacketRowNamesItsSenderAndCarriesATappableEnvelope) {
    auto packet = message(kRMMessageCommingPLURedpack, show, R"({"id":"r1","aui":"777","aun":"红包主","ac":500})");
    auto object = std::dynamic_pointer_cast<RMMessageBaseObject>(packet->object);
    ASSERT_TRUE(object);
    object->redEnvelope = modelWithDictionary<RMPLURedPackModel>(packet->data->objectForKey("body"));
    auto row = chatRow(packet);
    ASSERT_TRUE(row);
    auto text = row->text->text();
    const std::size_t at = nameStart(*text);
    auto nameLight = std::dynamic_pointer_cast<const QVTextHighlight>(
        QVTextAttributeAtIndex(*text, QVTextHighlightAttributeName, at));
    ASSERT_TRUE(nameLight);
    EXPECT_EQ(base::as<base::String>(nameLight->userInfo->objectForKey(kRMChatUserIDAttributeName))->utf8(), "777");
    auto envelope = std::dynamic_pointer_cast<const QVTextHighlight>(
        QVTextAttributeAtIndex(*text, QVTextHighlightAttributeName, text->length() - 1));
    ASSERT_TRUE(envelope);
    EXPECT_TRUE(envelope->userInfo->objectForKey(kRMChatRedEnvelopeName));
    // The picture is 220 wide and 72.5 high, under the name's line.
    ASSERT_FALSE(row->text->attachments().empty());
    EXPECT_NEAR(row->text->attachmentRects().back().width(), 220, 0.01);
    EXPECT_NEAR(row->text->attachmentRects().back().height(), 220 * 0.2385786771774292 + 20, 0.01);
}

} // namespace
} // namespace room_chat_testing
