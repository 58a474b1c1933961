#pragma once

#include <memory>
#include <string>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class String;
}

// A hometown: state is the province, city the city name, postalCode the city code.
class QVAddress : public base::Object, public base::Coding {
    QV_CLASS(QVAddress, base::Object)
public:
    using StringPtr = std::shared_ptr<base::String>;

    QVAddress() = default;  // all five absent
    static std::shared_ptr<QVAddress> create(StringPtr country, StringPtr state, StringPtr city, StringPtr street,
                                             StringPtr postalCode);

    const StringPtr& country() const { return country_; }
    const StringPtr& state() const { return state_; }
    const StringPtr& city() const { return city_; }
    const StringPtr& street() const { return street_; }
    const StringPtr& postalCode() const { return postalCode_; }

    // Every field present and equal on both sides.
    bool isEqualToAddress(const QVAddress& other) const;
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    std::shared_ptr<base::Object> copy() const override;
    // Postal form: street, then city, state and postal code, then country;
    // absent parts left out.
    std::string toString() const;
    std::string description() const override { return toString(); }

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

private:
    StringPtr country_;
    StringPtr state_;
    StringPtr city_;
    StringPtr street_;
    StringPtr postalCode_;
};
