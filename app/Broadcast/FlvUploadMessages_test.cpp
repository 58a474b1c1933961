#include "app/Broadcast/FlvUploadMessages.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using UploadBytes = std::vector<std::uint8_t>;

UploadBytes uploadReply(std::uint32_t streamId, std::uint16_t type = 0x015F, std::uint16_t status = 0) {
    return {0xFF, 0x01, static_cast<std::uint8_t>(type >> 8), static_cast<std::uint8_t>(type), 0, 0, 0, 14,
            static_cast<std::uint8_t>(streamId >> 24), static_cast<std::uint8_t>(streamId >> 16),
            static_cast<std::uint8_t>(streamId >> 8), static_cast<std::uint8_t>(streamId),
            static_cast<std::uint8_t>(status >> 8), static_cast<std::uint8_t>(status)};
}

} // namespace

TEST(FlvUploadMessages, HandshakeBytes) {
    const auto message = FlvUploadHandshake(77, 456, "abc");
    const UploadBytes head = {0xFF, 0x01, 0x01, 0x5E, 0, 0, 0, 0x39, 0, 0, 0, 1, 0, 0, 0, 0x4D,
                              0,    0,    0,    0,    0, 0, 1, 0xC8, 'a', 'b', 'c'};
    EXPECT_EQ(UploadBytes(message.begin(), message.begin() + 27), head);
    EXPECT_EQ(UploadBytes(message.begin() + 27, message.end()), UploadBytes(30, 0));

    const std::string token32(32, 't'), token33(33, 'u');
    auto full32 = FlvUploadHandshake(1, 1, token32);
    EXPECT_EQ(full32[55], 't');
    EXPECT_EQ(full32[56], 0);
    auto full33 = FlvUploadHandshake(1, 1, token33);
    EXPECT_EQ(full33[56], 'u');
    // A longer token never runs past its field.
    auto cut = FlvUploadHandshake(1, 1, std::string(40, 'v'));
    EXPECT_EQ(cut.size(), 57u);
}

TEST(FlvUploadMessages, DataHeaderBytes) {
    std::uint8_t header[17];
    EXPECT_EQ(FlvUploadWriteDataHeader(header, 77, 1000), 17u);
    EXPECT_EQ(UploadBytes(header, header + 17),
              (UploadBytes{0xFF, 0x01, 0x01, 0x60, 0, 0, 0x03, 0xF9, 0, 0, 0, 0x4D, 0, 0, 0x03, 0xE8, 0}));
}

TEST(FlvUploadMessages, StreamIdsAndUserIds) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> id;
    } cases[] = {{"0", 0u},          {"77", 77u},         {"4294967295", 4294967295u}, {"4294967296", std::nullopt},
                 {"", std::nullopt}, {"-1", std::nullopt}, {"12a", std::nullopt},      {"99999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(FlvUploadStreamId(c.text), c.id) << c.text;
    EXPECT_EQ(FlvUploadUserId("456"), 456u);
    EXPECT_EQ(FlvUploadUserId("x"), 0u);
}

TEST(FlvUploadReplyReader, JudgesTheFirstFourteenBytes) {
    const auto good = uploadReply(77);
    {
        FlvUploadReplyReader reader(77);  // in 6 + 8 bytes
        EXPECT_EQ(reader.add(good.data(), 6), FlvUploadReplyReader::Outcome::NeedMore);
        EXPECT_EQ(reader.add(good.data() + 6, 8), FlvUploadReplyReader::Outcome::Accepted);
    }
    {
        FlvUploadReplyReader reader(77);  // extra bytes in the same read are ignored
        auto more = good;
        more.insert(more.end(), {1, 2, 3, 4});
        EXPECT_EQ(reader.add(more.data(), more.size()), FlvUploadReplyReader::Outcome::Accepted);
    }
    const struct {
        UploadBytes reply;
        FlvUploadReplyReader::Outcome outcome;
    } refusals[] = {
        {uploadReply(78), FlvUploadReplyReader::Outcome::Refused},
        {uploadReply(77, 0x015E), FlvUploadReplyReader::Outcome::Refused},
        {uploadReply(77, 0x015F, 1), FlvUploadReplyReader::Outcome::Refused},
        {UploadBytes(1024, 0xAB), FlvUploadReplyReader::Outcome::Garbage},
    };
    for (const auto& r : refusals) {
        FlvUploadReplyReader reader(77);
        EXPECT_EQ(reader.add(r.reply.data(), r.reply.size()), r.outcome);
    }
    FlvUploadReplyReader reader(77);
    reader.add(good.data(), 3);
    reader.reset(77);
    EXPECT_EQ(reader.add(good.data(), good.size()), FlvUploadReplyReader::Outcome::Accepted);
}
