#pragma once

#include <cstdint>
#include <memory>

namespace base {
class Date;
class String;
class URL;
} // namespace base

// What every shown person offers a profile screen, whatever record holds it.
class QVUserProfile {
public:
    virtual ~QVUserProfile() = default;

    virtual std::shared_ptr<base::String> ID() const = 0;
    virtual void setID(std::shared_ptr<base::String> ID) = 0;
    virtual std::shared_ptr<base::String> nickname() const = 0;
    virtual void setNickname(std::shared_ptr<base::String> nickname) = 0;
    virtual std::shared_ptr<base::URL> avatarURL() const = 0;
    virtual void setAvatarURL(const std::shared_ptr<base::URL>& avatarURL) = 0;
    virtual std::int32_t age() const = 0;
    virtual void setAge(std::int32_t age) = 0;
    virtual std::uint64_t gender() const = 0;  // 1 female, anything else male
    virtual void setGender(std::uint64_t gender) = 0;
    virtual std::shared_ptr<base::Date> birthday() const = 0;
    virtual void setBirthday(std::shared_ptr<base::Date> birthday) = 0;
};
