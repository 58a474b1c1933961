#include "app/Tools/Category/QVClassInfo.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/Tools/Category/QVClassIvarInfo.h"
#include "app/Tools/Category/QVClassMethodInfo.h"
#include "app/Tools/Category/QVClassPropertyInfo.h"
#include "app/Tools/Category/QVTypeFromEncoding.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Ivar.h"
#include "platform/base/Method.h"
#include "platform/base/Values.h"

namespace {

class ClassInfoUser : public base::Object {
    QV_CLASS(ClassInfoUser, base::Object)
    std::shared_ptr<base::String> nickName;
    std::int32_t count = 0;
    bool living = false;
    std::shared_ptr<ClassInfoUser> friendUser;
    std::shared_ptr<base::Object> anything;
    std::shared_ptr<base::Object> delegate;
    std::weak_ptr<ClassInfoUser> owner;
    std::function<void()> onTap;
    std::int64_t stamp = 0;

    std::string greet(double times) const { return std::to_string(times); }
    static std::int32_t answer() { return 42; }
};

class ClassInfoStaff : public ClassInfoUser {
    QV_CLASS(ClassInfoStaff, ClassInfoUser)
};

// Has its methods exchanged by one test, which leaves it entries of its own:
// kept apart from the staff, whose test wants a class with none.
class ClassInfoIntern : public ClassInfoUser {
    QV_CLASS(ClassInfoIntern, ClassInfoUser)
};

QV_REGISTER_CLASS(ClassInfoUser,
                  QV_PROPERTY(nickName, base::attr::copy),
                  QV_PROPERTY(count),
                  QV_PROPERTY(living, base::attr::getter("isLiving")),
                  QV_PROPERTY(friendUser),
                  QV_PROPERTY(anything),
                  QV_PROPERTY(delegate, base::attr::protocol("ClassInfoDelegate")),
                  QV_PROPERTY(owner),
                  QV_PROPERTY(onTap),
                  QV_PROPERTY(stamp, base::attr::readonly, base::attr::dynamic),
                  QV_METHOD(greet),
                  QV_CLASS_METHOD(answer))
QV_REGISTER_CLASS(ClassInfoStaff)
QV_REGISTER_CLASS(ClassInfoIntern)

TEST(QVTypeFromEncodingTest, ParsesKindsAndQualifiers) {
    struct Case {
        const char* encoding;
        std::uint64_t type;
    };
    const std::vector<Case> cases = {
        {nullptr, 0},
        {"", 0},
        {"v", QVEncodingTypeVoid},
        {"B", QVEncodingTypeBool},
        {"c", QVEncodingTypeInt8},
        {"C", QVEncodingTypeUInt8},
        {"s", QVEncodingTypeInt16},
        {"S", QVEncodingTypeUInt16},
        {"i", QVEncodingTypeInt32},
        {"l", QVEncodingTypeInt32},
        {"I", QVEncodingTypeUInt32},
        {"L", QVEncodingTypeUInt32},
        {"q", QVEncodingTypeInt64},
        {"Q", QVEncodingTypeUInt64},
        {"f", QVEncodingTypeFloat},
        {"d", QVEncodingTypeDouble},
        {"D", QVEncodingTypeLongDouble},
        {"@", QVEncodingTypeObject},
        {"@?", QVEncodingTypeBlock},
        {"@?x", QVEncodingTypeObject},
        {"@\"NSString\"", QVEncodingTypeObject},
        {"#", QVEncodingTypeClass},
        {":", QVEncodingTypeSEL},
        {"^v", QVEncodingTypePointer},
        {"{CGPoint=dd}", QVEncodingTypeStruct},
        {"(u=ic)", QVEncodingTypeUnion},
        {"*", QVEncodingTypeCString},
        {"[4i]", QVEncodingTypeCArray},
        {"b8", QVEncodingTypeUnknown},
        {"?", QVEncodingTypeUnknown},
        {"rV", QVEncodingTypeQualifierConst | QVEncodingTypeQualifierOneway},
        {"r*", QVEncodingTypeQualifierConst | QVEncodingTypeCString},
        {"n^v", QVEncodingTypeQualifierIn | QVEncodingTypePointer},
        {"N@", QVEncodingTypeQualifierInout | QVEncodingTypeObject},
        {"o^@", QVEncodingTypeQualifierOut | QVEncodingTypePointer},
        {"O@", QVEncodingTypeQualifierBycopy | QVEncodingTypeObject},
        {"R@", QVEncodingTypeQualifierByref | QVEncodingTypeObject},
        {"Vv", QVEncodingTypeQualifierOneway | QVEncodingTypeVoid},
        {"rb8", QVEncodingTypeQualifierConst},
        {"r@?", QVEncodingTypeQualifierConst | QVEncodingTypeBlock},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QVTypeFromEncoding(c.encoding), c.type) << (c.encoding ? c.encoding : "(null)");
    }
}

std::shared_ptr<QVClassPropertyInfo> propertyInfo(std::string_view name) {
    auto info = QVClassInfo::classInfoWithClass(&ClassInfoUser::classObject());
    return info->propertyInfos()->objectForKeyAs<QVClassPropertyInfo>(name);
}

TEST(QVClassPropertyInfoTest, ReadsTypeWordsFromAttributes) {
    struct Case {
        const char* name;
        std::uint64_t type;
        const char* encoding;
    };
    const std::vector<Case> cases = {
        {"nickName", QVEncodingTypeObject | QVEncodingTypePropertyCopy | QVEncodingTypePropertyNonatomic,
         "@\"NSString\""},
        {"count", QVEncodingTypeInt32 | QVEncodingTypePropertyNonatomic, "i"},
        {"living", QVEncodingTypeBool | QVEncodingTypePropertyNonatomic | QVEncodingTypePropertyCustomGetter, "B"},
        {"friendUser", QVEncodingTypeObject | QVEncodingTypePropertyRetain | QVEncodingTypePropertyNonatomic,
         "@\"ClassInfoUser\""},
        {"owner", QVEncodingTypeObject | QVEncodingTypePropertyWeak | QVEncodingTypePropertyNonatomic,
         "@\"ClassInfoUser\""},
        {"onTap", QVEncodingTypeBlock | QVEncodingTypePropertyCopy | QVEncodingTypePropertyNonatomic, "@?"},
        {"stamp",
         QVEncodingTypeInt64 | QVEncodingTypePropertyReadonly | QVEncodingTypePropertyDynamic |
             QVEncodingTypePropertyNonatomic,
         "q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = propertyInfo(c.name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->type(), c.type);
        EXPECT_EQ(info->typeEncoding(), c.encoding);
        EXPECT_EQ(info->ivarName(), "_" + std::string(c.name));
        EXPECT_EQ(info->property(), ClassInfoUser::classObject().propertyNamed(c.name));
    }
}

TEST(QVClassPropertyInfoTest, ObjectPropertiesNamingAClassFindIt) {
    EXPECT_EQ(propertyInfo("friendUser")->cls(), &ClassInfoUser::classObject());
    EXPECT_EQ(propertyInfo("nickName")->cls(), &base::String::classObject());
    EXPECT_EQ(propertyInfo("anything")->cls(), nullptr);  // "@"
    EXPECT_EQ(propertyInfo("delegate")->cls(), nullptr);  // a protocol only
    EXPECT_EQ(propertyInfo("onTap")->cls(), nullptr);
    EXPECT_EQ(propertyInfo("count")->cls(), nullptr);
}

TEST(QVClassPropertyInfoTest, AccessorNamesComeFromTheNameUnlessGiven) {
    auto count = propertyInfo("count");
    EXPECT_EQ(count->getter(), "count");
    EXPECT_EQ(count->setter(), "setCount:");
    EXPECT_EQ(propertyInfo("nickName")->setter(), "setNickName:");
    auto living = propertyInfo("living");
    EXPECT_EQ(living->getter(), "isLiving");
    EXPECT_EQ(living->setter(), "setLiving:");
    EXPECT_NE(living->type() & QVEncodingTypePropertyCustomGetter, 0u);
    EXPECT_EQ(living->type() & QVEncodingTypePropertyCustomSetter, 0u);
    EXPECT_EQ(QVClassPropertyInfo::create(nullptr), nullptr);
}

TEST(QVClassInfoTest, DescribesWhatTheClassDeclaresItself) {
    auto info = QVClassInfo::classInfoWithClassName("ClassInfoUser");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->cls(), &ClassInfoUser::classObject());
    EXPECT_EQ(info->superCls(), &base::Object::classObject());
    EXPECT_EQ(info->metaCls(), ClassInfoUser::classObject().metaClass());
    EXPECT_FALSE(info->isMeta());
    EXPECT_EQ(info->name(), "ClassInfoUser");

    // Properties in declaration order.
    ASSERT_NE(info->propertyInfos(), nullptr);
    std::vector<std::string> names;
    for (const auto& key : info->propertyInfos()->allKeys()) {
        names.push_back(std::dynamic_pointer_cast<base::String>(key)->utf8());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"nickName", "count", "living", "friendUser", "anything", "delegate",
                                               "owner", "onTap", "stamp"}));

    auto ivar = info->ivarInfos()->objectForKeyAs<QVClassIvarInfo>("_count");
    ASSERT_NE(ivar, nullptr);
    EXPECT_EQ(ivar->typeEncoding(), "i");
    EXPECT_EQ(ivar->type(), QVEncodingTypeInt32);
    EXPECT_EQ(ivar->offset(), ClassInfoUser::classObject().ivarNamed("_count")->offset());

    auto greet = info->methodInfos()->objectForKeyAs<QVClassMethodInfo>("greet:");
    ASSERT_NE(greet, nullptr);
    EXPECT_EQ(greet->sel(), base::Selector::named("greet:"));
    EXPECT_EQ(greet->returnTypeEncoding(), "@");
    EXPECT_EQ(greet->argumentTypeEncodings(), (std::vector<std::string>{"@", ":", "d"}));
    EXPECT_EQ(greet->typeEncoding(), "@24@0:8d16");
    EXPECT_NE(greet->imp(), nullptr);
    // The accessors are methods of the class too; the class method is not.
    EXPECT_NE(info->methodInfos()->objectForKey("setCount:"), nullptr);
    EXPECT_EQ(info->methodInfos()->objectForKey("answer"), nullptr);

    // The root is described too and ends the chain.
    ASSERT_NE(info->superClassInfo(), nullptr);
    EXPECT_EQ(info->superClassInfo()->name(), "NSObject");
    EXPECT_EQ(info->superClassInfo()->superClassInfo(), nullptr);
}

TEST(QVClassInfoTest, ClassesWithoutDeclarationsHaveNoDictionaries) {
    auto staff = QVClassInfo::classInfoWithClass(&ClassInfoStaff::classObject());
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->propertyInfos(), nullptr);
    EXPECT_EQ(staff->ivarInfos(), nullptr);
    EXPECT_EQ(staff->methodInfos(), nullptr);
    ASSERT_NE(staff->superClassInfo(), nullptr);
    EXPECT_NE(staff->superClassInfo()->propertyInfos(), nullptr);
    EXPECT_EQ(staff->superClassInfo(), QVClassInfo::classInfoWithClass(&ClassInfoUser::classObject()));
}

TEST(QVClassInfoTest, ClassesAndMetaclassesAreCachedApart) {
    const base::Class& user = ClassInfoUser::classObject();
    auto first = QVClassInfo::classInfoWithClass(&user);
    EXPECT_EQ(QVClassInfo::classInfoWithClass(&user), first);
    auto meta = QVClassInfo::classInfoWithClass(user.metaClass());
    ASSERT_NE(meta, nullptr);
    EXPECT_NE(meta, first);
    EXPECT_TRUE(meta->isMeta());
    EXPECT_EQ(meta->metaCls(), nullptr);
    EXPECT_EQ(meta->name(), "ClassInfoUser");
    EXPECT_EQ(QVClassInfo::classInfoWithClass(user.metaClass()), meta);
    ASSERT_NE(meta->methodInfos(), nullptr);
    EXPECT_NE(meta->methodInfos()->objectForKey("answer"), nullptr);
    EXPECT_EQ(meta->propertyInfos(), nullptr);
    // The root metaclass derives from the root class.
    auto rootMeta = meta->superClassInfo();
    ASSERT_NE(rootMeta, nullptr);
    EXPECT_TRUE(rootMeta->isMeta());
    ASSERT_NE(rootMeta->superClassInfo(), nullptr);
    EXPECT_FALSE(rootMeta->superClassInfo()->isMeta());
}

TEST(QVClassInfoTest, UnknownNamesAndNullClassesGiveNothing) {
    EXPECT_EQ(QVClassInfo::classInfoWithClassName("NoClassHasThisName"), nullptr);
    EXPECT_EQ(QVClassInfo::classInfoWithClass(nullptr), nullptr);
    EXPECT_EQ(QVClassInfo::create(nullptr), nullptr);
    EXPECT_EQ(QVClassIvarInfo::create(nullptr), nullptr);
    EXPECT_EQ(QVClassMethodInfo::create(nullptr), nullptr);
}

TEST(QVClassInfoTest, StaleDescriptionsAreRebuiltOnTheNextLookup) {
    const base::Class& staff = ClassInfoIntern::classObject();
    auto info = QVClassInfo::classInfoWithClass(&staff);
    ASSERT_EQ(info->methodInfos(), nullptr);
    // An exchange gives the subclass entries of its own; the description
    // keeps what it first saw until it is marked stale.
    ASSERT_TRUE(staff.exchangeInstanceMethods("count", "greet:"));
    EXPECT_EQ(QVClassInfo::classInfoWithClass(&staff)->methodInfos(), nullptr);
    info->setNeedUpdate();
    auto rebuilt = QVClassInfo::classInfoWithClass(&staff);
    EXPECT_EQ(rebuilt, info);
    EXPECT_FALSE(rebuilt->needUpdate());
    ASSERT_NE(rebuilt->methodInfos(), nullptr);
    EXPECT_EQ(rebuilt->methodInfos()->count(), 2u);
    EXPECT_TRUE(staff.exchangeInstanceMethods("count", "greet:")); // restore
}

TEST(QVClassInfoTest, ManyThreadsAgreeOnOneDescription) {
    const base::Class* cls = base::Class::named("NSMutableDictionary");
    std::vector<std::shared_ptr<QVClassInfo>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, cls, i] { seen[i] = QVClassInfo::classInfoWithClass(cls); });
    }
    for (auto& thread : threads) thread.join();
    auto settled = QVClassInfo::classInfoWithClass(cls);
    for (const auto& info : seen) {
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name(), "NSMutableDictionary");
    }
    EXPECT_EQ(QVClassInfo::classInfoWithClass(cls), settled);
    EXPECT_EQ(settled->superClassInfo()->name(), "NSDictionary");
}

} // namespace
