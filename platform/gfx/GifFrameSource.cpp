#include "platform/gfx/GifFrameSource.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GifFrameRenderer.h"
#include "platform/gfx/GifFrameTable.h"
#include "platform/gfx/GraphicsError.h"

namespace gfx {

struct GifFrameSource::State {
    std::vector<std::uint8_t> bytes;
    GifFrameTable table;

    mutable std::mutex lock;  // everything below
    GifFrameRenderer renderer;
    std::vector<std::uint32_t> canvas;
    std::vector<std::uint32_t> saved;      // the canvas before a frame that restores it
    std::optional<std::size_t> shown;      // the frame the canvas holds
    std::size_t composed = 0;

    GifCanvas view() {
        return {canvas.data(), table.width, table.width, table.height};
    }

    void compose(std::size_t index) {
        const GifFrameRecord& frame = table.frames[index];
        if (frame.disposal == GifDisposal::Previous) saved = canvas;
        renderer.paint(bytes, frame, view());
        shown = index;
        ++composed;
    }

    // What the shown frame leaves behind for the next one.
    void dispose() {
        const GifFrameRecord& frame = table.frames[*shown];
        if (frame.disposal == GifDisposal::Background) GifFrameRenderer::clearRect(frame, view());
        else if (frame.disposal == GifDisposal::Previous) canvas.swap(saved);
    }

    void moveTo(std::size_t index) {
        if (shown == index) return;
        const std::size_t key = table.keyFrameFor(index);
        std::size_t next;
        if (shown && *shown < index && *shown + 1 >= key) {
            dispose();
            next = *shown + 1;
        } else {
            std::fill(canvas.begin(), canvas.end(), 0u);
            next = key;
        }
        for (; next <= index; ++next) {
            compose(next);
            if (next < index) dispose();
        }
    }
};

GifFrameSource::GifFrameSource(std::unique_ptr<State> state) : state_(std::move(state)) {}
GifFrameSource::~GifFrameSource() = default;

base::Result<std::shared_ptr<GifFrameSource>> GifFrameSource::create(std::span<const std::uint8_t> data) {
    return create(std::vector<std::uint8_t>(data.begin(), data.end()));
}

base::Result<std::shared_ptr<GifFrameSource>> GifFrameSource::create(std::vector<std::uint8_t> data) {
    auto table = readGifFrameTable(data);
    if (!table) return table.error();
    auto state = std::make_unique<State>();
    state->bytes = std::move(data);
    state->table = std::move(*table);
    state->canvas.assign(std::size_t(state->table.width) * std::size_t(state->table.height), 0u);
    return std::make_shared<GifFrameSource>(std::move(state));
}

int GifFrameSource::width() const { return state_->table.width; }
int GifFrameSource::height() const { return state_->table.height; }
std::size_t GifFrameSource::frameCount() const { return state_->table.frames.size(); }
unsigned GifFrameSource::loopCount() const { return state_->table.loopCount; }
std::span<const std::uint8_t> GifFrameSource::data() const { return state_->bytes; }

double GifFrameSource::frameDuration(std::size_t index) const {
    if (index >= state_->table.frames.size()) return 0;
    return state_->table.frames[index].delayCentiseconds / 100.0;
}

base::Result<Bitmap> GifFrameSource::frameAt(std::size_t index) {
    State& state = *state_;
    if (index >= state.table.frames.size())
        return graphicsError(GraphicsErrorCode::DecodeFailed, "the GIF has no frame at that index");
    Bitmap bitmap(state.table.width, state.table.height);
    if (bitmap.isEmpty()) return graphicsError(GraphicsErrorCode::TooLarge, "no memory for the GIF frame");
    std::lock_guard guard(state.lock);
    state.moveTo(index);
    std::uint8_t* pixels = bitmap.mutableData();
    const std::size_t rowBytes = std::size_t(state.table.width) * 4;
    for (int y = 0; y < state.table.height; ++y)
        std::memcpy(pixels + std::ptrdiff_t(y) * bitmap.stride(), state.canvas.data() + std::ptrdiff_t(y) * state.table.width,
                    rowBytes);
    bitmap.markDirty();
    return bitmap;
}

std::size_t GifFrameSource::composedFrameCount() const {
    std::lock_guard guard(state_->lock);
    return state_->composed;
}

} // namespace gfx
