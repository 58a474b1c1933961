#include "platform/base/KeyedArchiver.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/AtomicFile.h"
#include "platform/base/Block.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Coding.h"
#include "platform/base/Compression.h"
#include "platform/base/DecimalNumber.h"
#include "platform/base/KeyedArchiveFormat.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Range.h"
#include "platform/base/URL.h"
#include "platform/base/Value.h"
#include "platform/base/Values.h"
#include "platform/base/testing/TempFolder.h"

namespace base {
namespace {

class ArchiveTestUser : public Object, public Coding {
    QV_CLASS(ArchiveTestUser, Object)
public:
    std::int64_t userId = 0;
    std::shared_ptr<String> nickname;

    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeInt64(userId, "userId");
        coder.encodeObject(nickname, "nickname");
    }
    bool initWithCoder(KeyedUnarchiver& coder) override {
        userId = coder.decodeInt64("userId");
        nickname = coder.decodeObjectOfClass<String>("nickname");
        return true;
    }
};

class ArchiveTestRoom : public Object, public Coding {
    QV_CLASS(ArchiveTestRoom, Object)
public:
    std::int64_t roomId = 0;
    bool isLiving = false;
    std::int32_t level = 0;
    double score = 0;
    float ratio = 0;
    std::shared_ptr<String> title;
    std::shared_ptr<ArchiveTestUser> owner;
    std::shared_ptr<Array> members;
    ObjectPtr extra;
    bool extraWasStored = false;

    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeInt64(roomId, "roomId");
        coder.encodeBool(isLiving, "isLiving");
        coder.encodeInt32(level, "level");
        coder.encodeDouble(score, "score");
        coder.encodeFloat(ratio, "ratio");
        coder.encodeObject(title, "title");
        coder.encodeObject(owner, "owner");
        coder.encodeObject(members, "members");
        coder.encodeObject(extra, "extra");
    }
    bool initWithCoder(KeyedUnarchiver& coder) override {
        roomId = coder.decodeInt64("roomId");
        isLiving = coder.decodeBool("isLiving");
        level = coder.decodeInt32("level");
        score = coder.decodeDouble("score");
        ratio = coder.decodeFloat("ratio");
        title = coder.decodeObjectOfClass<String>("title");
        owner = coder.decodeObjectOfClass<ArchiveTestUser>("owner");
        members = coder.decodeObjectOfClass<Array>("members");
        extra = coder.decodeObject("extra");
        extraWasStored = coder.containsValueForKey("extra");
        return true;
    }
};

class ArchiveTestVipRoom : public ArchiveTestRoom {
    QV_CLASS(ArchiveTestVipRoom, ArchiveTestRoom)
public:
    std::int64_t vipLevel = 0;

    void encodeWithCoder(KeyedArchiver& coder) const override {
        ArchiveTestRoom::encodeWithCoder(coder);
        coder.encodeInt64(vipLevel, "vipLevel");
    }
    bool initWithCoder(KeyedUnarchiver& coder) override {
        if (!ArchiveTestRoom::initWithCoder(coder)) return false;
        vipLevel = coder.decodeInt64("vipLevel");
        return true;
    }
};

// Refuses every archive it is read from.
class ArchiveTestPicky : public Object, public Coding {
    QV_CLASS(ArchiveTestPicky, Object)
public:
    void encodeWithCoder(KeyedArchiver& coder) const override { coder.encodeBool(true, "present"); }
    bool initWithCoder(KeyedUnarchiver&) override { return false; }
};

// Registered, but not Coding.
class ArchiveTestPlain : public Object {
    QV_CLASS(ArchiveTestPlain, Object)
};

// Holds another object under one key, to build chains and cycles.
class ArchiveTestNode : public Object, public Coding {
    QV_CLASS(ArchiveTestNode, Object)
public:
    ObjectPtr next;
    void encodeWithCoder(KeyedArchiver& coder) const override { coder.encodeObject(next, "next"); }
    bool initWithCoder(KeyedUnarchiver& coder) override {
        next = coder.decodeObject("next");
        return true;
    }
};

QV_REGISTER_CLASS(ArchiveTestUser)
QV_REGISTER_CLASS(ArchiveTestRoom)
QV_REGISTER_CLASS(ArchiveTestVipRoom)
QV_REGISTER_CLASS(ArchiveTestPicky)
QV_REGISTER_CLASS(ArchiveTestPlain)
QV_REGISTER_CLASS(ArchiveTestNode)

const KeyedUnarchiver::AllowedClasses kModelClasses = {"ArchiveTestUser", "ArchiveTestRoom", "ArchiveTestVipRoom",
                                                       "ArchiveTestPicky", "ArchiveTestPlain", "ArchiveTestNode"};

std::string archived(const ObjectPtr& root) {
    auto bytes = KeyedArchiver::archivedBytes(root);
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().description());
    return bytes ? *bytes : std::string();
}

Result<ObjectPtr> unarchived(std::string_view bytes, const KeyedUnarchiver::AllowedClasses& allowed = kModelClasses) {
    return KeyedUnarchiver::unarchivedObject(bytes, allowed);
}

std::shared_ptr<ArchiveTestRoom> sampleRoom() {
    auto owner = std::make_shared<ArchiveTestUser>();
    owner->userId = 9'007'199'254'740'993; // 2^53 + 1: must stay exact
    owner->nickname = String::make("主播");
    auto guest = std::make_shared<ArchiveTestUser>();
    guest->userId = -7;
    auto room = std::make_shared<ArchiveTestRoom>();
    room->roomId = 1234567890123;
    room->isLiving = true;
    room->level = -3;
    room->score = 0.1;
    room->ratio = 0.75f;
    room->title = String::make("Friday night");
    room->owner = owner;
    room->members = Array::make({owner, guest});
    return room;
}

// Writes archives byte by byte, for shapes the archiver itself never writes.
struct ArchiveBuilder {
    using Tag = detail::keyed_archive::Tag;
    std::vector<std::string> symbols;
    std::string objects;
    std::uint64_t count = 0;

    std::uint64_t symbol(std::string_view text) {
        symbols.emplace_back(text);
        return symbols.size() - 1;
    }
    // Returns the new object's reference.
    std::uint64_t add(Tag tag, std::string_view payload = {}) {
        objects.push_back(static_cast<char>(tag));
        objects.append(payload);
        return ++count;
    }
    std::uint64_t addList(Tag tag, const std::vector<std::uint64_t>& references) {
        std::string payload;
        detail::keyed_archive::appendVarint(payload, references.size());
        for (auto reference : references) detail::keyed_archive::appendVarint(payload, reference);
        return add(tag, payload);
    }
    std::string build(std::uint64_t root, std::uint32_t version = detail::keyed_archive::kVersion) const {
        using namespace detail::keyed_archive;
        std::string body;
        appendVarint(body, symbols.size());
        for (const auto& text : symbols) {
            appendVarint(body, text.size());
            body.append(text);
        }
        appendVarint(body, count);
        body.append(objects);
        appendVarint(body, root);
        std::string archive(kMagic);
        appendU32(archive, version);
        appendU64(archive, body.size());
        appendU32(archive, base::crc32(body));
        return archive + body;
    }
};

std::string varint(std::uint64_t value) {
    std::string out;
    detail::keyed_archive::appendVarint(out, value);
    return out;
}

TEST(KeyedArchiver, RoundTripsEveryValueKind) {
    auto nested = MutableDictionary::make();
    nested->setObjectForKey(String::make("one"), Number::make(1)); // a non-text key
    nested->setObjectForKey(Array::make(), "empty array");
    auto values = MutableArray::make({
        Null::null(),
        Number::make(true),
        Number::make(static_cast<signed char>(-128)),
        Number::make(static_cast<short>(-32768)),
        Number::make(std::numeric_limits<int>::min()),
        Number::make(std::numeric_limits<long long>::min()),
        Number::make(static_cast<unsigned char>(255)),
        Number::make(static_cast<unsigned short>(65535)),
        Number::make(std::numeric_limits<unsigned int>::max()),
        Number::make(std::numeric_limits<unsigned long long>::max()),
        Number::make(1.5f),
        Number::make(-0.1),
        Number::make(std::numeric_limits<double>::infinity()),
        DecimalNumber::fromString("12.50"),
        String::make("混合 text with NUL? no, emoji 😀"),
        MutableString::make("editable"),
        Data::make(std::string_view("\0\x01\xff", 3)),
        MutableData::make("bytes"),
        Date::make(1451647425.125),
        URL::URLWithString("https://example.com/a?b=c#d"),
        Value::make(Range{3, 4}),
        Set::make({String::make("a"), Number::make(2)}),
        MutableSet::make({String::make("b")}),
        Dictionary::make({{"k", String::make("v")}}),
        nested,
        MutableArray::make(),
    });
    auto read = unarchived(archived(values), {});
    ASSERT_TRUE(read) << read.error().description();
    auto array = as<MutableArray>(*read);
    ASSERT_NE(array, nullptr) << "mutable containers stay mutable";
    ASSERT_EQ(array->count(), values->count());
    for (std::size_t i = 0; i < values->count(); ++i) {
        const auto& want = *values->objectAtIndex(i);
        const auto got = array->objectAtIndex(i);
        EXPECT_TRUE(got->isEqual(want)) << i << ": " << want.description() << " came back as " << got->description();
        EXPECT_EQ(got->className(), want.className()) << i;
        if (auto number = as<Number>(got)) {
            EXPECT_EQ(number->kind(), static_cast<const Number&>(want).kind()) << i;
        }
    }
    EXPECT_EQ(as<DecimalNumber>(array->objectAtIndex(13))->stringValue(), "12.5");
    EXPECT_EQ(as<Value>(array->objectAtIndex(20))->get<Range>()->length, 4u);

    auto nan = unarchived(archived(Number::make(std::nan(""))), {});
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(as<Number>(*nan)->doubleValue()));
}

TEST(KeyedArchiver, RoundTripsAModelGraphSharingRepeatedObjects) {
    auto room = sampleRoom();
    auto read = KeyedUnarchiver::unarchivedObjectOfClass<ArchiveTestRoom>(archived(room), kModelClasses);
    ASSERT_TRUE(read) << read.error().description();
    auto copy = *read;
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, room);
    EXPECT_EQ(copy->roomId, room->roomId);
    EXPECT_TRUE(copy->isLiving);
    EXPECT_EQ(copy->level, -3);
    EXPECT_EQ(copy->score, 0.1);
    EXPECT_EQ(copy->ratio, 0.75f);
    EXPECT_EQ(copy->title->utf8(), "Friday night");
    ASSERT_NE(copy->owner, nullptr);
    EXPECT_EQ(copy->owner->userId, 9'007'199'254'740'993);
    EXPECT_EQ(copy->owner->nickname->utf8(), "主播");
    ASSERT_EQ(copy->members->count(), 2u);
    EXPECT_EQ(copy->members->objectAtIndex(0), copy->owner) << "one object reached twice comes back once";
    auto guest = as<ArchiveTestUser>(copy->members->objectAtIndex(1));
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(guest->userId, -7);
    EXPECT_EQ(guest->nickname, nullptr);
    EXPECT_EQ(copy->extra, nullptr);
    EXPECT_TRUE(copy->extraWasStored) << "a null value is stored as such";

    auto vip = std::make_shared<ArchiveTestVipRoom>();
    vip->roomId = 5;
    vip->vipLevel = 3;
    auto vipRead = KeyedUnarchiver::unarchivedObjectOfClass<ArchiveTestVipRoom>(archived(vip), kModelClasses);
    ASSERT_TRUE(vipRead);
    EXPECT_EQ((*vipRead)->roomId, 5);
    EXPECT_EQ((*vipRead)->vipLevel, 3);
    EXPECT_TRUE((*vipRead)->isMemberOfClass(ArchiveTestVipRoom::classObject()));
}

TEST(KeyedArchiver, NullRootsAndTypedRoots) {
    auto empty = KeyedUnarchiver::unarchivedObject(archived(nullptr), {});
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, nullptr);

    auto wrong = KeyedUnarchiver::unarchivedObjectOfClass<String>(archived(Number::make(3)), {});
    ASSERT_FALSE(wrong);
    EXPECT_TRUE(isKeyedArchiveError(wrong.error(), KeyedArchiveError::WrongType));
}

TEST(KeyedArchiver, RefusesWhatCannotBeWrittenOrReadBack) {
    auto selfHolding = MutableArray::make();
    selfHolding->addObject(selfHolding);
    auto loop = std::make_shared<ArchiveTestNode>();
    loop->next = MutableArray::make({loop});
    auto deep = std::make_shared<ArchiveTestNode>();
    for (int i = 0; i < 600; ++i) {
        auto outer = std::make_shared<ArchiveTestNode>();
        outer->next = deep;
        deep = outer;
    }
    // Each level holds the one below twice: 40 bytes that stand for 2^30 objects.
    ObjectPtr doubling = String::make("leaf");
    for (int i = 0; i < 30; ++i) doubling = Array::make({doubling, doubling});

    struct Case {
        const char* name;
        ObjectPtr root;
        KeyedArchiveError expected;
    } cases[] = {
        {"array holding itself", selfHolding, KeyedArchiveError::Cycle},
        {"model leading back to itself", loop, KeyedArchiveError::Cycle},
        {"too deep", deep, KeyedArchiveError::TooDeep},
        {"repeats too much", doubling, KeyedArchiveError::TooLarge},
        {"not coding", std::make_shared<ArchiveTestPlain>(), KeyedArchiveError::NotCodable},
        {"block", Block::make(std::function<void()>([] {})), KeyedArchiveError::NotCodable},
        {"pointer", Array::make({Value::withPointer(&cases)}), KeyedArchiveError::NotCodable},
    };
    for (const auto& c : cases) {
        auto bytes = KeyedArchiver::archivedBytes(c.root);
        ASSERT_FALSE(bytes) << c.name;
        EXPECT_TRUE(isKeyedArchiveError(bytes.error(), c.expected)) << c.name << ": " << bytes.error().description();
    }
    selfHolding->removeAllObjects();
    loop->next = nullptr;
}

TEST(KeyedUnarchiver, ClassesMustBeAllowedKnownAndCoding) {
    using Tag = ArchiveBuilder::Tag;
    auto emptyInstanceOf = [](std::string_view name) {
        ArchiveBuilder builder;
        return builder.build(builder.add(Tag::Instance, varint(builder.symbol(name)) + varint(0)));
    };
    // An ArchiveTestUser whose one field holds a value of the wrong kind.
    auto userWithField = [](std::string_view key, bool asNumber) {
        ArchiveBuilder builder;
        const auto userClass = builder.symbol("ArchiveTestUser");
        const auto keySymbol = builder.symbol(key);
        std::string field = varint(keySymbol);
        if (asNumber) {
            field += std::string(1, '\1') + "q" + varint(14);
        } else {
            field += std::string(1, '\0') + varint(builder.add(Tag::String, varint(1) + "7"));
        }
        return builder.build(builder.add(Tag::Instance, varint(userClass) + varint(1) + field));
    };
    struct Case {
        const char* name;
        std::string bytes;
        KeyedUnarchiver::AllowedClasses allowed;
        KeyedArchiveError expected;
    } cases[] = {
        {"not in the allow-list", archived(sampleRoom()), {"ArchiveTestUser"}, KeyedArchiveError::ClassNotAllowed},
        {"a subclass is not its superclass", archived(std::make_shared<ArchiveTestVipRoom>()), {"ArchiveTestRoom"},
         KeyedArchiveError::ClassNotAllowed},
        {"nothing allowed", archived(std::make_shared<ArchiveTestUser>()), {}, KeyedArchiveError::ClassNotAllowed},
        {"unknown class", emptyInstanceOf("NoSuchClass"), {"NoSuchClass"}, KeyedArchiveError::UnknownClass},
        {"not coding", emptyInstanceOf("ArchiveTestPlain"), kModelClasses, KeyedArchiveError::NotCodable},
        {"refused by its class", archived(std::make_shared<ArchiveTestPicky>()), kModelClasses,
         KeyedArchiveError::Refused},
        {"number where text is asked for", userWithField("nickname", true), kModelClasses,
         KeyedArchiveError::WrongType},
        {"text where a number is asked for", userWithField("userId", false), kModelClasses,
         KeyedArchiveError::WrongType},
    };
    for (const auto& c : cases) {
        auto read = unarchived(c.bytes, c.allowed);
        ASSERT_FALSE(read) << c.name;
        EXPECT_TRUE(isKeyedArchiveError(read.error(), c.expected)) << c.name << ": " << read.error().description();
    }
}

TEST(KeyedUnarchiver, DamagedArchivesGiveErrorsAtEveryOffset) {
    const std::string good = archived(sampleRoom());
    ASSERT_TRUE(unarchived(good));

    for (std::size_t length = 0; length < good.size(); ++length) {
        auto read = unarchived(good.substr(0, length));
        ASSERT_FALSE(read) << "truncated to " << length;
        EXPECT_EQ(read.error().domain, kKeyedArchiveErrorDomain);
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        EXPECT_FALSE(unarchived(flipped)) << "flipped byte " << at;
    }
    // With the checksum made to match, damage reaches the reader's own checks:
    // each result is an error or a whole object, never a crash.
    std::size_t refused = 0;
    for (std::size_t at = detail::keyed_archive::kHeaderSize; at < good.size(); ++at) {
        for (unsigned char mask : {0x01, 0x80, 0xFF}) {
            std::string flipped = good;
            flipped[at] = static_cast<char>(flipped[at] ^ mask);
            detail::keyed_archive::resealChecksum(flipped);
            auto read = unarchived(flipped);
            if (!read) {
                ++refused;
                EXPECT_EQ(read.error().domain, kKeyedArchiveErrorDomain);
            }
        }
    }
    EXPECT_GT(refused, (good.size() - detail::keyed_archive::kHeaderSize) * 3 / 2);
}

TEST(KeyedUnarchiver, MalformedShapesAreRefused) {
    using Tag = ArchiveBuilder::Tag;
    using namespace detail::keyed_archive;
    auto withBodyLength = [](std::string archive, std::uint64_t length) {
        std::string field;
        appendU64(field, length);
        archive.replace(kBodyLengthOffset, 8, field);
        return archive;
    };
    const std::string small = archived(String::make("x"));

    ArchiveBuilder forward;
    forward.addList(Tag::Array, {2});
    forward.add(Tag::Null);

    ArchiveBuilder hugeLength;
    hugeLength.add(Tag::String, varint(std::uint64_t{1} << 40) + "abc");

    ArchiveBuilder hugeCount;
    hugeCount.add(Tag::Array, varint(std::numeric_limits<std::uint64_t>::max()));

    ArchiveBuilder longVarint;
    longVarint.add(Tag::String, std::string(11, '\xff'));

    ArchiveBuilder badUtf8;
    badUtf8.add(Tag::String, varint(2) + "\xc3\x28");

    ArchiveBuilder badKind;
    badKind.add(Tag::Number, "z");

    ArchiveBuilder outOfRange;
    outOfRange.add(Tag::Number, "c" + varint(600)); // zigzag 300 in an int8

    ArchiveBuilder badTag;
    badTag.add(static_cast<Tag>(99));

    ArchiveBuilder nullInArray;
    nullInArray.addList(Tag::Array, {0});

    ArchiveBuilder deep;
    std::uint64_t level = deep.add(Tag::Null);
    for (int i = 0; i < 600; ++i) level = deep.addList(Tag::Array, {level});

    ArchiveBuilder doubling;
    std::uint64_t twice = doubling.add(Tag::Null);
    for (int i = 0; i < 30; ++i) twice = doubling.addList(Tag::Array, {twice, twice});

    ArchiveBuilder hashedALot;
    std::uint64_t big = hashedALot.add(Tag::Null);
    for (int i = 0; i < 21; ++i) big = hashedALot.addList(Tag::Array, {big, big});
    std::vector<std::uint64_t> sets;
    for (int i = 0; i < 12; ++i) sets.push_back(hashedALot.addList(Tag::Set, {big}));

    ArchiveBuilder duplicateKey;
    const auto userClass = duplicateKey.symbol("ArchiveTestUser");
    const auto key = duplicateKey.symbol("userId");
    const std::string field = varint(key) + std::string(1, '\1') + "q" + varint(2);
    const auto user = duplicateKey.add(Tag::Instance, varint(userClass) + varint(2) + field + field);

    ArchiveBuilder badSymbol;
    const auto badUser = badSymbol.add(Tag::Instance, varint(7) + varint(0));

    struct Case {
        const char* name;
        std::string bytes;
        KeyedArchiveError expected;
    } cases[] = {
        {"empty", "", KeyedArchiveError::Damaged},
        {"wrong magic", "QVKB" + small.substr(4), KeyedArchiveError::Damaged},
        {"other version", ArchiveBuilder{}.build(0, 2), KeyedArchiveError::UnsupportedVersion},
        {"oversized body", withBodyLength(small, std::uint64_t{1} << 62), KeyedArchiveError::TooLarge},
        {"short body", withBodyLength(small, small.size() - kHeaderSize - 1), KeyedArchiveError::Damaged},
        {"trailing bytes", small + "!", KeyedArchiveError::Damaged},
        {"forward reference", forward.build(1), KeyedArchiveError::Damaged},
        {"root beyond the table", ArchiveBuilder{}.build(1), KeyedArchiveError::Damaged},
        {"huge length", hugeLength.build(1), KeyedArchiveError::Damaged},
        {"huge count", hugeCount.build(1), KeyedArchiveError::Damaged},
        {"endless varint", longVarint.build(1), KeyedArchiveError::Damaged},
        {"invalid UTF-8", badUtf8.build(1), KeyedArchiveError::Damaged},
        {"unknown number kind", badKind.build(1), KeyedArchiveError::Damaged},
        {"number out of range", outOfRange.build(1), KeyedArchiveError::Damaged},
        {"unknown tag", badTag.build(1), KeyedArchiveError::Damaged},
        {"null inside an array", nullInArray.build(1), KeyedArchiveError::Damaged},
        {"too deep", deep.build(level), KeyedArchiveError::TooDeep},
        {"repeats too much", doubling.build(twice), KeyedArchiveError::TooLarge},
        {"hashes too much", hashedALot.build(sets.back()), KeyedArchiveError::TooLarge},
        {"key twice", duplicateKey.build(user), KeyedArchiveError::Damaged},
        {"class name out of range", badSymbol.build(badUser), KeyedArchiveError::Damaged},
    };
    for (const auto& c : cases) {
        auto read = unarchived(c.bytes);
        ASSERT_FALSE(read) << c.name;
        EXPECT_TRUE(isKeyedArchiveError(read.error(), c.expected)) << c.name << ": " << read.error().description();
    }
}

TEST(KeyedArchiver, FilesAreReplacedWholeAndMissingOnesAreFileErrors) {
    base::testing::TempFolder folder;
    const auto path = folder / "room";
    ASSERT_TRUE(KeyedArchiver::archiveRootObjectToFile(sampleRoom(), path));
    auto room = std::make_shared<ArchiveTestRoom>();
    room->roomId = 2;
    ASSERT_TRUE(KeyedArchiver::archiveRootObjectToFile(room, path));
    auto read = KeyedUnarchiver::unarchivedObjectOfClassFromFile<ArchiveTestRoom>(path, kModelClasses);
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)->roomId, 2);

    auto missing = KeyedUnarchiver::unarchivedObjectFromFile(folder / "absent", kModelClasses);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().domain, kFileErrorDomain);

    ASSERT_TRUE(writeFileAtomically(folder / "noise", "\x13\x37 not an archive at all"));
    auto noise = KeyedUnarchiver::unarchivedObjectFromFile(folder / "noise", kModelClasses);
    ASSERT_FALSE(noise);
    EXPECT_TRUE(isKeyedArchiveError(noise.error(), KeyedArchiveError::Damaged));

    auto unwritable = KeyedArchiver::archiveRootObjectToFile(room, folder / "no/such/folder/room");
    EXPECT_FALSE(unwritable);
    auto notCodable = KeyedArchiver::archiveRootObjectToFile(std::make_shared<ArchiveTestPlain>(), path);
    EXPECT_FALSE(notCodable);
    EXPECT_TRUE(KeyedUnarchiver::unarchivedObjectFromFile(path, kModelClasses)) << "the earlier file is intact";
}

TEST(KeyedArchiver, SubstitutionHooksReplaceObjectsBeforeWritingAndAfterReading) {
    auto owner = std::make_shared<ArchiveTestUser>();
    owner->userId = 1;
    auto room = std::make_shared<ArchiveTestRoom>();
    room->owner = owner;
    room->members = Array::make({owner});
    int calls = 0;
    auto bytes = KeyedArchiver::archivedBytes(room, [&](const ObjectPtr& object) -> ObjectPtr {
        if (object != owner) return object;
        ++calls;
        auto stand = std::make_shared<ArchiveTestUser>();
        stand->userId = 2;
        return stand;
    });
    ASSERT_TRUE(bytes);
    EXPECT_EQ(calls, 1) << "asked once per object, however often it is reached";

    int decoded = 0;
    auto read = KeyedUnarchiver::unarchivedObject(*bytes, kModelClasses, [&](const ObjectPtr& object) -> ObjectPtr {
        auto user = as<ArchiveTestUser>(object);
        if (!user) return object;
        ++decoded;
        EXPECT_EQ(user->userId, 2);
        user->userId = 3;
        return user;
    });
    ASSERT_TRUE(read);
    auto copy = as<ArchiveTestRoom>(*read);
    ASSERT_TRUE(copy);
    EXPECT_EQ(decoded, 1);
    ASSERT_TRUE(copy->owner);
    EXPECT_EQ(copy->owner->userId, 3);
    EXPECT_EQ(copy->members->objectAtIndex(0), copy->owner);

    // Replacing with null writes a null (where a null may stand: not in a collection).
    room->members = nullptr;
    auto dropped = KeyedArchiver::archivedBytes(room, [&](const ObjectPtr& object) -> ObjectPtr {
        return object == owner ? nullptr : object;
    });
    ASSERT_TRUE(dropped);
    auto without = KeyedUnarchiver::unarchivedObjectOfClass<ArchiveTestRoom>(*dropped, kModelClasses);
    ASSERT_TRUE(without) << without.error().description();
    EXPECT_EQ((*without)->owner, nullptr);
}

} // namespace
} // namespace base
