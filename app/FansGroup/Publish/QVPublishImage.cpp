#include "app/FansGroup/Publish/QVPublishImage.h"

#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"

namespace {

gfx::Size decodeSize(base::KeyedUnarchiver& coder, std::string_view key) {
    auto value = base::as<base::Value>(coder.decodeObject(key));
    if (!value) return {};
    return value->get<gfx::Size>().value_or(gfx::Size{});
}

} // namespace

void QVPublishImage::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(base::Number::make(static_cast<long long>(number)), "number");
    coder.encodeObject(name, "name");
    coder.encodeObject(groupId, "groupId");
    coder.encodeObject(base::Value::make(largeSize), "largeSize");
    coder.encodeObject(base::Value::make(thumbSize), "thumbSize");
}

bool QVPublishImage::initWithCoder(base::KeyedUnarchiver& coder) {
    // Rows written by any version: a missing key keeps its default.
    if (auto value = base::as<base::Number>(coder.decodeObject("number"))) number = value->longLongValue();
    name = base::as<base::String>(coder.decodeObject("name"));
    groupId = base::as<base::String>(coder.decodeObject("groupId"));
    largeSize = decodeSize(coder, "largeSize");
    thumbSize = decodeSize(coder, "thumbSize");
    return true;
}

std::optional<std::string> QVPublishImage::requestData() const {
    if (!name) return std::nullopt;
    auto bytes = QVPublishItem::getImageData(name->utf8());
    if (!bytes || bytes->empty()) return std::nullopt;
    return bytes;
}

std::shared_ptr<base::Dictionary> QVPublishImage::requestDictionary() const {
    auto bytes = requestData();
    if (!bytes || !groupId || groupId->utf8().empty()) return nullptr;
    auto user = QVApp::sharedApp().currentUser();
    return base::Dictionary::make({
        {"aid", base::String::make(user ? user->userIdText() : std::string())},
        {"i", base::String::make(std::to_string(number))},
        {"gid", groupId},
        {"sourceImg", base::Data::make(std::string_view(*bytes))},
    });
}

QV_REGISTER_CLASS(QVPublishImage,
                  QV_PROPERTY(number),
                  QV_PROPERTY(name, base::attr::copy),
                  QV_PROPERTY(groupId, base::attr::copy),
                  QV_PROPERTY(largeSize),
                  QV_PROPERTY(thumbSize))
