#include "app/Broadcast/FlvPackage.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "app/Broadcast/FlvAmfValue.h"
#include "app/Broadcast/FlvByteOrder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kTestSps = {0x67, 0x4D, 0x00, 0x1E, 0xAB, 0xCD};
const Bytes kTestPps = {0x68, 0xEE, 0x3C, 0x80};
const Bytes kTestSpec = {0x12, 0x10};

struct PackageCapture {
    int calls = 0;
    Bytes bytes;
    auto sink() {
        return [this](const std::uint8_t* data, std::size_t length) {
            ++calls;
            bytes.assign(data, data + length);
        };
    }
};

void primePackage(FlvPackage& package) {
    package.setVideoSize({360, 640});
    ASSERT_TRUE(package.initVideoInfo(kTestSps.data(), static_cast<std::int32_t>(kTestSps.size()), kTestPps.data(),
                                      static_cast<std::int32_t>(kTestPps.size())));
    ASSERT_TRUE(package.initAudioInfo(kTestSpec.data(), static_cast<std::int32_t>(kTestSpec.size())));
}

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

std::size_t headerBlockSize() {
    return 13 + 125 + (17 + kTestSpec.size()) + (31 + kTestSps.size() + kTestPps.size());
}

} // namespace

TEST(FlvPackage, FirstPacketCarriesTheHeaderBlockThenSingleTags) {
    FlvPackage package;
    primePackage(package);
    PackageCapture first, second;
    const Bytes nal(10, 0x65);
    auto firstSink = first.sink();
    package.writeH264Packet(true, nal.data(), 10, 1000, firstSink);
    ASSERT_EQ(first.calls, 1);
    ASSERT_EQ(first.bytes.size(), headerBlockSize() + 34);
    EXPECT_EQ(slice(first.bytes, 0, 13), (Bytes{'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0}));

    auto secondSink = second.sink();
    package.writeH264Packet(true, nal.data(), 10, 1000, secondSink);
    const Bytes expectedTag = {0x09, 0x00, 0x00, 0x13, 0x00, 0x03, 0xE8, 0x00, 0x00, 0x00, 0x00, 0x17, 0x01, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x65, 0x65, 0x65, 0x65, 0x65, 0x65, 0x65, 0x65,
                               0x65, 0x65, 0x00, 0x00, 0x00, 0x1E};
    EXPECT_EQ(second.bytes, expectedTag);
    EXPECT_EQ(slice(first.bytes, headerBlockSize(), 34), expectedTag);

    // After a reset and new parameters the header block comes again.
    package.reset();
    PackageCapture empty;
    auto emptySink = empty.sink();
    package.writeAACPacket(nal.data(), 10, 5, emptySink);
    EXPECT_EQ(empty.calls, 1);
    EXPECT_TRUE(empty.bytes.empty());
    primePackage(package);
    PackageCapture again;
    auto againSink = again.sink();
    package.writeAACPacket(nal.data(), 10, 5, againSink);
    EXPECT_EQ(again.bytes.size(), headerBlockSize() + 27);
}

TEST(FlvPackage, HeaderBlockBytes) {
    FlvPackage package;
    primePackage(package);
    PackageCapture capture;
    const Bytes aac = {1, 2, 3};
    auto sink = capture.sink();
    package.writeAACPacket(aac.data(), 3, 40, sink);
    const Bytes& b = capture.bytes;
    // onMetaData: 125 bytes, data size 110, numbers big-endian doubles.
    EXPECT_EQ(slice(b, 13, 11), (Bytes{18, 0, 0, 110, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slice(b, 24, 13), (Bytes{2, 0, 10, 'o', 'n', 'M', 'e', 't', 'a', 'D', 'a', 't', 'a'}));
    EXPECT_EQ(slice(b, 37, 5), (Bytes{8, 0, 0, 0, 5}));
    EXPECT_EQ(slice(b, 42, 16), (Bytes{0, 5, 'w', 'i', 'd', 't', 'h', 0, 0x40, 0x76, 0x80, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slice(b, 58 + 9, 8), (Bytes{0x40, 0x84, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slice(b, 13 + 121, 4), (Bytes{0, 0, 0, 121}));
    EXPECT_EQ(slice(b, 13 + 125 - 7, 3), (Bytes{0, 0, 9}));
    // AAC sequence header.
    EXPECT_EQ(slice(b, 138, 19),
              (Bytes{8, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0xAF, 0, 0x12, 0x10, 0, 0, 0, 0x0F}));
    // AVC sequence header: record 01 4D 00 1E FF E1, SPS, 01, PPS.
    const std::size_t avc = 138 + 19;
    EXPECT_EQ(slice(b, avc, 11), (Bytes{9, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slice(b, avc + 11, 11), (Bytes{0x17, 0, 0, 0, 0, 0x01, 0x4D, 0x00, 0x1E, 0xFF, 0xE1}));
    EXPECT_EQ(slice(b, avc + 22, 2), (Bytes{0, 6}));
    EXPECT_EQ(slice(b, avc + 24, 6), kTestSps);
    EXPECT_EQ(slice(b, avc + 30, 3), (Bytes{1, 0, 4}));
    EXPECT_EQ(slice(b, avc + 33, 4), kTestPps);
    EXPECT_EQ(slice(b, avc + 37, 4), (Bytes{0, 0, 0, 6 + 4 + 27}));
    // The audio tag itself.
    EXPECT_EQ(slice(b, headerBlockSize(), 20),
              (Bytes{8, 0, 0, 5, 0, 0, 40, 0, 0, 0, 0, 0xAF, 0x01, 1, 2, 3, 0, 0, 0, 16}));
}

TEST(FlvPackage, TimestampAboveTwentyFourBitsUsesTheExtendedByte) {
    std::uint8_t header[11];
    FlvWriteTagHeader(header, kFlvTagVideo, 5, 16777216);
    EXPECT_EQ((Bytes{header + 4, header + 8}), (Bytes{0, 0, 0, 1}));
    EXPECT_EQ(FlvSwap24(0x123456), 0x563412u);
}

TEST(FlvPackage, RefusesOversizedInput) {
    FlvPackage package;
    primePackage(package);
    PackageCapture capture;
    auto sink = capture.sink();
    const Bytes huge(FlvPackage::kMaxFrameLength + 1, 0x41);
    package.writeH264Packet(false, huge.data(), static_cast<std::int32_t>(huge.size()), 0, sink);
    package.writeAACPacket(huge.data(), -1, 0, sink);
    EXPECT_EQ(capture.calls, 0);

    // The largest frame still fits with the largest header block.
    const Bytes bigSps(FlvPackage::kMaxSpsLength, 0x67), bigPps(FlvPackage::kMaxPpsLength, 0x68);
    const Bytes bigSpec(FlvPackage::kMaxAudioConfigLength, 0x12);
    ASSERT_TRUE(package.initVideoInfo(bigSps.data(), FlvPackage::kMaxSpsLength, bigPps.data(), FlvPackage::kMaxPpsLength));
    ASSERT_TRUE(package.initAudioInfo(bigSpec.data(), FlvPackage::kMaxAudioConfigLength));
    package.writeH264Packet(true, huge.data(), FlvPackage::kMaxFrameLength, 0, sink);
    ASSERT_EQ(capture.calls, 1);
    EXPECT_EQ(capture.bytes.size(), FlvPackage::kMaxPacketSize);

    // Parameter sets beyond their buffers are refused and change nothing.
    package.reset();
    const Bytes tooLong(FlvPackage::kMaxSpsLength + 1, 0x67);
    EXPECT_FALSE(package.initVideoInfo(tooLong.data(), static_cast<std::int32_t>(tooLong.size()), kTestPps.data(), 4));
    EXPECT_FALSE(package.initAudioInfo(tooLong.data(), FlvPackage::kMaxAudioConfigLength + 1));
    EXPECT_FALSE(package.isInitedVideoInfo());
    EXPECT_FALSE(package.isInitedAudioInfo());
}

TEST(FlvAmfValue, SizesMatchWhatIsWritten) {
    auto object = FlvAmfObject();
    EXPECT_EQ(FlvAmfValueSize(*object), 4u);
    auto array = FlvAmfEcmaArray();
    EXPECT_EQ(FlvAmfValueSize(*array), 8u);
    EXPECT_FALSE(FlvAmfAddProperty(*array, "lost", nullptr));
    EXPECT_TRUE(array->entries.empty());
    FlvAmfAddProperty(*array, "n", FlvAmfNumber(1.5));
    FlvAmfAddProperty(*array, "s", FlvAmfString("abc"));
    auto strict = FlvAmfStrictArray();
    FlvAmfAppendValue(*strict, FlvAmfBoolean(true));
    FlvAmfAppendValue(*strict, FlvAmfDate(1000, -480));
    FlvAmfAddProperty(*array, "list", std::move(strict));
    FlvAmfAddProperty(*object, "inner", std::move(array));

    Bytes written;
    auto append = [](const std::uint8_t* bytes, std::size_t length, void* user) -> std::size_t {
        auto& out = *static_cast<Bytes*>(user);
        out.insert(out.end(), bytes, bytes + length);
        return length;
    };
    const std::size_t total = FlvAmfWriteValue(*object, append, &written);
    EXPECT_EQ(total, written.size());
    EXPECT_EQ(total, FlvAmfValueSize(*object));
    EXPECT_EQ(written.front(), 3);
    EXPECT_EQ(slice(written, written.size() - 6, 6), (Bytes{0, 0, 9, 0, 0, 9}));
    EXPECT_EQ(FlvAmfString(std::string(70000, 'x')), nullptr);
}
