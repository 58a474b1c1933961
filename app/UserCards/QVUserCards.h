#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Room/Models/RoomUserObject.h"
#include "app/UserCards/QVUserProfile.h"

class ModelValueDictionary;
class QVUCMedal;
class QVUserCardsRankCircleObject;
namespace base {
class Date;
class URL;
} // namespace base
namespace gfx {
class Image;
} // namespace gfx

// The record behind a user card: who the tapped user is, how the viewer
// stands to them, their role in the open room and the viewer's rights over
// them, guardian time, community levels and medals. Built from the HTTP card
// body (long keys) or the socket card body (short keys); what a form does
// not carry keeps its zero value.
class QVUserCards : public RoomUserObject, public QVUserProfile {
    QV_CLASS(QVUserCards, RoomUserObject)
public:
    std::shared_ptr<base::String> city;
    std::shared_ptr<gfx::Image> avatar;  // neither form fills it
    bool isBlocking = false;
    std::uint64_t followingTotality = 0;
    std::uint64_t starTotality = 0;
    std::shared_ptr<base::Date> patronSaintEndTime;
    std::uint64_t consumerLevel = 0;
    std::shared_ptr<base::URL> roomURL;
    std::shared_ptr<base::String> roomID;
    std::vector<std::shared_ptr<QVUCMedal>> medals;
    std::shared_ptr<base::String> journal;
    bool showing = false;
    std::shared_ptr<QVUserCardsRankCircleObject> activeDetail;
    std::shared_ptr<QVUserCardsRankCircleObject> consumerDetail;
    bool isGuardian = false;
    bool isRoomOwner = false;
    double remainingNumberOfDays = 0;
    double remainingNumberOfHours = 0;
    bool showCommunity = false;
    bool isAdmin = false;
    std::int32_t adminLevel = 0;  // 0 none, 1 or 2
    bool isGhost = false;
    std::uint64_t optRight = 0;  // the viewer's right bits over this user
    std::uint64_t optRole = 0;   // the viewer's role

    // The HTTP card body.
    static std::shared_ptr<QVUserCards> initWithDictionary(const base::ObjectPtr& dictionary);
    static std::shared_ptr<QVUserCards> userCardInfoWithDictionary(const base::ObjectPtr& dictionary);
    // The socket card body.
    static std::shared_ptr<QVUserCards> initWithSocketDictionary(const base::ObjectPtr& dictionary);

    bool isShowing() const { return showing; }
    bool isFollowing() const { return isAttention; }
    void setFollowing(bool following) { isAttention = following; }

    // The city, or the localized "火星".
    std::string intro() const;
    // "<age>岁" (when above 0) and the city (or "北京"), two spaces apart.
    std::string intro2() const;
    // "UID:<id>"; none for a super administrator.
    std::optional<std::string> formatUID() const;
    // The guardian time left; none for a user who is no guardian.
    std::optional<std::string> remainingTimeText() const;
    // Neither the room's owner nor a super administrator can be managed.
    bool canBeManaged() const;

    // QVUserProfile, over the inherited room user fields.
    std::shared_ptr<base::String> ID() const override { return userId; }
    void setID(std::shared_ptr<base::String> ID) override { userId = std::move(ID); }
    std::shared_ptr<base::String> nickname() const override { return userName; }
    void setNickname(std::shared_ptr<base::String> nickname) override { userName = std::move(nickname); }
    std::shared_ptr<base::URL> avatarURL() const override;
    void setAvatarURL(const std::shared_ptr<base::URL>& avatarURL) override;
    std::int32_t age() const override { return age_; }
    void setAge(std::int32_t age) override { age_ = age; }
    std::uint64_t gender() const override { return gender_; }
    void setGender(std::uint64_t gender) override { gender_ = gender; }
    std::shared_ptr<base::Date> birthday() const override { return birthday_; }
    // Also sets the age: this year minus the birthday's year.
    void setBirthday(std::shared_ptr<base::Date> birthday) override;

protected:
    // The HTTP form's reader, which the artists card runs first.
    void readCardDictionary(const ModelValueDictionary& values);

private:
    void readSocketDictionary(const ModelValueDictionary& values);

    std::int32_t age_ = 0;
    std::uint64_t gender_ = 0;
    std::shared_ptr<base::Date> birthday_;
};
