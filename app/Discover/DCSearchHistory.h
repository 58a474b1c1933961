#pragma once

// The search history in the preferences ("searchHistory"): newest first,
// trimmed, each text once, at most 10, each at most kMaxTextLength (longer
// entries, stored before, read cut). A stored value that is not a list of
// texts reads as empty and is rewritten by the next search.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class DCSearchHistory {
public:
    DCSearchHistory() = delete;
    static constexpr std::size_t kMaxCount = 10;
    // The longest search text (UTF-16 units): a name or an id is far shorter,
    // and the server refuses a request line much longer.
    static constexpr std::size_t kMaxTextLength = 40;

    static std::vector<std::string> texts();
    // Puts the trimmed text first (moving it when it was there); a blank
    // text changes nothing.
    static void addText(std::string_view text);
    // Removes the key.
    static void clear();
    // Blanks (ASCII and the ideographic space) cut from both ends.
    static std::string trimmed(std::string_view text);
    // The text cut to kMaxTextLength, never inside a surrogate pair.
    static std::string limited(std::string_view text);
    // What is searched for and kept: trimmed, cut to the limit, trimmed again.
    static std::string searchText(std::string_view text);
};
