// The picker's bounded decode of a 4000 × 3000 JPEG to 1204 pixels on the
// longer side, against libjpeg-turbo's own scaled decode to the same DCT
// scale followed by the same pixman resample (the goal), and for information
// against libjpeg-turbo decoding the whole picture and pixman scaling it.
// Both sides get the same bytes, generated here.
#include <cstddef>
#include <cstdio>
#include <vector>

#include <pixman.h>

#include "ImageBenchHelpers.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BoundedDecoding.h"

namespace {

// The picture through libjpeg-turbo at `eighths`/8 (8: whole), then one
// pixman bilinear resample (edges padded when `pad`, as ours resamples).
gfx::Bitmap decodeThenScale(const std::vector<std::uint8_t>& data, int width, int height, unsigned eighths, bool pad) {
    gfx::Bitmap full = image_bench::libjpegDecode(data, eighths);

    gfx::Bitmap out(width, height);
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, full.width(), full.height(),
                                                    reinterpret_cast<std::uint32_t*>(full.mutableData()), full.stride());
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                                  reinterpret_cast<std::uint32_t*>(out.mutableData()), out.stride());
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(double(full.width()) / width),
                                pixman_double_to_fixed(double(full.height()) / height));
    pixman_image_set_transform(from, &transform);
    pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    if (pad) pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(from);
    pixman_image_unref(to);
    out.markDirty();
    return out;
}

// The smallest DCT scale (in eighths) whose picture is at least the target
// on both sides: what a scaled decode to the bound picks.
unsigned scaleFor(int width, int height, int targetWidth, int targetHeight) {
    for (unsigned eighths = 1; eighths < 8; ++eighths)
        if ((width * int(eighths) + 7) / 8 >= targetWidth && (height * int(eighths) + 7) / 8 >= targetHeight)
            return eighths;
    return 8;
}

}  // namespace

int main() {
    const int width = 4000, height = 3000, targetWidth = 1204, targetHeight = 903;
    const auto jpeg = image_bench::photoLikeJpeg(width, height);
    std::printf("picture: %d x %d JPEG, %zu bytes\n", width, height, jpeg.size());
    const int rounds = 9;
    const unsigned eighths = scaleFor(width, height, targetWidth, targetHeight);
    int ourWidth = 0, peerWidth = 0, fullWidth = 0;
    const auto timing = image_bench::pairedRuns(
        rounds,
        [&] {
            auto decoded = gfx::decodeImageBounded(jpeg, targetWidth);
            ourWidth = decoded ? decoded->bitmap.width() : -1;
        },
        [&] { peerWidth = decodeThenScale(jpeg, targetWidth, targetHeight, eighths, true).width(); });
    std::printf("bounded decode (peer: libjpeg-turbo at %u/8 + the same pixman resample)\n", eighths);
    image_bench::printPaired("bounded decode (peer: scaled decode + pixman resample)", timing);
    const auto full = image_bench::pairedRuns(
        rounds,
        [&] {
            auto decoded = gfx::decodeImageBounded(jpeg, targetWidth);
            ourWidth = decoded ? decoded->bitmap.width() : -1;
        },
        [&] { fullWidth = decodeThenScale(jpeg, targetWidth, targetHeight, 8, false).width(); });
    image_bench::printPaired("bounded decode (peer: full decode + pixman scale)", full);
    std::printf("widths: ours %d px, peers %d and %d px\n", ourWidth, peerWidth, fullWidth);
    // What the library alone costs at the scale ours picks (3/8) and at its
    // smallest (1/8, where entropy decoding is nearly all that is left): the
    // floor under any bounded decode of this file.
    const auto floors = image_bench::pairedRuns(
        rounds, [&] { image_bench::libjpegDecode(jpeg, 3); }, [&] { image_bench::libjpegDecode(jpeg, 1); });
    std::printf("libjpeg-turbo alone: at 3/8 %.2f ms (%.2f of the peer), at 1/8 %.2f ms (%.2f of the peer)\n",
                floors.ours.median, floors.ours.median / timing.peer.median, floors.peer.median,
                floors.peer.median / timing.peer.median);
    // For information: against decoding the whole picture (no scaled decode can reach the floors above).
    std::printf("bounded_decode_vs_full_decode %.3f\n", full.ours.median / full.peer.median);
    std::printf("RATIO bounded_decode_vs_turbo_scaled %.3f\n", timing.ours.median / timing.peer.median);
    return ourWidth == peerWidth && ourWidth == fullWidth ? 0 : 1;
}
