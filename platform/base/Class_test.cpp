#include "platform/base/Class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/base/Block.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DecimalNumber.h"
#include "platform/base/Ivar.h"
#include "platform/base/Method.h"
#include "platform/base/Property.h"
#include "platform/base/URL.h"
#include "platform/base/Values.h"

namespace {

enum class Mood : std::int16_t { Calm = 1, Loud = 2 };

class ClassTestUser : public base::Object {
    QV_CLASS(ClassTestUser, base::Object)
    std::shared_ptr<base::String> nickname;
};

class ClassTestRoom : public base::Object {
    QV_CLASS(ClassTestRoom, base::Object)
    std::int64_t roomId = 0;
    bool isLiving = false;
    std::int8_t level = 0;
    std::uint8_t grade = 0;
    std::int16_t rank = 0;
    std::uint16_t seats = 0;
    std::int32_t count = 0;
    std::uint32_t flags = 0;
    std::uint64_t total = 0;
    float ratio = 0;
    double score = 0;
    long double precise = 0;
    Mood mood = Mood::Calm;
    std::shared_ptr<base::String> title;
    std::shared_ptr<base::MutableString> note;
    std::shared_ptr<base::Number> hot;
    std::shared_ptr<base::DecimalNumber> price;
    std::shared_ptr<base::Array> tags;
    std::shared_ptr<base::MutableDictionary> extras;
    std::shared_ptr<base::Date> createdAt;
    std::shared_ptr<base::URL> cover;
    std::shared_ptr<ClassTestUser> user;
    std::weak_ptr<ClassTestUser> owner;
    std::shared_ptr<base::Object> anything;
    std::shared_ptr<base::Object> delegate;
    std::function<void(int)> onTap;
    base::Range range;
    const base::Class* kind = nullptr;
    base::Selector action;
    void* context = nullptr;
    const char* label = nullptr;
    std::shared_ptr<base::String> readOnlyName;
    std::shared_ptr<base::String> custom;
    std::int32_t stored = 0;

    int reloads = 0;
    void reload() { ++reloads; }
    double scaled(double factor, std::int32_t extra) const { return score * factor + extra; }
    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper() {
        return base::Dictionary::make({{"roomId", base::String::make("id")}});
    }
    static std::string classNameHook(const base::Class& cls) { return cls.name(); }
};

class ClassTestSubRoom : public ClassTestRoom {
    QV_CLASS(ClassTestSubRoom, ClassTestRoom)
    std::shared_ptr<base::String> subtitle;
    std::int64_t roomId = 0; // shadows the base's property of the same name
};

class ClassTestEmptySub : public ClassTestRoom {
    QV_CLASS(ClassTestEmptySub, ClassTestRoom)
};

// Mutable collections can be subclassed and registered under a name of their own.
class ClassTestLockedArray : public base::MutableArray {
    QV_CLASS(ClassTestLockedArray, base::MutableArray)
    void addObject(base::ObjectPtr object) override {
        ++added;
        MutableArray::addObject(std::move(object));
    }
    int added = 0;
};

class ClassTestAbstract : public base::Object {
    QV_CLASS(ClassTestAbstract, base::Object)
    explicit ClassTestAbstract(int value) : value(value) {}
    int value;
};

QV_REGISTER_CLASS(ClassTestUser, QV_PROPERTY(nickname))
QV_REGISTER_CLASS(ClassTestRoom,
                  QV_PROPERTY(roomId),
                  QV_PROPERTY(isLiving, base::attr::getter("isLiving")),
                  QV_PROPERTY(level),
                  QV_PROPERTY(grade),
                  QV_PROPERTY(rank),
                  QV_PROPERTY(seats),
                  QV_PROPERTY(count),
                  QV_PROPERTY(flags),
                  QV_PROPERTY(total),
                  QV_PROPERTY(ratio),
                  QV_PROPERTY(score),
                  QV_PROPERTY(precise),
                  QV_PROPERTY(mood),
                  QV_PROPERTY(title, base::attr::copy),
                  QV_PROPERTY(note),
                  QV_PROPERTY(hot),
                  QV_PROPERTY(price),
                  QV_PROPERTY(tags),
                  QV_PROPERTY(extras),
                  QV_PROPERTY(createdAt),
                  QV_PROPERTY(cover),
                  QV_PROPERTY(user),
                  QV_PROPERTY(owner),
                  QV_PROPERTY(anything),
                  QV_PROPERTY(delegate, base::attr::protocol("ClassTestDelegate"), base::attr::assign),
                  QV_PROPERTY(onTap),
                  QV_PROPERTY(range),
                  QV_PROPERTY(kind),
                  QV_PROPERTY(action),
                  QV_PROPERTY(context),
                  QV_PROPERTY(label),
                  QV_PROPERTY(readOnlyName, base::attr::readonly),
                  QV_PROPERTY(custom, base::attr::getter("customName"), base::attr::setter("putCustom:"),
                              base::attr::atomic, base::attr::dynamic),
                  QV_PROPERTY(stored, base::attr::ivar("storage")),
                  QV_METHOD(reload),
                  QV_METHOD_AS(scaled, "scaledBy:plus:"),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_CLASS_METHOD(classNameHook))
QV_REGISTER_CLASS(ClassTestSubRoom, QV_PROPERTY(subtitle), QV_PROPERTY(roomId))
QV_REGISTER_CLASS(ClassTestEmptySub)
QV_REGISTER_CLASS(ClassTestAbstract, QV_PROPERTY(value))
QV_REGISTER_CLASS(ClassTestLockedArray)

// Touched by one case each: their records are first built by a lookup by name.
class ClassTestLazyBase : public base::Object {
    QV_CLASS(ClassTestLazyBase, base::Object)
    std::int32_t depth = 0;
};
class ClassTestLazySub : public ClassTestLazyBase {
    QV_CLASS(ClassTestLazySub, ClassTestLazyBase)
    std::shared_ptr<base::String> label;
};
class ClassTestListedOnly : public base::Object {
    QV_CLASS(ClassTestListedOnly, base::Object)
};
QV_REGISTER_CLASS(ClassTestLazyBase, QV_PROPERTY(depth))
QV_REGISTER_CLASS(ClassTestLazySub, QV_PROPERTY(label))
QV_REGISTER_CLASS(ClassTestListedOnly)

using base::Class;

TEST(ClassTest, ClassesAreFoundByNameOnce) {
    const Class* room = Class::named("ClassTestRoom");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room, &ClassTestRoom::classObject());
    EXPECT_EQ(room->name(), "ClassTestRoom");
    EXPECT_EQ(room->superclass(), &base::Object::classObject());
    EXPECT_EQ(Class::named("ClassTestSubRoom")->superclass(), room);
    EXPECT_EQ(Class::named("NoSuchClassAnywhere"), nullptr);
    EXPECT_EQ(Class::named(""), nullptr);
    EXPECT_EQ(base::Object::classObject().name(), "NSObject");
    EXPECT_EQ(base::Object::classObject().superclass(), nullptr);
}

TEST(ClassTest, AClassFirstLookedUpByNameOnSeveralThreadsIsBuiltOnce) {
    constexpr int kThreads = 6;
    std::vector<const Class*> subs(kThreads), bases(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&subs, &bases, i] {
            // Half start from the subclass (which builds its superclass), half from the superclass.
            if (i % 2 == 0) subs[i] = Class::named("ClassTestLazySub");
            bases[i] = Class::named("ClassTestLazyBase");
            if (i % 2 != 0) subs[i] = Class::named("ClassTestLazySub");
        });
    }
    for (auto& thread : threads) thread.join();
    const Class* sub = &ClassTestLazySub::classObject();
    const Class* lazyBase = &ClassTestLazyBase::classObject();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(subs[i], sub) << i;
        EXPECT_EQ(bases[i], lazyBase) << i;
    }
    EXPECT_EQ(sub->superclass(), lazyBase);
    EXPECT_NE(sub->ownPropertyNamed("label"), nullptr);
    EXPECT_NE(sub->propertyNamed("depth"), nullptr);
    EXPECT_TRUE(std::make_shared<ClassTestLazySub>()->respondsToSelector("setDepth:"));
}

TEST(ClassTest, TheListOfClassesHoldsClassesNothingHasUsedYet) {
    auto all = Class::allClasses();
    auto listed = std::find_if(all.begin(), all.end(), [](const Class* cls) { return cls->name() == "ClassTestListedOnly"; });
    ASSERT_NE(listed, all.end());
    EXPECT_EQ(*listed, &ClassTestListedOnly::classObject());
    EXPECT_EQ(Class::named("ClassTestListedOnly"), *listed);
    EXPECT_EQ(std::count(all.begin(), all.end(), &base::Object::classObject()), 1);
}

TEST(ClassTest, ObjectsReportTheirDynamicClass) {
    auto sub = std::make_shared<ClassTestSubRoom>();
    const base::Object& asObject = *sub;
    EXPECT_EQ(&asObject.objectClass(), &ClassTestSubRoom::classObject());
    EXPECT_EQ(asObject.className(), "ClassTestSubRoom");
    EXPECT_TRUE(asObject.isKindOfClass(ClassTestRoom::classObject()));
    EXPECT_TRUE(asObject.isKindOfClass(base::Object::classObject()));
    EXPECT_FALSE(asObject.isMemberOfClass(ClassTestRoom::classObject()));
    EXPECT_TRUE(asObject.isMemberOfClass(ClassTestSubRoom::classObject()));
    EXPECT_FALSE(asObject.isKindOfClass(ClassTestUser::classObject()));
}

// The value classes, under the names the model layer tests them by, with the
// hierarchy it relies on.
TEST(ClassTest, ValueClassesFormTheExpectedHierarchy) {
    struct Case {
        base::ObjectPtr value;
        const char* className;
        std::vector<const char*> kindOf;
        std::vector<const char*> notKindOf;
    };
    const std::vector<Case> cases = {
        {base::String::make("a"), "NSString", {"NSString", "NSObject"}, {"NSMutableString", "NSNumber"}},
        {base::MutableString::make("a"), "NSMutableString", {"NSMutableString", "NSString"}, {"NSData"}},
        {base::Number::make(1), "NSNumber", {"NSNumber", "NSValue"}, {"NSDecimalNumber", "NSString"}},
        {base::DecimalNumber::fromString("1.5"), "NSDecimalNumber", {"NSDecimalNumber", "NSNumber", "NSValue"}, {}},
        {base::Value::make(base::Range{1, 2}), "NSValue", {"NSValue"}, {"NSNumber"}},
        {base::Data::make(std::string_view("x")), "NSData", {"NSData"}, {"NSMutableData"}},
        {base::MutableData::make(std::string_view("x")), "NSMutableData", {"NSMutableData", "NSData"}, {}},
        {base::Date::make(0), "NSDate", {"NSDate"}, {"NSNumber"}},
        {base::URL::URLWithString("http://a/b"), "NSURL", {"NSURL"}, {"NSString"}},
        {base::Array::make(), "NSArray", {"NSArray"}, {"NSMutableArray"}},
        {base::MutableArray::make(), "NSMutableArray", {"NSMutableArray", "NSArray"}, {"NSSet"}},
        {base::Dictionary::make(), "NSDictionary", {"NSDictionary"}, {"NSMutableDictionary"}},
        {base::MutableDictionary::make(), "NSMutableDictionary", {"NSMutableDictionary", "NSDictionary"}, {}},
        {base::Set::make(), "NSSet", {"NSSet"}, {"NSMutableSet", "NSArray"}},
        {base::MutableSet::make(), "NSMutableSet", {"NSMutableSet", "NSSet"}, {}},
        {base::Null::null(), "NSNull", {"NSNull", "NSObject"}, {"NSString"}},
        {base::Block::make(std::function<void()>([] {})), "NSBlock", {"NSBlock"}, {"NSValue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        ASSERT_NE(c.value, nullptr);
        EXPECT_EQ(c.value->className(), c.className);
        for (const char* name : c.kindOf) {
            const Class* cls = Class::named(name);
            ASSERT_NE(cls, nullptr) << name;
            EXPECT_TRUE(c.value->isKindOfClass(*cls)) << name;
        }
        for (const char* name : c.notKindOf) {
            EXPECT_FALSE(c.value->isKindOfClass(*Class::named(name))) << name;
        }
    }
}

// Declared properties in declaration order, with the attribute texts a
// phone runtime would report for the same declarations.
TEST(ClassTest, PropertiesKeepDeclarationOrderAndAttributeTexts) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"roomId", "Tq,N,V_roomId"},
        {"isLiving", "TB,N,GisLiving,V_isLiving"},
        {"level", "Tc,N,V_level"},
        {"grade", "TC,N,V_grade"},
        {"rank", "Ts,N,V_rank"},
        {"seats", "TS,N,V_seats"},
        {"count", "Ti,N,V_count"},
        {"flags", "TI,N,V_flags"},
        {"total", "TQ,N,V_total"},
        {"ratio", "Tf,N,V_ratio"},
        {"score", "Td,N,V_score"},
        {"precise", "TD,N,V_precise"},
        {"mood", "Ts,N,V_mood"},
        {"title", "T@\"NSString\",C,N,V_title"},
        {"note", "T@\"NSMutableString\",&,N,V_note"},
        {"hot", "T@\"NSNumber\",&,N,V_hot"},
        {"price", "T@\"NSDecimalNumber\",&,N,V_price"},
        {"tags", "T@\"NSArray\",&,N,V_tags"},
        {"extras", "T@\"NSMutableDictionary\",&,N,V_extras"},
        {"createdAt", "T@\"NSDate\",&,N,V_createdAt"},
        {"cover", "T@\"NSURL\",&,N,V_cover"},
        {"user", "T@\"ClassTestUser\",&,N,V_user"},
        {"owner", "T@\"ClassTestUser\",W,N,V_owner"},
        {"anything", "T@,&,N,V_anything"},
        {"delegate", "T@\"<ClassTestDelegate>\",N,V_delegate"},
        {"onTap", "T@?,C,N,V_onTap"},
        {"range", "T{_NSRange=QQ},N,V_range"},
        {"kind", "T#,N,V_kind"},
        {"action", "T:,N,V_action"},
        {"context", "T^v,N,V_context"},
        {"label", "T*,N,V_label"},
        {"readOnlyName", "T@\"NSString\",R,N,V_readOnlyName"},
        {"custom", "T@\"NSString\",&,D,GcustomName,SputCustom:,V_custom"},
        {"stored", "Ti,N,Vstorage"},
    };
    const auto& properties = ClassTestRoom::classObject().properties();
    ASSERT_EQ(properties.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(properties[i]->name(), expected[i].first);
        EXPECT_EQ(properties[i]->attributes(), expected[i].second);
        EXPECT_EQ(&properties[i]->owner(), &ClassTestRoom::classObject());
    }
}

TEST(ClassTest, PropertyRecordsReadTheirAttributes) {
    const Class& room = ClassTestRoom::classObject();
    const base::Property* custom = room.propertyNamed("custom");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->getterName(), "customName");
    EXPECT_EQ(custom->setterName(), "putCustom:");
    EXPECT_TRUE(custom->hasCustomGetter());
    EXPECT_FALSE(custom->isNonatomic());
    EXPECT_TRUE(custom->isDynamic());

    const base::Property* count = room.propertyNamed("count");
    EXPECT_EQ(count->getterName(), "count");
    EXPECT_EQ(count->setterName(), "setCount:");
    EXPECT_EQ(count->kind(), base::TypeKind::Int32);
    EXPECT_EQ(count->ivarName(), "_count");

    const base::Property* user = room.propertyNamed("user");
    EXPECT_EQ(user->kind(), base::TypeKind::Object);
    EXPECT_EQ(user->valueClassName(), "ClassTestUser");
    EXPECT_EQ(user->valueClass(), &ClassTestUser::classObject());
    EXPECT_TRUE(user->isStrong());
    EXPECT_TRUE(room.propertyNamed("owner")->isWeak());
    EXPECT_TRUE(room.propertyNamed("title")->isCopy());
    EXPECT_EQ(room.propertyNamed("anything")->valueClass(), nullptr);
    EXPECT_EQ(room.propertyNamed("delegate")->valueClass(), nullptr); // a protocol names no class
    EXPECT_EQ(room.propertyNamed("onTap")->kind(), base::TypeKind::Block);
    EXPECT_EQ(room.propertyNamed("range")->kind(), base::TypeKind::Struct);
    EXPECT_TRUE(room.propertyNamed("readOnlyName")->isReadOnly());
}

TEST(ClassTest, SubclassesListOnlyTheirOwnPropertiesAndFindInheritedOnes) {
    const Class& sub = ClassTestSubRoom::classObject();
    ASSERT_EQ(sub.properties().size(), 2u);
    EXPECT_EQ(sub.properties()[0]->name(), "subtitle");
    EXPECT_TRUE(ClassTestEmptySub::classObject().properties().empty());
    EXPECT_EQ(sub.propertyNamed("title"), ClassTestRoom::classObject().propertyNamed("title"));
    // The nearest declaration wins.
    EXPECT_EQ(&sub.propertyNamed("roomId")->owner(), &sub);
    EXPECT_EQ(sub.ownPropertyNamed("title"), nullptr);
}

TEST(ClassTest, IvarsGiveNameOffsetAndEncoding) {
    const Class& room = ClassTestRoom::classObject();
    const base::Ivar* roomId = room.ivarNamed("_roomId");
    ASSERT_NE(roomId, nullptr);
    EXPECT_EQ(roomId->typeEncoding(), "q");
    ClassTestRoom instance;
    auto* base = reinterpret_cast<const char*>(static_cast<const base::Object*>(&instance));
    EXPECT_EQ(roomId->offset(), reinterpret_cast<const char*>(&instance.roomId) - base);
    EXPECT_EQ(room.ivarNamed("storage")->offset(), reinterpret_cast<const char*>(&instance.stored) - base);
    EXPECT_EQ(room.ivarNamed("_stored"), nullptr);
    EXPECT_EQ(room.ivars().size(), room.properties().size());
}

TEST(ClassTest, MethodsCarrySelectorsAndEncodings) {
    const Class& room = ClassTestRoom::classObject();
    const base::Method* scaled = room.instanceMethod("scaledBy:plus:");
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->typeEncoding(), "d32@0:8d16i24");
    EXPECT_EQ(scaled->returnTypeEncoding(), "d");
    EXPECT_EQ(scaled->argumentTypeEncodings(), (std::vector<std::string>{"@", ":", "d", "i"}));
    EXPECT_EQ(room.instanceMethod("reload")->typeEncoding(), "v16@0:8");

    // The property accessors are methods too; read-only properties have no setter.
    EXPECT_EQ(room.instanceMethod("setTitle:")->typeEncoding(), "v24@0:8@16");
    EXPECT_EQ(room.instanceMethod("title")->returnTypeEncoding(), "@");
    EXPECT_EQ(room.instanceMethod("range")->typeEncoding(), "{_NSRange=QQ}16@0:8");
    EXPECT_NE(room.instanceMethod("isLiving"), nullptr);
    EXPECT_NE(room.instanceMethod("putCustom:"), nullptr);
    EXPECT_EQ(room.instanceMethod("setCustom:"), nullptr);
    EXPECT_NE(room.instanceMethod("readOnlyName"), nullptr);
    EXPECT_EQ(room.instanceMethod("setReadOnlyName:"), nullptr);
}

TEST(ClassTest, RespondsToSelectorForInstancesAndClasses) {
    auto sub = std::make_shared<ClassTestSubRoom>();
    EXPECT_TRUE(sub->respondsToSelector("reload"));           // inherited
    EXPECT_TRUE(sub->respondsToSelector("setSubtitle:"));
    EXPECT_TRUE(sub->respondsToSelector("description"));      // from the root
    EXPECT_FALSE(sub->respondsToSelector("modelCustomPropertyMapper")); // a class method
    EXPECT_FALSE(sub->respondsToSelector("fly"));

    const Class& subClass = ClassTestSubRoom::classObject();
    EXPECT_TRUE(subClass.classRespondsToSelector("modelCustomPropertyMapper"));
    EXPECT_FALSE(subClass.classRespondsToSelector("reload"));
    EXPECT_TRUE(subClass.respondsToSelector("modelCustomPropertyMapper")); // the class as an object
    EXPECT_FALSE(base::Object::classObject().classRespondsToSelector("modelCustomPropertyMapper"));
}

TEST(ClassTest, MetaclassesAreSeparateRecords) {
    const Class& room = ClassTestRoom::classObject();
    const Class* meta = room.metaClass();
    ASSERT_NE(meta, nullptr);
    EXPECT_NE(meta, &room);
    EXPECT_TRUE(meta->isMetaClass());
    EXPECT_FALSE(room.isMetaClass());
    EXPECT_EQ(meta->name(), "ClassTestRoom");
    EXPECT_EQ(&meta->instanceClass(), &room);
    EXPECT_EQ(meta->superclass(), base::Object::classObject().metaClass());
    // The root's metaclass derives from the root class, as on the phone platform.
    EXPECT_EQ(base::Object::classObject().metaClass()->superclass(), &base::Object::classObject());
    EXPECT_EQ(&room.objectClass(), meta);
    EXPECT_EQ(Class::named("ClassTestRoom"), &room); // lookups find classes, never metaclasses
    EXPECT_NE(meta->instanceMethod("modelCustomPropertyMapper"), nullptr);
    EXPECT_TRUE(meta->properties().empty());
}

TEST(ClassTest, ValueClassesCanBeSubclassed) {
    auto array = std::make_shared<ClassTestLockedArray>();
    array->addObject(base::Number::make(1));
    EXPECT_EQ(array->added, 1);
    EXPECT_EQ(array->className(), "ClassTestLockedArray");
    EXPECT_TRUE(array->isKindOfClass(*Class::named("NSMutableArray")));
    EXPECT_TRUE(array->isKindOfClass(*Class::named("NSArray")));
    EXPECT_EQ(ClassTestLockedArray::classObject().superclass(), Class::named("NSMutableArray"));
    auto made = std::dynamic_pointer_cast<ClassTestLockedArray>(ClassTestLockedArray::classObject().createInstance());
    ASSERT_NE(made, nullptr);
}

TEST(ClassTest, InstancesComeFromTheDefaultConstructor) {
    base::ObjectPtr room = ClassTestSubRoom::classObject().createInstance();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->isMemberOfClass(ClassTestSubRoom::classObject()));
    EXPECT_FALSE(ClassTestAbstract::classObject().canCreateInstance());
    EXPECT_EQ(ClassTestAbstract::classObject().createInstance(), nullptr);
    EXPECT_NE(Class::named("NSMutableArray")->createInstance(), nullptr);
    EXPECT_EQ(Class::named("NSNumber")->createInstance(), nullptr);
}

TEST(ClassTest, ClassesAreObjectsThatCanBeStoredAndCompared) {
    const Class& room = ClassTestRoom::classObject();
    auto dictionary = base::Dictionary::make({{"room", room.self()}});
    auto stored = dictionary->objectForKeyAs<Class>("room");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored.get(), &room);
    EXPECT_EQ(room.description(), "ClassTestRoom");
}

} // namespace
