#include "platform/typeset/FontMatcher.h"

#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>
#include <spdlog/spdlog.h>
#include <string>
#include <tuple>

#include "platform/typeset/FontFace.h"

namespace typeset {
namespace {

int fontconfigWeight(FontWeight weight) {
    switch (weight) {
    case FontWeight::Light: return FC_WEIGHT_LIGHT;
    case FontWeight::Regular: return FC_WEIGHT_REGULAR;
    case FontWeight::Medium: return FC_WEIGHT_MEDIUM;
    case FontWeight::Bold: return FC_WEIGHT_BOLD;
    }
    return FC_WEIGHT_REGULAR;
}

FcConfig* config() {
    static FcConfig* loaded = [] {
        FcInit();
        // Fontconfig keeps its configuration until told otherwise; leak checkers
        // would report it at every exit.
        std::atexit(FcFini);
        return FcConfigGetCurrent();
    }();
    return loaded;
}

FcPattern* basePattern(std::string_view family, FontWeight weight) {
    FcPattern* pattern = FcPatternCreate();
    std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, fontconfigWeight(weight));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

std::shared_ptr<FontFace> faceOf(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FontFace::load(reinterpret_cast<const char*>(file), index);
}

} // namespace

std::shared_ptr<FontFace> FontMatcher::match(std::string_view family, FontWeight weight) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, FontWeight>, std::shared_ptr<FontFace>> cache;
    std::lock_guard lock(mutex);
    auto key = std::make_pair(std::string(family), weight);
    if (auto found = cache.find(key); found != cache.end()) return found->second;

    FcPattern* pattern = basePattern(family, weight);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config(), pattern, &result);
    std::shared_ptr<FontFace> face = font ? faceOf(font) : nullptr;
    if (font) FcPatternDestroy(font);
    FcPatternDestroy(pattern);
    if (!face) spdlog::error("no font installed for family '{}'", family);
    cache.emplace(key, face);
    return face;
}

std::shared_ptr<FontFace> FontMatcher::fallback(char32_t codepoint, FontWeight weight, bool preferColor) {
    static std::mutex mutex;
    static std::map<std::tuple<char32_t, FontWeight, bool>, std::shared_ptr<FontFace>> cache;
    std::lock_guard lock(mutex);
    auto key = std::make_tuple(codepoint, weight, preferColor);
    if (auto found = cache.find(key); found != cache.end()) return found->second;

    // Sorting rather than matching: a match only scores coverage, a sort lets us
    // walk the candidates and take the first that really has the glyph.
    FcPattern* pattern = basePattern(preferColor ? "emoji" : "sans-serif", weight);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codepoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    if (preferColor) FcPatternAddBool(pattern, FC_COLOR, FcTrue);
    FcResult result = FcResultNoMatch;
    FcFontSet* candidates = FcFontSort(config(), pattern, FcFalse, nullptr, &result);

    std::shared_ptr<FontFace> chosen;
    std::shared_ptr<FontFace> monochrome;
    for (int i = 0; candidates && i < candidates->nfont && !chosen; ++i) {
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(candidates->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch ||
            !FcCharSetHasChar(charset, codepoint))
            continue;
        auto face = faceOf(candidates->fonts[i]);
        if (!face || !face->hasGlyph(codepoint)) continue;
        if (preferColor && !face->isColor()) {
            if (!monochrome) monochrome = face;
            continue;
        }
        chosen = face;
    }
    if (!chosen) chosen = monochrome;
    if (candidates) FcFontSetDestroy(candidates);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    cache.emplace(key, chosen);
    return chosen;
}

} // namespace typeset
