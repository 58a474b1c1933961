// The upload handshake reply from any bytes in any splits: the first byte
// chooses the expected stream id's low byte, the next ones the split sizes.
#include <cstddef>
#include <cstdint>
#include <algorithm>

#include "app/Broadcast/FlvUploadMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    FlvUploadReplyReader reader(data[0]);
    const std::size_t splits = data[1] % 8 + 1;
    std::size_t at = 2 + splits;
    if (at > size) return 0;
    for (std::size_t i = 0; i < splits && at <= size; ++i) {
        const std::size_t piece = (i + 1 == splits) ? size - at : std::min<std::size_t>(data[2 + i], size - at);
        const auto outcome = reader.add(data + at, piece);
        at += piece;
        if (outcome != FlvUploadReplyReader::Outcome::NeedMore && reader.add(data, 0) != outcome) __builtin_trap();
    }
    return 0;
}
