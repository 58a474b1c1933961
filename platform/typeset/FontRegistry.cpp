#include "platform/typeset/FontRegistry.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/typeset/FontFace.h"
#include "platform/typeset/FontMatcher.h"

namespace typeset {
namespace {

struct RegisteredFont {
    std::filesystem::path file;  // empty for faces from bytes
    std::shared_ptr<FontFace> face;
};

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<RegisteredFont>& registeredFonts() {
    static std::vector<RegisteredFont> fonts;
    return fonts;
}

bool faceIsBold(const FontFace& face) { return face.weightClass() >= 600; }

// Called without the registry lock: fontconfig and the matcher's caches follow the registry.
void syncApplicationFonts() {
    std::vector<std::filesystem::path> files;
    {
        std::lock_guard lock(registryMutex());
        for (const auto& font : registeredFonts())
            if (!font.file.empty() && std::find(files.begin(), files.end(), font.file) == files.end())
                files.push_back(font.file);
    }
    FontMatcher::setApplicationFontFiles(files);
}

} // namespace

bool FontRegistry::registerFile(const std::filesystem::path& file) {
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(file, error);
    if (error) return false;
    int count = FontFace::faceCount(canonical);
    std::vector<RegisteredFont> added;
    for (int index = 0; index < count; ++index)
        if (auto face = FontFace::load(canonical, index)) added.push_back({canonical, face});
    if (added.empty()) return false;
    {
        std::lock_guard lock(registryMutex());
        auto& fonts = registeredFonts();
        if (std::any_of(fonts.begin(), fonts.end(), [&](const RegisteredFont& font) { return font.file == canonical; }))
            return false;
        fonts.insert(fonts.end(), added.begin(), added.end());
    }
    syncApplicationFonts();
    return true;
}

bool FontRegistry::unregisterFile(const std::filesystem::path& file) {
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(file, error);
    if (error) return false;
    {
        std::lock_guard lock(registryMutex());
        auto& fonts = registeredFonts();
        auto removed = std::erase_if(fonts, [&](const RegisteredFont& font) { return font.file == canonical; });
        if (removed == 0) return false;
    }
    syncApplicationFonts();
    return true;
}

std::shared_ptr<FontFace> FontRegistry::registerData(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    if (!bytes || bytes->empty()) return nullptr;
    auto face = FontFace::loadData(std::move(bytes), 0);
    if (!face || face->postScriptName().empty()) return nullptr;
    {
        std::lock_guard lock(registryMutex());
        auto& fonts = registeredFonts();
        if (std::any_of(fonts.begin(), fonts.end(), [&](const RegisteredFont& font) {
                return font.face->postScriptName() == face->postScriptName();
            }))
            return nullptr;
        fonts.push_back({{}, face});
    }
    FontMatcher::forgetCachedMatches();
    return face;
}

bool FontRegistry::unregisterPostScriptName(std::string_view name) {
    {
        std::lock_guard lock(registryMutex());
        auto removed = std::erase_if(registeredFonts(), [&](const RegisteredFont& font) {
            return font.file.empty() && font.face->postScriptName() == name;
        });
        if (removed == 0) return false;
    }
    FontMatcher::forgetCachedMatches();
    return true;
}

std::shared_ptr<FontFace> FontRegistry::faceWithPostScriptName(std::string_view name) {
    std::lock_guard lock(registryMutex());
    for (const auto& font : registeredFonts())
        if (font.face->postScriptName() == name) return font.face;
    return nullptr;
}

std::shared_ptr<FontFace> FontRegistry::faceWithFamily(std::string_view family, bool bold, bool italic) {
    std::lock_guard lock(registryMutex());
    for (const auto& font : registeredFonts())
        if (font.face->familyName() == family && faceIsBold(*font.face) == bold && font.face->isItalic() == italic)
            return font.face;
    return nullptr;
}

std::vector<std::shared_ptr<FontFace>> FontRegistry::registeredFaces() {
    std::lock_guard lock(registryMutex());
    std::vector<std::shared_ptr<FontFace>> faces;
    for (const auto& font : registeredFonts()) faces.push_back(font.face);
    return faces;
}

} // namespace typeset
