#include "app/MessageBox/Store/QVMessgePersistenceObject.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>

#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, const base::Class*> classes;
};

Registry& registry() {
    static base::NoDestructor<Registry> instance;
    return *instance;
}

std::shared_ptr<base::String> compactJson(const std::shared_ptr<base::Dictionary>& dictionary) {
    base::JsonWritingOptions options;
    options.escapeSlashes = false;
    auto written = base::Json::write(dictionary, options);
    return base::String::make(written ? *written : std::string("{}"));
}

std::string textOf(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// Each type class names itself with its number before the application starts.
struct TypeRegistration {
    TypeRegistration(const base::Class& cls, std::uint64_t type) { QVMessgePersistenceObject::registClass(cls, type); }
};

} // namespace

std::shared_ptr<base::Array> QVRemindMessagePersistenceObjectMateInfo::indices() {
    return base::Array::make({base::Array::make({base::String::make("messageId")})});
}
QV_REGISTER_CLASS(QVRemindMessagePersistenceObjectMateInfo, QV_CLASS_METHOD(indices))

std::shared_ptr<base::Array> QVDynamicMessagePersistenceObjectMateInfo::indices() {
    return base::Array::make({base::Array::make({base::String::make("messageId")})});
}
QV_REGISTER_CLASS(QVDynamicMessagePersistenceObjectMateInfo, QV_CLASS_METHOD(indices))

void QVMessgePersistenceObject::registClass(const base::Class& cls, std::uint64_t type) {
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    shared.classes[std::to_string(type)] = &cls;
}

const base::Class* QVMessgePersistenceObject::classForMsgType(std::uint64_t type) {
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    auto found = shared.classes.find(std::to_string(type));
    return found == shared.classes.end() ? nullptr : found->second;
}

std::map<std::string, const base::Class*> QVMessgePersistenceObject::classDic() {
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    return shared.classes;
}

std::shared_ptr<base::Array> QVMessgePersistenceObject::modelPropertyWhitelist() {
    return base::Array::make({base::String::make("messageId"), base::String::make("timeStamp")});
}

std::shared_ptr<base::Dictionary> QVMessgePersistenceObject::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"messageId", base::String::make("id")}, {"timeStamp", base::String::make("ct")}});
}

bool QVMessgePersistenceObject::modelCustomTransformFromDictionary(
    const std::shared_ptr<base::Dictionary>& dictionary) {
    isReaded = 0;
    std::shared_ptr<base::String> detail;
    if (auto inner = dictionary ? dictionary->objectForKeyAs<base::Dictionary>("content") : nullptr)
        detail = inner->objectForKeyAs<base::String>("c");
    messageDetail = base::String::make(detail ? detail->utf8() : std::string());
    content = compactJson(dictionary);
    return true;
}

const base::Class* QVMessgePersistenceObject::persistenceMateInfoClass() {
    return &QVRemindMessagePersistenceObjectMateInfo::classObject();
}

std::string QVMessgePersistenceObject::messageDetailText() const { return textOf(messageDetail); }
std::string QVMessgePersistenceObject::contentText() const { return textOf(content); }

QV_REGISTER_CLASS(QVMessgePersistenceObject,
                  QV_PROPERTY(messageId),
                  QV_PROPERTY(timeStamp),
                  QV_PROPERTY(content, base::attr::copy),
                  QV_PROPERTY(isReaded),
                  QV_PROPERTY(messageDetail, base::attr::copy),
                  QV_CLASS_METHOD(modelPropertyWhitelist),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_METHOD(modelCustomTransformFromDictionary),
                  QV_CLASS_METHOD(persistenceMateInfoClass))

QV_REGISTER_CLASS(QVGiftRemindMessagePObject)
QV_REGISTER_CLASS(QVAchievementRewardMessagePObject)
QV_REGISTER_CLASS(QVSystemNotifyMessagePObject)
QV_REGISTER_CLASS(QVServiceRemindMessagePObject)
QV_REGISTER_CLASS(QVAnchorRelatedMessagePObject)
QV_REGISTER_CLASS(QVDynamicReportPersistenceObject)

namespace {
const TypeRegistration kGift{QVGiftRemindMessagePObject::classObject(), 1};
const TypeRegistration kAchievement{QVAchievementRewardMessagePObject::classObject(), 2};
const TypeRegistration kSystem{QVSystemNotifyMessagePObject::classObject(), 3};
const TypeRegistration kService{QVServiceRemindMessagePObject::classObject(), 4};
const TypeRegistration kAnchor{QVAnchorRelatedMessagePObject::classObject(), 5};
const TypeRegistration kDynamicReport{QVDynamicReportPersistenceObject::classObject(), 7};
} // namespace

std::shared_ptr<base::Array> QVDynamicMessagePersistenceObject::modelPropertyWhitelist() {
    return base::Array::make({base::String::make("messageId")});
}

std::shared_ptr<base::Dictionary> QVDynamicMessagePersistenceObject::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"messageId", base::String::make("id")}});
}

bool QVDynamicMessagePersistenceObject::modelCustomTransformFromDictionary(
    const std::shared_ptr<base::Dictionary>& dictionary) {
    isReaded = 0;
    hasMore = true;
    content = compactJson(dictionary);
    return true;
}

const base::Class* QVDynamicMessagePersistenceObject::persistenceMateInfoClass() {
    return &QVDynamicMessagePersistenceObjectMateInfo::classObject();
}

std::string QVDynamicMessagePersistenceObject::contentText() const { return textOf(content); }

QV_REGISTER_CLASS(QVDynamicMessagePersistenceObject,
                  QV_PROPERTY(content, base::attr::copy),
                  QV_PROPERTY(fid, base::attr::copy),
                  QV_PROPERTY(messageId),
                  QV_PROPERTY(isReaded),
                  QV_PROPERTY(uid, base::attr::copy),
                  QV_PROPERTY(hasMore),
                  QV_CLASS_METHOD(modelPropertyWhitelist),
                  QV_CLASS_METHOD(modelCustomPropertyMapper),
                  QV_METHOD(modelCustomTransformFromDictionary),
                  QV_CLASS_METHOD(persistenceMateInfoClass))

std::uint64_t QVMessageSessionPersistenceObject::remindTypeForSessionType(std::uint64_t type) {
    return type == 1 || type == 4 || type == kDynamicSessionType ? 1 : 2;
}

void QVMessageSessionPersistenceObject::setSessionType(std::uint64_t type) {
    sessionType = type;
    remindType = remindTypeForSessionType(type);
}

std::string QVMessageSessionPersistenceObject::contentDetailText() const { return textOf(contentDetail); }

QV_REGISTER_CLASS(QVMessageSessionPersistenceObject,
                  QV_PROPERTY(sessionType),
                  QV_PROPERTY(lastMsgId),
                  QV_PROPERTY(unReadCount),
                  QV_PROPERTY(remindType),
                  QV_PROPERTY(title, base::attr::copy),
                  QV_PROPERTY(contentDetail, base::attr::copy),
                  QV_PROPERTY(timestamp))

namespace {

// An id as the server sends it: a whole number, or its decimal text with
// nothing else around it; positive and within 64 bits.
std::optional<std::int64_t> strictId(const base::ObjectPtr& value) {
    if (auto text = base::as<base::String>(value)) {
        const std::string& digits = text->utf8();
        if (digits.empty() || digits.size() > 19 || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        std::int64_t id = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
        if (error != std::errc() || end != digits.data() + digits.size() || id < 1) return std::nullopt;
        return id;
    }
    auto number = base::as<base::Number>(value);
    if (!number || !number->isInteger()) return std::nullopt;
    if (number->kind() == base::NumberKind::UInt64 && number->unsignedLongLongValue() > INT64_MAX) return std::nullopt;
    if (number->longLongValue() < 1) return std::nullopt;
    return number->longLongValue();
}

template <class T>
std::vector<std::shared_ptr<T>> mapItems(const base::Class& cls, const base::ObjectPtr& items) {
    std::vector<std::shared_ptr<T>> mapped;
    auto list = base::as<base::Array>(items);
    if (!list) return mapped;
    mapped.reserve(list->count());
    for (const auto& item : *list) {
        auto dictionary = base::as<base::Dictionary>(item);
        auto id = dictionary ? strictId(dictionary->objectForKey("id")) : std::nullopt;
        if (!id) continue;
        auto message = std::dynamic_pointer_cast<T>(modelWithDictionary(cls, item));
        if (!message) continue;
        message->messageId = *id;
        mapped.push_back(std::move(message));
    }
    return mapped;
}

} // namespace

std::vector<std::shared_ptr<QVMessgePersistenceObject>> mapRemindMessages(const base::Class& cls,
                                                                          const base::ObjectPtr& items) {
    return mapItems<QVMessgePersistenceObject>(cls, items);
}

std::vector<std::shared_ptr<QVDynamicMessagePersistenceObject>> mapDynamicMessages(const base::ObjectPtr& items) {
    return mapItems<QVDynamicMessagePersistenceObject>(QVDynamicMessagePersistenceObject::classObject(), items);
}
