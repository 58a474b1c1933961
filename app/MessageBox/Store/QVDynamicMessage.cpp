#include "app/MessageBox/Store/QVDynamicMessage.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"

namespace {

std::shared_ptr<base::String> textOr(const std::shared_ptr<base::Dictionary>& dictionary, std::string_view key,
                                     bool emptyDefault) {
    auto found = stringForKey(dictionary, std::string(key));
    if (found) return base::String::make(found->utf8());
    return emptyDefault ? base::String::make() : nullptr;
}

// "content" as an object, or as text holding the object.
std::shared_ptr<base::Dictionary> contentOf(const std::shared_ptr<base::Dictionary>& dictionary) {
    auto value = dictionary->objectForKey("content");
    if (auto object = base::as<base::Dictionary>(value)) return object;
    if (auto text = base::as<base::String>(value)) {
        auto parsed = base::Json::parse(text->utf8());
        if (parsed) return base::as<base::Dictionary>(*parsed);
    }
    return nullptr;
}

} // namespace

std::shared_ptr<QVDynamicMessage> QVDynamicMessage::initWithDic(const std::shared_ptr<base::Dictionary>& dictionary) {
    auto message = std::make_shared<QVDynamicMessage>();
    if (!dictionary) return message;
    message->messageId = textOr(dictionary, "id", false);
    message->bid = textOr(dictionary, "bid", false);
    message->type = unsignedIntegerForKey(dictionary, "btype", 5);
    message->remindType = unsignedIntegerForKey(dictionary, "tip", 1);
    message->isDeleted = integerForKey(dictionary, "status", 1) == 0;
    const std::int64_t templateNumber = integerForKey(dictionary, "template", 1);
    message->isThumbnail = templateNumber == 2 || templateNumber == 4;
    message->templateType = Ordinary;
    if (message->type == 10) message->templateType = LiveHouse;
    if (message->isDeleted) message->templateType = Deleted;

    auto content = contentOf(dictionary);
    if (!content) return message;
    message->userId = textOr(content, "uid", false);
    message->avatarUrl = textOr(content, "furl", true);
    message->userName = textOr(content, "nn", true);
    message->body = textOr(content, "body", true);
    message->detail = textOr(content, "frame", true);
    if (templateNumber == 1 || templateNumber == 3) {
        // The frame is itself JSON whose "desc" is the text; raw text stays as it is.
        if (auto parsed = base::Json::parse(message->detail->utf8()); parsed) {
            if (auto frame = base::as<base::Dictionary>(*parsed)) message->detail = textOr(frame, "desc", true);
        }
    }
    message->source = textOr(content, "exp", true);
    message->fid = textOr(content, "eid", false);
    message->feedType = unsignedIntegerForKey(content, "etype", 0);
    message->link = textOr(content, "link", false);
    message->timestamp = longLongForKey(content, "tt", 0);
    return message;
}

QV_REGISTER_CLASS(QVDynamicMessage,
                  QV_PROPERTY(messageId, base::attr::copy),
                  QV_PROPERTY(fid, base::attr::copy),
                  QV_PROPERTY(bid, base::attr::copy),
                  QV_PROPERTY(feedType),
                  QV_PROPERTY(remindType),
                  QV_PROPERTY(isThumbnail),
                  QV_PROPERTY(templateType),
                  QV_PROPERTY(userId, base::attr::copy),
                  QV_PROPERTY(avatarUrl, base::attr::copy),
                  QV_PROPERTY(userName, base::attr::copy),
                  QV_PROPERTY(body, base::attr::copy),
                  QV_PROPERTY(detail, base::attr::copy),
                  QV_PROPERTY(source, base::attr::copy),
                  QV_PROPERTY(type),
                  QV_PROPERTY(timestamp),
                  QV_PROPERTY(isDeleted),
                  QV_PROPERTY(link, base::attr::copy))
