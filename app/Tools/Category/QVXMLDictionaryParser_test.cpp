#include "app/Tools/Category/QVXMLDictionaryParser.h"

#include <gtest/gtest.h>

#include "platform/base/Json.h"
#include "platform/base/MutableDictionary.h"

namespace {

base::ObjectPtr expectedJson(std::string_view text) {
    auto parsed = base::Json::parse(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? *parsed : nullptr;
}

std::string describe(const std::shared_ptr<base::MutableDictionary>& root) {
    if (!root) return "(none)";
    auto text = base::Json::write(root, {.sortedKeys = true});
    return text.ok() ? *text : "(not JSON)";
}

TEST(QVXMLDictionaryParser, DocumentsBecomeDictionaries) {
    struct Case {
        std::string_view xml;
        std::string_view expected; // as JSON
    };
    const Case cases[] = {
        // Attributes, repeated children and a nested element.
        {R"(<r a="1"><item>x</item><item>y</item><b><c>z</c></b></r>)",
         R"({"_name":"r","a":"1","item":["x","y"],"b":{"c":"z"}})"},
        // An empty child stays an empty dictionary.
        {"<r><e/></r>", R"({"_name":"r","e":{}})"},
        // Attribute and text keep their dictionary.
        {R"(<r><p id="7"> hi </p></r>)", R"({"_name":"r","p":{"id":"7","_text":"hi"}})"},
        // Three text children of one name.
        {"<r><i>1</i><i>2</i><i>3</i></r>", R"({"_name":"r","i":["1","2","3"]})"},
        // Only the innermost text elements collapse.
        {"<r><a><b>t</b></a></r>", R"({"_name":"r","a":{"b":"t"}})"},
        // The root never collapses.
        {"<r>hello</r>", R"({"_name":"r","_text":"hello"})"},
        // Runs of text around a child stay apart.
        {"<r><p>one<x/>two</p></r>", R"({"_name":"r","p":{"_text":["one","two"],"x":{}}})"},
        // Several runs of a collapsing element join with line breaks.
        {R"(<r><p _text="a">b</p></r>)", R"({"_name":"r","p":"a\nb"})"},
        // CDATA, entities and character references are text.
        {"<r><c><![CDATA[<b>&</b>]]></c><d>&lt;&amp;&#x4E2D;&#25991;</d></r>",
         R"({"_name":"r","c":"<b>&</b>","d":"<&中文"})"},
        // Comments and processing instructions are skipped; blank text is dropped.
        {"<?xml version=\"1.0\"?>\n<!-- c -->\n<r>\n  <a>1</a>\n  <?pi x?>\n</r>", R"({"_name":"r","a":"1"})"},
        // An element with a text child and same-named siblings mixes forms.
        {"<r><i>1</i><i k=\"v\"/></r>", R"({"_name":"r","i":["1",{"k":"v"}]})"},
        // An attribute that shares a child's name goes first in the array.
        {R"(<r i="0"><i>1</i></r>)", R"({"_name":"r","i":["0","1"]})"},
        // Namespaces are not processed: prefixes stay in the names.
        {R"(<s:r xmlns:s="urn:x"><s:a>1</s:a></s:r>)", R"({"_name":"s:r","xmlns:s":"urn:x","s:a":"1"})"},
    };
    for (const auto& c : cases) {
        auto result = QVXMLDictionaryParser::parseText(c.xml);
        EXPECT_FALSE(result.error) << c.xml << ": " << result.error->description();
        ASSERT_TRUE(result.root) << c.xml;
        EXPECT_TRUE(result.root->isEqual(*expectedJson(c.expected))) << c.xml << "\n  gave " << describe(result.root);
    }
}

TEST(QVXMLDictionaryParser, BadDocumentsGiveAnErrorAndWhatWasReadBefore) {
    struct Case {
        std::string name;
        std::string xml;
        std::int64_t code;
        std::string_view partial; // JSON, or empty when no root was read
    };
    const Case cases[] = {
        {"empty", "", QVXMLDictionaryParser::kMalformed, ""},
        {"only blanks", "  \n ", QVXMLDictionaryParser::kMalformed, ""},
        {"not XML", "hello", QVXMLDictionaryParser::kMalformed, ""},
        {"unclosed", "<r><a>1</a><b>", QVXMLDictionaryParser::kMalformed, R"({"_name":"r","a":"1","b":{}})"},
        // Text not yet closed by an element boundary is not kept.
        {"mismatched", "<r><a>1</b></r>", QVXMLDictionaryParser::kMalformed, R"({"_name":"r","a":{}})"},
        {"junk after the root", "<r/><s/>", QVXMLDictionaryParser::kMalformed, R"({"_name":"r"})"},
        {"invalid UTF-8", "<r>\xFF</r>", QVXMLDictionaryParser::kMalformed, R"({"_name":"r"})"},
        {"undefined entity", "<r>&nope;</r>", QVXMLDictionaryParser::kMalformed, R"({"_name":"r"})"},
        {"entity bomb",
         "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><r>&c;</r>",
         QVXMLDictionaryParser::kEntityRefused, ""},
        {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>",
         QVXMLDictionaryParser::kEntityRefused, ""},
        {"external DTD", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/evil.dtd\"><r>&x;</r>",
         QVXMLDictionaryParser::kEntityRefused, R"({"_name":"r"})"},
        {"parameter entity", "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]><r/>",
         QVXMLDictionaryParser::kEntityRefused, ""},
    };
    for (const auto& c : cases) {
        auto result = QVXMLDictionaryParser::parseText(c.xml);
        ASSERT_TRUE(result.error) << c.name;
        EXPECT_EQ(result.error->domain, QVXMLDictionaryParser::kErrorDomain) << c.name;
        EXPECT_EQ(result.error->code, c.code) << c.name << ": " << result.error->description();
        if (c.partial.empty()) {
            EXPECT_FALSE(result.root) << c.name << " gave " << describe(result.root);
        } else {
            ASSERT_TRUE(result.root) << c.name;
            EXPECT_TRUE(result.root->isEqual(*expectedJson(c.partial))) << c.name << " gave " << describe(result.root);
        }
    }
}

TEST(QVXMLDictionaryParser, ErrorsSayWhere) {
    auto result = QVXMLDictionaryParser::parseText("<r>\n<a></b>\n</r>");
    ASSERT_TRUE(result.error);
    EXPECT_NE(result.error->localizedDescription().find("line 2"), std::string::npos)
        << result.error->localizedDescription();
}

TEST(QVXMLDictionaryParser, NestingIsBounded) {
    std::string deep;
    for (std::size_t i = 0; i < QVXMLDictionaryParser::kMaxDepth + 1; ++i) deep += "<a>";
    auto tooDeep = QVXMLDictionaryParser::parseText(deep);
    ASSERT_TRUE(tooDeep.error);
    EXPECT_EQ(tooDeep.error->code, QVXMLDictionaryParser::kTooDeep);
    EXPECT_TRUE(tooDeep.root);

    std::string fits;
    for (std::size_t i = 0; i < QVXMLDictionaryParser::kMaxDepth; ++i) fits += "<a>";
    for (std::size_t i = 0; i < QVXMLDictionaryParser::kMaxDepth; ++i) fits += "</a>";
    EXPECT_FALSE(QVXMLDictionaryParser::parseText(fits).error);
}

TEST(QVXMLDictionaryParser, BytesFollowTheirDeclaredEncodingButTextIsAlwaysUtf8) {
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9</r>";
    auto fromBytes = QVXMLDictionaryParser::parseData(latin1);
    ASSERT_FALSE(fromBytes.error);
    EXPECT_TRUE(fromBytes.root->isEqual(*expectedJson(R"({"_name":"r","_text":"café"})")));
    EXPECT_TRUE(QVXMLDictionaryParser::parseText(latin1).error);

    // "<r>中</r>" in UTF-16 little-endian with a byte-order mark.
    const std::string utf16{"\xFF\xFE<\0r\0>\0\x2D\x4E<\0/\0r\0>\0", 18};
    auto wide = QVXMLDictionaryParser::parseData(utf16);
    ASSERT_FALSE(wide.error) << wide.error->description();
    EXPECT_TRUE(wide.root->isEqual(*expectedJson(R"({"_name":"r","_text":"中"})")));
}

} // namespace
