#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace media {

// Follows the tag framing of an FLV byte stream as it passes, to tell a
// stream that ended after a whole tag from one cut off inside a tag (HTTP
// hides a missing closing chunk). Bytes that are not FLV switch it off.
class FlvFraming {
public:
    void feed(std::span<const std::uint8_t> bytes);
    bool isFlv() const { return state_ != State::NotFlv; }
    // True when the bytes so far end exactly after a tag (or the file header).
    bool atTagBoundary() const;

private:
    enum class State { Signature, FileHeader, TagHeader, TagBody, NotFlv };

    State state_ = State::Signature;
    std::uint8_t header_[11] = {};
    std::size_t have_ = 0;         // bytes of the current header collected
    std::uint64_t remaining_ = 0;  // bytes left in the current part
};

} // namespace media
