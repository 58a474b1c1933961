#include "platform/base/Coding.h"

namespace base {

Coding::~Coding() = default;

} // namespace base
