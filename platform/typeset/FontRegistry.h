#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace typeset {

class FontFace;

// Fonts the app registers at run time, from files or from bytes it holds. They
// are found by family and PostScript name before the installed ones, and
// unregistering takes away exactly the faces a registration added.
class FontRegistry {
public:
    // Every face of the file; false when the file has no readable face or is
    // registered already.
    static bool registerFile(const std::filesystem::path& file);
    // Removes the faces registerFile() added for this file; false when it had none.
    static bool unregisterFile(const std::filesystem::path& file);

    // The first face of the bytes; nothing when they hold no readable face or a
    // face of that PostScript name is registered already.
    static std::shared_ptr<FontFace> registerData(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    // Removes a face registered from bytes by its PostScript name; false when none is.
    static bool unregisterPostScriptName(std::string_view name);

    static std::shared_ptr<FontFace> faceWithPostScriptName(std::string_view name);
    // Of that family and style (any registered face of the family when no exact style is there is not
    // answered: callers synthesize instead).
    static std::shared_ptr<FontFace> faceWithFamily(std::string_view family, bool bold, bool italic);
    static std::vector<std::shared_ptr<FontFace>> registeredFaces();
};

} // namespace typeset
