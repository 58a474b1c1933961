#include "app/Tools/Category/FontQVAdd.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/base/DeviceSettings.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/FontFace.h"

namespace {

std::uint32_t readBigEndianForFontFile(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | bytes[at + i];
    return value;
}

TEST(FontQVAddTest, FontFileHeaderFollowsTheTableCount) {
    struct Case {
        std::size_t tables;
        std::uint32_t searchRange, entrySelector, rangeShift;
    };
    const Case cases[] = {{1, 16, 0, 0}, {4, 64, 2, 0}, {5, 64, 2, 16}, {9, 128, 3, 16}, {16, 256, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tables);
        std::vector<std::pair<std::uint32_t, std::optional<std::vector<std::uint8_t>>>> tables;
        for (std::size_t i = 0; i < c.tables; ++i) tables.emplace_back(0x61616161 + i, std::vector<std::uint8_t>{1});
        auto file = FontQVAdd::fontFileFromTables(tables);
        EXPECT_EQ(readBigEndianForFontFile(file, 0, 4), 0x00010000u);
        EXPECT_EQ(readBigEndianForFontFile(file, 4, 2), c.tables);
        EXPECT_EQ(readBigEndianForFontFile(file, 6, 2), c.searchRange);
        EXPECT_EQ(readBigEndianForFontFile(file, 8, 2), c.entrySelector);
        EXPECT_EQ(readBigEndianForFontFile(file, 10, 2), c.rangeShift);
        EXPECT_EQ(file.size(), 12 + 16 * c.tables + 4 * c.tables);
    }
}

TEST(FontQVAddTest, RecordsCarryPaddedChecksumsOffsetsAndLengths) {
    std::vector<std::pair<std::uint32_t, std::optional<std::vector<std::uint8_t>>>> tables = {
        {0x43464620, std::vector<std::uint8_t>{1, 2, 3}},                   // "CFF ": three bytes, padded
        {0x68656164, std::nullopt},                                         // unreadable: empty
        {0x6E616D65, std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 2}},  // wraps
    };
    auto file = FontQVAdd::fontFileFromTables(tables);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "OTTO");
    const std::size_t start = 12 + 16 * 3;
    struct Record {
        std::uint32_t tag, checksum, offset, length;
    };
    const Record expected[] = {
        {0x43464620, 0x01020300, start, 3}, {0x68656164, 0, start + 4, 0}, {0x6E616D65, 1, start + 4, 8}};
    for (std::size_t i = 0; i < 3; ++i) {
        std::size_t at = 12 + 16 * i;
        EXPECT_EQ(readBigEndianForFontFile(file, at, 4), expected[i].tag);
        EXPECT_EQ(readBigEndianForFontFile(file, at + 4, 4), expected[i].checksum);
        EXPECT_EQ(readBigEndianForFontFile(file, at + 8, 4), expected[i].offset);
        EXPECT_EQ(readBigEndianForFontFile(file, at + 12, 4), expected[i].length);
    }
    EXPECT_EQ(file.size(), start + 12);
    EXPECT_EQ(file[start + 3], 0);  // the padding
}

TEST(FontQVAddTest, WrittenFontsLoadBackWithTheirNameAndGlyphs) {
    // TrueType outlines, and CFF outlines from a collection.
    for (const char* name : {"DejaVuSans", "NotoSansCJKsc-Regular"}) {
        SCOPED_TRACE(name);
        auto font = typeset::Font::withPostScriptName(name, 12);
        ASSERT_NE(font, nullptr);
        auto data = FontQVAdd::dataFromFont(font);
        ASSERT_TRUE(data.has_value());
        bool cff = std::string(data->begin(), data->begin() + 4) == "OTTO";
        EXPECT_EQ(cff, std::string(name).starts_with("Noto"));
        auto face = typeset::FontFace::loadData(std::make_shared<const std::vector<std::uint8_t>>(std::move(*data)));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->postScriptName(), name);
        EXPECT_EQ(face->glyphCount(), font->face()->glyphCount());
        EXPECT_EQ(face->tableTags(), font->face()->tableTags());
    }
    EXPECT_FALSE(FontQVAdd::dataFromFont(nullptr).has_value());
    EXPECT_FALSE(FontQVAdd::dataFromCGFont(nullptr).has_value());
}

TEST(FontQVAddTest, TraitsAndVariants) {
    auto system = typeset::Font::systemFont(15);
    auto bold = FontQVAdd::fontWithBold(*system);
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(FontQVAdd::isBold(*bold));
    EXPECT_FALSE(FontQVAdd::isItalic(*bold));
    EXPECT_EQ(bold->pointSize(), 15);
    EXPECT_DOUBLE_EQ(FontQVAdd::fontWeight(*bold), 0.4);
    auto italic = FontQVAdd::fontWithItalic(*bold);
    EXPECT_TRUE(FontQVAdd::isItalic(*italic));
    EXPECT_FALSE(FontQVAdd::isBold(*italic));
    auto both = FontQVAdd::fontWithBoldItalic(*system);
    EXPECT_TRUE(FontQVAdd::isBold(*both) && FontQVAdd::isItalic(*both));
    auto normal = FontQVAdd::fontWithNormal(*both);
    EXPECT_FALSE(FontQVAdd::isBold(*normal) || FontQVAdd::isItalic(*normal));
    EXPECT_EQ(normal->face(), system->face());

    auto emoji = typeset::Font::withPostScriptName("NotoColorEmoji", 20);
    ASSERT_NE(emoji, nullptr);
    EXPECT_TRUE(FontQVAdd::isColorGlyphs(*emoji));
    EXPECT_FALSE(FontQVAdd::isColorGlyphs(*system));
    EXPECT_TRUE(FontQVAdd::isMonoSpace(*typeset::Font::withPostScriptName("DejaVuSansMono", 10)));

    auto& settings = base::DeviceSettings::shared();
    std::string version = settings.systemVersion();
    settings.setSystemVersion("6.1.3");
    EXPECT_FALSE(FontQVAdd::isBold(*bold));
    EXPECT_FALSE(FontQVAdd::isItalic(*italic));
    EXPECT_FALSE(FontQVAdd::isColorGlyphs(*emoji));
    EXPECT_EQ(FontQVAdd::fontWithBold(*system), nullptr);
    EXPECT_EQ(FontQVAdd::fontWithNormal(*bold), nullptr);
    settings.setSystemVersion(version);
    EXPECT_TRUE(FontQVAdd::isBold(*bold));
}

TEST(FontQVAddTest, BridgesByPostScriptName) {
    auto font = typeset::Font::withPostScriptName("DejaVuSans-Bold", 13);
    auto face = FontQVAdd::CGFontRef(*font);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->postScriptName(), "DejaVuSans-Bold");
    EXPECT_EQ(FontQVAdd::fontWithCGFont(face, 20)->pointSize(), 20);
    EXPECT_EQ(FontQVAdd::fontWithCTFont(font), FontQVAdd::CTFontRef(*font));
    EXPECT_EQ(FontQVAdd::fontWithCTFont(nullptr), nullptr);
    EXPECT_EQ(FontQVAdd::fontWithCGFont(nullptr, 12), nullptr);
}

TEST(FontQVAddTest, RegistersFilesAndData) {
    // The bytes of a font the registry does not hold yet, as data and as a file.
    auto dejavu = typeset::Font::withPostScriptName("DejaVuSans-Oblique", 12);
    auto bytes = FontQVAdd::dataFromFont(dejavu);
    ASSERT_TRUE(bytes.has_value());
    auto loaded = FontQVAdd::loadFontFromData(*bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->postScriptName(), "DejaVuSans-Oblique");
    EXPECT_EQ(loaded->pointSize(), 14);
    EXPECT_TRUE(loaded->face()->isInMemory());
    EXPECT_EQ(FontQVAdd::loadFontFromData(*bytes), nullptr);  // registered already
    EXPECT_TRUE(FontQVAdd::unloadFontFromData(loaded));
    EXPECT_FALSE(FontQVAdd::unloadFontFromData(loaded));
    EXPECT_FALSE(FontQVAdd::unloadFontFromData(nullptr));
    EXPECT_EQ(FontQVAdd::loadFontFromData(std::vector<std::uint8_t>(64, 1)), nullptr);

    auto path = std::filesystem::temp_directory_path() / ("qv-font-" + std::to_string(getpid()) + ".ttf");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    EXPECT_TRUE(FontQVAdd::loadFontFromPath(path));
    EXPECT_TRUE(FontQVAdd::unloadFontFromPath(path));
    EXPECT_FALSE(FontQVAdd::unloadFontFromPath(path));
    std::filesystem::remove(path);
    EXPECT_FALSE(FontQVAdd::loadFontFromPath(path));
}

} // namespace
