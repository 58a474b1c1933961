#include "platform/base/KeyedUnarchiver.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Class.h"
#include "platform/base/Coding.h"
#include "platform/base/Compression.h"
#include "platform/base/DecimalNumber.h"
#include "platform/base/KeyedArchiveFormat.h"
#include "platform/base/URL.h"
#include "platform/base/Value.h"
#include "platform/base/Values.h"

namespace base {

namespace ka = detail::keyed_archive;

namespace {

Error unarchiveError(KeyedArchiveError code, std::string_view message) {
    return Error(std::string(kKeyedArchiveErrorDomain), static_cast<std::int64_t>(code), message);
}

std::uint64_t readLittleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return value;
}

std::int64_t unzigzag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

bool isValidNumberKind(char code) {
    switch (static_cast<NumberKind>(code)) {
    case NumberKind::Bool:
    case NumberKind::Int8:
    case NumberKind::Int16:
    case NumberKind::Int32:
    case NumberKind::Int64:
    case NumberKind::UInt8:
    case NumberKind::UInt16:
    case NumberKind::UInt32:
    case NumberKind::UInt64:
    case NumberKind::Float:
    case NumberKind::Double: return true;
    }
    return false;
}

template <class T>
bool fits(std::int64_t value) {
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

bool signedFits(NumberKind kind, std::int64_t value) {
    switch (kind) {
    case NumberKind::Int8: return fits<std::int8_t>(value);
    case NumberKind::Int16: return fits<std::int16_t>(value);
    case NumberKind::Int32: return fits<std::int32_t>(value);
    default: return true;
    }
}

bool unsignedFits(NumberKind kind, std::uint64_t value) {
    switch (kind) {
    case NumberKind::UInt8: return value <= std::numeric_limits<std::uint8_t>::max();
    case NumberKind::UInt16: return value <= std::numeric_limits<std::uint16_t>::max();
    case NumberKind::UInt32: return value <= std::numeric_limits<std::uint32_t>::max();
    default: return true;
    }
}

} // namespace

// Reads one archive front to back. Every object refers only to objects read
// before it, so reading is a single loop; every length and count is checked
// against the bytes that are left before anything is allocated for it.
class KeyedUnarchiver::Reader {
public:
    struct Field {
        ka::FieldKind kind;
        std::uint64_t reference = 0;
        NumberPtr number;
    };

    Reader(KeyedUnarchiver& coder, const AllowedClasses& allowed) : coder_(coder), allowed_(allowed) {}
    Substitution didDecode_;

    bool failed() const { return error_.has_value(); }
    const Error& error() const { return *error_; }

    bool fail(Error error) {
        if (!error_) error_ = std::move(error);
        return false;
    }
    bool fail(KeyedArchiveError code, std::string_view message) { return fail(unarchiveError(code, message)); }
    bool damaged(std::string_view what) { return fail(KeyedArchiveError::Damaged, what); }

    Result<ObjectPtr> read(std::string_view archive) {
        ObjectPtr root;
        if (!readArchive(archive, root)) return *error_;
        return root;
    }

    // The fields of the instance being read.
    const Field* field(std::string_view key) const {
        auto found = fields_.find(key);
        return found == fields_.end() ? nullptr : &found->second;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& [key, value] : fields_) out.emplace_back(key);
        std::sort(out.begin(), out.end());
        return out;
    }
    ObjectPtr object(const Field& field) const {
        if (field.kind == ka::FieldKind::Number) return field.number;
        return field.reference == 0 ? nullptr : objects_[field.reference - 1];
    }

private:
    struct Cost {
        std::size_t height = 0;
        std::uint64_t expandedSize = 0;
    };

    bool readArchive(std::string_view archive, ObjectPtr& root) {
        if (archive.size() < ka::kHeaderSize) return damaged("shorter than an archive header");
        if (archive.substr(0, ka::kMagic.size()) != ka::kMagic) return damaged("not a keyed archive");
        const auto version = readLittleEndian(archive, ka::kMagic.size(), 4);
        if (version != ka::kVersion)
            return fail(KeyedArchiveError::UnsupportedVersion, "archive version " + std::to_string(version) + " is not supported");
        const auto bodyLength = readLittleEndian(archive, ka::kBodyLengthOffset, 8);
        if (bodyLength > ka::kMaxBodyLength) return fail(KeyedArchiveError::TooLarge, "the archive claims an oversized body");
        if (bodyLength != archive.size() - ka::kHeaderSize) return damaged("the body is not as long as the header says");
        body_ = archive.substr(ka::kHeaderSize);
        if (base::crc32(body_) != readLittleEndian(archive, ka::kChecksumOffset, 4)) return damaged("checksum mismatch");

        if (!readSymbols()) return false;
        std::uint64_t count = 0;
        if (!readCount(count)) return false;
        for (std::uint64_t i = 0; i < count; ++i)
            if (!readObject()) return false;
        std::uint64_t reference = 0;
        if (!readReference(reference, true)) return false;
        if (at_ != body_.size()) return damaged("bytes follow the root reference");
        root = reference == 0 ? nullptr : objects_[reference - 1];
        return true;
    }

    // Primitive reads.

    bool readByte(std::uint8_t& byte) {
        if (at_ >= body_.size()) return damaged("truncated");
        byte = static_cast<std::uint8_t>(body_[at_++]);
        return true;
    }

    bool readVarint(std::uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t byte = 0;
            if (!readByte(byte)) return false;
            if (shift == 63 && byte > 1) return damaged("a number overflows 64 bits");
            value |= std::uint64_t{byte & 0x7Fu} << shift;
            if (!(byte & 0x80)) return true;
        }
        return damaged("a number overflows 64 bits");
    }

    bool readFixed(std::size_t width, std::uint64_t& value) {
        if (body_.size() - at_ < width) return damaged("truncated");
        value = readLittleEndian(body_, at_, width);
        at_ += width;
        return true;
    }

    // A count of things that take at least a byte each.
    bool readCount(std::uint64_t& count) {
        if (!readVarint(count)) return false;
        if (count > body_.size() - at_) return damaged("a count exceeds the bytes left");
        return true;
    }

    bool readBytes(std::string_view& bytes) {
        std::uint64_t length = 0;
        if (!readVarint(length)) return false;
        if (length > body_.size() - at_) return damaged("a length exceeds the bytes left");
        bytes = body_.substr(at_, length);
        at_ += length;
        return true;
    }

    bool readText(std::string_view& text) {
        if (!readBytes(text)) return false;
        if (!isValidUtf8(text)) return damaged("text is not UTF-8");
        return true;
    }

    // A reference to an object read earlier.
    bool readReference(std::uint64_t& reference, bool nullAllowed) {
        if (!readVarint(reference)) return false;
        if (reference == 0 ? !nullAllowed : reference > objects_.size()) return damaged("a reference points nowhere");
        return true;
    }

    bool readNumber(NumberPtr& number) {
        std::uint8_t code = 0;
        if (!readByte(code)) return false;
        if (!isValidNumberKind(static_cast<char>(code))) return damaged("unknown number kind");
        const auto kind = static_cast<NumberKind>(code);
        std::uint64_t raw = 0;
        switch (kind) {
        case NumberKind::Bool: {
            std::uint8_t flag = 0;
            if (!readByte(flag)) return false;
            if (flag > 1) return damaged("a boolean is neither 0 nor 1");
            number = Number::make(flag == 1);
            return true;
        }
        case NumberKind::Int8:
        case NumberKind::Int16:
        case NumberKind::Int32:
        case NumberKind::Int64: {
            if (!readVarint(raw)) return false;
            const std::int64_t value = unzigzag(raw);
            if (!signedFits(kind, value)) return damaged("a number is out of its kind's range");
            number = std::make_shared<Number>(kind, value);
            return true;
        }
        case NumberKind::UInt8:
        case NumberKind::UInt16:
        case NumberKind::UInt32:
        case NumberKind::UInt64:
            if (!readVarint(raw)) return false;
            if (!unsignedFits(kind, raw)) return damaged("a number is out of its kind's range");
            number = std::make_shared<Number>(kind, raw);
            return true;
        case NumberKind::Float:
            if (!readFixed(4, raw)) return false;
            number = Number::make(std::bit_cast<float>(static_cast<std::uint32_t>(raw)));
            return true;
        case NumberKind::Double:
            if (!readFixed(8, raw)) return false;
            number = Number::make(std::bit_cast<double>(raw));
            return true;
        }
        return damaged("unknown number kind");
    }

    // Structure.

    bool readSymbols() {
        std::uint64_t count = 0;
        if (!readCount(count)) return false;
        symbols_.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            std::string_view text;
            if (!readText(text)) return false;
            symbols_.push_back(text);
        }
        return true;
    }

    bool readSymbol(std::string_view& text) {
        std::uint64_t index = 0;
        if (!readVarint(index)) return false;
        if (index >= symbols_.size()) return damaged("a name points nowhere");
        text = symbols_[index];
        return true;
    }

    bool readObject() {
        std::uint8_t tag = 0;
        if (!readByte(tag)) return false;
        ObjectPtr object;
        Cost cost;
        if (!readEntry(static_cast<ka::Tag>(tag), object, cost)) return false;
        cost.height += 1;
        cost.expandedSize += 1;
        if (cost.height > ka::kMaxDepth)
            return fail(KeyedArchiveError::TooDeep, "objects nest deeper than " + std::to_string(ka::kMaxDepth) + " levels");
        if (cost.expandedSize > ka::kMaxExpandedSize)
            return fail(KeyedArchiveError::TooLarge, "shared objects repeat too often");
        if (didDecode_ && object) object = didDecode_(object);
        objects_.push_back(std::move(object));
        costs_.push_back(cost);
        return true;
    }

    bool readEntry(ka::Tag tag, ObjectPtr& object, Cost& cost) {
        std::string_view bytes;
        switch (tag) {
        case ka::Tag::Null: object = Null::null(); return true;
        case ka::Tag::Number: {
            NumberPtr number;
            if (!readNumber(number)) return false;
            object = std::move(number);
            return true;
        }
        case ka::Tag::DecimalNumber: {
            if (!readText(bytes)) return false;
            auto decimal = DecimalNumber::fromString(bytes);
            if (decimal->stringValue() != bytes) return damaged("a decimal number is garbled");
            object = std::move(decimal);
            return true;
        }
        case ka::Tag::String:
        case ka::Tag::MutableString:
            if (!readText(bytes)) return false;
            object = tag == ka::Tag::String ? String::adopt(std::string(bytes)) : MutableString::make(bytes);
            return true;
        case ka::Tag::Data:
        case ka::Tag::MutableData:
            if (!readBytes(bytes)) return false;
            object = tag == ka::Tag::Data ? Data::make(bytes) : MutableData::make(bytes);
            return true;
        case ka::Tag::Date: {
            std::uint64_t raw = 0;
            if (!readFixed(8, raw)) return false;
            object = Date::make(std::bit_cast<double>(raw));
            return true;
        }
        case ka::Tag::URL: {
            if (!readText(bytes)) return false;
            auto url = URL::URLWithString(bytes);
            if (!url || url->absoluteString() != bytes) return damaged("a URL is garbled");
            object = std::move(url);
            return true;
        }
        case ka::Tag::Value: {
            std::string_view encoding;
            if (!readText(encoding) || !readBytes(bytes)) return false;
            if (encoding.empty() || encoding.find_first_of("^*") != std::string_view::npos)
                return damaged("a boxed value has no usable type");
            object = Value::withBytes(bytes.data(), bytes.size(), encoding);
            return true;
        }
        case ka::Tag::Array:
        case ka::Tag::MutableArray:
        case ka::Tag::Set:
        case ka::Tag::MutableSet: return readList(tag, object, cost);
        case ka::Tag::Dictionary:
        case ka::Tag::MutableDictionary: return readDictionary(tag == ka::Tag::MutableDictionary, object, cost);
        case ka::Tag::Instance: return readInstance(object, cost);
        }
        return damaged("unknown object tag");
    }

    void add(Cost& total, std::uint64_t reference) const {
        const Cost& child = costs_[reference - 1];
        total.height = std::max(total.height, child.height);
        total.expandedSize += child.expandedSize;
    }

    bool addHashed(std::uint64_t reference) {
        hashedSize_ += costs_[reference - 1].expandedSize;
        if (hashedSize_ <= ka::kMaxHashedSize) return true;
        return fail(KeyedArchiveError::TooLarge, "set elements and dictionary keys repeat shared objects too often");
    }

    bool readList(ka::Tag tag, ObjectPtr& object, Cost& cost) {
        const bool hashed = tag == ka::Tag::Set || tag == ka::Tag::MutableSet;
        std::uint64_t count = 0;
        if (!readCount(count)) return false;
        std::vector<ObjectPtr> items;
        items.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint64_t reference = 0;
            if (!readReference(reference, false)) return false;
            if (hashed && !addHashed(reference)) return false;
            add(cost, reference);
            items.push_back(objects_[reference - 1]);
        }
        switch (tag) {
        case ka::Tag::Array: object = Array::make(std::move(items)); break;
        case ka::Tag::MutableArray: object = MutableArray::make(std::move(items)); break;
        case ka::Tag::Set: object = Set::make(std::move(items)); break;
        default: object = MutableSet::make(std::move(items)); break;
        }
        return true;
    }

    bool readDictionary(bool isMutable, ObjectPtr& object, Cost& cost) {
        std::uint64_t count = 0;
        if (!readCount(count)) return false;
        std::vector<Dictionary::Entry> entries;
        entries.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint64_t key = 0, value = 0;
            if (!readReference(key, false) || !addHashed(key) || !readReference(value, false)) return false;
            add(cost, key);
            add(cost, value);
            entries.emplace_back(objects_[key - 1], objects_[value - 1]);
        }
        if (!isMutable) {
            object = Dictionary::make(std::move(entries));
            return true;
        }
        auto dictionary = MutableDictionary::make();
        for (auto& [key, value] : entries) dictionary->setObjectForKey(std::move(value), std::move(key));
        object = std::move(dictionary);
        return true;
    }

    bool readInstance(ObjectPtr& object, Cost& cost) {
        std::string_view name;
        std::uint64_t count = 0;
        if (!readSymbol(name) || !readCount(count)) return false;
        if (std::find(allowed_.begin(), allowed_.end(), name) == allowed_.end())
            return fail(KeyedArchiveError::ClassNotAllowed, "class " + std::string(name) + " is not allowed here");

        std::unordered_map<std::string_view, Field> fields;
        for (std::uint64_t i = 0; i < count; ++i) {
            std::string_view key;
            std::uint8_t kind = 0;
            if (!readSymbol(key) || !readByte(kind)) return false;
            Field field{static_cast<ka::FieldKind>(kind), 0, nullptr};
            if (field.kind == ka::FieldKind::Number) {
                if (!readNumber(field.number)) return false;
                cost.expandedSize += 1;
            } else if (field.kind == ka::FieldKind::Reference) {
                if (!readReference(field.reference, true)) return false;
                if (field.reference != 0) add(cost, field.reference);
            } else {
                return damaged("unknown field kind");
            }
            if (!fields.emplace(key, std::move(field)).second) return damaged("a key appears twice in one object");
        }

        const Class* cls = Class::named(name);
        ObjectPtr instance = cls ? cls->createInstance() : nullptr;
        if (!instance)
            return fail(KeyedArchiveError::UnknownClass, "class " + std::string(name) + " is unknown or cannot be created");
        auto* codable = dynamic_cast<Coding*>(instance.get());
        if (!codable) return fail(KeyedArchiveError::NotCodable, "class " + std::string(name) + " does not decode itself");

        fields_ = std::move(fields);
        const bool accepted = codable->initWithCoder(coder_);
        fields_.clear();
        if (failed()) return false;
        if (!accepted) return fail(KeyedArchiveError::Refused, "a " + std::string(name) + " refused what it read");
        object = std::move(instance);
        return true;
    }

    KeyedUnarchiver& coder_;
    const AllowedClasses& allowed_;
    std::optional<Error> error_;
    std::string_view body_;
    std::size_t at_ = 0;
    std::vector<std::string_view> symbols_;
    std::vector<ObjectPtr> objects_;
    std::vector<Cost> costs_;
    std::uint64_t hashedSize_ = 0;
    std::unordered_map<std::string_view, Field> fields_;
};

KeyedUnarchiver::KeyedUnarchiver() = default;
KeyedUnarchiver::~KeyedUnarchiver() = default;

Result<ObjectPtr> KeyedUnarchiver::unarchivedObject(std::string_view bytes, const AllowedClasses& allowed) {
    return unarchivedObject(bytes, allowed, nullptr);
}

Result<ObjectPtr> KeyedUnarchiver::unarchivedObject(std::string_view bytes, const AllowedClasses& allowed,
                                                    Substitution didDecode) {
    KeyedUnarchiver unarchiver;
    unarchiver.reader_ = std::make_unique<Reader>(unarchiver, allowed);
    unarchiver.reader_->didDecode_ = std::move(didDecode);
    auto root = unarchiver.reader_->read(bytes);
    if (!root) spdlog::warn("keyed archive not read: {}", root.error().localizedDescription());
    return root;
}

Result<ObjectPtr> KeyedUnarchiver::unarchivedObjectFromData(const Data& data, const AllowedClasses& allowed) {
    return unarchivedObject(data.view(), allowed);
}

Result<ObjectPtr> KeyedUnarchiver::unarchivedObjectFromFile(const std::filesystem::path& path,
                                                             const AllowedClasses& allowed) {
    auto bytes = readWholeFile(path);
    if (!bytes) return bytes.error();
    return unarchivedObject(*bytes, allowed);
}

Error KeyedUnarchiver::wrongRootType(const Object& root) {
    Error error = unarchiveError(KeyedArchiveError::WrongType, "the archive holds a " + root.className());
    spdlog::warn("keyed archive not read: {}", error.localizedDescription());
    return error;
}

bool KeyedUnarchiver::containsValueForKey(std::string_view key) const { return reader_->field(key) != nullptr; }

std::vector<std::string> KeyedUnarchiver::allKeys() const { return reader_->keys(); }

ObjectPtr KeyedUnarchiver::decodeObject(std::string_view key) {
    const auto* field = reader_->field(key);
    return field ? reader_->object(*field) : nullptr;
}

void KeyedUnarchiver::failWithWrongType(std::string_view key, const ObjectPtr& found) {
    failWithError(unarchiveError(KeyedArchiveError::WrongType,
                               "\"" + std::string(key) + "\" holds a " + found->className() + " of another class"));
}

namespace {

template <class T, class Read>
T decodeNumber(KeyedUnarchiver& coder, std::string_view key, Read read) {
    ObjectPtr object = coder.decodeObject(key);
    if (!object) return T{};
    auto number = as<Number>(object);
    if (!number) {
        coder.failWithError(unarchiveError(KeyedArchiveError::WrongType,
                                         "\"" + std::string(key) + "\" holds a " + object->className() + ", not a number"));
        return T{};
    }
    return read(*number);
}

} // namespace

bool KeyedUnarchiver::decodeBool(std::string_view key) {
    return decodeNumber<bool>(*this, key, [](const Number& n) { return n.boolValue(); });
}
std::int32_t KeyedUnarchiver::decodeInt32(std::string_view key) {
    return decodeNumber<std::int32_t>(*this, key, [](const Number& n) { return n.intValue(); });
}
std::int64_t KeyedUnarchiver::decodeInt64(std::string_view key) {
    return decodeNumber<std::int64_t>(*this, key, [](const Number& n) { return n.longLongValue(); });
}
float KeyedUnarchiver::decodeFloat(std::string_view key) {
    return decodeNumber<float>(*this, key, [](const Number& n) { return n.floatValue(); });
}
double KeyedUnarchiver::decodeDouble(std::string_view key) {
    return decodeNumber<double>(*this, key, [](const Number& n) { return n.doubleValue(); });
}

void KeyedUnarchiver::failWithError(Error error) { reader_->fail(std::move(error)); }
bool KeyedUnarchiver::hasFailed() const { return reader_->failed(); }

} // namespace base
