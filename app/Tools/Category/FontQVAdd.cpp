#include "app/Tools/Category/FontQVAdd.h"

#include "app/Tools/Category/DeviceQVAdd.h"
#include "platform/base/DeviceSettings.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/FontFace.h"
#include "platform/typeset/FontMatcher.h"
#include "platform/typeset/FontRegistry.h"

namespace {

// Read each time, so a changed device setting takes effect at once.
bool fontTraitsAvailable() {
    return DeviceQVAdd::systemVersionByFloat(base::DeviceSettings::shared().systemVersion()) >= 7;
}

bool hasFontTrait(const typeset::Font& font, std::uint32_t trait) {
    return fontTraitsAvailable() && (font.symbolicTraits() & trait) != 0;
}

std::shared_ptr<typeset::Font> fontVariant(const typeset::Font& font, std::uint32_t traits) {
    if (!fontTraitsAvailable()) return nullptr;
    return font.withSymbolicTraits(traits);
}

void putBigEndian16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

void putBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    putBigEndian16(out, value >> 16);
    putBigEndian16(out, value & 0xFFFF);
}

constexpr std::uint32_t kCffTableTag = 0x43464620;  // "CFF "

} // namespace

bool FontQVAdd::isBold(const typeset::Font& font) { return hasFontTrait(font, typeset::Font::TraitBold); }
bool FontQVAdd::isItalic(const typeset::Font& font) { return hasFontTrait(font, typeset::Font::TraitItalic); }
bool FontQVAdd::isMonoSpace(const typeset::Font& font) { return hasFontTrait(font, typeset::Font::TraitMonoSpace); }
bool FontQVAdd::isColorGlyphs(const typeset::Font& font) {
    return hasFontTrait(font, typeset::Font::TraitColorGlyphs);
}
double FontQVAdd::fontWeight(const typeset::Font& font) { return font.weightTrait(); }

std::shared_ptr<typeset::Font> FontQVAdd::fontWithBold(const typeset::Font& font) {
    return fontVariant(font, typeset::Font::TraitBold);
}
std::shared_ptr<typeset::Font> FontQVAdd::fontWithItalic(const typeset::Font& font) {
    return fontVariant(font, typeset::Font::TraitItalic);
}
std::shared_ptr<typeset::Font> FontQVAdd::fontWithBoldItalic(const typeset::Font& font) {
    return fontVariant(font, typeset::Font::TraitBold | typeset::Font::TraitItalic);
}
std::shared_ptr<typeset::Font> FontQVAdd::fontWithNormal(const typeset::Font& font) { return fontVariant(font, 0); }

std::shared_ptr<typeset::Font> FontQVAdd::fontWithCTFont(const std::shared_ptr<const typeset::Font>& ctFont) {
    if (!ctFont || ctFont->postScriptName().empty()) return nullptr;
    return typeset::Font::withPostScriptName(ctFont->postScriptName(), ctFont->pointSize());
}

std::shared_ptr<typeset::Font> FontQVAdd::fontWithCGFont(const std::shared_ptr<typeset::FontFace>& cgFont, double size) {
    if (!cgFont || cgFont->postScriptName().empty()) return nullptr;
    return typeset::Font::withPostScriptName(cgFont->postScriptName(), size);
}

std::shared_ptr<typeset::Font> FontQVAdd::CTFontRef(const typeset::Font& font) {
    return typeset::Font::withPostScriptName(font.postScriptName(), font.pointSize());
}

std::shared_ptr<typeset::FontFace> FontQVAdd::CGFontRef(const typeset::Font& font) {
    return typeset::FontMatcher::matchPostScriptName(font.postScriptName());
}

bool FontQVAdd::loadFontFromPath(const std::filesystem::path& path) { return typeset::FontRegistry::registerFile(path); }

bool FontQVAdd::unloadFontFromPath(const std::filesystem::path& path) {
    return typeset::FontRegistry::unregisterFile(path);
}

std::shared_ptr<typeset::Font> FontQVAdd::loadFontFromData(std::span<const std::uint8_t> data) {
    if (data.empty()) return nullptr;
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
    auto face = typeset::FontRegistry::registerData(std::move(bytes));
    if (!face) return nullptr;
    return typeset::Font::withPostScriptName(face->postScriptName(), 14);
}

bool FontQVAdd::unloadFontFromData(const std::shared_ptr<const typeset::Font>& font) {
    if (!font || font->postScriptName().empty()) return false;
    return typeset::FontRegistry::unregisterPostScriptName(font->postScriptName());
}

std::optional<std::vector<std::uint8_t>> FontQVAdd::dataFromFont(const std::shared_ptr<const typeset::Font>& font) {
    if (!font) return std::nullopt;
    return dataFromCGFont(CGFontRef(*font));
}

std::optional<std::vector<std::uint8_t>> FontQVAdd::dataFromCGFont(const std::shared_ptr<typeset::FontFace>& cgFont) {
    if (!cgFont) return std::nullopt;
    auto tags = cgFont->tableTags();
    if (tags.empty()) return std::nullopt;
    std::vector<std::pair<std::uint32_t, std::optional<std::vector<std::uint8_t>>>> tables;
    tables.reserve(tags.size());
    for (std::uint32_t tag : tags) tables.emplace_back(tag, cgFont->tableData(tag));
    return fontFileFromTables(tables);
}

std::vector<std::uint8_t> FontQVAdd::fontFileFromTables(
    const std::vector<std::pair<std::uint32_t, std::optional<std::vector<std::uint8_t>>>>& tables) {
    const auto count = static_cast<std::uint32_t>(tables.size());
    bool cff = false;
    for (const auto& table : tables) cff = cff || table.first == kCffTableTag;
    std::uint32_t power = 1;
    std::uint32_t entrySelector = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++entrySelector;
    }
    std::uint32_t searchRange = count == 0 ? 0 : power * 16;
    std::vector<std::uint8_t> out;
    putBigEndian32(out, cff ? 0x4F54544F : 0x00010000);
    putBigEndian16(out, count);
    putBigEndian16(out, searchRange);
    putBigEndian16(out, count == 0 ? 0 : entrySelector);
    putBigEndian16(out, count * 16 - searchRange);

    std::uint32_t offset = 12 + 16 * count;
    std::vector<std::uint8_t> body;
    for (const auto& [tag, data] : tables) {
        std::vector<std::uint8_t> padded = data.value_or(std::vector<std::uint8_t>{});
        auto length = static_cast<std::uint32_t>(padded.size());
        padded.resize((padded.size() + 3) & ~std::size_t(3), 0);
        std::uint32_t checksum = 0;
        for (std::size_t i = 0; i < padded.size(); i += 4)
            checksum += std::uint32_t(padded[i]) << 24 | std::uint32_t(padded[i + 1]) << 16 |
                        std::uint32_t(padded[i + 2]) << 8 | std::uint32_t(padded[i + 3]);
        putBigEndian32(out, tag);
        putBigEndian32(out, checksum);
        putBigEndian32(out, offset);
        putBigEndian32(out, length);
        offset += static_cast<std::uint32_t>(padded.size());
        body.insert(body.end(), padded.begin(), padded.end());
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
