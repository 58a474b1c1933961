// Real store files damaged the way a crash, a full disk or a bad copy leaves
// them: they are refused when opened, and not one byte of them changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/AppBox/Persistence/QVPersistenceService.h"
#include "app/AppBox/Persistence/testing/PersistenceTestModels.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseQueue.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A store file with a few hundred messages, spread over many pages.
std::string healthyStoreFile(const fs::path& folder) {
    const fs::path path = folder / "healthy.sqlit";
    {
        auto context = QVPersistenceContext::initWithDbFilePath(path);
        QVPersistenceService service(context);
        std::vector<base::ObjectPtr> messages;
        for (int id = 1; id <= 400; ++id) {
            auto message = std::make_shared<QVTestGiftRemindMessagePObject>();
            message->messageId = id;
            message->timeStamp = 1'700'000'000'000 + id;
            message->content = base::String::make("message number " + std::to_string(id) + std::string(200, '.'));
            messages.push_back(message);
        }
        EXPECT_TRUE(service.saveOrUpdateObjects(messages));
    }
    return readFile(path);
}

std::uint32_t pageSizeOf(const std::string& file) {
    const auto high = static_cast<std::uint8_t>(file[16]);
    const auto low = static_cast<std::uint8_t>(file[17]);
    const std::uint32_t size = (high << 8) | low;
    return size == 1 ? 65536 : size;
}

struct Damage {
    const char* name;
    std::string (*apply)(std::string file);
};

const Damage kDamages[] = {
    {"cut to half its pages",
     [](std::string file) {
         const std::uint32_t page = pageSizeOf(file);
         file.resize(file.size() / page / 2 * page);
         return file;
     }},
    {"cut inside its last page", [](std::string file) { return file.substr(0, file.size() - 700); }},
    {"cut after the first page", [](std::string file) { return file.substr(0, pageSizeOf(file)); }},
    {"a page in the middle overwritten",
     [](std::string file) {
         const std::uint32_t page = pageSizeOf(file);
         const std::size_t middle = file.size() / page / 2 * page;
         for (std::size_t i = 0; i < page; ++i) file[middle + i] = static_cast<char>((i * 37 + 11) & 0xff);
         return file;
     }},
    {"the last page's cell pointers scrambled",
     [](std::string file) {
         const std::uint32_t page = pageSizeOf(file);
         const std::size_t last = file.size() - page;
         for (std::size_t i = 8; i < 40; ++i) file[last + i] = static_cast<char>(0xff);
         return file;
     }},
};

TEST(DamagedStoreFiles, AreRefusedAndLeftByteForByte) {
    base::testing::TempFolder folder;
    const std::string healthy = healthyStoreFile(folder.path());
    ASSERT_GT(healthy.size(), 20u * pageSizeOf(healthy));
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        const fs::path path = folder / "damaged.sqlit";
        const std::string damaged = damage.apply(healthy);
        ASSERT_NE(damaged, healthy);
        writeFile(path, damaged);

        auto opened = db::DatabaseQueue::open(path);
        EXPECT_FALSE(opened);
        EXPECT_FALSE(db::DatabaseQueue::isOpen(path));

        auto context = QVPersistenceContext::initWithDbFilePath(path);
        EXPECT_FALSE(context->isOpen());
        EXPECT_FALSE(context->registerClass(QVTestGiftRemindMessagePObject::classObject()));
        QVPersistenceService service(context);
        auto message = std::make_shared<QVTestGiftRemindMessagePObject>();
        message->content = base::String::make("written into a damaged file");
        EXPECT_FALSE(service.saveOrUpdateObject(*message));
        EXPECT_FALSE(service.countOfObject(QVTestGiftRemindMessagePObject::classObject()));
        context.reset();

        EXPECT_EQ(readFile(path), damaged) << "the damaged file changed";
        EXPECT_FALSE(fs::exists(folder / "damaged.sqlit-journal"));
        fs::remove(path);
    }
}

// The same file undamaged opens and reads back whole: the refusals above are
// the damage's doing.
TEST(DamagedStoreFiles, TheUndamagedFileOpensWhole) {
    base::testing::TempFolder folder;
    const std::string healthy = healthyStoreFile(folder.path());
    const fs::path path = folder / "copy.sqlit";
    writeFile(path, healthy);
    auto context = QVPersistenceContext::initWithDbFilePath(path);
    ASSERT_TRUE(context->isOpen());
    QVPersistenceService service(context);
    EXPECT_EQ(service.countOfObject(QVTestGiftRemindMessagePObject::classObject()).valueOr(-1), 400);
}

} // namespace
