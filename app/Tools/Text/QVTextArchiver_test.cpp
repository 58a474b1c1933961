#include "app/Tools/Text/QVTextArchiver.h"

#include <gtest/gtest.h>

#include "app/Tools/Text/QVTextAttribute.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/testing/TempFolder.h"

namespace {

// A class the rich-text reader has never heard of.
class QVTextArchiverStranger : public base::Object, public base::Coding {
    QV_CLASS(QVTextArchiverStranger, base::Object)
public:
    void encodeWithCoder(base::KeyedArchiver& coder) const override { coder.encodeInt32(1, "x"); }
    bool initWithCoder(base::KeyedUnarchiver&) override { return true; }
};

} // namespace

QV_REGISTER_CLASS(QVTextArchiverStranger)

namespace {

TEST(QVTextArchiverTest, NothingInNothingOut) {
    EXPECT_EQ(QVTextArchiver::archivedDataWithRootObject(nullptr), nullptr);
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(nullptr), nullptr);
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(base::Data::make(std::string_view())), nullptr);
}

TEST(QVTextArchiverTest, OnlyTheKitsClassesAreRead) {
    auto stranger = QVTextArchiver::archivedDataWithRootObject(std::make_shared<QVTextArchiverStranger>());
    ASSERT_TRUE(stranger);
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(stranger), nullptr);
}

TEST(QVTextArchiverTest, DamagedArchivesGiveNothing) {
    auto border = QVTextBorder::borderWithFillColor(gfx::Color::redColor(), 4);
    border->shadow = QVTextShadow::shadowWithColor(gfx::Color::blackColor(), {0, 1}, 2);
    auto data = QVTextArchiver::archivedDataWithRootObject(border);
    ASSERT_TRUE(data);
    std::string bytes(reinterpret_cast<const char*>(data->bytes()), data->length());
    for (std::size_t cut : {std::size_t{0}, bytes.size() / 3, bytes.size() - 1}) {
        EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(base::Data::make(std::string_view(bytes).substr(0, cut))), nullptr)
            << cut;
    }
    std::string flipped = bytes;
    flipped[flipped.size() / 2] ^= 0x5A;
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithData(base::Data::make(flipped)), nullptr);
}

TEST(QVTextArchiverTest, FilesAreWrittenWholeAndReadBack) {
    base::testing::TempFolder folder{"qv-text-archive"};
    auto path = folder / "binding.archive";
    EXPECT_TRUE(QVTextArchiver::archiveRootObjectToFile(QVTextBinding::bindingWithDeleteConfirm(true), path));
    auto binding = base::as<QVTextBinding>(QVTextUnarchiver::unarchiveObjectWithFile(path));
    ASSERT_TRUE(binding);
    EXPECT_TRUE(binding->deleteConfirm);
    EXPECT_EQ(QVTextUnarchiver::unarchiveObjectWithFile(folder / "missing"), nullptr);
}

} // namespace
