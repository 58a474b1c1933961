#include "app/AppBox/Persistence/QVPersistenceUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(QVPersistenceUtilTest, NamesBecomeSnakeCaseWithoutTheQVPrefix) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"QVPublishItem", "publish_item"},
        {"QVMessageSessionPersistenceObject", "message_session_persistence_object"},
        {"QVGiftRemindMessagePObject", "gift_remind_message_p_object"},
        {"QVDynamicMessagePersistenceObject", "dynamic_message_persistence_object"},
        {"messageId", "message_id"},
        {"isReaded", "is_readed"},
        {"unReadCount", "un_read_count"},
        {"timeStamp", "time_stamp"},
        {"timestamp", "timestamp"},
        {"Item", "item"},                 // no prefix: the first letter stays, without "_"
        {"QVURLItem", "u_r_l_item"},      // runs of capitals split letter by letter
        {"url2", "url_2"},                // digits count as capitals
        {"a_b", "a__b"},                  // so does "_"
        {"Qvideo", "qvideo"},             // the prefix is case-sensitive
        {"xQVy", "x_q_vy"},               // and only at the start
        {"QV", ""},
        {"", ""},
        {"名字", "名_字"},                 // characters without case count as capitals
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVPersistenceUtil::convert2DatabaseNameFrom(c.name), c.expected);
    }
}

} // namespace
