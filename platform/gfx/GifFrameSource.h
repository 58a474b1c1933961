#pragma once

// An animated GIF decoded one frame at a time. Opening reads only the frame
// table; each request composes the frame on a canvas kept between requests,
// so playing in order costs one frame's decoding per frame, and a jump
// replays from the nearest frame that does not depend on earlier ones.
// Memory: the bytes, one canvas, and a second canvas only for files that
// restore the previous picture. Safe to use from any thread (requests are
// serialised).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/Result.h"

namespace gfx {

class Bitmap;

class GifFrameSource {
public:
    // Fails for bytes that are no GIF, hold no complete frame or describe a
    // canvas too large to allocate. The source keeps its own copy of the bytes.
    static base::Result<std::shared_ptr<GifFrameSource>> create(std::span<const std::uint8_t> data);
    static base::Result<std::shared_ptr<GifFrameSource>> create(std::vector<std::uint8_t> data);
    ~GifFrameSource();

    int width() const;
    int height() const;
    std::size_t frameCount() const;
    // 0: loops without end.
    unsigned loopCount() const;
    // Seconds as written in the file (players decide how to treat tiny ones).
    double frameDuration(std::size_t index) const;
    std::span<const std::uint8_t> data() const;

    // The frame composed as shown, in a new bitmap (premultiplied ARGB).
    base::Result<Bitmap> frameAt(std::size_t index);

    // Frames composed since opening; for tests of the replay cost.
    std::size_t composedFrameCount() const;

    struct State;
    explicit GifFrameSource(std::unique_ptr<State> state);

private:
    std::unique_ptr<State> state_;
};

} // namespace gfx
