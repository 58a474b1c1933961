#include "platform/typeset/Font.h"

#include <cmath>
#include <fmt/format.h>
#include <hb.h>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "platform/typeset/FontFace.h"
#include "platform/typeset/FontMatcher.h"

namespace typeset {
namespace {

using FontKey = std::tuple<const FontFace*, double, FontWeight>;

std::mutex& cacheMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<FontKey, std::shared_ptr<Font>>& fontCache() {
    static std::map<FontKey, std::shared_ptr<Font>> cache;
    return cache;
}

} // namespace

struct Font::FallbackCache {
    std::mutex mutex;
    // code point << 1 | preferColor -> font; weak, since a font is often its own fallback
    std::unordered_map<std::uint64_t, std::weak_ptr<const Font>> fonts;
};

std::shared_ptr<Font> Font::create(std::string_view family, double size, FontWeight weight) {
    auto face = FontMatcher::match(family, weight);
    if (!face) return nullptr;
    return create(std::move(face), size, weight);
}

std::shared_ptr<Font> Font::create(std::shared_ptr<FontFace> face, double size, FontWeight weight) {
    if (!face) return nullptr;
    if (!std::isfinite(size) || size <= 0) size = 1;
    std::lock_guard lock(cacheMutex());
    auto key = FontKey{face.get(), size, weight};
    auto& cache = fontCache();
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    auto font = std::make_shared<Font>(std::move(face), size, weight);
    cache.emplace(key, font);
    return font;
}

std::shared_ptr<Font> Font::systemFont(double size) { return create(kSystemFamily, size, FontWeight::Regular); }

std::shared_ptr<Font> Font::boldSystemFont(double size) { return create(kSystemFamily, size, FontWeight::Bold); }

Font::Font(std::shared_ptr<FontFace> face, double size, FontWeight weight)
    : face_(std::move(face)), size_(size), weight_(weight), fallbacks_(std::make_unique<FallbackCache>()) {
    hbFont_ = hb_font_create(face_->harfBuzzFace());
    int scale = static_cast<int>(std::lround(size_ * kShapingUnitsPerPoint));
    hb_font_set_scale(hbFont_, scale, scale);
}

Font::~Font() { hb_font_destroy(hbFont_); }

bool Font::isEqual(const base::Object& other) const {
    auto font = dynamic_cast<const Font*>(&other);
    return font && font->face_ == face_ && font->size_ == size_ && font->weight_ == weight_;
}

std::size_t Font::hash() const {
    return std::hash<const FontFace*>()(face_.get()) ^ (std::hash<double>()(size_) << 1);
}

std::string Font::description() const {
    return fmt::format("<Font {} {} {}pt>", face_->familyName(), face_->styleName(), size_);
}

std::shared_ptr<Font> Font::withSize(double size) const { return create(face_, size, weight_); }

const std::string& Font::familyName() const { return face_->familyName(); }

double Font::ascent() const { return face_->ascender() * size_ / face_->unitsPerEm(); }
double Font::descent() const { return face_->descender() * size_ / face_->unitsPerEm(); }
double Font::leading() const { return face_->lineGap() * size_ / face_->unitsPerEm(); }

bool Font::hasGlyph(char32_t codepoint) const { return face_->hasGlyph(codepoint); }

double Font::xHeight() const { return face_->xHeight() * size_ / face_->unitsPerEm(); }
double Font::underlinePosition() const { return face_->underlinePosition() * size_ / face_->unitsPerEm(); }
double Font::underlineThickness() const { return face_->underlineThickness() * size_ / face_->unitsPerEm(); }
bool Font::hasColorGlyphs() const { return face_->isColor(); }

std::shared_ptr<const Font> Font::fallbackFor(char32_t codepoint, bool preferColor) const {
    std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 1) | (preferColor ? 1 : 0);
    {
        std::lock_guard lock(fallbacks_->mutex);
        if (auto found = fallbacks_->fonts.find(key); found != fallbacks_->fonts.end())
            if (auto font = found->second.lock()) return font;
    }
    auto font = lookUpFallback(codepoint, preferColor);
    std::lock_guard lock(fallbacks_->mutex);
    fallbacks_->fonts[key] = font;
    return font;
}

std::shared_ptr<const Font> Font::lookUpFallback(char32_t codepoint, bool preferColor) const {
    bool colorWanted = preferColor && !face_->isColor();
    if (!colorWanted && hasGlyph(codepoint)) return std::shared_ptr<const Font>(create(face_, size_, weight_));
    auto face = FontMatcher::fallback(codepoint, weight_, preferColor);
    if (face) return create(std::move(face), size_, weight_);
    return create(face_, size_, weight_);
}

} // namespace typeset
