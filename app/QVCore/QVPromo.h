#pragma once

#include <memory>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

class QVProgram;

// An announced show.
class QVPromo : public base::Object, public base::Coding {
    QV_CLASS(QVPromo, base::Object)
public:
    QVPromo() = default;

    std::shared_ptr<QVProgram> program;

    // A new promo holding the same program object.
    std::shared_ptr<base::Object> copy() const override;
    std::string description() const override;

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};
