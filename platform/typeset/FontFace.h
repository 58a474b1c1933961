#pragma once

#include <filesystem>
#include <memory>
#include <string>

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct hb_face_t hb_face_t;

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
