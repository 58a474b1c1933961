#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Ivar;
}

// One instance variable of a class, as the runtime describes it.
class QVClassIvarInfo : public base::Object {
    QV_CLASS(QVClassIvarInfo, base::Object)

    // Null for a null handle.
    static std::shared_ptr<QVClassIvarInfo> create(const base::Ivar* ivar);

    const base::Ivar* ivar() const { return ivar_; }
    const std::string& name() const { return name_; }
    std::int64_t offset() const { return offset_; }
    const std::string& typeEncoding() const { return typeEncoding_; }
    // Kind and qualifiers (QVTypeFromEncoding.h).
    std::uint64_t type() const { return type_; }

    explicit QVClassIvarInfo(const base::Ivar& ivar);

private:
    const base::Ivar* ivar_;
    std::string name_;
    std::int64_t offset_;
    std::string typeEncoding_;
    std::uint64_t type_;
};
