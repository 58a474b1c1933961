#pragma once

// Reads an XML document into nested dictionaries: the root's name under
// "_name", attributes as texts under their names, children under theirs
// (several of one name become an array), trimmed character data and CDATA
// under "_text". An element holding only text collapses to that text in its
// parent; the root never collapses.
//
// Only well-formed, self-contained documents are read: entity declarations,
// references to undefined entities and anything that would load from
// outside stop the parse with an error, so nothing is fetched and no
// expansion can balloon.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/Error.h"

namespace base {
class MutableDictionary;
}

class QVXMLDictionaryParser {
public:
    static constexpr std::string_view kErrorDomain = "QVXMLDictionaryParser";
    enum ErrorCode : std::int64_t {
        kMalformed = 1,          // not well-formed, or not valid in its encoding
        kEntityRefused = 2,      // an entity declaration or an undefined entity
        kTooDeep = 3,            // nesting beyond kMaxDepth
        kNoRootElement = 4,
    };
    // Deeper documents are refused: the dictionaries would nest as deep.
    static constexpr std::size_t kMaxDepth = 256;

    struct Result {
        // What was built up to the end, or up to the error; null when the
        // root element was never reached.
        std::shared_ptr<base::MutableDictionary> root;
        std::optional<base::Error> error;
    };

    // `text` is read as UTF-8 whatever its declaration says.
    static Result parseText(std::string_view text);
    // The encoding comes from the document (UTF-8, UTF-16, ISO-8859-1, US-ASCII).
    static Result parseData(std::string_view bytes);
};
