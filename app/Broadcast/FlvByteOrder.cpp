#include "app/Broadcast/FlvByteOrder.h"

#include <bit>
#include <cstring>

double FlvSwapDouble(double value) {
    return std::bit_cast<double>(__builtin_bswap64(std::bit_cast<std::uint64_t>(value)));
}

std::uint32_t FlvSwap24(std::uint32_t value) {
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

void FlvPutBE16(std::uint8_t* destination, std::uint16_t value) {
    destination[0] = static_cast<std::uint8_t>(value >> 8);
    destination[1] = static_cast<std::uint8_t>(value);
}

void FlvPutBE24(std::uint8_t* destination, std::uint32_t value) {
    destination[0] = static_cast<std::uint8_t>(value >> 16);
    destination[1] = static_cast<std::uint8_t>(value >> 8);
    destination[2] = static_cast<std::uint8_t>(value);
}

void FlvPutBE32(std::uint8_t* destination, std::uint32_t value) {
    destination[0] = static_cast<std::uint8_t>(value >> 24);
    destination[1] = static_cast<std::uint8_t>(value >> 16);
    destination[2] = static_cast<std::uint8_t>(value >> 8);
    destination[3] = static_cast<std::uint8_t>(value);
}

void FlvPutBE64(std::uint8_t* destination, std::uint64_t value) {
    FlvPutBE32(destination, static_cast<std::uint32_t>(value >> 32));
    FlvPutBE32(destination + 4, static_cast<std::uint32_t>(value));
}

void FlvPutDouble(std::uint8_t* destination, double value) {
    FlvPutBE64(destination, std::bit_cast<std::uint64_t>(value));
}

std::uint16_t FlvReadBE16(const std::uint8_t* source) {
    return static_cast<std::uint16_t>((source[0] << 8) | source[1]);
}

std::uint32_t FlvReadBE32(const std::uint8_t* source) {
    return (std::uint32_t{source[0]} << 24) | (std::uint32_t{source[1]} << 16) | (std::uint32_t{source[2]} << 8) |
           std::uint32_t{source[3]};
}

void FlvWriteTagTimestamp(std::uint8_t* destination, std::uint32_t timestamp) {
    FlvPutBE24(destination, timestamp & 0xFFFFFF);
    destination[3] = static_cast<std::uint8_t>(timestamp >> 24);
}

std::size_t FlvWriteTagHeader(std::uint8_t* destination, std::uint8_t tagType, std::uint32_t dataSize,
                              std::uint32_t timestamp) {
    destination[0] = tagType;
    FlvPutBE24(destination + 1, dataSize);
    FlvWriteTagTimestamp(destination + 4, timestamp);
    FlvPutBE24(destination + 8, 0);
    return kFlvTagHeaderSize;
}
