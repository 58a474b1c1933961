// The picker's bounded decode of a 4000 × 3000 JPEG to 1204 pixels on the
// longer side, against libjpeg-turbo decoding the whole picture and pixman
// scaling it to the same size. Both sides get the same bytes, generated here.
#include <cstddef>
#include <cstdio>
#include <vector>

#include <pixman.h>

#include "ImageBenchHelpers.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BoundedDecoding.h"

namespace {

// The whole picture through libjpeg-turbo, then one pixman resample.
gfx::Bitmap fullDecodeThenScale(const std::vector<std::uint8_t>& data, int width, int height) {
    gfx::Bitmap full = image_bench::libjpegDecode(data);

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
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(from);
    pixman_image_unref(to);
    out.markDirty();
    return out;
}

}  // namespace

int main() {
    const auto jpeg = image_bench::photoLikeJpeg(4000, 3000);
    std::printf("picture: 4000 x 3000 JPEG, %zu bytes\n", jpeg.size());
    const int rounds = 9;
    int ourWidth = 0, peerWidth = 0;
    const auto timing = image_bench::pairedRuns(
        rounds,
        [&] {
            auto decoded = gfx::decodeImageBounded(jpeg, 1204);
            ourWidth = decoded ? decoded->bitmap.width() : -1;
        },
        [&] { peerWidth = fullDecodeThenScale(jpeg, 1204, 903).width(); });
    image_bench::printPaired("bounded decode (peer: full decode + pixman scale)", timing);
    std::printf("widths: ours %d px, peer %d px\n", ourWidth, peerWidth);
    // What the library alone costs at the scale ours picks (3/8) and at its
    // smallest (1/8, where entropy decoding is nearly all that is left): the
    // floor under any bounded decode of this file.
    const auto floors = image_bench::pairedRuns(
        rounds, [&] { image_bench::libjpegDecode(jpeg, 3); }, [&] { image_bench::libjpegDecode(jpeg, 1); });
    std::printf("libjpeg-turbo alone: at 3/8 %.2f ms (%.2f of the peer), at 1/8 %.2f ms (%.2f of the peer)\n",
                floors.ours.median, floors.ours.median / timing.peer.median, floors.peer.median,
                floors.peer.median / timing.peer.median);
    std::printf("RATIO bounded_decode_vs_full_decode %.3f\n", timing.ours.median / timing.peer.median);
    return ourWidth == peerWidth ? 0 : 1;
}
