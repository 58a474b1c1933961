#include "platform/media/FlvFraming.h"

#include <algorithm>
#include <cstring>

namespace media {

void FlvFraming::feed(std::span<const std::uint8_t> bytes) {
    run(bytes, nullptr);
}

std::size_t FlvFraming::feedStrippingHeaders(std::span<std::uint8_t> bytes) {
    return run(bytes, bytes.data());
}

std::size_t FlvFraming::run(std::span<const std::uint8_t> bytes, std::uint8_t* out) {
    std::size_t at = 0;
    std::size_t kept = 0;
    // Bytes [from, at) of the input are kept unless a repeated header is being dropped.
    auto pass = [&](std::size_t from) {
        if (dropping_ || !out) return;
        if (out + kept != bytes.data() + from) std::memmove(out + kept, bytes.data() + from, at - from);
        kept += at - from;
    };
    while (at < bytes.size() && state_ != State::NotFlv) {
        const std::size_t from = at;
        switch (state_) {
        case State::TagHeader:
            // A tag's first byte is its type (8, 9 or 18, perhaps with the
            // filter bit); 'F' starts a file header.
            if (out && have_ == 0 && seenHeader_ && bytes[at] == 'F') {
                state_ = State::Signature;
                dropping_ = true;
                ++repeatedHeaders_;
            }
            [[fallthrough]];
        case State::Signature: {
            std::size_t need = (state_ == State::Signature ? 9 : 11) - have_;
            std::size_t take = std::min(need, bytes.size() - at);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), take, header_ + have_);
            have_ += take;
            at += take;
            pass(from);
            if (state_ == State::Signature && have_ == 9) {
                std::uint32_t size = (std::uint32_t(header_[5]) << 24) | (header_[6] << 16) | (header_[7] << 8) | header_[8];
                // A repeated header is dropped only whole and sane; anything else ends the framing.
                if (header_[0] != 'F' || header_[1] != 'L' || header_[2] != 'V' || (dropping_ && size != 9)) {
                    state_ = State::NotFlv;
                    dropping_ = false;
                    break;
                }
                seenHeader_ = true;
                remaining_ = (size > 9 ? size - 9 : 0) + 4;  // rest of the header, first previous-tag size
                state_ = State::FileHeader;
                have_ = 0;
            } else if (state_ == State::TagHeader && have_ == 11) {
                remaining_ = ((std::uint64_t(header_[1]) << 16) | (header_[2] << 8) | header_[3]) + 4;
                state_ = State::TagBody;
                have_ = 0;
            }
            break;
        }
        case State::FileHeader:
        case State::TagBody: {
            std::uint64_t take = std::min<std::uint64_t>(remaining_, bytes.size() - at);
            remaining_ -= take;
            at += static_cast<std::size_t>(take);
            pass(from);
            if (remaining_ == 0) {
                if (state_ == State::FileHeader) dropping_ = false;
                state_ = State::TagHeader;
            }
            break;
        }
        case State::NotFlv:
            break;
        }
    }
    // What is not FLV passes untouched.
    if (at < bytes.size()) {
        const std::size_t from = at;
        at = bytes.size();
        pass(from);
    }
    return out ? kept : bytes.size();
}

bool FlvFraming::atTagBoundary() const {
    return state_ == State::NotFlv || (state_ == State::TagHeader && have_ == 0);
}

} // namespace media
