#include "app/Tools/Text/QVTextParser.h"

base::Range QVTextParserSelectionAfterReplacement(base::Range replaced, std::size_t newLength, base::Range selection) {
    const std::size_t r = replaced.location, n = replaced.length, m = newLength;
    const std::size_t s = selection.location, l = selection.length;
    if (n == m) return selection;
    if (r >= s + l) return selection;
    if (r + n <= s) return {s + m - n, l};  // unsigned: s >= n - m whenever the text shrinks
    if (r == s && n == l) return {r, m};
    if ((r == s || r + n == s + l) && n < l) return {s, l + m - n};
    return {r + m, 0};
}
