// The picker's bounded decode of a 4000 × 3000 JPEG to 1204 pixels on the
// longer side, against libjpeg-turbo decoding the whole picture and pixman
// scaling it to the same size. Both sides get the same bytes, generated here.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include <jpeglib.h>
#include <pixman.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BoundedDecoding.h"
#include "platform/gfx/ImageDecoding.h"

namespace {

double pickerBestOf(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

std::vector<std::uint8_t> photoLikeJpeg(int width, int height) {
    gfx::Bitmap picture(width, height);
    std::mt19937 random(42);
    std::uint8_t* pixels = picture.mutableData();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::ptrdiff_t(y) * picture.stride());
        for (int x = 0; x < width; ++x) {
            unsigned noise = random() & 0x3f;
            unsigned r = (x * 255 / width + noise) & 0xff, g = (y * 255 / height + noise) & 0xff,
                     b = ((x + y) / 28 + noise) & 0xff;
            row[x] = 0xff000000u | r << 16 | g << 8 | b;
        }
    }
    picture.markDirty();
    return *gfx::encodeJpeg(picture, 0.92);
}

// The whole picture through libjpeg-turbo, then one pixman resample.
gfx::Bitmap fullDecodeThenScale(const std::vector<std::uint8_t>& data, int width, int height) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    gfx::Bitmap full(int(cinfo.output_width), int(cinfo.output_height));
    std::uint8_t* pixels = full.mutableData();
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels + std::ptrdiff_t(cinfo.output_scanline) * full.stride();
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    full.markDirty();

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
    const auto jpeg = photoLikeJpeg(4000, 3000);
    std::printf("picture: 4000 x 3000 JPEG, %zu bytes\n", jpeg.size());
    int ourWidth = 0, peerWidth = 0;
    const double ours = pickerBestOf(5, [&] {
        auto decoded = gfx::decodeImageBounded(jpeg, 1204);
        ourWidth = decoded ? decoded->bitmap.width() : -1;
    });
    const double peer = pickerBestOf(5, [&] { peerWidth = fullDecodeThenScale(jpeg, 1204, 903).width(); });
    std::printf("bounded decode (ours): %.2f ms -> %d px wide\n", ours, ourWidth);
    std::printf("full decode + pixman scale (peer): %.2f ms -> %d px wide\n", peer, peerWidth);
    std::printf("RATIO bounded_decode_vs_full_decode %.3f\n", ours / peer);
    return ourWidth == peerWidth ? 0 : 1;
}
