#include "app/FansGroup/QVCommunityMedalManager.h"

#include <gtest/gtest.h>

#include "app/FansGroup/QVActiveMedalImageView.h"
#include "app/FansGroup/QVCommunityActiveStageObject.h"
#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "platform/base/Array.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/ui/Label.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

std::shared_ptr<QVCommunityMedalConfigObject> medalManagerEntry(std::string_view id, std::string_view url,
                                                         std::int64_t rawType) {
    auto entry = std::make_shared<QVCommunityMedalConfigObject>();
    entry->medalId = base::String::make(id);
    entry->url = base::String::make(url);
    entry->metaType = rawType;
    entry->type = QVCommunityMedalConfigObject::kindForRawType(rawType);
    return entry;
}

class MedalManagerTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void storeMedalManagerTable() {
        auto table = base::MutableDictionary::make();
        table->setObjectForKey(medalManagerEntry("12", "img/medal/12.png", 10), "12");
        table->setObjectForKey(medalManagerEntry("13", "img/medal/13.png", 8), "13");
        table->setObjectForKey(medalManagerEntry("14", "img/medal/14.png", 4), "14");
        table->setObjectForKey(medalManagerEntry("15", "img/medal/15.png", 5), "15");
        UserGlobalSetting::setMedalConfig(table);
    }
};

TEST_F(MedalManagerTest, NothingIsKnownBeforeAConfigurationIsStored) {
    EXPECT_EQ(QVCommunityMedalManager::getMedalConfigObject("12"), nullptr);
    EXPECT_EQ(QVCommunityMedalManager::getMedalImageUrl("12"), nullptr);
    EXPECT_EQ(QVCommunityMedalManager::getMedalType("12"), 0u);
}

TEST_F(MedalManagerTest, LooksUpKindsAndAddressesAfterARestart) {
    storeMedalManagerTable();
    restartProcess();
    struct Row {
        const char* id;
        std::uint64_t kind;
        const char* url;
    };
    for (const Row& row : {Row{"12", 1, "img/medal/12.png"}, Row{"13", 2, "img/medal/13.png"},
                           Row{"14", 4, "img/medal/14.png"}, Row{"15", 0, "img/medal/15.png"}, Row{"99", 0, nullptr},
                           Row{"", 0, nullptr}}) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(QVCommunityMedalManager::getMedalType(row.id), row.kind);
        auto url = QVCommunityMedalManager::getMedalImageUrl(row.id);
        if (row.url) {
            ASSERT_NE(url, nullptr);
            EXPECT_EQ(url->utf8(), row.url);
        } else {
            EXPECT_EQ(url, nullptr);
            EXPECT_EQ(QVCommunityMedalManager::getMedalConfigObject(row.id), nullptr);
        }
    }
    EXPECT_EQ(QVCommunityMedalManager::getMedalType(std::shared_ptr<base::String>()), 0u);
}

TEST_F(MedalManagerTest, ANumberIdAndATextIdGiveTheSameAddress) {
    storeMedalManagerTable();
    auto byNumber = QVCommunityMedalManager::getMedalImageURLWithMedalID(base::Number::make(12));
    auto byText = QVCommunityMedalManager::getMedalImageURLWithMedalID(base::String::make("12"));
    ASSERT_NE(byNumber, nullptr);
    ASSERT_NE(byText, nullptr);
    EXPECT_EQ(byNumber->utf8(), byText->utf8());
    EXPECT_EQ(QVCommunityMedalManager::getMedalImageURLWithMedalID(nullptr), nullptr);
}

TEST_F(MedalManagerTest, ANewlyStoredConfigurationAnswersTheNextLookup) {
    storeMedalManagerTable();
    EXPECT_EQ(QVCommunityMedalManager::getMedalType("12"), 1u);
    auto table = base::MutableDictionary::make();
    table->setObjectForKey(medalManagerEntry("12", "img/medal/new.png", 9), "12");
    UserGlobalSetting::setMedalConfig(table);
    EXPECT_EQ(QVCommunityMedalManager::getMedalType("12"), 2u);
    EXPECT_EQ(QVCommunityMedalManager::getMedalImageUrl("12")->utf8(), "img/medal/new.png");
}

std::shared_ptr<QVCommunityActiveStageObject> stageObject(std::int64_t stage, std::string_view name) {
    auto item = std::make_shared<QVCommunityActiveStageObject>();
    item->stage = stage;
    item->stageName = base::String::make(name);
    return item;
}

TEST_F(MedalManagerTest, ActiveLevelMedalsBecomeBadgesNamedByTheRoomsStage) {
    storeMedalManagerTable();
    UserGlobalSetting::setMedalStageArray(base::Array::make({stageObject(1, "萌新"), stageObject(2, "铁粉")}), "30001");
    restartProcess();
    struct Row {
        const char* id;
        const char* room;
        std::optional<std::string> text;
        const char* shown;  // null: no badge
    };
    const Row rows[] = {
        {"13", "30001", std::nullopt, "铁粉"},  // raw 8 stands for stage 2
        {"13", "20001", std::nullopt, "普通"},  // a room with no stored stages
        {"13", "30001", std::string("自定"), "自定"},
        {"12", "30001", std::nullopt, nullptr},  // picture medals have no badge
        {"14", "30001", std::nullopt, nullptr},
        {"99", "30001", std::nullopt, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.id) + " " + row.room);
        auto badge = QVCommunityMedalManager::getMedalImageViewById(row.id, row.room, row.text);
        if (!row.shown) {
            EXPECT_EQ(badge, nullptr);
            continue;
        }
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->frame(), (gfx::Rect{0, 0, 44, 14}));
        EXPECT_EQ(badge->label()->text(), row.shown);
        EXPECT_EQ(badge->icon()->frame(), (gfx::Rect{0, 0, 18, 14}));
        EXPECT_EQ(badge->label()->frame(), (gfx::Rect{18, 0, 26, 14}));
    }
    EXPECT_EQ(QVCommunityMedalManager::activeTextWithRoomID("", "13"), std::nullopt);
    EXPECT_EQ(QVCommunityMedalManager::activeTextWithRoomID("30001", "13"), "铁粉");
    EXPECT_EQ(QVActiveMedalImageView::medalImageViewWithOrigin({3, 4})->label()->text(), "普通");
}

} // namespace
