#include "platform/typeset/FontRegistry.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "platform/typeset/Font.h"
#include "platform/typeset/FontFace.h"
#include "platform/typeset/FontMatcher.h"

namespace typeset {
namespace {

const char* const kRegistryTestFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// DejaVu Sans Mono under another family and PostScript name (same length, in
// the name table's one-byte and UTF-16 strings), so that nothing installed has it.
std::vector<std::uint8_t> renamedMonoFont(const std::string& sixLetters) {
    std::ifstream in(kRegistryTestFontFile, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "DejaVu";
    for (std::size_t i = 0; i + from.size() * 2 <= bytes.size(); ++i) {
        bool plain = std::equal(from.begin(), from.end(), bytes.begin() + i);
        bool wide = true;
        for (std::size_t k = 0; k < from.size() && wide; ++k)
            wide = bytes[i + 2 * k] == 0 && bytes[i + 2 * k + 1] == std::uint8_t(from[k]);
        for (std::size_t k = 0; k < from.size(); ++k) {
            if (plain) bytes[i + k] = std::uint8_t(sixLetters[k]);
            if (wide) bytes[i + 2 * k + 1] = std::uint8_t(sixLetters[k]);
        }
    }
    return bytes;
}

class FontRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("qv-font-registry-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path writeFont(const std::string& sixLetters) {
        auto path = folder_ / (sixLetters + ".ttf");
        auto bytes = renamedMonoFont(sixLetters);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    std::filesystem::path folder_;
};

TEST_F(FontRegistryTest, FileFacesAreFoundByFamilyAndNameUntilUnregistered) {
    auto first = writeFont("Qvfile");
    auto second = writeFont("Qvkeep");
    ASSERT_EQ(Font::withPostScriptName("QvfileSansMono", 12), nullptr);

    ASSERT_TRUE(FontRegistry::registerFile(first));
    ASSERT_TRUE(FontRegistry::registerFile(second));
    EXPECT_FALSE(FontRegistry::registerFile(first));  // once only

    auto byName = Font::withPostScriptName("QvfileSansMono", 12);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->familyName(), "Qvfile Sans Mono");
    EXPECT_EQ(Font::create("Qvfile Sans Mono", 12)->face(), byName->face());
    EXPECT_TRUE(byName->symbolicTraits() & Font::TraitMonoSpace);

    EXPECT_TRUE(FontRegistry::unregisterFile(first));
    EXPECT_FALSE(FontRegistry::unregisterFile(first));
    EXPECT_EQ(Font::withPostScriptName("QvfileSansMono", 12), nullptr);
    EXPECT_NE(Font::create("Qvfile Sans Mono", 12)->familyName(), "Qvfile Sans Mono");
    // Only that file's faces went away.
    ASSERT_NE(Font::withPostScriptName("QvkeepSansMono", 12), nullptr);
    EXPECT_EQ(Font::create("Qvkeep Sans Mono", 12)->familyName(), "Qvkeep Sans Mono");
    EXPECT_TRUE(FontRegistry::unregisterFile(second));
    EXPECT_TRUE(FontRegistry::registeredFaces().empty());

    EXPECT_FALSE(FontRegistry::registerFile(folder_ / "missing.ttf"));
}

TEST_F(FontRegistryTest, BytesInMemoryRegisterOneFaceByItsPostScriptName) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(renamedMonoFont("Qvdata"));
    auto face = FontRegistry::registerData(bytes);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->isInMemory());
    EXPECT_EQ(face->postScriptName(), "QvdataSansMono");
    EXPECT_EQ(FontRegistry::registerData(bytes), nullptr);  // that name is taken

    auto font = Font::withPostScriptName("QvdataSansMono", 20);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->face(), face);
    EXPECT_TRUE(font->hasGlyph(U'Q'));
    EXPECT_EQ(FontMatcher::match("Qvdata Sans Mono", FontWeight::Regular), face);

    EXPECT_TRUE(FontRegistry::unregisterPostScriptName("QvdataSansMono"));
    EXPECT_FALSE(FontRegistry::unregisterPostScriptName("QvdataSansMono"));
    EXPECT_EQ(Font::withPostScriptName("QvdataSansMono", 20), nullptr);
    // Fonts already made keep drawing: the face holds its bytes.
    EXPECT_TRUE(font->hasGlyph(U'Q'));

    auto garbage = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>(100, 7));
    EXPECT_EQ(FontRegistry::registerData(garbage), nullptr);
}

TEST(FontFaceTablesTest, TablesComeInDirectoryOrderWithTheirBytes) {
    auto face = FontFace::load(kRegistryTestFontFile);
    ASSERT_NE(face, nullptr);
    auto tags = face->tableTags();
    ASSERT_GT(tags.size(), 8u);
    // The directory of a TrueType file is sorted by tag.
    EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end()));
    auto head = face->tableData(0x68656164);  // 'head'
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->size(), 54u);
    EXPECT_FALSE(face->tableData(0x43464620).has_value());  // no 'CFF '
    EXPECT_GT(face->glyphCount(), 1000);

    auto cjk = Font::systemFont(12)->face();
    auto cjkTags = cjk->tableTags();
    EXPECT_NE(std::find(cjkTags.begin(), cjkTags.end(), 0x43464620u), cjkTags.end());
}

} // namespace
} // namespace typeset
