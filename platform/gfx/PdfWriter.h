#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/base/Result.h"
#include "platform/gfx/Rect.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Context;

// Writes a PDF document page by page (Cairo's PDF surface); coordinates in
// points with the origin at the top left of each page.
class PdfWriter {
public:
    // Into a file, or into memory (take the bytes with finish()).
    static std::unique_ptr<PdfWriter> toFile(const std::filesystem::path& path, Size defaultPageSize);
    static std::unique_ptr<PdfWriter> toData(Size defaultPageSize);
    ~PdfWriter();

    // Ends the open page, if any, and starts another (empty size: the default).
    void beginPage(Size size = {});
    // The open page's context; valid until endPage().
    Context& context();
    void endPage();
    // Closes the document; the bytes when writing into memory, else empty.
    base::Result<std::vector<std::uint8_t>> finish();
    int pageCount() const { return pages_; }

    struct Key {
    private:
        Key() = default;
        friend class PdfWriter;
    };
    explicit PdfWriter(Key) {}

private:
    static std::unique_ptr<PdfWriter> create(const char* path, Size defaultPageSize);

    cairo_surface_t* surface_ = nullptr;
    std::unique_ptr<Context> context_;
    std::vector<std::uint8_t> bytes_;
    Size defaultSize_;
    bool pageOpen_ = false;
    bool finished_ = false;
    int pages_ = 0;
};

} // namespace gfx
