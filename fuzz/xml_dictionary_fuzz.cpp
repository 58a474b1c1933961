// Fuzzes the XML-to-dictionary reader with both entry points, and checks
// that a document read without error has a named root and that reading the
// same text twice gives equal dictionaries.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Tools/Category/QVXMLDictionaryParser.h"
#include "platform/base/MutableDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto fromData = QVXMLDictionaryParser::parseData(bytes);
    auto fromText = QVXMLDictionaryParser::parseText(bytes);
    if (!fromText.error && (!fromText.root || !fromText.root->objectForKey("_name"))) std::abort();
    auto again = QVXMLDictionaryParser::parseText(bytes);
    if (static_cast<bool>(again.root) != static_cast<bool>(fromText.root)) std::abort();
    if (again.root && !again.root->isEqual(*fromText.root)) std::abort();
    return 0;
}
