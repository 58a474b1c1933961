#pragma once
// The token of a launch-ad list: its sign and refresh date.

#include <memory>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class Date;
class String;
}  // namespace base

class QVLSAdToken : public base::Object, public base::Coding {
    QV_CLASS(QVLSAdToken, base::Object)
public:
    static constexpr const char* kCachedTokenKey = "com.korvu.quenvar.QVLSAdToken.cachedToken";

    static std::shared_ptr<QVLSAdToken> initWithTokenString(std::shared_ptr<base::String> tokenString,
                                                            std::shared_ptr<base::Date> refreshDate);
    QVLSAdToken() = default;  // for decoding only; use initWithTokenString

    const std::shared_ptr<base::String>& tokenString() const { return tokenString_; }
    const std::shared_ptr<base::Date>& refreshDate() const { return refreshDate_; }
    // A non-empty token string and a refresh date.
    bool isValid() const;
    bool isEqualToToken(const QVLSAdToken& other) const;
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;

    // Stores the token (none: removes it); reads it back, none when absent or damaged.
    static void cacheAdToken(const std::shared_ptr<QVLSAdToken>& token);
    static std::shared_ptr<QVLSAdToken> fetchAdToken();

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

private:
    std::shared_ptr<base::String> tokenString_;
    std::shared_ptr<base::Date> refreshDate_;
};
