#include "app/AppBox/Persistence/QVAppPersistence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/AppBox/Persistence/QVPersistence.h"
#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/AppBox/Persistence/QVPersistenceError.h"
#include "app/AppBox/Persistence/testing/PersistenceTestModels.h"
#include "platform/base/AppFolders.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/db/DatabaseQueue.h"

namespace {

using Kind = QVAppPersistence::ServiceKind;

QVAppPersistence::ServiceDescriptor testService(std::string fileName, std::string name) {
    return {std::move(fileName), [name](std::shared_ptr<QVPersistenceContext> context) {
                return std::make_shared<QVTestStoreService>(std::move(context), name);
            }};
}

class QVAppPersistenceTest : public ::testing::Test {
protected:
    void SetUp() override { QVTestStoreService::log().clear(); }

    std::filesystem::path userFolder(const std::string& id) const { return dataRoot_.root() / "Documents" / "DB" / id; }

    void postProfileChange(const std::shared_ptr<QVTestProfile>& oldProfile,
                           const std::shared_ptr<QVTestProfile>& newProfile) {
        auto info = base::MutableDictionary::make();
        if (oldProfile) info->setObjectForKey(oldProfile, QVAppPersistence::kOldProfileKey);
        if (newProfile) info->setObjectForKey(newProfile, QVAppPersistence::kNewProfileKey);
        center_.post(std::string(QVAppPersistence::kProfileDidChangeNotification), nullptr, info);
    }

    base::testing::ScopedDataRoot dataRoot_;
    QVAppPersistence::ServiceRegistration dynamic_{Kind::DynamicMessage,
                                                   testService("dynamicMessage.sqlit", "dynamic")};
    QVAppPersistence::ServiceRegistration session_{Kind::MessageCenterSession, testService("message.sqlit", "session")};
    QVAppPersistence::ServiceRegistration remind_{Kind::RemindMessage, testService("message.sqlit", "remind")};
    QVAppPersistence::ServiceRegistration publish_{Kind::Publish, testService("publishQueue.sqlit", "publish")};
    base::NotificationCenter center_;
    QVAppPersistence root_{center_};
};

TEST_F(QVAppPersistenceTest, ATouristHasNoStores) {
    EXPECT_EQ(root_.userID(), std::nullopt);
    EXPECT_EQ(root_.publishService(), nullptr);
    EXPECT_EQ(root_.dynamicMessagePersistenceService(), nullptr);
    EXPECT_EQ(root_.getPersistenceContext(Kind::Publish), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dataRoot_.root() / "Documents" / "DB"));
    EXPECT_TRUE(QVTestStoreService::log().empty());
}

TEST_F(QVAppPersistenceTest, SigningInOpensEveryFileAtOnceAndSharesTheMessageFile) {
    postProfileChange(nullptr, QVTestProfile::withUserID("42"));
    EXPECT_EQ(root_.userID(), "42");
    EXPECT_EQ(QVTestStoreService::log(),
              (std::vector<std::string>{"open dynamic", "open session", "open remind", "open publish"}));
    for (const char* file : {"dynamicMessage.sqlit", "message.sqlit", "publishQueue.sqlit"}) {
        EXPECT_TRUE(std::filesystem::exists(userFolder("42") / file)) << file;
        EXPECT_TRUE(db::DatabaseQueue::isOpen(userFolder("42") / file)) << file;
    }
    EXPECT_EQ(root_.remindMessageService()->context(), root_.messageCenterSessionService()->context());
    EXPECT_NE(root_.remindMessageService()->context(), root_.publishService()->context());
    EXPECT_EQ(root_.getPersistenceContext(Kind::Publish), root_.publishService()->context());
    EXPECT_EQ(root_.serviceAs<QVTestStoreService>(Kind::Publish)->name(), "publish");
}

TEST_F(QVAppPersistenceTest, AFreshCopyOfTheSameProfileKeepsEverything) {
    postProfileChange(nullptr, QVTestProfile::withUserID("42"));
    auto publish = root_.publishService();
    auto context = publish->context();
    postProfileChange(QVTestProfile::withUserID("42"), QVTestProfile::withUserID("42"));
    EXPECT_EQ(root_.publishService(), publish);
    EXPECT_EQ(root_.getPersistenceContext(Kind::Publish), context);
    EXPECT_EQ(QVTestStoreService::log().size(), 4u);
}

TEST_F(QVAppPersistenceTest, SwitchingUsersClosesTheOldStoresBeforeOpeningTheNew) {
    ASSERT_TRUE(root_.switchToUser("42"));
    auto heldByAScreen = root_.publishService();
    QVTestStoreService::log().clear();
    postProfileChange(QVTestProfile::withUserID("42"), QVTestProfile::withUserID("7"));
    EXPECT_EQ(root_.userID(), "7");
    EXPECT_EQ(QVTestStoreService::log(),
              (std::vector<std::string>{"close dynamic", "close session", "close remind", "close publish",
                                        "open dynamic", "open session", "open remind", "open publish"}));
    EXPECT_TRUE(std::filesystem::exists(userFolder("7") / "publishQueue.sqlit"));
    // The service a screen still holds keeps its own file open until it goes.
    EXPECT_TRUE(db::DatabaseQueue::isOpen(userFolder("42") / "publishQueue.sqlit"));
    EXPECT_FALSE(db::DatabaseQueue::isOpen(userFolder("42") / "message.sqlit"));
    heldByAScreen.reset();
    EXPECT_FALSE(db::DatabaseQueue::isOpen(userFolder("42") / "publishQueue.sqlit"));
}

TEST_F(QVAppPersistenceTest, SigningOutClosesAndSigningInAgainFindsTheSameRows) {
    ASSERT_TRUE(root_.switchToUser("42"));
    auto pending = std::make_shared<QVTestPublishItem>();
    pending->text = base::String::make("waiting to be published");
    ASSERT_TRUE(root_.publishService()->saveOrUpdateObject(*pending));

    center_.post(std::string(QVAppPersistence::kSignOutNotification));
    EXPECT_EQ(root_.userID(), std::nullopt);
    EXPECT_EQ(root_.publishService(), nullptr);
    EXPECT_FALSE(db::DatabaseQueue::isOpen(userFolder("42") / "publishQueue.sqlit"));
    EXPECT_TRUE(std::filesystem::exists(userFolder("42") / "publishQueue.sqlit"));

    postProfileChange(nullptr, QVTestProfile::withUserID("42"));
    auto found = root_.publishService()->findObjectsByClass<QVTestPublishItem>();
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front()->text->utf8(), "waiting to be published");
}

TEST_F(QVAppPersistenceTest, AClearedProfileCloses) {
    ASSERT_TRUE(root_.switchToUser("42"));
    postProfileChange(QVTestProfile::withUserID("42"), nullptr);
    EXPECT_EQ(root_.userID(), std::nullopt);
    EXPECT_EQ(QVTestStoreService::log().back(), "close publish");
}

TEST_F(QVAppPersistenceTest, OnlyPlainDecimalUserIDsOpenAFolder) {
    struct Case {
        const char* id;
        bool opens;
    };
    const Case cases[] = {
        {"42", true}, {"007", true}, {"../42", false}, {"42/..", false}, {"/tmp", false}, {"4 2", false},
        {"-1", false}, {"４２", false}, {"123456789012345678901234567890123", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(root_.switchToUser("1"));
        auto switched = root_.switchToUser(c.id);
        EXPECT_EQ(static_cast<bool>(switched), c.opens);
        EXPECT_EQ(root_.userID(), c.opens ? std::optional<std::string>(c.id) : std::nullopt);
        EXPECT_EQ(root_.publishService() != nullptr, c.opens);
        if (!c.opens) {
            EXPECT_TRUE(isQVPersistenceError(switched.error(), QVPersistenceErrorCode::NoUser));
        }
    }
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(dataRoot_.root() / "Documents" / "DB"))
        folders.push_back(entry.path().filename().string());
    std::ranges::sort(folders);
    EXPECT_EQ(folders, (std::vector<std::string>{"007", "1", "42"}));
}

TEST_F(QVAppPersistenceTest, AnEmptyUserIDChangesNothing) {
    ASSERT_TRUE(root_.switchToUser("42"));
    EXPECT_TRUE(root_.switchToUser(""));
    EXPECT_EQ(root_.userID(), "42");
}

TEST_F(QVAppPersistenceTest, AFolderThatCannotBeMadeGivesServicesWhoseCallsFail) {
    std::filesystem::create_directories(dataRoot_.root() / "Documents");
    // A file where the DB folder should be.
    { std::ofstream(dataRoot_.root() / "Documents" / "DB") << "in the way"; }
    ASSERT_TRUE(root_.switchToUser("42"));
    auto publish = root_.publishService();
    ASSERT_TRUE(publish);
    EXPECT_FALSE(publish->context()->isOpen());
    auto saved = publish->saveOrUpdateObject(*std::make_shared<QVTestPublishItem>());
    ASSERT_FALSE(saved);
    EXPECT_TRUE(isQVPersistenceError(saved.error(), QVPersistenceErrorCode::NotOpen));
    EXPECT_EQ(publish->countOfObject(QVTestPublishItem::classObject()).valueOr(-1), -1);
}

TEST_F(QVAppPersistenceTest, KindsWithoutAProviderGiveNothing) {
    QVAppPersistence::ServiceRegistration none{Kind::Publish, {"publishQueue.sqlit", nullptr}};
    ASSERT_TRUE(root_.switchToUser("42"));
    EXPECT_EQ(root_.publishService(), nullptr);
    EXPECT_NE(root_.remindMessageService(), nullptr);
}

TEST_F(QVAppPersistenceTest, UnreadCountsAreAnnouncedByTheServicesThatCan) {
    ASSERT_TRUE(root_.switchToUser("42"));
    QVTestStoreService::log().clear();
    root_.didRegisterMessageCenterRemindNotification();
    EXPECT_EQ(QVTestStoreService::log(), std::vector<std::string>{"updateSessions session"});
}

// A message file the server can refill is set aside when damaged and made
// afresh; every other file is refused and left byte for byte.
TEST_F(QVAppPersistenceTest, OnlyFilesMarkedRefillableAreReplacedWhenDamaged) {
    QVAppPersistence::ServiceDescriptor refillable = testService("message.sqlit", "remind");
    refillable.replaceDamagedFile = true;
    QVAppPersistence::ServiceRegistration remind{Kind::RemindMessage, refillable};
    QVAppPersistence::ServiceRegistration session{Kind::MessageCenterSession, refillable};
    const std::filesystem::path folder = userFolder("42");
    std::filesystem::create_directories(folder);
    std::string garbage(4096, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 151 + 17) & 0xff);
    for (const char* name : {"message.sqlit", "publishQueue.sqlit"})
        std::ofstream(folder / name, std::ios::binary).write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    ASSERT_TRUE(root_.switchToUser("42"));
    EXPECT_TRUE(root_.remindMessageService()->context()->isOpen());
    EXPECT_EQ(read(folder / "message.sqlit.damaged"), garbage);
    EXPECT_EQ(root_.remindMessageService()->context(), root_.messageCenterSessionService()->context());
    EXPECT_FALSE(root_.publishService()->context()->isOpen());
    EXPECT_EQ(read(folder / "publishQueue.sqlit"), garbage);
    EXPECT_FALSE(std::filesystem::exists(folder / "publishQueue.sqlit.damaged"));

    // A healthy file is opened as it is, however often the user comes back.
    root_.close();
    ASSERT_TRUE(root_.switchToUser("42"));
    EXPECT_TRUE(root_.remindMessageService()->context()->isOpen());
    EXPECT_EQ(read(folder / "message.sqlit.damaged"), garbage);
}

} // namespace
