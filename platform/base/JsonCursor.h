#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/OrderedTable.h"

namespace base {
class String;
}

namespace base::detail {

// A number as the JSON grammar reads it: integers that fit int64 keep that
// kind, larger ones up to 2^64-1 become uint64, everything else double.
struct JsonNumber {
    NumberKind kind = NumberKind::Int64;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;

    std::shared_ptr<Number> make() const;
};

// A forward reader over JSON text, token by token, with the one grammar of
// Json::parse: readers that build values and readers that fill something
// else from the same text (the model mapper reads replies straight into
// models) accept and refuse exactly the same documents.
//
// Every step returns false (or null) on the first error; the cursor then
// keeps that error, with its position, and the caller unwinds.
class JsonCursor {
public:
    JsonCursor(std::string_view text, const JsonReadingOptions& options);
    ~JsonCursor();
    JsonCursor(const JsonCursor&) = delete;
    JsonCursor& operator=(const JsonCursor&) = delete;

    // Before the top-level value: skips a UTF-8 byte order mark and white
    // space; false when there is no value at all.
    bool start();
    // After the top-level value: only white space may follow.
    bool finish();

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool atEnd() const { return p_ == end_; }
    // The character at the cursor; call only when not at the end.
    char current() const { return *p_; }
    // Byte offset of the cursor in the text.
    std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }

    // One whole value at the cursor (its containers at depth + 1), built
    // as Json::parse builds it; null on error.
    ObjectPtr readValue(std::size_t depth);
    // The same value checked and passed over without building anything.
    bool skipValue(std::size_t depth);

    // A string at the cursor (on its opening quote). The view points into
    // the text when the string has no escapes, else into a scratch buffer
    // that the next string read replaces.
    bool readString(std::string_view& text);
    // A number at the cursor (on '-' or a digit).
    bool readNumber(JsonNumber& number);

    // Objects, member by member:
    //   if (!cursor.openObject(depth, empty)) fail; while (!empty) {
    //       readKey(key); ...value at depth...; nextMember(more); if (!more) break; }
    // openObject is called on '{' and checks the depth (of the object itself).
    bool openObject(std::size_t depth, bool& empty);
    // The key of the next member and its ':'; the cursor is left on the value.
    bool readKey(std::string_view& key);
    // After a member's value: true with `more` set past ',' or cleared past '}'.
    bool nextMember(bool& more);
    // Arrays likewise: openArray on '[' (cursor left on the first element),
    // nextElement after each element.
    bool openArray(std::size_t depth, bool& empty);
    bool nextElement(bool& more);

    // Records an error at the cursor (the first one wins) and returns false.
    bool fail(std::int64_t code, std::string_view what);
    bool failed() const { return failed_; }
    // The recorded error, with line, column and byte offset.
    Error error() const;

private:
    ObjectPtr failedValue(std::int64_t code, std::string_view what) {
        fail(code, what);
        return nullptr;
    }
    bool literal(std::string_view word);
    ObjectPtr readObject(std::size_t depth);
    ObjectPtr readArray(std::size_t depth);
    ObjectPtr makeDictionary(std::size_t base);
    ObjectPtr makeArray(std::size_t base);
    std::shared_ptr<String> internKey(std::string_view text, std::size_t hash);
    bool readHex4(char32_t& value);
    bool readStringRest(std::string& out);

    const char* begin_;
    const char* p_;
    const char* end_;
    const JsonReadingOptions& options_;
    // Buffers and the key cache, kept by the thread from one document to the
    // next (a cursor opened while another one reads on the same thread gets
    // its own).
    struct Workspace;
    static Workspace& threadWorkspace(std::unique_ptr<Workspace>& own);
    std::unique_ptr<Workspace> ownWork_;
    Workspace& work_;
    bool failed_ = false;
    std::int64_t code_ = 0;
    std::string what_;
    const char* where_ = nullptr;
};

} // namespace base::detail
