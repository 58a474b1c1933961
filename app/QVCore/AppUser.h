#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"

namespace base {
class String;
}

// The current user as most features see it: each value is read from, and
// written into, the current profile or access token at the moment of the
// call. Writes change the current profile object in place; they neither
// store it nor announce it.
class AppUser : public base::Object, public base::Coding {
    QV_CLASS(AppUser, base::Object)
public:
    using StringPtr = std::shared_ptr<base::String>;

    AppUser() = default;

    StringPtr userId() const;
    void setUserId(const StringPtr&) {}  // the id changes only with a new profile
    StringPtr userName() const;
    void setUserName(const StringPtr& name);
    StringPtr headUrl() const;
    void setHeadUrl(const StringPtr& url);
    StringPtr token() const;
    void setToken(const StringPtr&) {}  // only a new access token changes it
    StringPtr secretKey() const;
    void setSecretKey(const StringPtr&) {}
    std::int64_t nobleLevel() const;
    void setNobleLevel(std::int64_t level);
    std::int64_t anchorLevel() const;
    void setAnchorLevel(std::int64_t level);
    std::int64_t coins() const;
    void setCoins(std::int64_t coins);  // negative balances become 0
    bool isLogined() const;
    void setIsLogined(bool logined);
    std::int64_t gender() const;
    void setGender(std::int64_t gender);
    StringPtr birthday() const;  // "yyyy-MM-dd"
    void setBirthday(const StringPtr& text);
    StringPtr cityCode() const;
    void setCityCode(const StringPtr& code);
    StringPtr cityName() const;
    void setCityName(const StringPtr& name);
    StringPtr province() const;
    void setProvince(const StringPtr& name);
    StringPtr posterUrl() const;
    void setPosterUrl(const StringPtr& url);
    std::int64_t newFeeds() const;
    void setNewFeeds(std::int64_t count);
    std::int64_t hasExp() const;
    void setHasExp(std::int64_t exp);
    std::int64_t needExp() const;
    void setNeedExp(std::int64_t exp);
    StringPtr tel() const;
    void setTel(const StringPtr& tel);

    // The facade's own fields.
    bool isAnchor = false;
    StringPtr notice;
    StringPtr firstPlayTimeStr;
    StringPtr sign;

    std::string userIdText() const;

    // Never archives the token string or the secret key.
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    // Passes each stored value to its setter, so it writes into the current profile.
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};
