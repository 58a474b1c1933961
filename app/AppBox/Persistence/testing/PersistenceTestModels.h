#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVPersistenceObjectMateInfo.h"
#include "app/AppBox/Persistence/QVPersistenceObjectVersion.h"
#include "app/AppBox/Persistence/QVPersistenceService.h"
#include "platform/base/Array.h"
#include "platform/base/Coding.h"
#include "platform/base/Data.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableString.h"
#include "platform/base/Number.h"
#include "platform/base/Object.h"
#include "platform/base/Range.h"
#include "platform/base/String.h"

// Stored classes of the store's tests, shaped like the app's own.

class QVTestPublishItem : public base::Object, public base::Coding {
    QV_CLASS(QVTestPublishItem, base::Object)
public:
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

    std::int64_t timestamp = 0;
    std::int32_t status = 0;
    std::int32_t failCount = 0;
    std::shared_ptr<base::String> groupId;
    std::shared_ptr<base::String> text;
    std::shared_ptr<base::String> publishId;
    std::shared_ptr<base::Array> images;
};

// Index on messageId, as the message tables have.
class QVTestMessageMateInfo : public QVPersistenceObjectMateInfo {
    QV_CLASS(QVTestMessageMateInfo, QVPersistenceObjectMateInfo)
public:
    static std::shared_ptr<base::Array> indices();
};

class QVTestMessgePObject : public base::Object {
    QV_CLASS(QVTestMessgePObject, base::Object)
public:
    std::int64_t messageId = 0;
    std::int64_t timeStamp = 0;
    std::shared_ptr<base::String> content;
    bool isReaded = false;
    std::shared_ptr<base::String> messageDetail;
    static const base::Class* persistenceMateInfoClass();
};

// A message kind with no property of its own.
class QVTestGiftRemindMessagePObject : public QVTestMessgePObject {
    QV_CLASS(QVTestGiftRemindMessagePObject, QVTestMessgePObject)
};

class QVTestSessionMateInfo : public QVPersistenceObjectMateInfo {
    QV_CLASS(QVTestSessionMateInfo, QVPersistenceObjectMateInfo)
public:
    static std::shared_ptr<base::Array> transientProps();
};

// Leaves out an inherited property through its own hints.
class QVTestQuietMessage : public QVTestMessgePObject {
    QV_CLASS(QVTestQuietMessage, QVTestMessgePObject)
public:
    std::int32_t sessionType = 0;
    static const base::Class* persistenceMateInfoClass();
};

// One property of every kind the store knows, and some it leaves out.
class QVTestAllKinds : public base::Object {
    QV_CLASS(QVTestAllKinds, base::Object)
public:
    std::int8_t tiny = 0;
    std::int16_t small = 0;
    std::int32_t medium = 0;
    std::int64_t large = 0;
    std::uint8_t utiny = 0;
    std::uint32_t umedium = 0;
    std::uint64_t ularge = 0;
    bool flag = false;
    float ratio = 0;
    double precise = 0;
    std::shared_ptr<base::Number> boxed;
    std::shared_ptr<base::String> name;
    std::shared_ptr<base::MutableString> draft;
    std::shared_ptr<base::Data> raw;
    std::shared_ptr<base::Array> list;
    std::shared_ptr<base::Dictionary> info;
    std::shared_ptr<base::Date> when;
    std::shared_ptr<QVTestPublishItem> item;
    base::Range span;                       // a structure: no column
    std::shared_ptr<base::Object> anything; // untyped object: left out
    std::function<void()> onDone;           // block: left out
    std::int64_t computed = 0;              // read-only: left out
};

class PlainItem : public base::Object {
    QV_CLASS(PlainItem, base::Object)
public:
    std::shared_ptr<base::String> title;
};

// A class whose table version rose to 3; its hooks record what they saw.
class QVTestVersion3 : public QVPersistenceObjectVersion {
    QV_CLASS(QVTestVersion3, QVPersistenceObjectVersion)
public:
    static std::int64_t versionCode();
    static void beginUpgradeFromVersion(std::int64_t oldVersion, const std::shared_ptr<QVPersistenceContext>& context);
    static void endUpgradeFromVersion(std::int64_t oldVersion, const std::shared_ptr<QVPersistenceContext>& context);
    static std::vector<std::string>& calls();
};

class QVTestVersionedNote : public base::Object {
    QV_CLASS(QVTestVersionedNote, base::Object)
public:
    std::shared_ptr<base::String> body;
    std::int32_t stars = 0;
    static const base::Class* persistenceVersionClass();
};

// A profile as the account code posts it: it answers "userID".
class QVTestProfile : public base::Object {
    QV_CLASS(QVTestProfile, base::Object)
public:
    std::shared_ptr<base::String> userID;
    static std::shared_ptr<QVTestProfile> withUserID(const std::string& userID);
};

// A store service of the tests' own: stores publish items, and writes what
// happens to it into a shared log.
class QVTestStoreService : public QVPersistenceService {
    QV_CLASS(QVTestStoreService, QVPersistenceService)
public:
    QVTestStoreService(std::shared_ptr<QVPersistenceContext> context, std::string name);
    void close() override;
    void updateSessions();
    const std::string& name() const { return name_; }
    static std::vector<std::string>& log();

private:
    std::string name_;
};
