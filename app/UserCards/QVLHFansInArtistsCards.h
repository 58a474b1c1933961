#pragma once

#include <cstdint>
#include <memory>

#include "app/UserCards/QVUserProfile.h"
#include "platform/base/Object.h"

namespace base {
class Number;
} // namespace base

// One of an anchor's top fans of the current show on an artists card.
class QVLHFansInArtistsCards : public base::Object, public QVUserProfile {
    QV_CLASS(QVLHFansInArtistsCards, base::Object)
public:
    std::int64_t level = 0;                // the fan's user level
    std::shared_ptr<base::Number> coins;   // given to the anchor in this show; may be absent
    std::shared_ptr<base::URL> indexURL;   // the fan's home page

    // One element of the card's "topFans".
    static std::shared_ptr<QVLHFansInArtistsCards> fansWithDictionary(const base::ObjectPtr& dictionary);

    std::shared_ptr<base::String> ID() const override { return ID_; }
    void setID(std::shared_ptr<base::String> ID) override { ID_ = std::move(ID); }
    std::shared_ptr<base::String> nickname() const override { return nickname_; }
    void setNickname(std::shared_ptr<base::String> nickname) override { nickname_ = std::move(nickname); }
    std::shared_ptr<base::URL> avatarURL() const override { return avatarURL_; }
    void setAvatarURL(const std::shared_ptr<base::URL>& avatarURL) override { avatarURL_ = avatarURL; }
    std::int32_t age() const override { return age_; }
    void setAge(std::int32_t age) override { age_ = age; }
    std::uint64_t gender() const override { return gender_; }
    void setGender(std::uint64_t gender) override { gender_ = gender; }
    std::shared_ptr<base::Date> birthday() const override { return birthday_; }
    void setBirthday(std::shared_ptr<base::Date> birthday) override { birthday_ = std::move(birthday); }

private:
    std::shared_ptr<base::String> ID_;
    std::shared_ptr<base::String> nickname_;
    std::shared_ptr<base::URL> avatarURL_;
    std::int32_t age_ = 0;
    std::uint64_t gender_ = 0;
    std::shared_ptr<base::Date> birthday_;
};
