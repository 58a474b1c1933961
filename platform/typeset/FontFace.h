#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct hb_face_t hb_face_t;

namespace gfx {
class Path;
}

namespace typeset {

// One face of a font file, loaded once per process and shared by every Font
// of any size that uses it. Metrics are in design units.
class FontFace {
public:
    // The face at `index` in the file; nothing when FreeType cannot read it.
    // Repeated calls for the same file and index return the same object.
    static std::shared_ptr<FontFace> load(const std::filesystem::path& file, int index = 0);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::filesystem::path& file() const;
    int index() const;
    const std::string& familyName() const;
    const std::string& styleName() const;
    bool isColor() const;  // has colour glyphs (emoji)

    int unitsPerEm() const;
    int ascender() const;   // above the baseline, positive
    int descender() const;  // below the baseline, positive
    int lineGap() const;
    int xHeight() const;             // height of lowercase x, positive
    int underlinePosition() const;   // centre of the underline, negative below the baseline
    int underlineThickness() const;

    bool hasGlyph(char32_t codepoint) const;

    // Shared handles for the shaper and the renderer; owned by this face.
    hb_face_t* harfBuzzFace() const;
    cairo_font_face_t* cairoFace() const;

    // --- The font object: names, traits, faces from memory, synthetic variants,
    // sfnt tables and glyph outlines.

    // Drawing changes for a variant no installed face provides.
    enum Synthesis : unsigned { SynthesizeNone = 0, SynthesizeBold = 1u << 0, SynthesizeOblique = 1u << 1 };

    // A face read from bytes kept in memory (shared with the face for its life).
    static std::shared_ptr<FontFace> loadData(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                              int index = 0);
    // The same face drawn emboldened and/or slanted; `face` itself for none.
    static std::shared_ptr<FontFace> synthesized(const std::shared_ptr<FontFace>& face, unsigned synthesis);
    // Faces in a font file or in font bytes (a collection has several); 0 when unreadable.
    static int faceCount(const std::filesystem::path& file);
    static int faceCount(const std::vector<std::uint8_t>& bytes);

    // Empty for faces from memory.
    bool isInMemory() const;
    const std::shared_ptr<const std::vector<std::uint8_t>>& data() const;
    const std::string& postScriptName() const;
    // The OS/2 weight class (100...900; 400 when the face has no such table).
    int weightClass() const;
    bool isItalic() const;      // the face's own style, not synthesis
    bool isFixedPitch() const;  // every glyph has the same advance
    int glyphCount() const;
    unsigned synthesis() const;
    // The face this one synthesizes from (itself when it synthesizes nothing).
    std::shared_ptr<FontFace> baseFace() const;

    // The table tags in the order of the face's table directory.
    std::vector<std::uint32_t> tableTags() const;
    // A table's bytes as stored; nothing when the face has no such table.
    std::optional<std::vector<std::uint8_t>> tableData(std::uint32_t tag) const;
    // A glyph's outline at `size` points, pen at the origin, y growing downwards,
    // with this face's synthesis applied. Empty for bitmap glyphs and spaces.
    gfx::Path glyphOutline(std::uint32_t glyph, double size) const;

    struct Impl;
    // Only load() can make the key.
    class Key {
        friend class FontFace;
        Key() = default;
    };
    FontFace(Key, std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace typeset
