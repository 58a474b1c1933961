#include "platform/gfx/PdfDocument.h"

#include <optional>

#include <cairo.h>
#include <poppler.h>

#include "platform/gfx/Context.h"
#include "platform/gfx/GraphicsError.h"

namespace gfx {

struct PdfDocument::Handle {
    PopplerDocument* document = nullptr;
    ~Handle() {
        if (document) g_object_unref(document);
    }
};

namespace {

base::Result<std::shared_ptr<PdfDocument>> adopt(PopplerDocument* document, GError* error) {
    if (!document) {
        std::string reason = error && error->message ? error->message : "unreadable";
        if (error) g_error_free(error);
        return graphicsError(GraphicsErrorCode::DecodeFailed, "PDF cannot be read: " + reason);
    }
    auto handle = std::make_unique<PdfDocument::Handle>();
    handle->document = document;
    return std::make_shared<PdfDocument>(std::move(handle));
}

} // namespace

PdfDocument::PdfDocument(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

PdfDocument::~PdfDocument() = default;

base::Result<std::shared_ptr<PdfDocument>> PdfDocument::fromData(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return graphicsError(GraphicsErrorCode::DecodeFailed, "PDF cannot be read: no bytes");
    // The document keeps its own copy of the bytes for as long as it lives.
    GBytes* copy = g_bytes_new(bytes.data(), bytes.size());
    GError* error = nullptr;
    PopplerDocument* document = poppler_document_new_from_bytes(copy, nullptr, &error);
    g_bytes_unref(copy);
    return adopt(document, error);
}

base::Result<std::shared_ptr<PdfDocument>> PdfDocument::fromFile(const std::filesystem::path& path) {
    GError* error = nullptr;
    std::error_code absoluteError;
    std::filesystem::path absolute = std::filesystem::absolute(path, absoluteError);
    if (absoluteError) return graphicsError(GraphicsErrorCode::ReadFailed, "PDF path cannot be resolved");
    gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, &error);
    if (!uri) {
        if (error) g_error_free(error);
        return graphicsError(GraphicsErrorCode::ReadFailed, "PDF path cannot be resolved");
    }
    PopplerDocument* document = poppler_document_new_from_file(uri, nullptr, &error);
    g_free(uri);
    return adopt(document, error);
}

int PdfDocument::pageCount() const { return poppler_document_get_n_pages(handle_->document); }

std::optional<Size> PdfDocument::pageSize(int index) const {
    if (index < 0 || index >= pageCount()) return std::nullopt;
    PopplerPage* page = poppler_document_get_page(handle_->document, index);
    if (!page) return std::nullopt;
    double width = 0, height = 0;
    poppler_page_get_size(page, &width, &height);
    g_object_unref(page);
    return Size{width, height};
}

bool PdfDocument::drawPage(int index, Context& context) const {
    if (index < 0 || index >= pageCount()) return false;
    PopplerPage* page = poppler_document_get_page(handle_->document, index);
    if (!page) return false;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    poppler_page_render(page, cr);
    cairo_restore(cr);
    g_object_unref(page);
    return true;
}

} // namespace gfx
