#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "platform/base/Result.h"
#include "platform/gfx/Rect.h"

namespace gfx {

class Context;

// A PDF document read with poppler, for drawing its pages. Damaged or empty
// bytes give an error (DecodeFailed), never a crash. Use from one thread at a
// time.
class PdfDocument {
public:
    static base::Result<std::shared_ptr<PdfDocument>> fromData(std::span<const std::uint8_t> bytes);
    static base::Result<std::shared_ptr<PdfDocument>> fromFile(const std::filesystem::path& path);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    int pageCount() const;
    // The page's crop box size in points (rotation applied); nothing for an
    // index out of range.
    std::optional<Size> pageSize(int index) const;
    // Draws page `index` (from 0) with its crop box's top left at the
    // context's origin, one point per unit; false for an index out of range.
    bool drawPage(int index, Context& context) const;

    struct Handle;
    explicit PdfDocument(std::unique_ptr<Handle> handle);

private:
    std::unique_ptr<Handle> handle_;
};

} // namespace gfx
