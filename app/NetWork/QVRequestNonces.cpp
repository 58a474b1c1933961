#include "app/NetWork/QVRequestNonces.h"

std::uint32_t QVRequestNonces::next(std::int64_t ts) {
    if (ts != second_) {
        second_ = ts;
        used_.reset();
        usedCount_ = 0;
    }
    std::uint32_t nonce = generator_() % kCount;
    // Every nonce of this second is taken: a repeat cannot be helped.
    if (usedCount_ == kCount) return nonce;
    // Redrawing keeps the draw uniform over the free nonces; past half taken, a walk is quicker.
    for (int tries = 0; used_.test(nonce) && tries < 8; ++tries) nonce = generator_() % kCount;
    while (used_.test(nonce)) nonce = (nonce + 1) % kCount;
    used_.set(nonce);
    ++usedCount_;
    return nonce;
}
