#include "platform/typeset/FontFace.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>
#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <spdlog/spdlog.h>
#include <tuple>

#include "platform/gfx/Path.h"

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

// What Cairo keeps alive with its FreeType face: the face and, for faces read
// from memory, the bytes under it.
struct CairoOwnedFace {
    FT_Face face = nullptr;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

void releaseFreeTypeFace(void* owned) {
    std::unique_ptr<CairoOwnedFace> holder(static_cast<CairoOwnedFace*>(owned));
    std::lock_guard lock(freeTypeMutex());
    FT_Done_Face(holder->face);
}

struct FaceSource {
    std::filesystem::path file;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    int index = 0;
    unsigned synthesis = FontFace::SynthesizeNone;
};

// Callers hold freeTypeMutex().
FT_Face openFreeTypeFace(const FaceSource& source) {
    FT_Library library = freeTypeLibrary();
    FT_Face face = nullptr;
    if (!library) return nullptr;
    FT_Error error = source.bytes
                         ? FT_New_Memory_Face(library, source.bytes->data(),
                                              static_cast<FT_Long>(source.bytes->size()), source.index, &face)
                         : FT_New_Face(library, source.file.c_str(), source.index, &face);
    return error == 0 ? face : nullptr;
}

void destroyBytesHolder(void* holder) {
    std::unique_ptr<std::shared_ptr<const std::vector<std::uint8_t>>> owned(
        static_cast<std::shared_ptr<const std::vector<std::uint8_t>>*>(holder));
}

} // namespace

struct FontFace::Impl {
    FaceSource source;
    std::string familyName;
    std::string styleName;
    std::string postScriptName;
    bool color = false;
    bool italic = false;
    bool fixedPitch = false;
    int weightClass = 400;
    int glyphCount = 0;
    int unitsPerEm = 1000;
    int ascender = 0;
    int descender = 0;
    int lineGap = 0;
    int xHeight = 0;
    int underlinePosition = 0;
    int underlineThickness = 0;
    bool bitmapOnly = false;  // metrics from a bitmap strike, not design units
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbCoverage = nullptr;  // unscaled font, only for glyph lookups
    cairo_font_face_t* cairoFace = nullptr;
    std::shared_ptr<FontFace> base;  // the unsynthesized face, for synthetic variants
    // Our own FreeType face for outlines and tables (Cairo's changes size while
    // it renders); opened on first use, used under freeTypeMutex().
    mutable FT_Face outlineFace = nullptr;

    ~Impl() {
        if (hbCoverage) hb_font_destroy(hbCoverage);
        if (hbFace) hb_face_destroy(hbFace);
        if (cairoFace) cairo_font_face_destroy(cairoFace);
        if (outlineFace) {
            std::lock_guard lock(freeTypeMutex());
            FT_Done_Face(outlineFace);
        }
    }

    // Callers hold freeTypeMutex().
    FT_Face ownFace() const {
        if (!outlineFace) outlineFace = openFreeTypeFace(source);
        return outlineFace;
    }
};

namespace {

// Faces with bitmap strikes only (colour emoji) have no design metrics: their
// strike's line metrics stand in, in 1/64 pixels of the strike's em, so they
// scale to any size like design units. The largest strike is the one drawn from.
void readStrikeMetrics(FT_Face face, FontFace::Impl& impl) {
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
        if (face->available_sizes[i].y_ppem > face->available_sizes[best].y_ppem) best = i;
    FT_Pos ppem = face->available_sizes[best].y_ppem;
    if (ppem <= 0) ppem = static_cast<FT_Pos>(face->available_sizes[best].height) * 64;
    FT_Pos ascender = 0, descender = 0, height = 0;
    if (ppem > 0 && FT_Select_Size(face, best) == 0) {
        ascender = face->size->metrics.ascender;
        descender = -face->size->metrics.descender;
        height = face->size->metrics.height;
    }
    if (ppem <= 0) ppem = 64;
    if (ascender <= 0 && descender <= 0) {
        // No line metrics in the strike either: the em box, mostly above the baseline.
        ascender = ppem * 4 / 5;
        descender = ppem - ascender;
    }
    impl.unitsPerEm = static_cast<int>(ppem);
    impl.ascender = static_cast<int>(std::max<FT_Pos>(0, ascender));
    impl.descender = static_cast<int>(std::max<FT_Pos>(0, descender));
    impl.lineGap = static_cast<int>(std::max<FT_Pos>(0, height - ascender - descender));
    impl.bitmapOnly = true;
}

std::shared_ptr<FontFace> loadFaceSource(const FaceSource& source,
                                         const std::function<std::shared_ptr<FontFace>(std::unique_ptr<FontFace::Impl>)>& make) {
    static std::mutex cacheMutex;
    static std::map<std::tuple<std::string, const void*, int, unsigned>, std::shared_ptr<FontFace>> cache;
    std::lock_guard cacheLock(cacheMutex);
    auto key = std::make_tuple(source.file.string(), static_cast<const void*>(source.bytes.get()), source.index,
                               source.synthesis);
    if (auto found = cache.find(key); found != cache.end()) return found->second;

    auto impl = std::make_unique<FontFace::Impl>();
    impl->source = source;
    {
        std::lock_guard lock(freeTypeMutex());
        FT_Face face = openFreeTypeFace(source);
        if (!face) {
            spdlog::warn("cannot load font {} #{}", source.bytes ? std::string("(memory)") : source.file.string(),
                         source.index);
            return nullptr;
        }
        impl->familyName = face->family_name ? face->family_name : "";
        impl->styleName = face->style_name ? face->style_name : "";
        const char* postScript = FT_Get_Postscript_Name(face);
        impl->postScriptName = postScript ? postScript : "";
        impl->color = FT_HAS_COLOR(face);
        impl->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        impl->fixedPitch = FT_IS_FIXED_WIDTH(face);
        impl->glyphCount = static_cast<int>(face->num_glyphs);
        if (auto os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF)
            impl->weightClass = os2->usWeightClass;
        else if (face->style_flags & FT_STYLE_FLAG_BOLD)
            impl->weightClass = 700;
        if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes > 0) {
            readStrikeMetrics(face, *impl);
        } else {
            impl->unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
            impl->ascender = face->ascender;
            impl->descender = -face->descender;
            impl->lineGap = std::max(0, face->height - face->ascender + face->descender);
        }
        impl->underlinePosition = face->underline_position;
        impl->underlineThickness = face->underline_thickness > 0 ? face->underline_thickness : impl->unitsPerEm / 20;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        bool designXHeight = !impl->bitmapOnly && os2 && os2->version >= 2 && os2->sxHeight > 0;
        impl->xHeight = designXHeight ? os2->sxHeight : impl->ascender / 2;
        // Cairo renders from this FreeType face and owns it from here on; nobody else
        // touches it, because Cairo changes its size while rendering.
        impl->cairoFace = cairo_ft_font_face_create_for_ft_face(face, impl->color ? FT_LOAD_COLOR : 0);
        unsigned synthesize = 0;
        if (source.synthesis & FontFace::SynthesizeBold) synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
        if (source.synthesis & FontFace::SynthesizeOblique) synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
        if (synthesize) cairo_ft_font_face_set_synthesize(impl->cairoFace, synthesize);
        auto owned = std::make_unique<CairoOwnedFace>(CairoOwnedFace{face, source.bytes});
        if (cairo_font_face_set_user_data(impl->cairoFace, &kOwnedFreeTypeFace, owned.get(), releaseFreeTypeFace) !=
            CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(impl->cairoFace);
            FT_Done_Face(face);
            return nullptr;
        }
        owned.release();  // Cairo's now, freed by releaseFreeTypeFace
    }
    // HarfBuzz reads the tables itself (thread-safe, from a mapped file or the kept bytes).
    hb_blob_t* blob = nullptr;
    if (source.bytes) {
        auto holder = std::make_unique<std::shared_ptr<const std::vector<std::uint8_t>>>(source.bytes);
        blob = hb_blob_create(reinterpret_cast<const char*>(source.bytes->data()),
                              static_cast<unsigned>(source.bytes->size()), HB_MEMORY_MODE_READONLY, holder.release(),
                              destroyBytesHolder);
    } else {
        blob = hb_blob_create_from_file(source.file.c_str());
    }
    impl->hbFace = hb_face_create(blob, static_cast<unsigned>(source.index));
    hb_blob_destroy(blob);
    impl->hbCoverage = hb_font_create(impl->hbFace);

    auto loaded = make(std::move(impl));
    cache.emplace(key, loaded);
    return loaded;
}

} // namespace

std::shared_ptr<FontFace> FontFace::load(const std::filesystem::path& file, int index) {
    FaceSource source;
    source.file = file;
    source.index = index;
    return loadFaceSource(source, [](std::unique_ptr<Impl> impl) {
        return std::make_shared<FontFace>(Key{}, std::move(impl));
    });
}

FontFace::FontFace(Key, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

const std::filesystem::path& FontFace::file() const { return impl_->source.file; }
int FontFace::index() const { return impl_->source.index; }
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

// --- The font object

std::shared_ptr<FontFace> FontFace::loadData(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int index) {
    if (!bytes || bytes->empty()) return nullptr;
    FaceSource source;
    source.bytes = std::move(bytes);
    source.index = index;
    return loadFaceSource(source, [](std::unique_ptr<Impl> impl) {
        return std::make_shared<FontFace>(Key{}, std::move(impl));
    });
}

std::shared_ptr<FontFace> FontFace::synthesized(const std::shared_ptr<FontFace>& face, unsigned synthesis) {
    if (!face) return nullptr;
    auto base = face->baseFace();
    synthesis &= SynthesizeBold | SynthesizeOblique;
    if (synthesis == SynthesizeNone) return base;
    FaceSource source = base->impl_->source;
    source.synthesis = synthesis;
    return loadFaceSource(source, [&base](std::unique_ptr<Impl> impl) {
        impl->base = base;
        return std::make_shared<FontFace>(Key{}, std::move(impl));
    });
}

int FontFace::faceCount(const std::filesystem::path& file) {
    std::lock_guard lock(freeTypeMutex());
    FaceSource source;
    source.file = file;
    source.index = -1;  // FreeType only reads the count
    FT_Face face = openFreeTypeFace(source);
    if (!face) return 0;
    int count = static_cast<int>(face->num_faces);
    FT_Done_Face(face);
    return count;
}

int FontFace::faceCount(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return 0;
    std::lock_guard lock(freeTypeMutex());
    FT_Face face = nullptr;
    FT_Library library = freeTypeLibrary();
    if (!library || FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), -1, &face) != 0)
        return 0;
    int count = static_cast<int>(face->num_faces);
    FT_Done_Face(face);
    return count;
}

bool FontFace::isInMemory() const { return impl_->source.bytes != nullptr; }
const std::shared_ptr<const std::vector<std::uint8_t>>& FontFace::data() const { return impl_->source.bytes; }
const std::string& FontFace::postScriptName() const { return impl_->postScriptName; }
int FontFace::weightClass() const { return impl_->weightClass; }
bool FontFace::isItalic() const { return impl_->italic; }
bool FontFace::isFixedPitch() const { return impl_->fixedPitch; }
int FontFace::glyphCount() const { return impl_->glyphCount; }
unsigned FontFace::synthesis() const { return impl_->source.synthesis; }

std::shared_ptr<FontFace> FontFace::baseFace() const {
    if (impl_->base) return impl_->base;
    // Unsynthesized faces are cached by load(), so asking again finds this face.
    if (impl_->source.bytes) return loadData(impl_->source.bytes, impl_->source.index);
    return load(impl_->source.file, impl_->source.index);
}

std::vector<std::uint32_t> FontFace::tableTags() const {
    std::vector<std::uint32_t> tags;
    std::lock_guard lock(freeTypeMutex());
    FT_Face face = impl_->ownFace();
    if (!face || !FT_IS_SFNT(face)) return tags;
    FT_ULong count = 0;
    if (FT_Sfnt_Table_Info(face, 0, nullptr, &count) != 0) return tags;
    for (FT_UInt i = 0; i < count; ++i) {
        FT_ULong tag = 0;
        FT_ULong length = 0;
        if (FT_Sfnt_Table_Info(face, i, &tag, &length) == 0) tags.push_back(static_cast<std::uint32_t>(tag));
    }
    return tags;
}

std::optional<std::vector<std::uint8_t>> FontFace::tableData(std::uint32_t tag) const {
    std::lock_guard lock(freeTypeMutex());
    FT_Face face = impl_->ownFace();
    if (!face || !FT_IS_SFNT(face)) return std::nullopt;
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(length);
    if (length > 0 && FT_Load_Sfnt_Table(face, tag, 0, bytes.data(), &length) != 0) return std::nullopt;
    return bytes;
}

namespace {

struct OutlineSink {
    gfx::Path* path;
    double scale;
    bool open = false;
    gfx::Point at(const FT_Vector* v) const { return {v->x * scale, -v->y * scale}; }
};

int outlineMoveTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    if (sink->open) sink->path->closePath();
    sink->path->moveTo(sink->at(to));
    sink->open = true;
    return 0;
}
int outlineLineTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->path->lineTo(sink->at(to));
    return 0;
}
int outlineConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->path->quadCurveTo(sink->at(to), sink->at(control));
    return 0;
}
int outlineCubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->path->curveTo(sink->at(to), sink->at(control1), sink->at(control2));
    return 0;
}

} // namespace

gfx::Path FontFace::glyphOutline(std::uint32_t glyph, double size) const {
    gfx::Path path;
    std::lock_guard lock(freeTypeMutex());
    FT_Face face = impl_->ownFace();
    if (!face || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
        return path;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return path;
    FT_Outline* outline = &face->glyph->outline;
    // The same strength and shear as Cairo's synthesis, so outlines match drawing.
    if (impl_->source.synthesis & SynthesizeBold) FT_Outline_Embolden(outline, impl_->unitsPerEm / 24);
    if (impl_->source.synthesis & SynthesizeOblique) {
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
        FT_Outline_Transform(outline, &shear);
    }
    OutlineSink sink{&path, size / impl_->unitsPerEm};
    FT_Outline_Funcs funcs{};
    funcs.move_to = outlineMoveTo;
    funcs.line_to = outlineLineTo;
    funcs.conic_to = outlineConicTo;
    funcs.cubic_to = outlineCubicTo;
    if (FT_Outline_Decompose(outline, &funcs, &sink) != 0) return gfx::Path();
    if (sink.open) path.closePath();
    return path;
}

} // namespace typeset
