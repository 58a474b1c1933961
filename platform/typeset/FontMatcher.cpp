#include "platform/typeset/FontMatcher.h"
#include "platform/typeset/FontconfigLifetime.h"

#include <atomic>
#include <cstdlib>

#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>
#include <spdlog/spdlog.h>
#include <string>
#include <tuple>

#include "platform/typeset/FontFace.h"
#include "platform/typeset/FontRegistry.h"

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

std::atomic<bool> gFontconfigKeptUntilExit{false};

void finishFontconfig() {
    if (!gFontconfigKeptUntilExit.load()) FcFini();
}

FcConfig* config() {
    static FcConfig* loaded = [] {
        FcInit();
        // Fontconfig keeps its configuration until told otherwise; leak checkers
        // would report it at every exit.
        std::atexit(finishFontconfig);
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

std::mutex& matchCacheMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::pair<std::string, FontWeight>, std::shared_ptr<FontFace>>& familyMatchCache() {
    static std::map<std::pair<std::string, FontWeight>, std::shared_ptr<FontFace>> cache;
    return cache;
}

std::map<std::tuple<char32_t, FontWeight, bool>, std::shared_ptr<FontFace>>& fallbackMatchCache() {
    static std::map<std::tuple<char32_t, FontWeight, bool>, std::shared_ptr<FontFace>> cache;
    return cache;
}

} // namespace

std::shared_ptr<FontFace> FontMatcher::match(std::string_view family, FontWeight weight) {
    // Registered fonts answer first; they come and go, so they are not remembered here.
    if (auto registered = FontRegistry::faceWithFamily(family, weight == FontWeight::Bold, false)) return registered;
    std::lock_guard lock(matchCacheMutex());
    auto& cache = familyMatchCache();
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
    std::lock_guard lock(matchCacheMutex());
    auto& cache = fallbackMatchCache();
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

// --- The font object

namespace {

// Listed faces of a pattern with file, index, weight, slant and width.
FcFontSet* listFaces(FcPattern* pattern) {
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config(), pattern, objects);
    FcObjectSetDestroy(objects);
    return set;
}

} // namespace

std::shared_ptr<FontFace> FontMatcher::matchPostScriptName(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto registered = FontRegistry::faceWithPostScriptName(name)) return registered;
    std::string text(name);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(text.c_str()));
    FcFontSet* set = listFaces(pattern);
    std::shared_ptr<FontFace> found;
    for (int i = 0; set && i < set->nfont && !found; ++i) {
        auto face = faceOf(set->fonts[i]);
        if (face && face->postScriptName() == name) found = face;
    }
    if (set) FcFontSetDestroy(set);
    FcPatternDestroy(pattern);
    return found;
}

std::shared_ptr<FontFace> FontMatcher::matchStyle(std::string_view family, bool bold, bool italic) {
    if (family.empty()) return nullptr;
    if (auto registered = FontRegistry::faceWithFamily(family, bold, italic)) return registered;
    std::string text(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(text.c_str()));
    FcFontSet* set = listFaces(pattern);
    std::shared_ptr<FontFace> best;
    int bestScore = 0;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        int width = FC_WIDTH_NORMAL;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        FcPatternGetInteger(font, FC_WIDTH, 0, &width);
        bool isBold = weight >= FC_WEIGHT_DEMIBOLD;
        bool isItalic = slant != FC_SLANT_ROMAN;
        if (isBold != bold || isItalic != italic) continue;
        // Closest to the plain weights and to normal width.
        int wanted = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
        int score = 10000 - 10 * std::abs(weight - wanted) - std::abs(width - FC_WIDTH_NORMAL);
        if (best && score <= bestScore) continue;
        if (auto face = faceOf(font)) {
            best = face;
            bestScore = score;
        }
    }
    if (set) FcFontSetDestroy(set);
    FcPatternDestroy(pattern);
    return best;
}

void FontMatcher::setApplicationFontFiles(const std::vector<std::filesystem::path>& files) {
    FcConfig* current = config();
    FcConfigAppFontClear(current);
    for (const auto& file : files) FcConfigAppFontAddFile(current, reinterpret_cast<const FcChar8*>(file.c_str()));
    forgetCachedMatches();
}

void FontMatcher::forgetCachedMatches() {
    std::lock_guard lock(matchCacheMutex());
    familyMatchCache().clear();
    fallbackMatchCache().clear();
}

void keepFontconfigUntilExit() {
    gFontconfigKeptUntilExit.store(true);
}

} // namespace typeset
