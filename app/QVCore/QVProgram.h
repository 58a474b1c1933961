#pragma once

#include <memory>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class Array;
class Date;
class String;
class URL;
} // namespace base

// A show: when, what, and who (hosts and guests are QVProgramPeople).
class QVProgram : public base::Object, public base::Coding {
    QV_CLASS(QVProgram, base::Object)
public:
    QVProgram() = default;

    std::shared_ptr<base::Date> start;
    std::shared_ptr<base::Date> end;
    std::shared_ptr<base::URL> coverURL;
    std::shared_ptr<base::String> title;
    std::shared_ptr<base::String> introduction;
    std::shared_ptr<base::Array> hosts;
    std::shared_ptr<base::Array> guests;

    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};
