#include "platform/media/FlvFraming.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint8_t> flvWithTags(std::initializer_list<std::size_t> sizes) {
    std::vector<std::uint8_t> bytes = {'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0};
    for (std::size_t size : sizes) {
        std::uint8_t header[11] = {9, std::uint8_t(size >> 16), std::uint8_t(size >> 8), std::uint8_t(size)};
        bytes.insert(bytes.end(), header, header + 11);
        bytes.insert(bytes.end(), size + 4, 0x5a);
    }
    return bytes;
}

TEST(FlvFraming, TellsWholeTagsFromCutOnesWhateverTheChunking) {
    auto bytes = flvWithTags({3, 300, 70000});
    for (std::size_t chunk : {1u, 7u, 4096u, 1000000u}) {
        SCOPED_TRACE(chunk);
        struct Case {
            std::size_t length;
            bool boundary;
        };
        const Case cases[] = {
            {13, true},                 // the file header alone
            {13 + 11 + 3 + 4, true},    // after the first tag
            {13 + 5, false},            // inside a tag header
            {13 + 11 + 2, false},       // inside a tag body
            {bytes.size() - 1, false},  // the last previous-tag size cut short
            {bytes.size(), true},
        };
        for (const auto& c : cases) {
            media::FlvFraming framing;
            for (std::size_t at = 0; at < c.length; at += chunk)
                framing.feed(std::span(bytes).subspan(at, std::min(chunk, c.length - at)));
            EXPECT_TRUE(framing.isFlv());
            EXPECT_EQ(framing.atTagBoundary(), c.boundary) << c.length;
        }
    }
    media::FlvFraming other;
    const std::uint8_t mp4[] = {0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm'};
    other.feed(mp4);
    EXPECT_FALSE(other.isFlv());
    EXPECT_TRUE(other.atTagBoundary());
}

// A relay that switches sources may send the file header again between two
// tags: it goes, whatever the chunking, and nothing else does.
TEST(FlvFraming, ARepeatedFileHeaderIsStrippedAndTheTagsKept) {
    auto first = flvWithTags({3, 300});
    auto second = flvWithTags({70000, 5});
    std::vector<std::uint8_t> joined = first;
    joined.insert(joined.end(), second.begin(), second.end());
    std::vector<std::uint8_t> expected = first;
    expected.insert(expected.end(), second.begin() + 13, second.end());
    for (std::size_t chunk : {1u, 5u, 13u, 4096u, 1000000u}) {
        SCOPED_TRACE(chunk);
        media::FlvFraming framing;
        std::vector<std::uint8_t> passed;
        for (std::size_t at = 0; at < joined.size(); at += chunk) {
            std::vector<std::uint8_t> piece(joined.begin() + static_cast<std::ptrdiff_t>(at),
                                            joined.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, joined.size())));
            piece.resize(framing.feedStrippingHeaders(piece));
            passed.insert(passed.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(passed, expected);
        EXPECT_EQ(framing.repeatedHeaders(), 1);
        EXPECT_TRUE(framing.atTagBoundary());
    }
    // Not FLV: everything passes.
    media::FlvFraming other;
    std::vector<std::uint8_t> mp4 = {0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'F', 'L', 'V', 1, 5};
    EXPECT_EQ(other.feedStrippingHeaders(mp4), mp4.size());
}

}  // namespace
