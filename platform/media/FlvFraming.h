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
    // As feed(), and removes in place a file header that comes again where a
    // tag should start (a relay that switched sources sends one); returns how
    // many bytes are left. The demuxer takes such a header for a huge tag.
    std::size_t feedStrippingHeaders(std::span<std::uint8_t> bytes);
    int repeatedHeaders() const { return repeatedHeaders_; }
    bool isFlv() const { return state_ != State::NotFlv; }
    // True when the bytes so far end exactly after a tag (or the file header).
    bool atTagBoundary() const;

private:
    enum class State { Signature, FileHeader, TagHeader, TagBody, NotFlv };

    // `out`: where kept bytes go (in place), or nullptr to keep everything.
    std::size_t run(std::span<const std::uint8_t> bytes, std::uint8_t* out);

    State state_ = State::Signature;
    bool seenHeader_ = false;
    bool dropping_ = false;  // inside a repeated file header
    int repeatedHeaders_ = 0;
    std::uint8_t header_[11] = {};
    std::size_t have_ = 0;         // bytes of the current header collected
    std::uint64_t remaining_ = 0;  // bytes left in the current part
};

} // namespace media
