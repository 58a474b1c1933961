#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Selector.h"

namespace base {
class Method;
class MethodImplementation;
} // namespace base

// One method of a class (or, for a metaclass, one class method).
class QVClassMethodInfo : public base::Object {
    QV_CLASS(QVClassMethodInfo, base::Object)

    // Null for a null handle.
    static std::shared_ptr<QVClassMethodInfo> create(const base::Method* method);

    const base::Method* method() const { return method_; }
    const std::string& name() const { return name_; }
    base::Selector sel() const { return sel_; }
    // The implementation the method had when it was described.
    const std::shared_ptr<const base::MethodImplementation>& imp() const { return imp_; }
    const std::string& typeEncoding() const { return typeEncoding_; }
    const std::string& returnTypeEncoding() const { return returnTypeEncoding_; }
    // One per argument, the receiver and the selector first.
    const std::vector<std::string>& argumentTypeEncodings() const { return argumentTypeEncodings_; }

    explicit QVClassMethodInfo(const base::Method& method);

private:
    const base::Method* method_;
    base::Selector sel_;
    std::shared_ptr<const base::MethodImplementation> imp_;
    std::string name_;
    std::string typeEncoding_;
    std::string returnTypeEncoding_;
    std::vector<std::string> argumentTypeEncodings_;
};
