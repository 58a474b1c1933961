#include "app/AppBox/Persistence/QVPersistenceObjectProperty.h"

#include <gtest/gtest.h>

#include "app/AppBox/Persistence/QVPersistence.h"
#include "app/AppBox/Persistence/testing/PersistenceTestModels.h"
#include "platform/base/Class.h"

namespace {

std::vector<std::string> columnsOf(const QVPersistenceObjectProperty& mapping) {
    std::vector<std::string> columns;
    for (const auto& pair : mapping.propColumnPairs()) columns.push_back(pair->columnName() + " " + pair->columnType());
    return columns;
}

TEST(QVPersistenceObjectPropertyTest, ColumnTypeOfEveryTypeCode) {
    struct Case {
        const char* propType;
        std::optional<std::string> columnType;
    };
    const Case cases[] = {
        {"c", "INTEGER"}, {"i", "INTEGER"}, {"s", "INTEGER"}, {"l", "INTEGER"}, {"q", "INTEGER"},
        {"C", "INTEGER"}, {"I", "INTEGER"}, {"S", "INTEGER"}, {"L", "INTEGER"}, {"Q", "INTEGER"},
        {"B", "INTEGER"}, {"f", "REAL"}, {"d", "REAL"},
        {"@\"NSNumber\"", "REAL"},
        {"@\"NSDecimalNumber\"", "blob"},       // only the exact number class is REAL
        {"@\"NSString\"", "TEXT"},
        {"@\"NSMutableString\"", "blob"},       // only the exact string class is TEXT
        {"@\"NSData\"", "blob"},
        {"@\"NSArray\"", "blob"}, {"@\"NSDictionary\"", "blob"}, {"@\"NSDate\"", "blob"},
        {"@\"QVTestPublishItem\"", "blob"},     // a model class
        {"@\"QVNoSuchClass\"", std::nullopt},
        {"@\"<SomeProtocol>\"", std::nullopt},
        {"{_NSRange=QQ}", std::nullopt}, {"^v", std::nullopt}, {":", std::nullopt}, {"#", std::nullopt},
        {"D", std::nullopt}, {"*", std::nullopt}, {"", std::nullopt},
        {"@\"", std::nullopt}, {"@?", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.propType);
        EXPECT_EQ(QVPersistenceObjectProperty::columnType4PropType(c.propType), c.columnType);
    }
}

TEST(QVPersistenceObjectPropertyTest, MapsStorablePropertiesInDeclarationOrder) {
    auto mapping = QVPersistenceObjectProperty::mappingForClass(QVTestAllKinds::classObject());
    // The structure, the untyped object, the block and the read-only number are left out.
    const std::vector<std::string> expected = {
        "tiny INTEGER", "small INTEGER", "medium INTEGER", "large INTEGER", "utiny INTEGER",
        "umedium INTEGER", "ularge INTEGER", "flag INTEGER", "ratio REAL", "precise REAL",
        "boxed REAL", "name TEXT", "draft blob", "raw blob", "list blob", "info blob", "when blob", "item blob",
    };
    EXPECT_EQ(columnsOf(*mapping), expected);
    EXPECT_EQ(mapping->propColumnPairs()[0]->propType(), "c");
    EXPECT_EQ(mapping->propColumnPairs()[11]->propType(), "@\"NSString\"");
}

TEST(QVPersistenceObjectPropertyTest, BuildsTheStatementsOfAPublishItem) {
    auto mapping = QVPersistenceObjectProperty::mappingForClass(QVTestPublishItem::classObject());
    EXPECT_EQ(mapping->className(), "QVTestPublishItem");
    EXPECT_EQ(mapping->tableName(), "test_publish_item");
    EXPECT_EQ(mapping->persistenceClass(), &QVTestPublishItem::classObject());
    EXPECT_EQ(mapping->mateInfoClass(), &QVPersistenceObjectMateInfo::classObject());
    EXPECT_EQ(mapping->updateSql(),
              "UPDATE test_publish_item set timestamp = ?,status = ?,fail_count = ?,group_id = ?,text = ?,"
              "publish_id = ?,images = ? WHERE pk = ?");
    EXPECT_EQ(mapping->insertSql(),
              "INSERT INTO test_publish_item(pk,timestamp,status,fail_count,group_id,text,publish_id,images) "
              "VALUES(? ,?,?,?,?,?,?,?)");
    const std::string description = mapping->description();
    for (const char* part : {",persistanceClass:QVTestPublishItem", ",className:QVTestPublishItem",
                             ",tableName:test_publish_item", ",updateSql:UPDATE", ",insertSql:INSERT",
                             ",propColumnPairs:",
                             ",propName:failCount,propType:i,columnName:fail_count,columnType:INTEGER"})
        EXPECT_NE(description.find(part), std::string::npos) << part;
}

TEST(QVPersistenceObjectPropertyTest, SubclassesKeepTheirAncestorsColumnsUnderTheirOwnTable) {
    auto base = QVPersistenceObjectProperty::mappingForClass(QVTestMessgePObject::classObject());
    auto gift = QVPersistenceObjectProperty::mappingForClass(QVTestGiftRemindMessagePObject::classObject());
    EXPECT_EQ(gift->tableName(), "test_gift_remind_message_p_object");
    EXPECT_EQ(columnsOf(*gift), columnsOf(*base));
    EXPECT_EQ(columnsOf(*gift), (std::vector<std::string>{"message_id INTEGER", "time_stamp INTEGER", "content TEXT",
                                                          "is_readed INTEGER", "message_detail TEXT"}));
    // Hints are inherited through the class hook.
    EXPECT_EQ(gift->mateInfoClass(), &QVTestMessageMateInfo::classObject());
}

TEST(QVPersistenceObjectPropertyTest, TransientPropertiesOfTheMappedClassAreLeftOutEvenWhenInherited) {
    auto quiet = QVPersistenceObjectProperty::mappingForClass(QVTestQuietMessage::classObject());
    EXPECT_EQ(columnsOf(*quiet), (std::vector<std::string>{"message_id INTEGER", "time_stamp INTEGER", "content TEXT",
                                                           "is_readed INTEGER", "session_type INTEGER"}));
    // The superclass's own mapping still has it.
    auto base = QVPersistenceObjectProperty::mappingForClass(QVTestMessgePObject::classObject());
    EXPECT_EQ(base->propColumnPairs().back()->columnName(), "message_detail");
}

TEST(QVPersistenceObjectPropertyTest, AClassWithoutThePrefixKeepsItsFirstLetter) {
    auto mapping = QVPersistenceObjectProperty::mappingForClass(PlainItem::classObject());
    EXPECT_EQ(mapping->tableName(), "plain_item");
    EXPECT_EQ(mapping->insertSql(), "INSERT INTO plain_item(pk,title) VALUES(? ,?)");
}

TEST(QVPersistenceObjectPropertyTest, ColumnNamesAreStoredLowerCased) {
    auto mapping = QVPersistenceObjectProperty::mappingForClass(PlainItem::classObject());
    auto pair = mapping->propColumnPairs().front();
    pair->setColumnName("Mixed_Case");
    EXPECT_EQ(pair->columnName(), "mixed_case");
}

TEST(QVPersistenceObjectPropertyTest, TypeCodeIsTheFirstAttributeWithoutItsT) {
    const auto& cls = QVTestAllKinds::classObject();
    EXPECT_EQ(QVPersistenceObjectProperty::getPropertyType(*cls.propertyNamed("name")), "@\"NSString\"");
    EXPECT_EQ(QVPersistenceObjectProperty::getPropertyType(*cls.propertyNamed("large")), "q");
    EXPECT_EQ(QVPersistenceObjectProperty::getPropertyName(*cls.propertyNamed("large")), "large");
    EXPECT_NE(QVPersistenceObjectProperty::getPropertyAttrs(*cls.propertyNamed("computed")).find(",R,"),
              std::string::npos);
}

} // namespace
