#include "platform/typeset/FontFace.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>
#include <map>
#include <mutex>
#include <spdlog/spdlog.h>

namespace typeset {
namespace {

// FreeType's library object is not thread-safe for opening faces: one lock for both.
std::mutex& freeTypeMutex() {
    static std::mutex mutex;
    return mutex;
}

FT_Library freeTypeLibrary() {
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) spdlog::error("FreeType failed to start");
        return created;
    }();
    return library;
}

const cairo_user_data_key_t kOwnedFreeTypeFace{};

void releaseFreeTypeFace(void* face) {
    std::lock_guard lock(freeTypeMutex());
    FT_Done_Face(static_cast<FT_Face>(face));
}

} // namespace

struct FontFace::Impl {
    std::filesystem::path file;
    int index = 0;
    std::string familyName;
    std::string styleName;
    bool color = false;
    int unitsPerEm = 1000;
    int ascender = 0;
    int descender = 0;
    int lineGap = 0;
    int xHeight = 0;
    int underlinePosition = 0;
    int underlineThickness = 0;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbCoverage = nullptr;  // unscaled font, only for glyph lookups
    cairo_font_face_t* cairoFace = nullptr;

    ~Impl() {
        if (hbCoverage) hb_font_destroy(hbCoverage);
        if (hbFace) hb_face_destroy(hbFace);
        if (cairoFace) cairo_font_face_destroy(cairoFace);
    }
};

std::shared_ptr<FontFace> FontFace::load(const std::filesystem::path& file, int index) {
    static std::mutex cacheMutex;
    static std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> cache;
    std::lock_guard cacheLock(cacheMutex);
    auto key = std::make_pair(file.string(), index);
    if (auto found = cache.find(key); found != cache.end()) return found->second;

    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->index = index;
    {
        std::lock_guard lock(freeTypeMutex());
        FT_Library library = freeTypeLibrary();
        FT_Face face = nullptr;
        if (!library || FT_New_Face(library, file.c_str(), index, &face) != 0) {
            spdlog::warn("cannot load font {} #{}", file.string(), index);
            return nullptr;
        }
        impl->familyName = face->family_name ? face->family_name : "";
        impl->styleName = face->style_name ? face->style_name : "";
        impl->color = FT_HAS_COLOR(face);
        impl->unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
        impl->ascender = face->ascender;
        impl->descender = -face->descender;
        impl->lineGap = std::max(0, face->height - face->ascender + face->descender);
        impl->underlinePosition = face->underline_position;
        impl->underlineThickness = face->underline_thickness > 0 ? face->underline_thickness : impl->unitsPerEm / 20;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        impl->xHeight = os2 && os2->version >= 2 && os2->sxHeight > 0 ? os2->sxHeight : impl->ascender / 2;
        // Cairo renders from this FreeType face and owns it from here on; nobody else
        // touches it, because Cairo changes its size while rendering.
        impl->cairoFace = cairo_ft_font_face_create_for_ft_face(face, impl->color ? FT_LOAD_COLOR : 0);
        if (cairo_font_face_set_user_data(impl->cairoFace, &kOwnedFreeTypeFace, face, releaseFreeTypeFace) !=
            CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(impl->cairoFace);
            FT_Done_Face(face);
            return nullptr;
        }
    }
    // HarfBuzz reads the tables itself (thread-safe, from a mapped file).
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    impl->hbFace = hb_face_create(blob, static_cast<unsigned>(index));
    hb_blob_destroy(blob);
    impl->hbCoverage = hb_font_create(impl->hbFace);

    auto loaded = std::make_shared<FontFace>(Key{}, std::move(impl));
    cache.emplace(key, loaded);
    return loaded;
}

FontFace::FontFace(Key, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

const std::filesystem::path& FontFace::file() const { return impl_->file; }
int FontFace::index() const { return impl_->index; }
const std::string& FontFace::familyName() const { return impl_->familyName; }
const std::string& FontFace::styleName() const { return impl_->styleName; }
bool FontFace::isColor() const { return impl_->color; }
int FontFace::unitsPerEm() const { return impl_->unitsPerEm; }
int FontFace::ascender() const { return impl_->ascender; }
int FontFace::descender() const { return impl_->descender; }
int FontFace::lineGap() const { return impl_->lineGap; }
int FontFace::xHeight() const { return impl_->xHeight; }
int FontFace::underlinePosition() const { return impl_->underlinePosition; }
int FontFace::underlineThickness() const { return impl_->underlineThickness; }

bool FontFace::hasGlyph(char32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(impl_->hbCoverage, codepoint, &glyph) && glyph != 0;
}

hb_face_t* FontFace::harfBuzzFace() const { return impl_->hbFace; }
cairo_font_face_t* FontFace::cairoFace() const { return impl_->cairoFace; }

} // namespace typeset
