#include "app/Tools/Category/QVXMLDictionaryParser.h"

#include <expat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/MutableArray.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"

namespace {

constexpr std::string_view kNameKey = "_name";
constexpr std::string_view kTextKey = "_text";

// Puts `value` under `key`: beside what is there already, in an array.
void addValue(base::MutableDictionary& dictionary, std::string_view key, base::ObjectPtr value) {
    auto existing = dictionary.objectForKey(key);
    if (auto array = base::as<base::MutableArray>(existing)) {
        array->addObject(std::move(value));
    } else if (existing) {
        dictionary.setObjectForKey(base::MutableArray::make({existing, std::move(value)}), key);
    } else {
        dictionary.setObjectForKey(std::move(value), key);
    }
}

// Whether an element's dictionary holds nothing but its text (and a name).
bool holdsOnlyText(const base::Dictionary& dictionary) {
    bool onlyText = true;
    dictionary.enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr&, bool& stop) {
        auto name = base::as<base::String>(key);
        if (!name || (name->view() != kTextKey && name->view() != kNameKey)) {
            onlyText = false;
            stop = true;
        }
    });
    return onlyText;
}

// The text an element collapses to: its runs joined by line breaks.
std::shared_ptr<base::String> joinedText(const base::ObjectPtr& text) {
    if (auto runs = base::as<base::Array>(text)) return runs->componentsJoinedByString("\n");
    return base::as<base::String>(text);
}

// Builds the dictionaries from expat's events.
class DictionaryBuilder {
public:
    QVXMLDictionaryParser::Result read(std::string_view bytes, const char* encoding) {
        std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(encoding), XML_ParserFree);
        if (!parser) return finish(error(QVXMLDictionaryParser::kMalformed, "out of memory"));
        parser_ = parser.get();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &DictionaryBuilder::onStart, &DictionaryBuilder::onEnd);
        XML_SetCharacterDataHandler(parser_, &DictionaryBuilder::onCharacters);
        XML_SetEntityDeclHandler(parser_, &DictionaryBuilder::onEntityDeclaration);
        XML_SetSkippedEntityHandler(parser_, &DictionaryBuilder::onSkippedEntity);
        XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);

        const char* data = bytes.data();
        std::size_t left = bytes.size();
        // Slices, so a length beyond INT_MAX is never cut.
        constexpr std::size_t kSlice = 1 << 20;
        do {
            std::size_t slice = std::min(left, kSlice);
            bool last = slice == left;
            if (XML_Parse(parser_, data, static_cast<int>(slice), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
                if (!error_) {
                    error_ = error(QVXMLDictionaryParser::kMalformed,
                                   std::string(XML_ErrorString(XML_GetErrorCode(parser_))) + where());
                }
                break;
            }
            data += slice;
            left -= slice;
        } while (left > 0);
        if (!error_ && !root_) error_ = error(QVXMLDictionaryParser::kNoRootElement, "no root element");
        return finish(std::nullopt);
    }

private:
    QVXMLDictionaryParser::Result finish(std::optional<base::Error> failure) {
        if (failure) error_ = std::move(failure);
        return {root_, error_};
    }

    static base::Error error(std::int64_t code, std::string message) {
        return base::Error(std::string(QVXMLDictionaryParser::kErrorDomain), code, message);
    }

    std::string where() const {
        return " (line " + std::to_string(XML_GetCurrentLineNumber(parser_)) + ", column " +
               std::to_string(XML_GetCurrentColumnNumber(parser_) + 1) + ")";
    }

    void stop(std::int64_t code, std::string message) {
        if (!error_) error_ = error(code, message + where());
        XML_StopParser(parser_, XML_FALSE);
    }

    static void onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<DictionaryBuilder*>(self)->start(name, attributes);
    }
    static void onEnd(void* self, const XML_Char* name) { static_cast<DictionaryBuilder*>(self)->end(name); }
    static void onCharacters(void* self, const XML_Char* text, int length) {
        static_cast<DictionaryBuilder*>(self)->characters(std::string_view(text, static_cast<std::size_t>(length)));
    }
    static void onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                    const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<DictionaryBuilder*>(self)->stop(QVXMLDictionaryParser::kEntityRefused,
                                                    "entity declarations are not accepted");
    }
    static void onSkippedEntity(void* self, const XML_Char* name, int) {
        static_cast<DictionaryBuilder*>(self)->stop(QVXMLDictionaryParser::kEntityRefused,
                                                    "reference to the undefined entity \"" + std::string(name) + "\"");
    }

    void start(std::string_view name, const XML_Char** attributes) {
        if (error_) return;
        finishText();
        if (stack_.size() >= QVXMLDictionaryParser::kMaxDepth) {
            return stop(QVXMLDictionaryParser::kTooDeep, "elements nested too deep");
        }
        auto element = base::MutableDictionary::make();
        if (!root_) element->setObjectForKey(base::String::make(name), kNameKey);
        for (const XML_Char** attribute = attributes; attribute && attribute[0]; attribute += 2) {
            element->setObjectForKey(base::String::make(attribute[1]), std::string_view(attribute[0]));
        }
        if (!root_) {
            root_ = element;
        } else if (!stack_.empty()) {
            addValue(*stack_.back(), name, element);
        }
        stack_.push_back(std::move(element));
    }

    void end(std::string_view name) {
        if (error_ || stack_.empty()) return;
        finishText();
        auto element = std::move(stack_.back());
        stack_.pop_back();
        if (stack_.empty()) return; // the root keeps its dictionary
        collapse(*stack_.back(), name, element);
    }

    // An element holding only text becomes that text in its parent.
    static void collapse(base::MutableDictionary& parent, std::string_view name,
                         const std::shared_ptr<base::MutableDictionary>& element) {
        if (!holdsOnlyText(*element)) return;
        auto text = joinedText(element->objectForKey(kTextKey));
        if (!text) return;
        auto held = parent.objectForKey(name);
        if (auto array = base::as<base::MutableArray>(held)) {
            if (array->lastObject() == element) array->replaceObjectAtIndex(array->count() - 1, text);
        } else if (held == element) {
            parent.setObjectForKey(text, name);
        }
    }

    void characters(std::string_view text) {
        if (error_) return;
        if (!text_) text_.emplace();
        text_->append(text);
    }

    void finishText() {
        if (!text_) return;
        auto trimmed = base::String::make(*text_)->stringByTrimmingWhitespace();
        text_.reset();
        if (trimmed->empty() || stack_.empty()) return;
        addValue(*stack_.back(), kTextKey, trimmed);
    }

    XML_Parser parser_ = nullptr;
    std::shared_ptr<base::MutableDictionary> root_;
    std::vector<std::shared_ptr<base::MutableDictionary>> stack_;
    std::optional<std::string> text_;
    std::optional<base::Error> error_;
};

} // namespace

QVXMLDictionaryParser::Result QVXMLDictionaryParser::parseText(std::string_view text) {
    return DictionaryBuilder().read(text, "UTF-8");
}

QVXMLDictionaryParser::Result QVXMLDictionaryParser::parseData(std::string_view bytes) {
    return DictionaryBuilder().read(bytes, nullptr);
}
