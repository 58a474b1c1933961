#include "platform/base/KeyedArchiver.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <unordered_map>
#include <unordered_set>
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

Error archiveError(KeyedArchiveError code, std::string_view message) {
    return Error(std::string(kKeyedArchiveErrorDomain), static_cast<std::int64_t>(code), message);
}

void appendText(std::string& out, std::string_view text) {
    ka::appendVarint(out, text.size());
    out.append(text);
}

std::uint64_t zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

void appendNumber(std::string& out, const Number& number) {
    out.push_back(number.typeCode());
    switch (number.kind()) {
    case NumberKind::Bool: out.push_back(number.boolValue() ? 1 : 0); break;
    case NumberKind::Int8:
    case NumberKind::Int16:
    case NumberKind::Int32:
    case NumberKind::Int64: ka::appendVarint(out, zigzag(number.longLongValue())); break;
    case NumberKind::UInt8:
    case NumberKind::UInt16:
    case NumberKind::UInt32:
    case NumberKind::UInt64: ka::appendVarint(out, number.unsignedLongLongValue()); break;
    case NumberKind::Float: ka::appendU32(out, std::bit_cast<std::uint32_t>(number.floatValue())); break;
    case NumberKind::Double: ka::appendU64(out, std::bit_cast<std::uint64_t>(number.doubleValue())); break;
    }
}

// Pointers mean nothing in another process.
bool holdsPointers(std::string_view encoding) { return encoding.find_first_of("^*") != std::string_view::npos; }

} // namespace

class KeyedArchiver::Writer {
public:
    // What a written object costs a reader (see KeyedArchiveFormat.h).
    struct Written {
        std::uint64_t reference = 0;
        std::size_t height = 0;
        std::uint64_t expandedSize = 0;
    };

    // The values of the instance being written.
    struct Frame {
        struct Field {
            std::uint64_t key;
            ka::FieldKind kind;
            std::uint64_t reference;
            NumberPtr number;
        };
        std::vector<Field> fields;
        std::size_t height = 0;
        std::uint64_t expandedSize = 0;

        void set(Field field, const Written& cost) {
            height = std::max(height, cost.height);
            expandedSize += cost.expandedSize;
            for (auto& existing : fields) {
                if (existing.key == field.key) {
                    existing = std::move(field);
                    return;
                }
            }
            fields.push_back(std::move(field));
        }
    };

    explicit Writer(KeyedArchiver& coder) : coder_(coder) {}

    bool failed() const { return error_.has_value(); }
    const Error& error() const { return *error_; }

    void fail(Error error) {
        if (!error_) error_ = std::move(error);
    }
    void fail(KeyedArchiveError code, std::string_view message) { fail(archiveError(code, message)); }

    std::optional<Written> write(const ObjectPtr& original) {
        if (failed()) return std::nullopt;
        if (!original) return Written{};
        ObjectPtr object = original;
        if (willEncode_) {
            if (auto found = substitutes_.find(original.get()); found != substitutes_.end()) {
                object = found->second;
            } else {
                object = willEncode_(original);
                keptAlive_.push_back(original);
                substitutes_.emplace(original.get(), object);
            }
            if (!object) return Written{};
        }
        if (auto found = written_.find(object.get()); found != written_.end()) return found->second;
        if (inProgress_.contains(object.get())) {
            fail(KeyedArchiveError::Cycle, "the graph leads back to a " + object->className() + " being written");
            return std::nullopt;
        }
        if (inProgress_.size() >= ka::kMaxDepth) {
            fail(KeyedArchiveError::TooDeep, "objects nest deeper than " + std::to_string(ka::kMaxDepth) + " levels");
            return std::nullopt;
        }
        inProgress_.insert(object.get());
        keptAlive_.push_back(object);
        std::string entry;
        Written cost;
        const bool ok = writeEntry(object, entry, cost);
        inProgress_.erase(object.get());
        if (!ok || failed()) return std::nullopt;

        cost.height += 1;
        cost.expandedSize += 1;
        if (cost.height > ka::kMaxDepth) {
            fail(KeyedArchiveError::TooDeep, "objects nest deeper than " + std::to_string(ka::kMaxDepth) + " levels");
            return std::nullopt;
        }
        if (cost.expandedSize > ka::kMaxExpandedSize) {
            fail(KeyedArchiveError::TooLarge, "shared objects repeat too often");
            return std::nullopt;
        }
        objects_.append(entry);
        cost.reference = ++objectCount_;
        written_.emplace(object.get(), cost);
        return cost;
    }

    void setField(std::string_view key, const ObjectPtr& object) {
        if (failed()) return;
        if (frames_.empty()) {
            fail(KeyedArchiveError::NotCodable, "values can only be encoded from encodeWithCoder");
            return;
        }
        const auto number = std::dynamic_pointer_cast<Number>(object);
        if (number && !is<DecimalNumber>(number.get())) {
            frames_.back()->set({symbol(key), ka::FieldKind::Number, 0, number}, Written{0, 0, 1});
            return;
        }
        auto cost = write(object);
        if (!cost) return;
        frames_.back()->set({symbol(key), ka::FieldKind::Reference, cost->reference, nullptr}, *cost);
    }

    std::string finish(std::uint64_t root) {
        std::string body;
        ka::appendVarint(body, symbols_.size());
        for (const auto& text : symbols_) appendText(body, text);
        ka::appendVarint(body, objectCount_);
        body.append(objects_);
        ka::appendVarint(body, root);
        if (body.size() > ka::kMaxBodyLength) {
            fail(KeyedArchiveError::TooLarge, "the archive would exceed " + std::to_string(ka::kMaxBodyLength) + " bytes");
            return {};
        }
        std::string archive(ka::kMagic);
        ka::appendU32(archive, ka::kVersion);
        ka::appendU64(archive, body.size());
        ka::appendU32(archive, base::crc32(body));
        archive.append(body);
        return archive;
    }

private:
    std::uint64_t symbol(std::string_view text) {
        auto [at, added] = symbolIndex_.try_emplace(std::string(text), symbols_.size());
        if (added) symbols_.push_back(at->first);
        return at->second;
    }

    // Writes the children of `object` (before it), then its entry into `entry`.
    bool writeEntry(const ObjectPtr& object, std::string& entry, Written& cost) {
        if (auto* codable = dynamic_cast<const Coding*>(object.get())) return writeInstance(*object, *codable, entry, cost);

        switch (object->valueKind()) {
        case ValueKind::Null: entry.push_back(static_cast<char>(ka::Tag::Null)); return true;
        case ValueKind::Number:
            if (auto decimal = as<DecimalNumber>(object)) {
                entry.push_back(static_cast<char>(ka::Tag::DecimalNumber));
                appendText(entry, decimal->stringValue());
            } else {
                entry.push_back(static_cast<char>(ka::Tag::Number));
                appendNumber(entry, static_cast<const Number&>(*object));
            }
            return true;
        case ValueKind::String:
            entry.push_back(static_cast<char>(is<MutableString>(object.get()) ? ka::Tag::MutableString : ka::Tag::String));
            appendText(entry, static_cast<const String&>(*object).view());
            return true;
        case ValueKind::Data:
            entry.push_back(static_cast<char>(is<MutableData>(object.get()) ? ka::Tag::MutableData : ka::Tag::Data));
            appendText(entry, static_cast<const Data&>(*object).view());
            return true;
        case ValueKind::Date:
            entry.push_back(static_cast<char>(ka::Tag::Date));
            ka::appendU64(entry, std::bit_cast<std::uint64_t>(static_cast<const Date&>(*object).timeIntervalSince1970()));
            return true;
        case ValueKind::Array: {
            std::vector<ObjectPtr> items = static_cast<const Array&>(*object).objects();
            return writeList(is<MutableArray>(object.get()) ? ka::Tag::MutableArray : ka::Tag::Array, items, entry, cost);
        }
        case ValueKind::Set: {
            std::vector<ObjectPtr> items = static_cast<const Set&>(*object).allObjects();
            return writeList(is<MutableSet>(object.get()) ? ka::Tag::MutableSet : ka::Tag::Set, items, entry, cost);
        }
        case ValueKind::Dictionary: return writeDictionary(static_cast<const Dictionary&>(*object), entry, cost);
        case ValueKind::Other: break;
        }

        if (auto url = as<URL>(object)) {
            entry.push_back(static_cast<char>(ka::Tag::URL));
            appendText(entry, url->absoluteString());
            return true;
        }
        if (auto value = as<Value>(object); value && !holdsPointers(value->typeEncoding())) {
            std::string bytes(value->byteSize(), '\0');
            if (!value->getValue(bytes.data(), bytes.size())) return notCodable(*object);
            entry.push_back(static_cast<char>(ka::Tag::Value));
            appendText(entry, value->typeEncoding());
            appendText(entry, bytes);
            return true;
        }
        return notCodable(*object);
    }

    bool writeList(ka::Tag tag, const std::vector<ObjectPtr>& items, std::string& entry, Written& cost) {
        const bool hashed = tag == ka::Tag::Set || tag == ka::Tag::MutableSet;
        entry.push_back(static_cast<char>(tag));
        ka::appendVarint(entry, items.size());
        for (const auto& item : items) {
            auto child = write(item);
            if (!child || (hashed && !addHashed(*child))) return false;
            add(cost, *child);
            ka::appendVarint(entry, child->reference);
        }
        return true;
    }

    bool writeDictionary(const Dictionary& dictionary, std::string& entry, Written& cost) {
        const auto entries = dictionary.entries();
        entry.push_back(static_cast<char>(is<MutableDictionary>(&dictionary) ? ka::Tag::MutableDictionary : ka::Tag::Dictionary));
        ka::appendVarint(entry, entries.size());
        for (const auto& [key, value] : entries) {
            auto keyCost = write(key);
            if (!keyCost || !addHashed(*keyCost)) return false;
            auto valueCost = write(value);
            if (!valueCost) return false;
            add(cost, *keyCost);
            add(cost, *valueCost);
            ka::appendVarint(entry, keyCost->reference);
            ka::appendVarint(entry, valueCost->reference);
        }
        return true;
    }

    bool writeInstance(const Object& object, const Coding& codable, std::string& entry, Written& cost) {
        const std::string& name = object.className();
        const Class* cls = Class::named(name);
        if (!cls || !cls->canCreateInstance()) {
            fail(KeyedArchiveError::UnknownClass,
                 "class " + name + " is not registered with a default constructor, so it could not be read back");
            return false;
        }
        Frame frame;
        frames_.push_back(&frame);
        codable.encodeWithCoder(coder_);
        frames_.pop_back();
        if (failed()) return false;

        entry.push_back(static_cast<char>(ka::Tag::Instance));
        ka::appendVarint(entry, symbol(name));
        ka::appendVarint(entry, frame.fields.size());
        for (const auto& field : frame.fields) {
            ka::appendVarint(entry, field.key);
            entry.push_back(static_cast<char>(field.kind));
            if (field.kind == ka::FieldKind::Number) {
                appendNumber(entry, *field.number);
            } else {
                ka::appendVarint(entry, field.reference);
            }
        }
        cost.height = std::max(cost.height, frame.height);
        cost.expandedSize += frame.expandedSize;
        return true;
    }

    // Readers refuse archives whose set elements and dictionary keys stand
    // for too many objects; refuse to write them.
    bool addHashed(const Written& cost) {
        hashedSize_ += cost.expandedSize;
        if (hashedSize_ <= ka::kMaxHashedSize) return true;
        fail(KeyedArchiveError::TooLarge, "set elements and dictionary keys repeat shared objects too often");
        return false;
    }

    static void add(Written& total, const Written& child) {
        total.height = std::max(total.height, child.height);
        total.expandedSize += child.expandedSize;
    }

    bool notCodable(const Object& object) {
        fail(KeyedArchiveError::NotCodable, "a " + object.className() + " cannot be archived");
        return false;
    }

    KeyedArchiver& coder_;
    std::optional<Error> error_;
    std::vector<std::string> symbols_;
    std::unordered_map<std::string, std::uint64_t> symbolIndex_;
    std::string objects_;
    std::uint64_t objectCount_ = 0;
    std::uint64_t hashedSize_ = 0;
    std::unordered_map<const Object*, Written> written_;
    std::unordered_set<const Object*> inProgress_;
    // Keeps every written object alive, so no address is reused by another.
    std::vector<ObjectPtr> keptAlive_;
    std::vector<Frame*> frames_;

public:
    Substitution willEncode_;

private:
    std::unordered_map<const Object*, ObjectPtr> substitutes_;
};

KeyedArchiver::KeyedArchiver() : writer_(std::make_unique<Writer>(*this)) {}
KeyedArchiver::~KeyedArchiver() = default;

Result<std::string> KeyedArchiver::archivedBytes(const ObjectPtr& root) { return archivedBytes(root, nullptr); }

Result<std::string> KeyedArchiver::archivedBytes(const ObjectPtr& root, Substitution willEncode) {
    KeyedArchiver archiver;
    auto& writer = *archiver.writer_;
    writer.willEncode_ = std::move(willEncode);
    std::string archive;
    if (auto written = writer.write(root)) archive = writer.finish(written->reference);
    if (writer.failed()) {
        spdlog::warn("keyed archive not written: {}", writer.error().localizedDescription());
        return writer.error();
    }
    return archive;
}

Result<std::shared_ptr<Data>> KeyedArchiver::archivedDataWithRootObject(const ObjectPtr& root) {
    auto bytes = archivedBytes(root);
    if (!bytes) return bytes.error();
    return Data::make(*bytes);
}

Result<void> KeyedArchiver::archiveRootObjectToFile(const ObjectPtr& root, const std::filesystem::path& path) {
    auto bytes = archivedBytes(root);
    if (!bytes) return bytes.error();
    return writeFileAtomically(path, *bytes);
}

void KeyedArchiver::encodeObject(const ObjectPtr& object, std::string_view key) { writer_->setField(key, object); }
void KeyedArchiver::encodeBool(bool value, std::string_view key) { writer_->setField(key, Number::make(value)); }
void KeyedArchiver::encodeInt32(std::int32_t value, std::string_view key) { writer_->setField(key, Number::make(value)); }
void KeyedArchiver::encodeInt64(std::int64_t value, std::string_view key) {
    writer_->setField(key, Number::make(static_cast<long long>(value)));
}
void KeyedArchiver::encodeFloat(float value, std::string_view key) { writer_->setField(key, Number::make(value)); }
void KeyedArchiver::encodeDouble(double value, std::string_view key) { writer_->setField(key, Number::make(value)); }
void KeyedArchiver::encodeBytes(std::span<const std::uint8_t> bytes, std::string_view key) {
    writer_->setField(key, Data::make(bytes));
}

void KeyedArchiver::failWithError(Error error) { writer_->fail(std::move(error)); }
bool KeyedArchiver::hasFailed() const { return writer_->failed(); }

} // namespace base
