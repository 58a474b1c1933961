#include "platform/media/FlvFraming.h"

#include <algorithm>

namespace media {

void FlvFraming::feed(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    while (at < bytes.size() && state_ != State::NotFlv) {
        switch (state_) {
        case State::Signature:
        case State::TagHeader: {
            std::size_t need = (state_ == State::Signature ? 9 : 11) - have_;
            std::size_t take = std::min(need, bytes.size() - at);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), take, header_ + have_);
            have_ += take;
            at += take;
            if (state_ == State::Signature && have_ == 9) {
                if (header_[0] != 'F' || header_[1] != 'L' || header_[2] != 'V') {
                    state_ = State::NotFlv;
                    break;
                }
                std::uint32_t size = (std::uint32_t(header_[5]) << 24) | (header_[6] << 16) | (header_[7] << 8) | header_[8];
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
            if (remaining_ == 0) state_ = State::TagHeader;
            break;
        }
        case State::NotFlv:
            break;
        }
    }
}

bool FlvFraming::atTagBoundary() const {
    return state_ == State::NotFlv || (state_ == State::TagHeader && have_ == 0);
}

} // namespace media
