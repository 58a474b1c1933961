#include "platform/ui/WordTokenizer.h"

#include <memory>

#include <unicode/ubrk.h>

namespace ui {

namespace {

struct WordTokenizerBreakCloser {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

} // namespace

std::optional<base::Range> WordTokenizer::rangeEnclosingPosition(const std::u16string& text, std::size_t offset,
                                                                 Direction direction) {
    if (offset > text.size()) return std::nullopt;
    // The character looked at: the one after the offset, or the one before.
    if (direction == Direction::Forward && offset == text.size()) return std::nullopt;
    if (direction == Direction::Backward && offset == 0) return std::nullopt;
    const std::size_t probe = direction == Direction::Forward ? offset : offset - 1;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBreakIterator, WordTokenizerBreakCloser> it(
        ubrk_open(UBRK_WORD, "", reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status));
    if (U_FAILURE(status) || !it) return std::nullopt;
    int32_t end = ubrk_following(it.get(), static_cast<int32_t>(probe));
    if (end == UBRK_DONE) return std::nullopt;
    // The status belongs to the segment ending at `end`.
    const int32_t rule = ubrk_getRuleStatus(it.get());
    if (rule >= UBRK_WORD_NONE && rule < UBRK_WORD_NONE_LIMIT) return std::nullopt;
    int32_t start = ubrk_preceding(it.get(), end);
    if (start == UBRK_DONE) start = 0;
    return base::Range{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
}

} // namespace ui
