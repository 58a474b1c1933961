#include "platform/gfx/PdfWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include "platform/gfx/Context.h"
#include "platform/gfx/GraphicsError.h"

namespace gfx {
namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::unique_ptr<PdfWriter> PdfWriter::create(const char* path, Size size) {
    auto writer = std::make_unique<PdfWriter>(Key());
    writer->defaultSize_ = size.isEmpty() ? Size(612, 792) : size;
    if (path)
        writer->surface_ = cairo_pdf_surface_create(path, writer->defaultSize_.width, writer->defaultSize_.height);
    else
        writer->surface_ = cairo_pdf_surface_create_for_stream(appendBytes, &writer->bytes_, writer->defaultSize_.width,
                                                               writer->defaultSize_.height);
    return writer;
}

std::unique_ptr<PdfWriter> PdfWriter::toFile(const std::filesystem::path& path, Size defaultPageSize) {
    return create(path.c_str(), defaultPageSize);
}

std::unique_ptr<PdfWriter> PdfWriter::toData(Size defaultPageSize) { return create(nullptr, defaultPageSize); }

PdfWriter::~PdfWriter() {
    if (!finished_) finish();
}

void PdfWriter::beginPage(Size size) {
    if (finished_) return;
    if (pageOpen_) endPage();
    Size page = size.isEmpty() ? defaultSize_ : size;
    cairo_pdf_surface_set_size(surface_, page.width, page.height);
    cairo_t* cr = cairo_create(surface_);
    context_ = std::make_unique<Context>(cr);
    cairo_destroy(cr);
    pageOpen_ = true;
    pages_ += 1;
}

Context& PdfWriter::context() {
    if (!pageOpen_) beginPage();
    return *context_;
}

void PdfWriter::endPage() {
    if (!pageOpen_) return;
    cairo_show_page(context_->cairo());
    context_.reset();
    pageOpen_ = false;
}

base::Result<std::vector<std::uint8_t>> PdfWriter::finish() {
    if (finished_) return graphicsError(GraphicsErrorCode::WriteFailed, "the PDF is already finished");
    endPage();
    finished_ = true;
    cairo_surface_finish(surface_);
    cairo_status_t status = cairo_surface_status(surface_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    if (status != CAIRO_STATUS_SUCCESS)
        return graphicsError(GraphicsErrorCode::WriteFailed, std::string("cannot write the PDF: ") + cairo_status_to_string(status));
    return std::move(bytes_);
}

} // namespace gfx
