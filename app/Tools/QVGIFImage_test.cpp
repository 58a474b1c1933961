#include "app/Tools/QVGIFImage.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/Tools/testing/TestGif.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/gfx/Bitmap.h"

// Writes what a damaged store might hold under the GIF's keys, in an
// archive that is itself intact.
class ForgedGIFImage : public QVGIFImage {
    QV_CLASS(ForgedGIFImage, QVGIFImage)
public:
    std::vector<std::uint8_t> storedGif;
    void encodeWithCoder(base::KeyedArchiver& coder) const override {
        coder.encodeBytes(storedGif, "QVGIFData");
        coder.encodeDouble(2, "QVGIFScale");
    }
};
QV_REGISTER_CLASS(ForgedGIFImage)

namespace {

const gfx::Color kGifImageRed{1, 0, 0}, kGifImageGreen{0, 1, 0}, kGifImageBlue{0, 0, 1};
const base::KeyedUnarchiver::AllowedClasses kAllowed{"QVGIFImage"};

std::string archived(const std::shared_ptr<QVGIFImage>& image) {
    auto bytes = base::KeyedArchiver::archivedBytes(image);
    EXPECT_TRUE(bytes) << bytes.error().description();
    return bytes ? *bytes : std::string();
}

base::Result<std::shared_ptr<QVGIFImage>> restored(std::string_view bytes) {
    return base::KeyedUnarchiver::unarchivedObjectOfClass<QVGIFImage>(bytes, kAllowed);
}

TEST(QVGIFImageCodingTest, AnimatedGifComesBackFromItsBytesAndScale) {
    auto data = testing_gif::makeGif(6, 4, {{kGifImageRed, 10}, {kGifImageGreen, 4}, {kGifImageBlue, 1}}, 3);
    auto gif = QVGIFImage::imageWithData(data, 2);
    ASSERT_NE(gif, nullptr);

    auto back = restored(archived(gif));
    ASSERT_TRUE(back) << back.error().description();
    const auto& image = *back;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->gifData(), data);
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->size(), (gfx::Size{3, 2}));
    EXPECT_EQ(image->animatedImageCount(), 3u);
    EXPECT_EQ(image->animatedImageRepeatCount(), 3u);
    EXPECT_EQ(image->animatedImageBytesPerFrame(), gif->animatedImageBytesPerFrame());
    for (std::uint64_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(image->animatedImageDurationAtIndex(i), gif->animatedImageDurationAtIndex(i));
    ASSERT_NE(image->animatedImageAtIndex(2), nullptr);
    EXPECT_TRUE(image->animatedImageAtIndex(2)->bitmap().pixel(1, 1).isClose(kGifImageBlue));
    EXPECT_TRUE(image->bitmap().pixel(0, 0).isClose(kGifImageRed));
}

TEST(QVGIFImageCodingTest, StillPictureComesBackFromItsPixels) {
    auto still = QVGIFImage::imageWithData(testing_gif::makeGif(4, 4, {{kGifImageGreen, 10}}), 3);
    ASSERT_NE(still, nullptr);
    auto back = restored(archived(still));
    ASSERT_TRUE(back) << back.error().description();
    ASSERT_NE(*back, nullptr);
    EXPECT_TRUE((*back)->gifData().empty());
    EXPECT_EQ((*back)->animatedImageCount(), 1u);
    EXPECT_EQ((*back)->scale(), 3);
    EXPECT_EQ((*back)->pixelSize(), (gfx::Size{4, 4}));
    EXPECT_TRUE((*back)->bitmap().pixel(2, 2).isClose(kGifImageGreen));
}

TEST(QVGIFImageCodingTest, DamagedArchivesGiveAnErrorNotAnImage) {
    auto data = testing_gif::makeGif(6, 4, {{kGifImageRed, 10}, {kGifImageGreen, 4}}, 0);
    auto bytes = archived(QVGIFImage::imageWithData(data, 1));
    ASSERT_FALSE(bytes.empty());

    // The stored GIF bytes garbled after their signature.
    std::string garbled = bytes;
    const auto at = garbled.find("GIF89a");
    ASSERT_NE(at, std::string::npos);
    std::fill(garbled.begin() + static_cast<std::ptrdiff_t>(at) + 6,
              garbled.begin() + static_cast<std::ptrdiff_t>(at + data.size()), '\xff');
    EXPECT_FALSE(restored(garbled));

    for (std::size_t length : {std::size_t{0}, std::size_t{8}, bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(restored(std::string_view(bytes).substr(0, length))) << length;

    // An intact archive whose stored GIF cannot be read, or which holds no picture at all.
    auto forged = std::make_shared<ForgedGIFImage>();
    forged->storedGif.assign(data.begin(), data.begin() + 20);
    auto forgedBytes = base::KeyedArchiver::archivedBytes(forged);
    ASSERT_TRUE(forgedBytes);
    EXPECT_FALSE(base::KeyedUnarchiver::unarchivedObject(*forgedBytes, {"ForgedGIFImage"}));
    forged->storedGif.clear();
    forgedBytes = base::KeyedArchiver::archivedBytes(forged);
    ASSERT_TRUE(forgedBytes);
    EXPECT_FALSE(base::KeyedUnarchiver::unarchivedObject(*forgedBytes, {"ForgedGIFImage"}));

    // Not on the list of allowed classes.
    EXPECT_FALSE(base::KeyedUnarchiver::unarchivedObject(bytes, {}));
}

} // namespace
