#include "app/QVCore/QVPromo.h"

#include "app/QVCore/QVProgram.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"

QV_REGISTER_CLASS(QVPromo, QV_PROPERTY(program))

namespace {
constexpr std::string_view kProgramKey = "QV_PROMO_PROGRAM";
}

std::shared_ptr<base::Object> QVPromo::copy() const {
    auto promo = std::make_shared<QVPromo>();
    promo->program = program;
    return promo;
}

std::string QVPromo::description() const { return modelDescription(*this); }

void QVPromo::encodeWithCoder(base::KeyedArchiver& coder) const { coder.encodeObject(program, kProgramKey); }

bool QVPromo::initWithCoder(base::KeyedUnarchiver& coder) {
    program = coder.decodeObjectOfClass<QVProgram>(kProgramKey);
    return !coder.hasFailed();
}
