#include "app/QVCore/QVProgram.h"

#include "app/QVCore/QVProgramPeople.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

QV_REGISTER_CLASS(QVProgram,
                  QV_PROPERTY(start, base::attr::copy),
                  QV_PROPERTY(end, base::attr::copy),
                  QV_PROPERTY(coverURL, base::attr::copy),
                  QV_PROPERTY(title, base::attr::copy),
                  QV_PROPERTY(introduction, base::attr::copy),
                  QV_PROPERTY(hosts, base::attr::copy),
                  QV_PROPERTY(guests, base::attr::copy))

namespace {
constexpr std::string_view kStartKey = "QV_PROGRAM_START";
constexpr std::string_view kEndKey = "QV_PROGRAM_END";
constexpr std::string_view kTitleKey = "QV_PROGRAM_TITLE";
constexpr std::string_view kIntroductionKey = "QV_PROGRAM_INTRODUCTION";
constexpr std::string_view kCoverURLKey = "QV_PROGRAM_COVER_URL";
constexpr std::string_view kHostsKey = "QV_PROGRAM_COVER_HOSTS";
constexpr std::string_view kGuestsKey = "QV_PROGRAM_COVER_GUESTS";
} // namespace

std::shared_ptr<base::Object> QVProgram::copy() const {
    auto program = std::make_shared<QVProgram>();
    program->start = start;
    program->end = end;
    program->coverURL = coverURL;
    program->title = title;
    program->introduction = introduction;
    program->hosts = hosts ? std::static_pointer_cast<base::Array>(hosts->copy()) : nullptr;
    program->guests = guests ? std::static_pointer_cast<base::Array>(guests->copy()) : nullptr;
    return program;
}

std::string QVProgram::description() const { return modelDescription(*this); }

void QVProgram::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(start, kStartKey);
    coder.encodeObject(end, kEndKey);
    coder.encodeObject(title, kTitleKey);
    coder.encodeObject(introduction, kIntroductionKey);
    coder.encodeObject(coverURL, kCoverURLKey);
    coder.encodeObject(hosts, kHostsKey);
    coder.encodeObject(guests, kGuestsKey);
}

bool QVProgram::initWithCoder(base::KeyedUnarchiver& coder) {
    start = coder.decodeObjectOfClass<base::Date>(kStartKey);
    end = coder.decodeObjectOfClass<base::Date>(kEndKey);
    title = coder.decodeObjectOfClass<base::String>(kTitleKey);
    introduction = coder.decodeObjectOfClass<base::String>(kIntroductionKey);
    coverURL = coder.decodeObjectOfClass<base::URL>(kCoverURLKey);
    hosts = coder.decodeObjectOfClass<base::Array>(kHostsKey);
    guests = coder.decodeObjectOfClass<base::Array>(kGuestsKey);
    return !coder.hasFailed();
}
