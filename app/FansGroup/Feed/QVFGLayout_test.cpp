// Feed row layouts at 320 points wide: the heights of each row type, the
// groups a post turns into, the rich texts and the long-press actions.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Emoticons/QVRichTextBackedStr.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextParser.h"
#include "app/Emoticons/QVRichTextRunDelegate.h"
#include "app/FansGroup/Feed/QVFGCheckinUser.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedCheckinItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedLiveItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/RunDelegate.h"

namespace {

constexpr const char* kViewer = "10231";
constexpr const char* kAnchor = "10201";
constexpr const char* kOtherFan = "10232";

std::shared_ptr<base::String> str(const std::string& text) { return base::String::make(text); }

// A 320-point phone and a signed-in viewer.
class LayoutScene {
public:
    LayoutScene()
        : oldWidth_(base::DeviceSettings::shared().screenWidth()),
          oldHeight_(base::DeviceSettings::shared().screenHeight()) {
        base::DeviceSettings::shared().setScreenSize(320, 568);
        auto profile = QVProfile::initWithUserID(base::String::make(kViewer));
        profile->isLogged = true;
        QVProfile::setCurrentProfile(profile);
        QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
    }
    ~LayoutScene() {
        QVApp::sharedApp().setCurrentUser(nullptr);
        QVProfile::setCurrentProfile(nullptr);
        base::DeviceSettings::shared().setScreenSize(oldWidth_, oldHeight_);
    }
    LayoutScene(const LayoutScene&) = delete;
    LayoutScene& operator=(const LayoutScene&) = delete;

private:
    double oldWidth_;
    double oldHeight_;
};

std::shared_ptr<QVFGEnterInfo> enterInfo(std::uint64_t allow) {
    auto info = std::make_shared<QVFGEnterInfo>();
    info->allow = allow;
    info->anchorId = kAnchor;
    return info;
}

std::shared_ptr<QVFGPhotoItem> photo(double w, double h) {
    auto item = std::make_shared<QVFGPhotoItem>();
    item->thumbSize = {w, h};
    return item;
}

std::shared_ptr<QVFGFeedNormalItem> post(std::size_t pictures = 0, const std::string& text = {}, bool avatar = true) {
    auto item = std::make_shared<QVFGFeedNormalItem>();
    item->type = QVFGFeedItem::kTypeNormal;
    item->fid = str("f1");
    item->anchorId = str(kAnchor);
    item->postUid = str(kOtherFan);
    item->name = str("观众乙");
    if (avatar) item->avatarURL = str("http://img/a.png");
    if (!text.empty()) item->text = str(text);
    for (std::size_t i = 0; i < pictures; ++i) item->photos.push_back(photo(300, 300));
    return item;
}

std::shared_ptr<QVFGFeedMoodItem> mood(const std::string& text) {
    auto item = std::make_shared<QVFGFeedMoodItem>();
    item->type = QVFGFeedItem::kTypeMood;
    item->fid = str("m1");
    item->anchorId = str(kAnchor);
    item->postUid = str(kAnchor);
    item->role = 4;
    item->name = str("乐队主唱阿木");
    item->avatarURL = str("http://img/a.png");
    item->text = str(text);
    return item;
}

std::shared_ptr<QVFGCommentItem> comment(const std::string& uid, const std::string& text, const std::string& toName = {}) {
    auto item = std::make_shared<QVFGCommentItem>();
    item->uid = str(uid);
    item->name = str("甲");
    item->text = str(text);
    if (!toName.empty()) item->toName = str(toName);
    return item;
}

std::vector<std::uint64_t> rowTypes(const QVFGLayoutGroup& group) {
    std::vector<std::uint64_t> types;
    for (const auto& layout : group.layouts()) types.push_back(layout->type());
    return types;
}

std::string plain(const std::shared_ptr<QVRichTextLayout>& layout) {
    return layout && layout->text() ? typeset::toUtf8(layout->text()->utf16()) : std::string();
}

// The link texts of a laid-out text.
std::vector<std::string> links(const std::shared_ptr<QVRichTextLayout>& layout) {
    std::vector<std::string> found;
    if (!layout || !layout->text()) return found;
    const auto& text = *layout->text();
    text.enumerateAttribute(QVRichTextLinkAttributeName, {0, text.length()}, true,
                            [&](const base::ConstObjectPtr& value, base::Range, bool&) {
                                if (auto* link = dynamic_cast<const QVRichTextBackedStr*>(value.get()))
                                    found.push_back(link->str);
                            });
    return found;
}

// The pictures put inline in a text, in order.
std::vector<const base::Object*> inlineObjects(const typeset::AttributedString& text) {
    std::vector<const base::Object*> objects;
    text.enumerateAttribute(typeset::attr::kRunDelegate, {0, text.length()}, false,
                            [&](const base::ConstObjectPtr& value, base::Range, bool&) {
                                auto* delegate = dynamic_cast<const typeset::RunDelegate*>(value.get());
                                if (!delegate) return;
                                auto* inlined = delegate ? dynamic_cast<const QVRichTextRunDelegate*>(
                                                               delegate->payload().get())
                                                         : nullptr;
                                objects.push_back(inlined ? inlined->object().get() : nullptr);
                            });
    return objects;
}

TEST(FGLayoutTable, PostHeightsAndPictures) {
    LayoutScene scene;
    const double side = 299.0 / 3 - 3;
    EXPECT_DOUBLE_EQ(QVFGLayout::imageSizeForMulti().width, side);
    EXPECT_DOUBLE_EQ(QVFGLayout::imageSizeForMulti().height, side);

    struct SingleCase {
        gfx::Size in, out;
    };
    for (const auto& c : {SingleCase{{1000, 100}, {160, 80}}, SingleCase{{100, 1000}, {80, 160}},
                          SingleCase{{10, 10}, {160, 160}}, SingleCase{{0, 0}, {10, 10}},
                          SingleCase{{300, 200}, {160, 107}}})
        EXPECT_EQ(QVFGLayout::imageSizeForSingle(c.in), c.out) << c.in.width << "x" << c.in.height;

    struct PostCase {
        const char* name;
        std::shared_ptr<QVFGFeedNormalItem> item;
        double height;
    };
    auto single = post();
    single->photos.push_back(photo(1000, 100));
    auto failed = post(0, {}, false);
    failed->isFake = true;
    failed->sendStatus = QVFGFeedItem::kSendFailed;
    const std::vector<PostCase> table = {
        {"four pictures", post(4), std::ceil(2 * side + 3 + 5 + 70 + 5)},
        {"two pictures", post(2), std::ceil(side + 5 + 70 + 5)},
        {"seven pictures", post(7), std::ceil(3 * side + 6 + 5 + 70 + 5)},
        {"one wide picture", single, 80 + 5 + 70 + 5},
        {"compact header", post(0, {}, false), 36 + 5},
        {"failed local post", failed, 70 + 5},
    };
    for (const auto& c : table) {
        auto layout = QVFGLayout::layoutWithType(QVFGLayout::kTypeNormal, QVFGLayout::kStyleList, c.item);
        EXPECT_EQ(layout->height(), c.height) << c.name;
        EXPECT_EQ(plain(layout->richName()), "观众乙") << c.name;
        EXPECT_FALSE(layout->richText()) << c.name;
    }
    EXPECT_EQ(QVFGLayout::layoutWithType(1, 0, post(4))->height(), 277);
}

TEST(FGLayoutTable, LongTextFoldsInListsOnly) {
    LayoutScene scene;
    auto item = post(0, "第一行\n第二行\n第三行\n第四行\n第五行");
    auto list = QVFGLayout::layoutWithType(QVFGLayout::kTypeNormal, QVFGLayout::kStyleList, item);
    auto detail = QVFGLayout::layoutWithType(QVFGLayout::kTypeNormal, QVFGLayout::kStyleDetail, item);
    ASSERT_TRUE(list->richText());
    ASSERT_EQ(list->richText()->lineCount(), 5u);
    const double three = list->richText()->heightForLineCount(3);
    const double all = detail->richText()->size().height;
    ASSERT_LT(three, all);
    EXPECT_EQ(list->height(), std::ceil(70 + three + 33 + 5));
    EXPECT_EQ(detail->height(), std::ceil(70 + all + 5 + 5));

    // Three lines are not folded.
    auto shortPost = post(0, "第一行\n第二行\n第三行");
    auto shortList = QVFGLayout::layoutWithType(QVFGLayout::kTypeNormal, QVFGLayout::kStyleList, shortPost);
    EXPECT_EQ(shortList->height(), std::ceil(70 + shortList->richText()->size().height + 5 + 5));
}

TEST(FGLayoutTable, AMegabyteTextIsFolded) {
    LayoutScene scene;
    std::string text;
    while (text.size() < (1u << 20)) text += "周末现场欢迎你，乐队主唱阿木 http://a.cn/x ";
    auto list = QVFGLayout::layoutWithType(QVFGLayout::kTypeNormal, QVFGLayout::kStyleList, post(0, text));
    ASSERT_TRUE(list->richText());
    EXPECT_GE(list->richText()->lineCount(), 4u);
    EXPECT_EQ(list->height(), std::ceil(70 + list->richText()->heightForLineCount(3) + 33 + 5));
}

TEST(FGLayoutTable, GroupsOfAPost) {
    LayoutScene scene;
    auto info = enterInfo(0);
    auto item = post(1, "你好");
    item->comments = std::vector<std::shared_ptr<QVFGCommentItem>>{comment(kOtherFan, "一"), comment(kViewer, "二")};
    item->commentCount = 2;
    auto group = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, info);
    ASSERT_TRUE(group);
    EXPECT_EQ(rowTypes(*group), (std::vector<std::uint64_t>{1, 5, 5, 8}));
    EXPECT_EQ(group->firstLayout(), group->layouts().front());
    EXPECT_EQ(group->layouts().back()->height(), 49);

    // More comments than held: the see-all row after them.
    item->commentCount = 5;
    group = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, info);
    ASSERT_EQ(rowTypes(*group), (std::vector<std::uint64_t>{1, 5, 5, 5, 8}));
    auto seeMore = base::as<QVFGCommentItem>(group->layouts()[3]->item());
    ASSERT_TRUE(seeMore);
    EXPECT_TRUE(seeMore->isSeeMore);
    EXPECT_EQ(seeMore->item.lock(), item);
    EXPECT_EQ(group->layouts()[3]->height(), 31);

    // The sponsor label follows the post: 20 over comments, 25 without.
    auto sponsor = std::make_shared<QVFGRewardItem>();
    sponsor->userName = str("甲");
    sponsor->count = 5;
    item->setRewardRank(std::vector<std::shared_ptr<QVFGRewardItem>>{sponsor});
    group = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, info);
    ASSERT_EQ(rowTypes(*group), (std::vector<std::uint64_t>{1, 6, 5, 5, 5, 8}));
    EXPECT_EQ(group->layouts()[1]->height(), 20);
    EXPECT_EQ(group->layouts()[1]->style(), QVFGLayout::kStyleDetail);
    item->comments = std::vector<std::shared_ptr<QVFGCommentItem>>{};
    item->commentCount = 0;
    group = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, info);
    ASSERT_EQ(rowTypes(*group), (std::vector<std::uint64_t>{1, 6, 8}));
    EXPECT_EQ(group->layouts()[1]->height(), 25);

    // The detail: the sponsor rank under a published post of the anchor only.
    item->role = 4;
    group = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleDetail, info);
    ASSERT_EQ(rowTypes(*group), (std::vector<std::uint64_t>{1, 7}));
    EXPECT_EQ(group->layouts()[1]->height(), 149);
    item->fid = str("");
    EXPECT_EQ(rowTypes(*QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleDetail, info)),
              (std::vector<std::uint64_t>{1}));

    // The main row alone leaves the item's comments where they were.
    item->comments = std::vector<std::shared_ptr<QVFGCommentItem>>{comment(kOtherFan, "一")};
    auto main = QVFGLayoutGroup::layoutForFeed(item, QVFGLayout::kStyleList, info);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->type(), 1u);
    EXPECT_EQ(item->comments->size(), 1u);
}

TEST(FGLayoutTable, FeedTypesAndOtherRows) {
    LayoutScene scene;
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> types = {{0, 0}, {1, 1}, {2, 0}, {4, 2},  {5, 0},
                                                                        {6, 3}, {7, 10}, {8, 0}, {11, 4}, {12, 0}};
    for (const auto& [feed, row] : types) EXPECT_EQ(QVFGLayoutGroup::layoutTypeFromFeedType(feed), row) << feed;

    auto live = std::make_shared<QVFGFeedLiveItem>();
    live->type = QVFGFeedItem::kTypeLive;
    EXPECT_FALSE(QVFGLayoutGroup::initWithItem(live, QVFGLayout::kStyleList, enterInfo(0)));
    EXPECT_FALSE(QVFGLayoutGroup::initWithItem(nullptr, QVFGLayout::kStyleList, enterInfo(0)));
    EXPECT_TRUE(QVFGLayoutGroup().layouts().empty());
    EXPECT_FALSE(QVFGLayoutGroup().firstLayout());

    struct Fixed {
        std::uint64_t type;
        base::ObjectPtr item;
        double height;
    };
    const std::string noticeText = "周末现场欢迎你";
    const double noticeHeight = std::ceil(heightForFont(noticeText, typeset::Font::systemFont(13.5), 320 - 24 - 50) + 30);
    for (const auto& c : {Fixed{4, base::Number::make(1), 379}, Fixed{4, nullptr, 0}, Fixed{7, post(), 149},
                          Fixed{8, post(), 49}, Fixed{10, str(noticeText), noticeHeight}, Fixed{10, str(""), 0},
                          Fixed{11, nullptr, 62}, Fixed{12, post(), 50}, Fixed{13, base::Number::make(1), 50},
                          Fixed{42, post(), 0}}) {
        auto layout = QVFGLayout::layoutWithType(c.type, QVFGLayout::kStyleList, c.item);
        EXPECT_EQ(layout->height(), c.height) << c.type;
        EXPECT_FALSE(layout->richText()) << c.type;
    }
}

TEST(FGLayoutTable, CheckinBoards) {
    LayoutScene scene;
    auto board = [](std::size_t users, bool today, std::uint64_t rank) {
        auto item = std::make_shared<QVFGFeedCheckinItem>();
        item->type = QVFGFeedItem::kTypeCheckin;
        item->isToday = today;
        item->rank = rank;
        for (std::size_t i = 0; i < users; ++i) item->users.push_back(std::make_shared<QVFGCheckinUser>());
        return QVFGLayout::layoutWithType(QVFGLayout::kTypeCheckin, QVFGLayout::kStyleList, item)->height();
    };
    EXPECT_EQ(board(5, true, 1), 271);
    EXPECT_EQ(board(5, false, 1), 171);
    EXPECT_EQ(board(2, true, 1), 34 + 2 * 56 + 19);
    EXPECT_EQ(board(10, true, 8), 34 + 3 * 56 + 7 * 25 + 19);
    EXPECT_EQ(board(10, true, 15), 34 + 3 * 56 + 7 * 25 + 50 + 19);
}

TEST(FGLayoutTable, MoodsAndTheSourceLine) {
    LayoutScene scene;
    auto item = mood("今天心情不错");
    auto list = QVFGLayout::layoutWithType(QVFGLayout::kTypeMood, QVFGLayout::kStyleList, item);
    auto detail = QVFGLayout::layoutWithType(QVFGLayout::kTypeMood, QVFGLayout::kStyleDetail, item);
    EXPECT_EQ(list->height(), 70 + 70 + 12);
    EXPECT_EQ(detail->height(), list->height() + 21 + 11);
    EXPECT_EQ(plain(list->richText()), "今天心情不错");
    // The poster's name shows on its one line.
    ASSERT_TRUE(list->richName());
    EXPECT_EQ(list->richName()->lineCount(), 1u);

    // A mood text higher than 60 makes its block the text's height + 10.
    auto tall = mood("一\n二\n三\n四\n五\n六");
    auto tallList = QVFGLayout::layoutWithType(QVFGLayout::kTypeMood, QVFGLayout::kStyleList, tall);
    const double text = tallList->richText()->size().height;
    ASSERT_GT(text, 60);
    EXPECT_EQ(tallList->height(), std::ceil(70 + text + 10 + 12));
}

TEST(FGLayoutTable, CommentRowsAndDetailUsers) {
    LayoutScene scene;
    auto reply = QVFGLayoutGroup::layoutForComment(comment(kOtherFan, "你好", "乙"), QVFGLayout::kStyleList, enterInfo(0));
    EXPECT_EQ(plain(reply->richText()), "甲 回复 乙：你好");
    EXPECT_EQ(reply->height(), std::ceil(reply->richText()->size().height + 12));
    auto plainComment = QVFGLayoutGroup::layoutForComment(comment(kOtherFan, "你好"), 0, enterInfo(0));
    EXPECT_EQ(plain(plainComment->richText()), "甲：你好");
    auto empty = QVFGLayoutGroup::layoutForComment(comment(kOtherFan, ""), 0, enterInfo(0));
    EXPECT_EQ(empty->height(), 0);
    EXPECT_FALSE(empty->richText());

    auto like = std::make_shared<QVFGLikeItem>();
    like->userName = str("丙");
    auto likeRow = QVFGLayout::layoutWithType(QVFGLayout::kTypeDetailUser, QVFGLayout::kStyleDetail, like);
    EXPECT_EQ(plain(likeRow->richName()), "丙");
    EXPECT_EQ(plain(likeRow->richText()), "喜欢了这条动态");
    EXPECT_DOUBLE_EQ(likeRow->height(), likeRow->richText()->size().height + 63);

    auto commentRow =
        QVFGLayout::layoutWithType(QVFGLayout::kTypeDetailUser, QVFGLayout::kStyleDetail, comment(kOtherFan, "好", "乙"));
    EXPECT_EQ(plain(commentRow->richName()), "甲");
    EXPECT_EQ(plain(commentRow->richText()), "回复 乙：好");

    auto sponsor = std::make_shared<QVFGRewardItem>();
    sponsor->userName = str("丁");
    sponsor->count = 12000;
    auto sponsorRow = QVFGLayout::layoutWithType(QVFGLayout::kTypeDetailUser, QVFGLayout::kStyleDetail, sponsor);
    EXPECT_EQ(plain(sponsorRow->richText()), "赞助 \xEF\xBF\xBC x 1.2万");
    EXPECT_EQ(inlineObjects(*sponsorRow->richText()->text()).size(), 1u);
    EXPECT_DOUBLE_EQ(sponsorRow->height(), sponsorRow->richText()->size().height + 60);
    sponsor->showThanks = true;
    sponsor->count = 3;
    sponsorRow = QVFGLayout::layoutWithType(QVFGLayout::kTypeDetailUser, QVFGLayout::kStyleDetail, sponsor);
    EXPECT_EQ(plain(sponsorRow->richText()), "又有收益到账啦，TA赞助了 \xEF\xBF\xBC x 3");
}

TEST(FGLayoutText, BadgesByRoleAndLevel) {
    LayoutScene scene;
    auto font = typeset::Font::systemFont(13);
    const gfx::Color grey = gfx::Color::fromWhite(0.5);
    EXPECT_FALSE(QVFGLayout::textForString(std::nullopt, grey, std::nullopt, std::nullopt, grey, font, 6, 0, 0, false));
    EXPECT_FALSE(QVFGLayout::textForString("", grey, "", "", grey, font, 6, 0, 0, false));

    auto admin = QVFGLayout::imageForRole(2);
    ASSERT_TRUE(admin);
    EXPECT_EQ(QVFGLayout::imageForRole(6), admin);
    EXPECT_FALSE(QVFGLayout::imageForRole(0));
    EXPECT_FALSE(QVFGLayout::imageForRole(1 | 32 | 64));

    auto six = QVFGLayout::textForString(std::nullopt, grey, "阿木", std::nullopt, grey, font, 6, 0, 0, false);
    ASSERT_TRUE(six);
    EXPECT_EQ(typeset::toUtf8(six->utf16()), "阿木 \xEF\xBF\xBC");
    EXPECT_EQ(inlineObjects(*six), std::vector<const base::Object*>(1, admin.get()));

    auto none = QVFGLayout::textForString(std::nullopt, grey, "阿木", std::nullopt, grey, font, 0, 0, 0, false);
    EXPECT_EQ(typeset::toUtf8(none->utf16()), "阿木");
    EXPECT_TRUE(inlineObjects(*none).empty());

    // Badges first: role, level, then the name; after: name, role, level.
    auto first = QVFGLayout::textForString("好", grey, "阿木", std::nullopt, grey, font, 4, 3, 0, true);
    EXPECT_EQ(typeset::toUtf8(first->utf16()), "\xEF\xBF\xBC \xEF\xBF\xBC 阿木：好");
    auto after = QVFGLayout::textForString(std::nullopt, grey, "阿木", std::nullopt, grey, font, 4, 3, 0, false);
    EXPECT_EQ(typeset::toUtf8(after->utf16()), "阿木 \xEF\xBF\xBC \xEF\xBF\xBC");
    const auto firstObjects = inlineObjects(*first);
    const auto afterObjects = inlineObjects(*after);
    ASSERT_EQ(firstObjects.size(), 2u);
    ASSERT_EQ(afterObjects.size(), 2u);
    EXPECT_EQ(firstObjects[0], QVFGLayout::imageForRole(4).get());
    EXPECT_EQ(firstObjects, afterObjects);

    // The font lies over the whole text.
    auto reply = QVFGLayout::textForString("x", grey, std::nullopt, "乙", grey, font, 0, 0, 0, false);
    EXPECT_EQ(typeset::toUtf8(reply->utf16()), "回复 乙：x");
    for (std::size_t i = 0; i < reply->length(); ++i) {
        auto used = std::dynamic_pointer_cast<const typeset::Font>(reply->attribute(typeset::attr::kFont, i));
        ASSERT_TRUE(used) << i;
        EXPECT_EQ(used->pointSize(), 13) << i;
    }
}

TEST(FGLayoutText, OnlyWebLinksWithTheirSchemeAreLinks) {
    LayoutScene scene;
    const std::string text =
        "看 http://a.cn/x 和 HTTPS://b.cn 还有 www.c.com 与 javascript:alert(1) file:///etc/passwd qv://room/1";
    auto anchorsPost = post(0, text);
    anchorsPost->postUid = str(kAnchor);
    auto layout = QVFGLayout::layoutWithType(QVFGLayout::kTypeNormal, QVFGLayout::kStyleDetail, anchorsPost);
    EXPECT_EQ(links(layout->richText()), (std::vector<std::string>{"http://a.cn/x", "HTTPS://b.cn"}));
    auto fansPost = QVFGLayout::layoutWithType(QVFGLayout::kTypeNormal, QVFGLayout::kStyleDetail, post(0, text));
    EXPECT_TRUE(links(fansPost->richText()).empty());
    auto moodRow = QVFGLayout::layoutWithType(QVFGLayout::kTypeMood, QVFGLayout::kStyleList, mood(text));
    EXPECT_EQ(links(moodRow->richText()), (std::vector<std::string>{"http://a.cn/x", "HTTPS://b.cn"}));
}

TEST(FGLayoutTable, ActionsByRights) {
    LayoutScene scene;
    constexpr std::uint64_t copy = 1, del = 2, report = 4, kick = 8;
    struct CommentCase {
        const char* name;
        const char* uid;
        std::uint64_t allow;
        std::uint64_t actions;
    };
    for (const auto& c : {CommentCase{"own", kViewer, 0, copy | del}, CommentCase{"own, all rights", kViewer, 0xA0, copy | del},
                          CommentCase{"another fan's", kOtherFan, 0, copy},
                          CommentCase{"another fan's, delete right", kOtherFan, 0x20, copy | del},
                          CommentCase{"another fan's, kick right", kOtherFan, 0x80, copy | kick},
                          CommentCase{"another fan's, both", kOtherFan, 0xA0, copy | del | kick},
                          CommentCase{"the anchor's, both", kAnchor, 0xA0, copy | del}}) {
        auto row = QVFGLayoutGroup::layoutForComment(comment(c.uid, "好"), 0, enterInfo(c.allow));
        EXPECT_EQ(row->actions(), c.actions) << c.name;
        auto detail = QVFGLayout::layoutWithType(QVFGLayout::kTypeDetailUser, 1, comment(c.uid, "好"));
        detail->doRefreshActions(enterInfo(c.allow));
        EXPECT_EQ(detail->actions(), c.actions) << c.name;
    }
    auto seeMore = std::make_shared<QVFGCommentItem>();
    seeMore->isSeeMore = true;
    EXPECT_EQ(QVFGLayoutGroup::layoutForComment(seeMore, 0, enterInfo(0xA0))->actions(), 0u);
    auto likeRow = QVFGLayout::layoutWithType(QVFGLayout::kTypeDetailUser, 1, std::make_shared<QVFGLikeItem>());
    likeRow->doRefreshActions(enterInfo(0xA0));
    EXPECT_EQ(likeRow->actions(), 0u);

    struct PostCase {
        const char* name;
        const char* poster;
        std::string text;
        std::uint64_t allow;
        bool failedLocal;
        std::uint64_t actions;
    };
    for (const auto& c : {PostCase{"another fan's, 0x20", kOtherFan, "好", 0x20, false, report | del | copy},
                          PostCase{"another fan's, 0x80", kOtherFan, "好", 0x80, false, report | kick | copy},
                          PostCase{"another fan's, both", kOtherFan, "好", 0xA0, false, report | del | kick | copy},
                          PostCase{"another fan's, no text", kOtherFan, "", 0, false, report},
                          PostCase{"own, no rights", kViewer, "好", 0, false, report | copy},
                          PostCase{"the anchor's, both", kAnchor, "好", 0xA0, false, report | del | copy},
                          PostCase{"own failed copy", kViewer, "好", 0, true, report | del | copy}}) {
        auto item = post(0, c.text);
        item->postUid = str(c.poster);
        if (c.failedLocal) {
            item->isFake = true;
            item->sendStatus = QVFGFeedItem::kSendFailed;
        }
        auto group = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, enterInfo(c.allow));
        ASSERT_TRUE(group) << c.name;
        EXPECT_EQ(group->firstLayout()->actions(), c.actions) << c.name;
        EXPECT_EQ(group->layouts().back()->actions(), 0u) << c.name;  // the toolbar
    }

    // Rights change: the group recomputes every row.
    auto item = post(0, "好");
    item->comments = std::vector<std::shared_ptr<QVFGCommentItem>>{comment(kOtherFan, "一")};
    auto group = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, enterInfo(0));
    EXPECT_EQ(group->layouts()[1]->actions(), copy);
    group->refreshActions(enterInfo(0xA0));
    EXPECT_EQ(group->layouts()[0]->actions(), report | del | kick | copy);
    EXPECT_EQ(group->layouts()[1]->actions(), copy | del | kick);
}

} // namespace
