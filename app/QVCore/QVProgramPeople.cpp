#include "app/QVCore/QVProgramPeople.h"

#include "app/Tools/Category/QVModel.h"
#include "platform/base/Class.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

QV_REGISTER_CLASS(QVProgramPeople,
                  QV_PROPERTY(ID, base::attr::copy),
                  QV_PROPERTY(name, base::attr::copy),
                  QV_PROPERTY(avatarURL, base::attr::copy))
QV_REGISTER_CLASS(QVHost)
QV_REGISTER_CLASS(QVGuest)

namespace {
constexpr std::string_view kIDKey = "QV_PROGRAM_PEOPLE_ID";
constexpr std::string_view kNameKey = "QV_PROGRAM_PEOPLE_NAME";
constexpr std::string_view kAvatarURLKey = "QV_PROGRAM_PEOPLE_AVATAR_URL";
} // namespace

std::shared_ptr<base::Object> QVProgramPeople::copy() const {
    auto people = std::dynamic_pointer_cast<QVProgramPeople>(objectClass().createInstance());
    if (!people) people = std::make_shared<QVProgramPeople>();
    people->ID = ID;
    people->name = name;
    people->avatarURL = avatarURL;
    return people;
}

std::string QVProgramPeople::description() const { return modelDescription(*this); }

void QVProgramPeople::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(ID, kIDKey);
    coder.encodeObject(name, kNameKey);
    coder.encodeObject(avatarURL, kAvatarURLKey);
}

bool QVProgramPeople::initWithCoder(base::KeyedUnarchiver& coder) {
    ID = coder.decodeObjectOfClass<base::String>(kIDKey);
    name = coder.decodeObjectOfClass<base::String>(kNameKey);
    avatarURL = coder.decodeObjectOfClass<base::URL>(kAvatarURLKey);
    return !coder.hasFailed();
}
