#pragma once
// Font traits, variants, bridging between fonts and faces, registering fonts
// from files or bytes, and writing a face back out as a font file.
// A text-engine font is a typeset::Font, a graphics font a typeset::FontFace;
// what a caller would release is shared ownership here.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace typeset {
class Font;
class FontFace;
} // namespace typeset

class FontQVAdd {
public:
    FontQVAdd() = delete;

    // The bold (bit 1), italic (bit 0) and monospace (bit 10) traits; NO
    // below system version 7.
    static bool isBold(const typeset::Font& font);
    static bool isItalic(const typeset::Font& font);
    static bool isMonoSpace(const typeset::Font& font);
    // The colour-glyphs trait (bit 13); NO below system version 7.
    static bool isColorGlyphs(const typeset::Font& font);
    // The weight trait, -1...1.
    static double fontWeight(const typeset::Font& font);

    // The family's variant at the same size; none below system version 7.
    static std::shared_ptr<typeset::Font> fontWithBold(const typeset::Font& font);
    static std::shared_ptr<typeset::Font> fontWithItalic(const typeset::Font& font);
    static std::shared_ptr<typeset::Font> fontWithBoldItalic(const typeset::Font& font);
    static std::shared_ptr<typeset::Font> fontWithNormal(const typeset::Font& font);

    // The font of the other font's (or face's) PostScript name; none for none
    // or a nameless one.
    static std::shared_ptr<typeset::Font> fontWithCTFont(const std::shared_ptr<const typeset::Font>& ctFont);
    static std::shared_ptr<typeset::Font> fontWithCGFont(const std::shared_ptr<typeset::FontFace>& cgFont, double size);
    // A font of the font's name and size, and the face of its name.
    static std::shared_ptr<typeset::Font> CTFontRef(const typeset::Font& font);
    static std::shared_ptr<typeset::FontFace> CGFontRef(const typeset::Font& font);

    static bool loadFontFromPath(const std::filesystem::path& path);
    static bool unloadFontFromPath(const std::filesystem::path& path);
    // Registers the bytes' face and answers its font at the system font size
    // (14 points); none when the bytes hold no face or registering fails.
    static std::shared_ptr<typeset::Font> loadFontFromData(std::span<const std::uint8_t> data);
    static bool unloadFontFromData(const std::shared_ptr<const typeset::Font>& font);

    // A font file of every table of the face (in the face's order); none for
    // none or a face without tables.
    static std::optional<std::vector<std::uint8_t>> dataFromFont(const std::shared_ptr<const typeset::Font>& font);
    static std::optional<std::vector<std::uint8_t>> dataFromCGFont(const std::shared_ptr<typeset::FontFace>& cgFont);
    // The file layout itself: tag and bytes per table (none: unreadable, written empty).
    static std::vector<std::uint8_t> fontFileFromTables(
        const std::vector<std::pair<std::uint32_t, std::optional<std::vector<std::uint8_t>>>>& tables);
};
