#include "app/AppBox/Persistence/testing/PersistenceTestModels.h"

#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"

void QVTestPublishItem::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeInt64(timestamp, "timestamp");
    coder.encodeObject(text, "text");
}

bool QVTestPublishItem::initWithCoder(base::KeyedUnarchiver& coder) {
    timestamp = coder.decodeInt64("timestamp");
    text = coder.decodeObjectOfClass<base::String>("text");
    return !coder.hasFailed();
}

QV_REGISTER_CLASS(QVTestPublishItem,
                  QV_PROPERTY(timestamp),
                  QV_PROPERTY(status),
                  QV_PROPERTY(failCount),
                  QV_PROPERTY(groupId, base::attr::copy),
                  QV_PROPERTY(text, base::attr::copy),
                  QV_PROPERTY(publishId, base::attr::copy),
                  QV_PROPERTY(images))

std::shared_ptr<base::Array> QVTestMessageMateInfo::indices() {
    return base::Array::make({base::Array::make({base::String::make("messageId")})});
}
QV_REGISTER_CLASS(QVTestMessageMateInfo, QV_CLASS_METHOD(indices))

const base::Class* QVTestMessgePObject::persistenceMateInfoClass() { return &QVTestMessageMateInfo::classObject(); }
QV_REGISTER_CLASS(QVTestMessgePObject,
                  QV_PROPERTY(messageId),
                  QV_PROPERTY(timeStamp),
                  QV_PROPERTY(content, base::attr::copy),
                  QV_PROPERTY(isReaded),
                  QV_PROPERTY(messageDetail, base::attr::copy),
                  QV_CLASS_METHOD(persistenceMateInfoClass))

QV_REGISTER_CLASS(QVTestGiftRemindMessagePObject)

std::shared_ptr<base::Array> QVTestSessionMateInfo::transientProps() {
    return base::Array::make({base::String::make("messageDetail")});
}
QV_REGISTER_CLASS(QVTestSessionMateInfo, QV_CLASS_METHOD(transientProps))

const base::Class* QVTestQuietMessage::persistenceMateInfoClass() { return &QVTestSessionMateInfo::classObject(); }
QV_REGISTER_CLASS(QVTestQuietMessage, QV_PROPERTY(sessionType), QV_CLASS_METHOD(persistenceMateInfoClass))

QV_REGISTER_CLASS(QVTestAllKinds,
                  QV_PROPERTY(tiny),
                  QV_PROPERTY(small),
                  QV_PROPERTY(medium),
                  QV_PROPERTY(large),
                  QV_PROPERTY(utiny),
                  QV_PROPERTY(umedium),
                  QV_PROPERTY(ularge),
                  QV_PROPERTY(flag),
                  QV_PROPERTY(ratio),
                  QV_PROPERTY(precise),
                  QV_PROPERTY(boxed),
                  QV_PROPERTY(name, base::attr::copy),
                  QV_PROPERTY(draft),
                  QV_PROPERTY(raw),
                  QV_PROPERTY(list),
                  QV_PROPERTY(info),
                  QV_PROPERTY(when),
                  QV_PROPERTY(item),
                  QV_PROPERTY(span),
                  QV_PROPERTY(anything),
                  QV_PROPERTY(onDone),
                  QV_PROPERTY(computed, base::attr::readonly))

QV_REGISTER_CLASS(PlainItem, QV_PROPERTY(title))

std::int64_t QVTestVersion3::versionCode() { return 3; }
void QVTestVersion3::beginUpgradeFromVersion(std::int64_t oldVersion,
                                             const std::shared_ptr<QVPersistenceContext>& context) {
    calls().push_back("begin " + std::to_string(oldVersion) + (context ? " with context" : ""));
}
void QVTestVersion3::endUpgradeFromVersion(std::int64_t oldVersion,
                                           const std::shared_ptr<QVPersistenceContext>& context) {
    calls().push_back("end " + std::to_string(oldVersion) + (context ? " with context" : ""));
}
std::vector<std::string>& QVTestVersion3::calls() {
    static std::vector<std::string> recorded;
    return recorded;
}
QV_REGISTER_CLASS(QVTestVersion3,
                  QV_CLASS_METHOD(versionCode),
                  QV_CLASS_METHOD_AS(beginUpgradeFromVersion, "beginUpgradeFromVersion:context:"),
                  QV_CLASS_METHOD_AS(endUpgradeFromVersion, "endUpgradeFromVersion:context:"))

const base::Class* QVTestVersionedNote::persistenceVersionClass() { return &QVTestVersion3::classObject(); }
QV_REGISTER_CLASS(QVTestVersionedNote,
                  QV_PROPERTY(body),
                  QV_PROPERTY(stars),
                  QV_CLASS_METHOD(persistenceVersionClass))

std::shared_ptr<QVTestProfile> QVTestProfile::withUserID(const std::string& userID) {
    auto profile = std::make_shared<QVTestProfile>();
    profile->userID = base::String::make(userID);
    return profile;
}
QV_REGISTER_CLASS(QVTestProfile, QV_PROPERTY(userID, base::attr::copy))

QVTestStoreService::QVTestStoreService(std::shared_ptr<QVPersistenceContext> context, std::string name)
    : QVPersistenceService(std::move(context)), name_(std::move(name)) {
    (void)this->context()->registerClass(QVTestPublishItem::classObject());
    log().push_back("open " + name_);
}

void QVTestStoreService::close() { log().push_back("close " + name_); }

void QVTestStoreService::updateSessions() { log().push_back("updateSessions " + name_); }

std::vector<std::string>& QVTestStoreService::log() {
    static std::vector<std::string> entries;
    return entries;
}
QV_REGISTER_CLASS(QVTestStoreService, QV_METHOD(updateSessions))
