#pragma once

#include <cstddef>
#include <cstdint>

// Big-endian helpers of the FLV writer. FLV stores every number big-endian;
// the writer assembles tags in place, so these write into raw buffers.

// The double with its eight bytes in reverse order: stored in memory as is,
// it reads as the big-endian IEEE-754 value.
double FlvSwapDouble(double value);
// The low 24 bits of value reordered so that its three low bytes, stored in
// memory order, read big-endian.
std::uint32_t FlvSwap24(std::uint32_t value);

void FlvPutBE16(std::uint8_t* destination, std::uint16_t value);
void FlvPutBE24(std::uint8_t* destination, std::uint32_t value);
void FlvPutBE32(std::uint8_t* destination, std::uint32_t value);
void FlvPutBE64(std::uint8_t* destination, std::uint64_t value);
void FlvPutDouble(std::uint8_t* destination, double value);
std::uint16_t FlvReadBE16(const std::uint8_t* source);
std::uint32_t FlvReadBE32(const std::uint8_t* source);

// The four timestamp bytes of a tag header: bits 0-23 big-endian, then bits
// 24-31 (TimestampExtended).
void FlvWriteTagTimestamp(std::uint8_t* destination, std::uint32_t timestamp);
// An 11-byte tag header (type, data size, timestamp, stream id 0); returns 11.
std::size_t FlvWriteTagHeader(std::uint8_t* destination, std::uint8_t tagType, std::uint32_t dataSize,
                              std::uint32_t timestamp);

inline constexpr std::uint8_t kFlvTagAudio = 8;
inline constexpr std::uint8_t kFlvTagVideo = 9;
inline constexpr std::uint8_t kFlvTagScript = 18;
inline constexpr std::size_t kFlvTagHeaderSize = 11;
