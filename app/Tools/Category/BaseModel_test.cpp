#include "app/Tools/Category/BaseModel.h"

#include <gtest/gtest.h>

#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/Tools/Category/KeyedUnarchiverQVAdd.h"
#include "platform/base/AppFolders.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/Error.h"
#include "platform/base/KeyedArchiveError.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"

// A model of the Me tab's kind: a BaseModel with fields of its own.
class ArchivedTestModel : public BaseModel {
    QV_CLASS(ArchivedTestModel, BaseModel)

    std::int64_t userId = 0;
    std::shared_ptr<base::String> nickname;

    void encodeWithCoder(base::KeyedArchiver& coder) const override {
        BaseModel::encodeWithCoder(coder);
        coder.encodeInt64(userId, "userId");
        coder.encodeObject(nickname, "nickname");
    }
    bool initWithCoder(base::KeyedUnarchiver& coder) override {
        if (!BaseModel::initWithCoder(coder)) return false;
        userId = coder.decodeInt64("userId");
        nickname = coder.decodeObjectOfClass<base::String>("nickname");
        return !coder.hasFailed();
    }
};

QV_REGISTER_CLASS(ArchivedTestModel, QV_PROPERTY(userId), QV_PROPERTY(nickname))

namespace {

std::shared_ptr<ArchivedTestModel> sampleModel() {
    auto model = std::make_shared<ArchivedTestModel>();
    model->userId = 1234567890123;
    model->nickname = base::String::make("小明");
    return model;
}

std::string readFile(const std::filesystem::path& path) {
    auto bytes = base::readWholeFile(path);
    return bytes.ok() ? bytes.value() : std::string();
}

TEST(BaseModel, DeclaresSecureCodingAndStoresNothingOfItsOwn) {
    EXPECT_TRUE(BaseModel::supportsSecureCoding());
    EXPECT_TRUE(BaseModel::classObject().classRespondsToSelector("supportsSecureCoding"));

    auto model = std::make_shared<BaseModel>();
    auto bytes = base::KeyedArchiver::archivedBytes(model);
    ASSERT_TRUE(bytes.ok());
    auto decoded = base::KeyedUnarchiver::unarchivedObjectOfClass<BaseModel>(bytes.value(), {"BaseModel"});
    ASSERT_TRUE(decoded.ok());
    ASSERT_TRUE(decoded.value());
    EXPECT_NE(decoded.value(), model) << "a fresh object";
    EXPECT_TRUE(decoded.value()->isMemberOfClass(BaseModel::classObject()));
}

TEST(BaseModel, SavesUnderItsKeyInDocumentsAndRecoversTheSameClass) {
    base::testing::ScopedDataRoot root;
    auto model = sampleModel();
    ASSERT_TRUE(model->saveStateWithKey("meHome"));
    std::filesystem::path file = base::AppFolders::documents() / "meHome";
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "the key is the file name, nothing added";

    auto recovered = BaseModel::recoverFromStateWithKey<ArchivedTestModel>("meHome");
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->userId, 1234567890123);
    ASSERT_TRUE(recovered->nickname);
    EXPECT_EQ(recovered->nickname->utf8(), "小明");

    // Saving again replaces the earlier file.
    std::string before = readFile(file);
    model->userId = 7;
    ASSERT_TRUE(model->saveStateWithKey("meHome"));
    EXPECT_NE(readFile(file), before);
    EXPECT_EQ(BaseModel::recoverFromStateWithKey<ArchivedTestModel>("meHome")->userId, 7);
}

TEST(BaseModel, RecoversOnlyTheClassesItNames) {
    base::testing::ScopedDataRoot root;
    ASSERT_TRUE(sampleModel()->saveStateWithKey("model"));

    EXPECT_EQ(BaseModel::recoverFromStateWithKey("model"), nullptr)
        << "a subclass not named is refused, not instantiated";
    auto widened = BaseModel::recoverFromStateWithKey("model", {"ArchivedTestModel"});
    ASSERT_TRUE(widened);
    EXPECT_TRUE(widened->isMemberOfClass(ArchivedTestModel::classObject()));
    EXPECT_EQ(BaseModel::recoverFromStateWithKey<ArchivedTestModel>("missing"), nullptr);
}

TEST(BaseModel, KeysThatAreNoPlainFileNameAreRefused) {
    base::testing::ScopedDataRoot root;
    auto model = sampleModel();
    for (const char* key : {"", ".", "..", "../escape", "a/b", "/abs"}) {
        EXPECT_FALSE(model->saveStateWithKey(key)) << key;
        EXPECT_EQ(BaseModel::recoverFromStateWithKey<ArchivedTestModel>(key), nullptr) << key;
    }
    EXPECT_FALSE(std::filesystem::exists(root.root() / "escape"));
    EXPECT_FALSE(ArchivedTestModel().saveStateWithKey("notShared")) << "a model on the stack has no archive root";
}

TEST(BaseModel, DamagedArchivesGiveNothingAndTheReason) {
    base::testing::TempFolder folder;
    std::filesystem::path path = folder / "archive";
    auto bytes = base::KeyedArchiver::archivedBytes(sampleModel());
    ASSERT_TRUE(bytes.ok());
    const std::string& good = bytes.value();
    const std::vector<std::string> allowed = {"ArchivedTestModel"};

    // Random bytes: null, and the reason in the out place.
    std::mt19937 random(7);
    std::string noise(200, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    ASSERT_TRUE(base::writeFileAtomically(path, noise).ok());
    base::Error reason;
    EXPECT_EQ(unarchiveObjectWithFile(path, allowed, &reason), nullptr);
    EXPECT_EQ(reason.domain, base::kKeyedArchiveErrorDomain);
    EXPECT_EQ(unarchiveObjectWithFile(path, allowed), nullptr) << "no out place: still null, no crash";

    // Truncated at every length, or with any one byte changed: nothing, and a
    // reason (each one logged; kept out of the test output).
    auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::err);
    for (std::size_t length = 0; length < good.size(); ++length) {
        base::Error truncated;
        EXPECT_EQ(unarchiveObjectWithData(*base::Data::make(good.substr(0, length)), allowed, &truncated), nullptr)
            << "length " << length;
        EXPECT_FALSE(truncated.domain.empty()) << "length " << length;
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        base::Error damaged;
        EXPECT_EQ(unarchiveObjectWithData(*base::Data::make(flipped), allowed, &damaged), nullptr) << "byte " << at;
        EXPECT_FALSE(damaged.domain.empty()) << "byte " << at;
    }
    spdlog::set_level(level);
    ASSERT_TRUE(unarchiveObjectWithData(*base::Data::make(good), allowed)) << "the undamaged archive reads";

    // Another class than the ones named.
    base::Error refused;
    EXPECT_EQ(unarchiveObjectWithData(*base::Data::make(good), {"BaseModel"}, &refused), nullptr);
    EXPECT_TRUE(base::isKeyedArchiveError(refused, base::KeyedArchiveError::ClassNotAllowed));
}

TEST(BaseModel, AMissingFileGivesNothingAndLeavesTheOutPlaceAlone) {
    base::testing::TempFolder folder;
    base::Error untouched("marker", 99, "unchanged");
    EXPECT_EQ(unarchiveObjectWithFile(folder / "nothing-here", {"BaseModel"}, &untouched), nullptr);
    EXPECT_EQ(untouched.domain, "marker");
    EXPECT_EQ(untouched.code, 99);
}

} // namespace
