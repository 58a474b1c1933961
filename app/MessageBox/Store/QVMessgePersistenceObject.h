#pragma once
// The stored message-centre messages: one table per message type, all with
// the same columns, in the user's message.sqlit; and the registry that maps a
// type number to its class. Ids of one type grow with time; every cursor,
// order and cap of the message services relies on that.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVPersistenceObjectMateInfo.h"
#include "platform/base/Object.h"

namespace base {
class Array;
class Dictionary;
class String;
} // namespace base

// One index on messageId, for every type table.
class QVRemindMessagePersistenceObjectMateInfo : public QVPersistenceObjectMateInfo {
    QV_CLASS(QVRemindMessagePersistenceObjectMateInfo, QVPersistenceObjectMateInfo)
public:
    static std::shared_ptr<base::Array> indices();
};

class QVMessgePersistenceObject : public base::Object {
    QV_CLASS(QVMessgePersistenceObject, base::Object)
public:
    std::int64_t messageId = 0;                   // "id"
    std::int64_t timeStamp = 0;                   // "ct", 0 when absent
    std::shared_ptr<base::String> content;        // the whole item as compact JSON
    std::int64_t isReaded = 0;                    // 0 unread, 1 read
    std::shared_ptr<base::String> messageDetail;  // content.c, "" when missing

    // Registry: the decimal text of a type number to its class.
    static void registClass(const base::Class& cls, std::uint64_t type);
    static const base::Class* classForMsgType(std::uint64_t type);
    static std::map<std::string, const base::Class*> classDic();

    // Model mapper hooks: only the id and the time are read by key; the rest
    // is filled from the whole item.
    static std::shared_ptr<base::Array> modelPropertyWhitelist();
    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
    static const base::Class* persistenceMateInfoClass();

    std::string messageDetailText() const;
    std::string contentText() const;
};

// The six registered types (6 is not used).
class QVGiftRemindMessagePObject : public QVMessgePersistenceObject {  // 1
    QV_CLASS(QVGiftRemindMessagePObject, QVMessgePersistenceObject)
};
class QVAchievementRewardMessagePObject : public QVMessgePersistenceObject {  // 2
    QV_CLASS(QVAchievementRewardMessagePObject, QVMessgePersistenceObject)
};
class QVSystemNotifyMessagePObject : public QVMessgePersistenceObject {  // 3
    QV_CLASS(QVSystemNotifyMessagePObject, QVMessgePersistenceObject)
};
class QVServiceRemindMessagePObject : public QVMessgePersistenceObject {  // 4
    QV_CLASS(QVServiceRemindMessagePObject, QVMessgePersistenceObject)
};
class QVAnchorRelatedMessagePObject : public QVMessgePersistenceObject {  // 5
    QV_CLASS(QVAnchorRelatedMessagePObject, QVMessgePersistenceObject)
};
class QVDynamicReportPersistenceObject : public QVMessgePersistenceObject {  // 7
    QV_CLASS(QVDynamicReportPersistenceObject, QVMessgePersistenceObject)
};

// The fans-wall activity messages, in dynamicMessage.sqlit.
class QVDynamicMessagePersistenceObjectMateInfo : public QVPersistenceObjectMateInfo {
    QV_CLASS(QVDynamicMessagePersistenceObjectMateInfo, QVPersistenceObjectMateInfo)
public:
    static std::shared_ptr<base::Array> indices();
};

class QVDynamicMessagePersistenceObject : public base::Object {
    QV_CLASS(QVDynamicMessagePersistenceObject, base::Object)
public:
    std::shared_ptr<base::String> content;  // the whole item as compact JSON
    std::shared_ptr<base::String> fid;      // never filled
    std::int64_t messageId = 0;             // "id"
    std::int64_t isReaded = 0;
    std::shared_ptr<base::String> uid;      // never filled
    bool hasMore = false;                   // older messages exist below this one (oldest row)

    static std::shared_ptr<base::Array> modelPropertyWhitelist();
    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
    static const base::Class* persistenceMateInfoClass();

    std::string contentText() const;
};

// One row of the message tab: at most one per session type.
class QVMessageSessionPersistenceObject : public base::Object {
    QV_CLASS(QVMessageSessionPersistenceObject, base::Object)
public:
    static constexpr std::uint64_t kDynamicSessionType = 99999;

    std::uint64_t sessionType = 0;
    std::int64_t lastMsgId = 0;
    std::int64_t unReadCount = 0;
    std::uint64_t remindType = 0;  // 1 counts into the tab's number, 2 only lights its dot
    std::shared_ptr<base::String> title;
    std::shared_ptr<base::String> contentDetail;
    std::int64_t timestamp = 0;

    // Sets the type and its remind kind: 1 for 1, 4 and 99999, else 2.
    void setSessionType(std::uint64_t type);
    void setRemindType(std::uint64_t type) { remindType = type; }
    static std::uint64_t remindTypeForSessionType(std::uint64_t type);
    std::string contentDetailText() const;
};

// Maps a pulled list of items to messages of `cls` (a type class or the
// dynamic class); items that are not objects, or whose id is not a positive
// whole number, are left out.
std::vector<std::shared_ptr<QVMessgePersistenceObject>> mapRemindMessages(const base::Class& cls,
                                                                          const base::ObjectPtr& items);
std::vector<std::shared_ptr<QVDynamicMessagePersistenceObject>> mapDynamicMessages(const base::ObjectPtr& items);
