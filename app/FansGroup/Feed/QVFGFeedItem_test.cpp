#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/FansGroup/Feed/QVFGCheckinUser.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedCheckinItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedLiveItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGFeedNoticeItem.h"
#include "app/FansGroup/Feed/QVFGFeedPage.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Feed/QVFGPromptInfo.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/Feed/QVFGSinglePicItem.h"
#include "app/FansGroup/Feed/QVFGSinglePicItemPage.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

namespace {

// JSON as a reply may carry it: scalars at the top level too.
base::ObjectPtr feedJson(std::string_view text) {
    base::JsonReadingOptions options;
    options.allowFragments = true;
    auto parsed = base::Json::parse(text, options);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : nullptr;
}

std::string feedText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : "(null)"; }

// "cs" of n comments by users u1.. with texts c1..
std::string feedComments(int n) {
    std::string list = "[";
    for (int i = 1; i <= n; ++i) {
        if (i > 1) list += ",";
        list += R"({"id":"k)" + std::to_string(i) + R"(","uid":"u)" + std::to_string(i) + R"(","con":"c)" +
                std::to_string(i) + R"(","nn":"n)" + std::to_string(i) + R"("})";
    }
    return list + "]";
}

// "cis" of n users u1.. (with a string that is no user in the middle).
std::string feedCheckins(int n) {
    std::string list = "[";
    for (int i = 1; i <= n; ++i) {
        if (i > 1) list += ",";
        if (i == 2) list += R"("not a user",)";
        list += R"({"uid":"u)" + std::to_string(i) + R"(","nn":"f)" + std::to_string(i) + R"(","ul":3,"role":8,"fu":"http://a/)" +
                std::to_string(i) + R"(.png","tt":1000})";
    }
    return list + "]";
}

// ---- every entry goes through the registry ---------------------------------

struct FeedItemCase {
    const char* name;
    std::string json;
    const base::Class* kind; // null: no item
    std::function<void(const QVFGFeedItem&)> check;
};

void PrintTo(const FeedItemCase& c, std::ostream* out) { *out << c.json; }

class FGFeedItemTable : public testing::TestWithParam<FeedItemCase> {};

TEST_P(FGFeedItemTable, ParsesThroughTheRegistry) {
    const auto& c = GetParam();
    auto item = QVFGFeedItem::itemWithDic(c.json.empty() ? nullptr : feedJson(c.json));
    if (!c.kind) {
        EXPECT_EQ(item, nullptr);
        return;
    }
    ASSERT_TRUE(item);
    EXPECT_EQ(&item->objectClass(), c.kind);
    if (c.check) c.check(*item);
}

const FeedItemCase kFeedItemCases[] = {
    {"dataT14IsLiveWhateverType", R"({"dataT":14,"type":1,"tt":1700000000000,"fid":"f1","roomId":77})",
     &QVFGFeedLiveItem::classObject(),
     [](const QVFGFeedItem& item) {
         EXPECT_EQ(item.type, QVFGFeedItem::kTypeLive);
         EXPECT_EQ(item.dataT, 14u);
         EXPECT_EQ(item.timestamp, 1700000000000);
         EXPECT_EQ(feedText(item.fid), "f1");
         EXPECT_EQ(feedText(item.rid), "77");
     }},
    {"otherDataTIsPost", R"({"dataT":3,"type":4})", &QVFGFeedNormalItem::classObject(),
     [](const QVFGFeedItem& item) {
         EXPECT_EQ(item.type, QVFGFeedItem::kTypeNormal);
         EXPECT_EQ(item.dataT, 3u);
     }},
    {"nullDataTIsPost", R"({"dataT":null,"type":0})", &QVFGFeedNormalItem::classObject(), nullptr},
    {"typeWithoutDataT", R"({"type":4})", &QVFGFeedMoodItem::classObject(),
     [](const QVFGFeedItem& item) { EXPECT_EQ(item.type, QVFGFeedItem::kTypeMood); }},
    {"typeAsText", R"({"type":"7","content":"周末现场欢迎你"})", &QVFGFeedNoticeItem::classObject(),
     [](const QVFGFeedItem& item) {
         EXPECT_EQ(feedText(static_cast<const QVFGFeedNoticeItem&>(item).notice), "周末现场欢迎你");
     }},
    {"unregisteredType", R"({"type":5})", nullptr, nullptr},
    {"negativeType", R"({"type":-1})", nullptr, nullptr},
    {"array", R"([{"type":1}])", nullptr, nullptr},
    {"string", R"("type")", nullptr, nullptr},
    {"null", "", nullptr, nullptr},
    {"rejectedByKind", R"({"type":6,"cis":[]})", nullptr, nullptr},
    {"gidWhenNoBid", R"({"type":1,"gid":"g9","aid":"10201"})", &QVFGFeedNormalItem::classObject(),
     [](const QVFGFeedItem& item) {
         EXPECT_EQ(feedText(item.bid), "g9");
         EXPECT_EQ(feedText(item.aid), "10201");
     }},
    {"bidWins", R"({"type":1,"gid":"g9","bid":"b3"})", &QVFGFeedNormalItem::classObject(),
     [](const QVFGFeedItem& item) { EXPECT_EQ(feedText(item.bid), "b3"); }},
    {"noListsNoArrays", R"({"type":1,"lcs":"nonsense","sps":{"id":1}})", &QVFGFeedNormalItem::classObject(),
     [](const QVFGFeedItem& item) {
         EXPECT_FALSE(item.likes);
         EXPECT_FALSE(item.rewards);
         EXPECT_FALSE(item.rewardRank());
     }},
    {"emptyListsStayLists", R"({"type":4,"lcs":[],"sps":[],"spl":[]})", &QVFGFeedMoodItem::classObject(),
     [](const QVFGFeedItem& item) {
         ASSERT_TRUE(item.likes);
         EXPECT_TRUE(item.likes->empty());
         ASSERT_TRUE(item.rewardRank());
         EXPECT_TRUE(item.rewardRank()->empty());
     }},
    {"likesAndSponsorships",
     R"({"type":1,"lcs":[{"id":"l1","uid":"u1","ul":"5","role":2,"nn":"甲","furl":"http://a/1","tt":9},7],
        "sps":[{"id":"s1","uid":"u2","q":5,"status":true,"nn":"乙","t":100}]})",
     &QVFGFeedNormalItem::classObject(),
     [](const QVFGFeedItem& item) {
         ASSERT_TRUE(item.likes);
         ASSERT_EQ(item.likes->size(), 1u);
         const auto& like = *item.likes->front();
         EXPECT_EQ(feedText(like.lid), "l1");
         EXPECT_EQ(like.userLevel, 5u);
         EXPECT_EQ(like.role, 2u);
         EXPECT_EQ(feedText(like.userName), "甲");
         EXPECT_EQ(like.timestamp, 9u);
         ASSERT_TRUE(item.rewards);
         ASSERT_EQ(item.rewards->size(), 1u);
         const auto& reward = *item.rewards->front();
         EXPECT_EQ(reward.count, 5);
         EXPECT_TRUE(reward.alreadyThanks);
         EXPECT_FALSE(reward.showThanks);
         EXPECT_EQ(reward.timestamp, 100u);
     }},
    {"sponsorRankOrder",
     R"({"type":1,"spl":[{"id":"a","q":5,"t":100},{"id":"b","q":9,"t":50},{"id":"c","q":5,"t":300}]})",
     &QVFGFeedNormalItem::classObject(),
     [](const QVFGFeedItem& item) {
         ASSERT_TRUE(item.rewardRank());
         std::string order;
         for (const auto& reward : *item.rewardRank()) order += feedText(reward->rid);
         EXPECT_EQ(order, "bca");
     }},
    {"postWithFiveComments",
     R"({"type":1,"cn":12,"ln":3,"liked":1,"spNum":2,"cs":)" + feedComments(5) + "}",
     &QVFGFeedNormalItem::classObject(),
     [](const QVFGFeedItem& item) {
         EXPECT_EQ(item.commentCount, 12u);
         EXPECT_EQ(item.likeCount, 3u);
         EXPECT_TRUE(item.isLiked);
         EXPECT_EQ(item.rewardCount, 2u);
         ASSERT_TRUE(item.comments);
         const auto& comments = *item.comments;
         ASSERT_EQ(comments.size(), 3u);
         for (std::size_t i = 0; i < comments.size(); ++i) {
             EXPECT_EQ(feedText(comments[i]->text), "c" + std::to_string(i + 1));
             EXPECT_EQ(comments[i]->isFirst, i == 0) << i;
             EXPECT_EQ(comments[i]->isLast, i == 2) << i;
             EXPECT_EQ(comments[i]->item.lock().get(), &item);
         }
     }},
    {"postWithOneComment", R"({"type":1,"cs":)" + feedComments(1) + "}", &QVFGFeedNormalItem::classObject(),
     [](const QVFGFeedItem& item) {
         ASSERT_EQ(item.comments->size(), 1u);
         EXPECT_TRUE(item.comments->front()->isFirst);
         EXPECT_TRUE(item.comments->front()->isLast);
     }},
    {"postWithoutComments", R"({"type":1,"cs":{"id":1}})", &QVFGFeedNormalItem::classObject(),
     [](const QVFGFeedItem& item) {
         ASSERT_TRUE(item.comments);
         EXPECT_TRUE(item.comments->empty());
     }},
    {"liveHasNoComments", R"({"type":0})", &QVFGFeedLiveItem::classObject(),
     [](const QVFGFeedItem& item) { EXPECT_FALSE(item.comments); }},
    {"moodKeepsEveryComment", R"({"type":4,"cs":)" + feedComments(5) + "}", &QVFGFeedMoodItem::classObject(),
     [](const QVFGFeedItem& item) {
         ASSERT_EQ(item.comments->size(), 5u);
         EXPECT_TRUE(item.comments->front()->isFirst);
         EXPECT_TRUE(item.comments->back()->isLast);
         EXPECT_FALSE((*item.comments)[2]->isLast);
     }},
    {"moodContentAsDictionary", R"({"type":4,"content":{"id":7,"desc":"开心"},"furl":"http://a/me.png"})",
     &QVFGFeedMoodItem::classObject(),
     [](const QVFGFeedItem& item) {
         const auto& mood = static_cast<const QVFGFeedMoodItem&>(item);
         EXPECT_EQ(feedText(mood.moodId), "7");
         EXPECT_EQ(feedText(mood.text), "开心");
         EXPECT_EQ(feedText(mood.avatarURL), "http://a/me.png");
         EXPECT_FALSE(mood.anchorName);
     }},
    {"moodContentAsJsonText", R"({"type":4,"content":"{\"id\":7,\"desc\":\"开心\"}"})",
     &QVFGFeedMoodItem::classObject(),
     [](const QVFGFeedItem& item) {
         const auto& mood = static_cast<const QVFGFeedMoodItem&>(item);
         EXPECT_EQ(feedText(mood.moodId), "7");
         EXPECT_EQ(feedText(mood.text), "开心");
     }},
    {"moodContentUnreadable", R"({"type":4,"content":"[1,2"})", &QVFGFeedMoodItem::classObject(),
     [](const QVFGFeedItem& item) {
         const auto& mood = static_cast<const QVFGFeedMoodItem&>(item);
         EXPECT_FALSE(mood.moodId);
         EXPECT_FALSE(mood.text);
     }},
    {"liveWithoutShowingIsLive", R"({"type":0,"nn":"阿木","rid":"30001","type":0})",
     &QVFGFeedLiveItem::classObject(),
     [](const QVFGFeedItem& item) {
         const auto& live = static_cast<const QVFGFeedLiveItem&>(item);
         EXPECT_TRUE(live.isShowing);
         EXPECT_EQ(feedText(live.roomID), "30001");
     }},
    {"liveNotShowing", R"({"dataT":14,"showing":0,"type":3})", &QVFGFeedLiveItem::classObject(),
     [](const QVFGFeedItem& item) {
         const auto& live = static_cast<const QVFGFeedLiveItem&>(item);
         EXPECT_FALSE(live.isShowing);
         EXPECT_EQ(live.roomType, 3);
     }},
    {"boardOfTwelveKeepsTen", R"({"type":6,"rank":15,"count":12,"uct":5,"cis":)" + feedCheckins(12) + "}",
     &QVFGFeedCheckinItem::classObject(),
     [](const QVFGFeedItem& item) {
         const auto& board = static_cast<const QVFGFeedCheckinItem&>(item);
         ASSERT_EQ(board.users.size(), 10u);
         for (std::size_t i = 0; i < board.users.size(); ++i) {
             EXPECT_EQ(board.users[i]->rank, i + 1);
             EXPECT_EQ(feedText(board.users[i]->uid), "u" + std::to_string(i + 1));
         }
         EXPECT_EQ(board.count, 12u);
         EXPECT_EQ(board.userCheckTime, 5);
         EXPECT_TRUE(board.isCurUserNeedShowAppend());
     }},
    {"boardRankInsideTheTen", R"({"type":6,"rank":8,"cis":)" + feedCheckins(12) + "}",
     &QVFGFeedCheckinItem::classObject(),
     [](const QVFGFeedItem& item) {
         EXPECT_FALSE(static_cast<const QVFGFeedCheckinItem&>(item).isCurUserNeedShowAppend());
     }},
    {"boardNotFull", R"({"type":6,"rank":15,"cis":)" + feedCheckins(9) + "}", &QVFGFeedCheckinItem::classObject(),
     [](const QVFGFeedItem& item) {
         const auto& board = static_cast<const QVFGFeedCheckinItem&>(item);
         EXPECT_EQ(board.users.size(), 9u);
         EXPECT_FALSE(board.isCurUserNeedShowAppend());
     }},
    {"boardOfOnlyNonUsers", R"({"type":6,"cis":["a",1,null]})", nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Entries, FGFeedItemTable, testing::ValuesIn(kFeedItemCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Who may sponsor a post: the anchor's published posts only.
TEST(FGFeedItemTable, AllowReward) {
    struct Case {
        const char* json;
        bool allowed;
    } cases[] = {
        {R"({"type":1,"role":4,"fid":""})", false},
        {R"({"type":1,"role":4})", false},
        {R"({"type":1,"role":6,"fid":"f1"})", true},
        {R"({"type":1,"role":2,"fid":"f1"})", false},
        {R"({"type":4,"role":4,"fid":"f1"})", true},
        {R"({"type":4,"role":8,"fid":"f1"})", false},
    };
    for (const auto& c : cases) {
        auto item = QVFGFeedItem::itemWithDic(feedJson(c.json));
        ASSERT_TRUE(item) << c.json;
        if (auto post = std::dynamic_pointer_cast<QVFGFeedNormalItem>(item))
            EXPECT_EQ(post->allowReward(), c.allowed) << c.json;
        else if (auto mood = std::dynamic_pointer_cast<QVFGFeedMoodItem>(item))
            EXPECT_EQ(mood->allowReward(), c.allowed) << c.json;
        else
            ADD_FAILURE() << c.json;
    }
}

TEST(FGFeedItemTable, BoardIsTodayByItsTime) {
    base::ScopedVirtualClock clock;
    clock->setTimeZone("Asia/Shanghai");
    // 2026-03-10 12:00 in Shanghai.
    constexpr std::int64_t kNoonSeconds = 1773115200;
    clock->setWallTime(base::WallTime(std::chrono::seconds(kNoonSeconds)));
    struct Case {
        std::int64_t tt;
        bool today;
    } cases[] = {
        {kNoonSeconds * 1000, true},
        {(kNoonSeconds - 12 * 3600) * 1000, true},      // 00:00 the same day
        {(kNoonSeconds - 12 * 3600) * 1000 - 1, false}, // the day before
        {(kNoonSeconds + 86400) * 1000, false},
    };
    for (const auto& c : cases) {
        auto board = QVFGFeedItem::itemWithDic(
            feedJson(R"({"type":6,"tt":)" + std::to_string(c.tt) + R"(,"cis":)" + feedCheckins(1) + "}"));
        ASSERT_TRUE(board) << c.tt;
        EXPECT_EQ(board->timestamp, c.tt);
        EXPECT_EQ(static_cast<QVFGFeedCheckinItem&>(*board).isToday, c.today) << c.tt;
    }
}

// ---- pages --------------------------------------------------------------------

// A stand-in for the check-in ranking: kept by its "dr", it notes the record it is given.
class FGTestRankItem : public QVFGFeedItem {
    QV_CLASS(FGTestRankItem, QVFGFeedItem)
public:
    static std::shared_ptr<FGTestRankItem> itemWithDic(const base::ObjectPtr& dic) {
        auto item = std::make_shared<FGTestRankItem>();
        item->dRank = static_cast<std::uint32_t>(intForKey(dic, "dr"));
        return item;
    }
    bool keepInPage() const override { return dRank != 0; }
    void setEnterInfo(const std::shared_ptr<QVFGEnterInfo>& info) override { enterInfo = info; }

    std::uint64_t dRank = 0;
    std::shared_ptr<QVFGEnterInfo> enterInfo;
};

QV_REGISTER_CLASS(FGTestRankItem, QV_CLASS_METHOD_AS(itemWithDic, "itemWithDic:"))

// Registers the stand-in ranking for a test and puts back what was there.
class FGFeedPageTable : public testing::Test {
protected:
    void SetUp() override {
        previous_ = QVFGFeedItem::classForType(QVFGFeedItem::kTypeCheckinRank);
        QVFGFeedItem::registClass(&FGTestRankItem::classObject(), QVFGFeedItem::kTypeCheckinRank);
    }
    void TearDown() override { QVFGFeedItem::registClass(previous_, QVFGFeedItem::kTypeCheckinRank); }

    const base::Class* previous_ = nullptr;
};

TEST_F(FGFeedPageTable, NonDictionaryRepliesGiveNoPage) {
    for (const char* reply : {"[]", R"("items")", "12", "null"})
        EXPECT_EQ(QVFGFeedPage::pageWithDic(feedJson(reply), nullptr), nullptr) << reply;
    EXPECT_EQ(QVFGFeedPage::pageWithDic(nullptr, nullptr), nullptr);
}

TEST_F(FGFeedPageTable, HasNext) {
    struct Case {
        const char* json;
        bool hasNext;
    } cases[] = {
        {R"({"hasNext":"TRUE"})", true}, {R"({"hasNext":"true"})", true}, {R"({"hasNext":1})", true},
        {R"({"hasNext":true})", true},   {R"({"hasNext":"yes"})", false}, {R"({"hasNext":"1"})", false},
        {R"({"hasNext":0})", false},     {R"({"hasNext":[true]})", false}, {R"({})", false},
    };
    for (const auto& c : cases) {
        auto page = QVFGFeedPage::pageWithDic(feedJson(c.json), nullptr);
        ASSERT_TRUE(page) << c.json;
        EXPECT_EQ(page->hasNext, c.hasNext) << c.json;
        EXPECT_TRUE(page->feeds.empty());
    }
}

TEST_F(FGFeedPageTable, EntriesInOrderSkippingWhatMakesNoItem) {
    auto info = QVFGEnterInfo::initWithDic(feedJson(R"({"anchor":{"faceUrl":"http://a/anchor.png"}})"));
    auto page = QVFGFeedPage::pageWithDic(
        feedJson(R"({"pageNo":2,"timestamp":1700000000999,"hasNext":"True","items":[
            {"type":7,"content":"周末现场欢迎你","al":3},
            {"type":1,"fid":"f1","al":9,"content":"第一条"},
            {"type":5,"fid":"unknown"},
            "garbage",
            {"type":6,"cis":[]},
            {"type":11,"dr":0,"fid":"rank0"},
            {"type":4,"fid":"f2","furl":"http://a/poster.png","content":{"id":3,"desc":"想你"},"al":9},
            {"type":11,"dr":4,"fid":"rank4"},
            {"dataT":14,"fid":"live","al":12}]})"),
        info);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->hasNext);
    EXPECT_EQ(page->pageNo, 2u);
    EXPECT_EQ(page->timestamp, 1700000000999);

    std::string fids;
    for (const auto& item : page->feeds) fids += feedText(item->fid) + " ";
    EXPECT_EQ(fids, "(null) f1 f2 rank4 live ");

    auto post = std::dynamic_pointer_cast<QVFGFeedNormalItem>(page->feeds[1]);
    auto mood = std::dynamic_pointer_cast<QVFGFeedMoodItem>(page->feeds[2]);
    auto rank = std::dynamic_pointer_cast<FGTestRankItem>(page->feeds[3]);
    auto live = std::dynamic_pointer_cast<QVFGFeedLiveItem>(page->feeds[4]);
    ASSERT_TRUE(post && mood && rank && live);
    // Entries of a page carry no anchor level.
    EXPECT_EQ(post->anchorLevel, 0u);
    EXPECT_EQ(mood->anchorLevel, 0u);
    EXPECT_EQ(live->anchorLevel, 0u);
    // A mood shows the group's avatar, not the poster's.
    EXPECT_EQ(feedText(mood->avatarURL), "http://a/anchor.png");
    EXPECT_EQ(feedText(mood->text), "想你");
    EXPECT_EQ(rank->enterInfo, info);

    auto notices = page->feedsForType(QVFGFeedItem::kTypeNotice);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(feedText(std::dynamic_pointer_cast<QVFGFeedNoticeItem>(notices[0])->notice), "周末现场欢迎你");
    EXPECT_TRUE(page->feedsForType(QVFGFeedItem::kTypeCheckin).empty());

    // Outside a page the level stays.
    auto alone = QVFGFeedItem::itemWithDic(feedJson(R"({"type":1,"al":9})"));
    EXPECT_EQ(std::dynamic_pointer_cast<QVFGFeedNormalItem>(alone)->anchorLevel, 9u);
}

TEST_F(FGFeedPageTable, MoodWithoutEnterInfoHasNoAvatar) {
    auto page = QVFGFeedPage::pageWithDic(feedJson(R"({"items":[{"type":4,"furl":"http://a/poster.png"}]})"), nullptr);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->feeds.size(), 1u);
    EXPECT_FALSE(std::dynamic_pointer_cast<QVFGFeedMoodItem>(page->feeds[0])->avatarURL);
}

// A reply of wrong shapes still makes rows: every entry that parses lays out
// in both styles, and a picture without images takes a 10 x 10 box.
TEST_F(FGFeedPageTable, MalformedEntriesStillLayOut) {
    struct Phone {
        double width = base::DeviceSettings::shared().screenWidth();
        double height = base::DeviceSettings::shared().screenHeight();
        Phone() { base::DeviceSettings::shared().setScreenSize(320, 568); }
        ~Phone() { base::DeviceSettings::shared().setScreenSize(width, height); }
    } phone;
    auto info = QVFGEnterInfo::initWithDic(feedJson(R"({"role":"x","right":[1],"anchor":"none"})"));
    auto page = QVFGFeedPage::pageWithDic(feedJson(R"({"hasNext":{"a":1},"pageNo":"two","items":[
        {"type":1,"fid":"bare","content":"一条"},
        {"type":1,"fid":"imageless","content":"一条","pics":[{"id":"p","images":"none"}]},
        {"type":1,"fid":17,"content":12345,"pics":"none","cs":[7,"x",{"con":null,"tuid":[1]}],"role":"abc",
         "ln":-5,"spl":[{"q":"many"},{"q":-1,"t":"late"}],"lcs":[null]},
        {"type":4,"content":[1,2],"cs":{"0":{}}},
        {"type":6,"rank":-3,"cis":[{"nn":7},[],null]},
        {"dataT":"14","showing":"no","online":"many"},
        {"type":7}]})"),
                                          info);
    ASSERT_TRUE(info && page);
    EXPECT_FALSE(page->hasNext);
    EXPECT_EQ(page->pageNo, 0u);
    ASSERT_EQ(page->feeds.size(), 7u);

    std::shared_ptr<QVFGLayoutGroup> bare, imageless;
    for (const auto& item : page->feeds) {
        // Notices and live shows make no group (the screens show them otherwise).
        if (item->type == QVFGFeedItem::kTypeNotice || item->type == QVFGFeedItem::kTypeLive) continue;
        for (std::uint64_t style : {QVFGLayout::kStyleList, QVFGLayout::kStyleDetail}) {
            auto group = QVFGLayoutGroup::initWithItem(item, style, info);
            ASSERT_TRUE(group) << feedText(item->fid) << " style " << style;
            for (const auto& layout : group->layouts()) {
                // (A comment without text takes no height.)
                EXPECT_TRUE(std::isfinite(layout->height()) && layout->height() >= 0)
                    << feedText(item->fid) << " row " << layout->type();
            }
            if (style == QVFGLayout::kStyleList && feedText(item->fid) == "bare") bare = group;
            if (style == QVFGLayout::kStyleList && feedText(item->fid) == "imageless") imageless = group;
        }
    }
    auto picture = std::dynamic_pointer_cast<QVFGFeedNormalItem>(page->feeds[1]);
    ASSERT_TRUE(picture && picture->photos.size() == 1);
    EXPECT_EQ(QVFGLayout::imageSizeForSingle(picture->photos[0]->thumbSize), gfx::Size(10, 10));
    ASSERT_TRUE(bare && imageless);
    EXPECT_GE(imageless->firstLayout()->height() - bare->firstLayout()->height(), 10);
}

// ---- small models ---------------------------------------------------------------

TEST(FGFeedSubItems, Comments) {
    auto plain = QVFGCommentItem::itemWithDic(
        feedJson(R"({"id":"k1","uid":"10231","ul":"12","role":64,"gender":1,"nn":"观众甲","furl":"http://a/1","con":"好听","tt":1700000000000})"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(feedText(plain->cid), "k1");
    EXPECT_EQ(plain->level, 12u);
    EXPECT_EQ(plain->role, 64u);
    EXPECT_EQ(plain->gender, 1u);
    EXPECT_EQ(feedText(plain->text), "好听");
    EXPECT_FALSE(plain->toUid);
    EXPECT_FALSE(plain->toName);
    EXPECT_EQ(plain->timestamp, 1700000000000);
    EXPECT_FALSE(plain->isFirst || plain->isLast || plain->isSeeMore);

    auto reply = QVFGCommentItem::itemWithDic(feedJson(R"({"tuid":"10232","tnn":"观众乙","isFirst":true})"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(feedText(reply->toName), "观众乙");
    EXPECT_FALSE(reply->isFirst);

    EXPECT_EQ(QVFGCommentItem::itemWithDic(feedJson(R"([{"id":"k1"}])")), nullptr);
    EXPECT_EQ(QVFGCommentItem::itemWithDic(nullptr), nullptr);
}

TEST(FGFeedSubItems, Photos) {
    auto photo = QVFGPhotoItem::itemWithDic(feedJson(R"({"id":"p1","images":[
        {"type":1,"width":600,"height":800,"url":"http://a/l.png"},
        {"type":2,"width":"150","height":200,"url":"http://a/t.png"},
        {"type":3,"width":1,"height":1,"url":"http://a/x.png"},
        "not an image"]})"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(feedText(photo->pid), "p1");
    EXPECT_EQ(photo->largeSize, gfx::Size(600, 800));
    EXPECT_EQ(feedText(photo->largeURL), "http://a/l.png");
    EXPECT_EQ(photo->thumbSize, gfx::Size(150, 200));
    EXPECT_EQ(feedText(photo->thumbURL), "http://a/t.png");

    // A picture without images is still a picture, of no size.
    for (const char* json : {R"({"id":"p2"})", R"({"id":"p2","images":"none"})", R"({"images":[]})"}) {
        auto bare = QVFGPhotoItem::itemWithDic(feedJson(json));
        ASSERT_TRUE(bare) << json;
        EXPECT_EQ(bare->thumbSize, gfx::Size());
        EXPECT_EQ(bare->largeSize, gfx::Size());
        EXPECT_FALSE(bare->thumbURL || bare->largeURL);
    }
    EXPECT_EQ(QVFGPhotoItem::itemWithDic(feedJson("[1]")), nullptr);

    auto post = QVFGFeedItem::itemWithDic(feedJson(R"({"type":1,"pics":[{"id":"a"},7,{"id":"b"}]})"));
    ASSERT_TRUE(post);
    const auto& photos = std::dynamic_pointer_cast<QVFGFeedNormalItem>(post)->photos;
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_EQ(feedText(photos[1]->pid), "b");
}

TEST(FGFeedSubItems, SponsorshipsAndLikesFromJson) {
    auto reward = QVFGRewardItem::itemWithDic(feedJson(R"({"id":"s1","q":5,"status":true,"showThanks":true})"));
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->count, 5);
    EXPECT_TRUE(reward->alreadyThanks);
    EXPECT_FALSE(reward->showThanks);
    auto fromText = QVFGLikeItem::itemWithDic(base::String::make(R"({"id":"l9","nn":"甲"})"));
    ASSERT_TRUE(fromText);
    EXPECT_EQ(feedText(fromText->lid), "l9");
    EXPECT_EQ(QVFGLikeItem::itemWithDic(feedJson("[1]")), nullptr);
}

TEST(FGFeedSubItems, PicturePages) {
    auto page = modelWithJSON<QVFGSinglePicItemPage>(feedJson(R"({"hasNext":true,"pageNo":3,"items":[
        {"dataId":"d1","picUrl":"http://a/1.png","type":1,"width":300,"height":400},
        {"dataId":"d2","picUrl":"http://a/2.png"}]})"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->hasNext);
    EXPECT_EQ(page->pageNo, 3);
    ASSERT_TRUE(page->items);
    ASSERT_EQ(page->items->count(), 2u);
    auto first = base::as<QVFGSinglePicItem>(page->items->objectAtIndex(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(feedText(first->dataID), "d1");
    ASSERT_TRUE(first->picURL);
    EXPECT_EQ(first->picURL->absoluteString(), "http://a/1.png");
    EXPECT_EQ(first->width, 300);
    EXPECT_EQ(first->height, 400);

    auto empty = modelWithJSON<QVFGSinglePicItemPage>(feedJson(R"({"hasNext":false})"));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->items);
}

TEST(FGFeedSubItems, CheckinUsersAndPromptInfo) {
    auto user = QVFGCheckinUser::itemWithDic(
        feedJson(R"({"uid":"10231","ul":7,"role":"64","nn":"观众甲","fu":"http://a/u.png","tt":1700000000000})"));
    ASSERT_TRUE(user);
    EXPECT_EQ(feedText(user->uid), "10231");
    EXPECT_EQ(user->level, 7u);
    EXPECT_EQ(user->role, 64u);
    EXPECT_EQ(feedText(user->name), "观众甲");
    EXPECT_EQ(feedText(user->avatarURL), "http://a/u.png");
    EXPECT_EQ(user->timestamp, 1700000000000);
    EXPECT_EQ(user->rank, 0u);
    EXPECT_EQ(QVFGCheckinUser::itemWithDic(feedJson(R"([{"uid":"1"}])")), nullptr);
    EXPECT_EQ(QVFGCheckinUser::itemWithDic(base::String::make("uid")), nullptr);

    auto prompt = QVFGPromptInfo::initWithDic(feedJson(R"({"enterRank":"15","scanNum":123456789012,"firstShow":0})"));
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->enterRank, 15);
    EXPECT_EQ(prompt->scanNum, 123456789012);
    EXPECT_EQ(prompt->firstShowTime, 0);
    EXPECT_EQ(QVFGPromptInfo::initWithDic(nullptr), nullptr);
    EXPECT_EQ(QVFGPromptInfo::initWithDic(feedJson("[]")), nullptr);
}

} // namespace
