#include "app/Tools/Category/QVModelMeta.h"

#include <gtest/gtest.h>

#include "platform/base/ClassRegistration.h"
#include "platform/base/DecimalNumber.h"
#include "platform/base/URL.h"
#include "platform/base/Values.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/gfx/Point.h"

namespace {

class MetaFriend : public base::Object {
    QV_CLASS(MetaFriend, base::Object)
public:
    std::int32_t level = 0;
    static const base::Class* modelCustomClassForDictionary(const std::shared_ptr<base::Dictionary>&) {
        return nullptr;
    }
};

class MetaUser : public base::Object {
    QV_CLASS(MetaUser, base::Object)
public:
    std::int64_t userId = 0;
    std::shared_ptr<base::String> idText;
    std::shared_ptr<base::String> name;
    std::shared_ptr<base::String> city;
    std::shared_ptr<base::String> avatar;
    std::shared_ptr<base::String> unmapped;
    std::shared_ptr<base::String> secret;
    std::int32_t visits = 0;
    std::shared_ptr<base::Array> friends;
    std::shared_ptr<base::Set> tags;
    std::shared_ptr<base::Dictionary> extra;
    std::shared_ptr<MetaFriend> best;
    gfx::Point origin;
    base::Range range;
    std::shared_ptr<base::Object> anything;
    std::function<void()> onTap;
    long double precise = 0;

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper() {
        auto candidates = base::Array::make({base::String::make(""), base::Number::make(1),
                                             base::String::make("face.url"), base::String::make("avatar")});
        return base::Dictionary::make({
            {"userId", base::String::make("id")},
            {"idText", base::String::make("id")},
            {"city", base::String::make("location.city")},
            {"avatar", candidates},
            {"unmapped", base::String::make("")},
            {"noSuchProperty", base::String::make("x")},
        });
    }
    static std::shared_ptr<base::Dictionary> modelContainerPropertyGenericClass() {
        return base::Dictionary::make({
            {"friends", MetaFriend::classObject().self()},
            {"tags", base::String::make("MetaFriend")},
            {"extra", base::String::make("NoClassOfThisName")},
        });
    }
    static std::shared_ptr<base::Array> modelPropertyBlacklist() {
        return base::Array::make({base::String::make("secret")});
    }
};

class MetaStaff : public MetaUser {
    QV_CLASS(MetaStaff, MetaUser)
public:
    std::shared_ptr<base::String> badge;
};

class MetaWhitelisted : public base::Object {
    QV_CLASS(MetaWhitelisted, base::Object)
public:
    std::int32_t kept = 0;
    std::int32_t dropped = 0;
    static std::shared_ptr<base::Array> modelPropertyWhitelist() {
        return base::Array::make({base::String::make("kept")});
    }
};

class MetaReadOnly : public base::Object {
    QV_CLASS(MetaReadOnly, base::Object)
public:
    std::int32_t count = 0;
};

class MetaThreadSafeArray : public base::MutableArray {
    QV_CLASS_NAMED(MetaThreadSafeArray, "MetaThreadSafeArray", base::MutableArray)
};

QV_REGISTER_CLASS(MetaFriend, QV_PROPERTY(level), QV_CLASS_METHOD(modelCustomClassForDictionary))
QV_REGISTER_CLASS(MetaUser,
                  QV_PROPERTY(userId),
                  QV_PROPERTY(idText),
                  QV_PROPERTY(name),
                  QV_PROPERTY(city),
                  QV_PROPERTY(avatar),
                  QV_PROPERTY(unmapped),
                  QV_PROPERTY(secret),
                  QV_PROPERTY(visits, base::attr::readonly),
                  QV_PROPERTY(friends),
                  QV_PROPERTY(tags),
                  QV_PROPERTY(extra),
                  QV_PROPERTY(best),
                  QV_PROPERTY(origin),
                  QV_PROPERTY(range),
                  QV_PROPERTY(anything),
                  QV_PROPERTY(onTap),
                  QV_PROPERTY(precise),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_CLASS_METHOD(modelContainerPropertyGenericClass),
                  QV_CLASS_METHOD(modelPropertyBlacklist))
QV_REGISTER_CLASS(MetaStaff, QV_PROPERTY(badge), QV_PROPERTY(name, base::attr::copy))
QV_REGISTER_CLASS(MetaWhitelisted, QV_PROPERTY(kept), QV_PROPERTY(dropped), QV_CLASS_METHOD(modelPropertyWhitelist))
QV_REGISTER_CLASS(MetaReadOnly, QV_PROPERTY(count, base::attr::readonly))
QV_REGISTER_CLASS(MetaThreadSafeArray)

const QVModelPropertyMeta* propertyNamed(const QVModelMeta& meta, std::string_view name) {
    for (const QVModelPropertyMeta* property : meta.allPropertyMetas) {
        if (property->name == name) return property;
    }
    return nullptr;
}

std::vector<std::string> chainNames(const QVModelPropertyMeta* head) {
    std::vector<std::string> names;
    for (; head; head = head->next) names.push_back(head->name);
    return names;
}

TEST(QVModelMeta, KeepsPropertiesWithBothAccessorsMinusTheBlacklist) {
    auto meta = QVModelMeta::metaWithClass(&MetaUser::classObject());
    ASSERT_TRUE(meta);
    std::vector<std::string> names;
    for (const QVModelPropertyMeta* property : meta->allPropertyMetas) names.push_back(property->name);
    // "secret" is blacklisted and "visits" has no setter.
    EXPECT_EQ(names, (std::vector<std::string>{"userId", "idText", "name", "city", "avatar", "unmapped", "friends",
                                               "tags", "extra", "best", "origin", "range", "anything", "onTap",
                                               "precise"}));
    EXPECT_EQ(meta->keyMappedCount, names.size());
    EXPECT_EQ(QVModelMeta::metaWithClass(&MetaUser::classObject()), meta);
    EXPECT_EQ(QVModelMeta::metaWithClass(nullptr), nullptr);
}

TEST(QVModelMeta, SubclassDeclarationWinsAndHooksAreInherited) {
    auto meta = QVModelMeta::metaWithClass(&MetaStaff::classObject());
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->allPropertyMetas.front()->name, "badge");
    const QVModelPropertyMeta* name = propertyNamed(*meta, "name");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property->owner().name(), "MetaStaff");
    EXPECT_TRUE(name->type & 0x20000); // the subclass's copy attribute
    EXPECT_FALSE(propertyNamed(*meta, "secret"));
    EXPECT_EQ(chainNames(meta->chainForKey("id")), (std::vector<std::string>{"idText", "userId"}));
}

TEST(QVModelMeta, MapsKeysKeyPathsAndCandidates) {
    auto meta = QVModelMeta::metaWithClass(&MetaUser::classObject());
    ASSERT_TRUE(meta);
    // Two properties on one key form a chain, the later one first.
    EXPECT_EQ(chainNames(meta->chainForKey("id")), (std::vector<std::string>{"idText", "userId"}));
    EXPECT_FALSE(meta->chainForKey("userId"));

    const QVModelPropertyMeta* city = propertyNamed(*meta, "city");
    EXPECT_EQ(city->mappedToKey, "location.city");
    EXPECT_EQ(city->mappedToKeyPath, (std::vector<std::string>{"location", "city"}));
    EXPECT_EQ(chainNames(meta->chainForKey("location.city")), std::vector<std::string>{"city"});
    ASSERT_EQ(meta->keyPathPropertyMetas.size(), 1u);
    EXPECT_EQ(meta->keyPathPropertyMetas[0], city);

    const QVModelPropertyMeta* avatar = propertyNamed(*meta, "avatar");
    ASSERT_EQ(avatar->mappedToKeyArray.size(), 2u); // the empty text and the number are skipped
    EXPECT_EQ(avatar->mappedToKeyArray[0].path, (std::vector<std::string>{"face", "url"}));
    EXPECT_EQ(avatar->mappedToKeyArray[1].key, "avatar");
    EXPECT_TRUE(avatar->mappedToKeyArray[1].path.empty());
    EXPECT_EQ(avatar->mappedToKey, "face.url");
    EXPECT_EQ(avatar->mappedToKeyPath, (std::vector<std::string>{"face", "url"}));
    ASSERT_EQ(meta->multiKeysPropertyMetas.size(), 1u);
    EXPECT_EQ(meta->multiKeysPropertyMetas[0], avatar);
    EXPECT_FALSE(meta->chainForKey("avatar")); // stored under the candidate list, not under a text
    auto list = base::Array::make({base::String::make(""), base::Number::make(1), base::String::make("face.url"),
                                   base::String::make("avatar")});
    EXPECT_EQ(meta->chainForKeyObject(*list), avatar);

    // An empty text leaves the property unmapped, and never under its own name.
    const QVModelPropertyMeta* unmapped = propertyNamed(*meta, "unmapped");
    EXPECT_FALSE(unmapped->hasMappedToKey);
    EXPECT_FALSE(meta->chainForKey("unmapped"));

    // Everything else goes under its own name, custom entries first.
    EXPECT_EQ(chainNames(meta->chainForKey("name")), std::vector<std::string>{"name"});
    std::vector<std::string> keys;
    for (const auto& entry : meta->mapper) {
        keys.push_back(base::is<base::String>(entry.key) ? entry.key->description() : "<candidates>");
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "location.city", "<candidates>", "name", "friends", "tags", "extra",
                                              "best", "origin", "range", "anything", "onTap", "precise"}));
    EXPECT_FALSE(meta->fillsFromText);
}

TEST(QVModelMeta, GenericClassesByClassOrName) {
    auto meta = QVModelMeta::metaWithClass(&MetaUser::classObject());
    EXPECT_EQ(propertyNamed(*meta, "friends")->genericCls, &MetaFriend::classObject());
    EXPECT_EQ(propertyNamed(*meta, "tags")->genericCls, &MetaFriend::classObject());
    EXPECT_EQ(propertyNamed(*meta, "extra")->genericCls, nullptr);
    // The element class answers the class hook; so does the nested model's class.
    EXPECT_TRUE(propertyNamed(*meta, "friends")->hasCustomClassFromDictionary);
    EXPECT_TRUE(propertyNamed(*meta, "best")->hasCustomClassFromDictionary);
    EXPECT_FALSE(propertyNamed(*meta, "extra")->hasCustomClassFromDictionary);
}

TEST(QVModelMeta, ClassifiesEachProperty) {
    auto meta = QVModelMeta::metaWithClass(&MetaUser::classObject());
    struct Case {
        const char* name;
        bool isCNumber;
        QVEncodingNSType nsType;
        bool kvc;
        bool archivableStruct;
    };
    const Case cases[] = {
        {"userId", true, QVEncodingNSType::Unknown, true, false},
        {"name", false, QVEncodingNSType::String, true, false},
        {"friends", false, QVEncodingNSType::Array, true, false},
        {"tags", false, QVEncodingNSType::Set, true, false},
        {"extra", false, QVEncodingNSType::Dictionary, true, false},
        {"best", false, QVEncodingNSType::Unknown, true, false},
        {"origin", false, QVEncodingNSType::Unknown, true, true},
        {"range", false, QVEncodingNSType::Unknown, true, false},
        {"anything", false, QVEncodingNSType::Unknown, true, false},
        {"onTap", false, QVEncodingNSType::Unknown, true, false},
        {"precise", true, QVEncodingNSType::Unknown, false, false}, // long double: no key-value coding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVModelPropertyMeta* property = propertyNamed(*meta, c.name);
        ASSERT_TRUE(property);
        EXPECT_EQ(property->isCNumber, c.isCNumber);
        EXPECT_EQ(property->nsType, c.nsType);
        EXPECT_EQ(property->isKVCCompatible, c.kvc);
        EXPECT_EQ(property->isStructAvailableForKeyedArchiver, c.archivableStruct);
        EXPECT_TRUE(property->hasGetter && property->hasSetter);
    }
    EXPECT_EQ(propertyNamed(*meta, "best")->cls, &MetaFriend::classObject());
    EXPECT_EQ(propertyNamed(*meta, "anything")->cls, nullptr);
}

TEST(QVModelMeta, WhitelistAndReadOnlyClasses) {
    auto whitelisted = QVModelMeta::metaWithClass(&MetaWhitelisted::classObject());
    ASSERT_EQ(whitelisted->allPropertyMetas.size(), 1u);
    EXPECT_EQ(whitelisted->allPropertyMetas[0]->name, "kept");
    EXPECT_TRUE(whitelisted->fillsFromText);

    auto readOnly = QVModelMeta::metaWithClass(&MetaReadOnly::classObject());
    EXPECT_EQ(readOnly->keyMappedCount, 0u);
    EXPECT_FALSE(readOnly->hasMapper);
}

TEST(QVModelMeta, FoundationKindsInTheirOrder) {
    struct Case {
        const base::Class* cls;
        QVEncodingNSType type;
    };
    const Case cases[] = {
        {&base::MutableString::classObject(), QVEncodingNSType::MutableString},
        {&base::String::classObject(), QVEncodingNSType::String},
        {&base::Value::classObject(), QVEncodingNSType::Value},
        {&base::Number::classObject(), QVEncodingNSType::Number},
        {&base::DecimalNumber::classObject(), QVEncodingNSType::DecimalNumber},
        {&base::Data::classObject(), QVEncodingNSType::Data},
        {&base::MutableData::classObject(), QVEncodingNSType::MutableData},
        {&base::Date::classObject(), QVEncodingNSType::Date},
        {&base::URL::classObject(), QVEncodingNSType::URL},
        {&base::Array::classObject(), QVEncodingNSType::Array},
        {&base::MutableArray::classObject(), QVEncodingNSType::MutableArray},
        {&MetaThreadSafeArray::classObject(), QVEncodingNSType::MutableArray},
        {&base::Dictionary::classObject(), QVEncodingNSType::Dictionary},
        {&base::MutableDictionary::classObject(), QVEncodingNSType::MutableDictionary},
        {&base::Set::classObject(), QVEncodingNSType::Set},
        {&base::MutableSet::classObject(), QVEncodingNSType::MutableSet},
        {&base::Null::classObject(), QVEncodingNSType::Unknown},
        {&base::Object::classObject(), QVEncodingNSType::Unknown},
        {&MetaUser::classObject(), QVEncodingNSType::Unknown},
        {nullptr, QVEncodingNSType::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(classNameOf(c.cls));
        EXPECT_EQ(QVClassGetNSType(c.cls), c.type);
    }
}

} // namespace
