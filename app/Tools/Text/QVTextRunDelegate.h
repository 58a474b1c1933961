#pragma once

#include <memory>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class Dictionary;
}
namespace typeset {
class RunDelegate;
}

// Ascent, descent and width for a run (an attachment's box), with caller data.
class QVTextRunDelegate : public base::Object, public base::Coding {
    QV_CLASS(QVTextRunDelegate, base::Object)
public:
    std::shared_ptr<base::Dictionary> userInfo;
    double ascent = 0;
    double descent = 0;
    double width = 0;

    // A typesetter run delegate reporting a copy of these metrics as they are now.
    std::shared_ptr<typeset::RunDelegate> CTRunDelegate() const;

    base::ObjectPtr copy() const override;
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};
