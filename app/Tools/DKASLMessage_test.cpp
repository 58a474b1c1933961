#include "app/Tools/DKASLMessage.h"

#include <gtest/gtest.h>

#include "platform/base/Class.h"
#include "platform/base/Date.h"
#include "platform/base/String.h"

namespace {

TEST(DKASLMessageTest, ReadsTheRecordKeys) {
    auto message = DKASLMessage::messageFromASLMessage({{"Time", "1700000000"},
                                                        {"TimeNanoSec", "250000000"},
                                                        {"Sender", "quenvar"},
                                                        {"Message", "started"},
                                                        {"ASLMessageID", "-42"}});
    ASSERT_NE(message->date, nullptr);
    EXPECT_DOUBLE_EQ(message->date->timeIntervalSince1970(), 1700000000.25);
    EXPECT_EQ(message->sender->utf8(), "quenvar");
    EXPECT_EQ(message->messageText->utf8(), "started");
    EXPECT_EQ(message->messageID, -42);
}

TEST(DKASLMessageTest, MissingKeysLeaveTheirPropertiesUnset) {
    auto message = DKASLMessage::messageFromASLMessage({{"TimeNanoSec", "5"}, {"ASLMessageID", "not a number"}});
    EXPECT_EQ(message->date, nullptr);
    EXPECT_EQ(message->sender, nullptr);
    EXPECT_EQ(message->messageText, nullptr);
    EXPECT_EQ(message->messageID, 0);

    auto whole = DKASLMessage::messageFromASLMessage({{"Time", "60"}});
    ASSERT_NE(whole->date, nullptr);
    EXPECT_DOUBLE_EQ(whole->date->timeIntervalSince1970(), 60);
}

TEST(DKASLMessageTest, EqualByIdentifier) {
    auto first = DKASLMessage::messageFromASLMessage({{"ASLMessageID", "7"}, {"Message", "a"}});
    auto second = DKASLMessage::messageFromASLMessage({{"ASLMessageID", "7"}, {"Message", "b"}});
    auto other = DKASLMessage::messageFromASLMessage({{"ASLMessageID", "8"}});
    EXPECT_TRUE(first->isEqual(*second));
    EXPECT_EQ(first->hash(), 7u);
    EXPECT_FALSE(first->isEqual(*other));
    EXPECT_FALSE(first->isEqual(*base::String::make("7")));
}

TEST(DKASLMessageTest, PropertiesAreRegistered) {
    const base::Class& cls = DKASLMessage::classObject();
    for (const char* name : {"date", "sender", "messageText", "messageID"})
        EXPECT_NE(cls.propertyNamed(name), nullptr) << name;
}

} // namespace
