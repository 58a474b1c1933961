#pragma once

// A viewer's report of a phone broadcast's anchor: who reports whom, in
// which room, for which reason, with the room's screenshot and an optional
// explanation. The report screen edits it; QVFeedbackUtility sends it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class Date;
class URL;
} // namespace base
namespace gfx {
class Image;
}
class RoomInfoObject;

// The report's texts: the key of the table "QuenVar", itself when the table lacks it.
std::string QVFeedbackText(std::string_view key);
// Length in UTF-16 units, as the limit counts.
std::size_t QVFeedbackTextLength(const std::string& text);
// The first `limit` UTF-16 units, a surrogate pair never split.
std::string QVFeedbackTextPrefix(const std::string& text, std::size_t limit);

// One party of a report; the report fills only the id and the name.
class QVUserModel : public base::Object {
    QV_CLASS(QVUserModel, base::Object)
public:
    // Role bits.
    static constexpr std::uint64_t kRoleNormal = 1;
    static constexpr std::uint64_t kRoleSuperAdministrator = 2;
    static constexpr std::uint64_t kRoleAuthor = 4;
    static constexpr std::uint64_t kRoleRoomAdministrator = 8;

    std::string ID;
    std::string nickname;
    std::shared_ptr<base::URL> avatarURL;
    std::uint64_t role = 0;
    std::int32_t age = 0;
    std::int32_t gender = 0;
    std::shared_ptr<base::Date> birthday;

    static std::shared_ptr<QVUserModel> make(std::string id, std::string nickname);

    bool isEqualToUser(const QVUserModel& other) const { return ID == other.ID; }
    // The very same user only: the inherited identity must hold as well as the ids.
    bool isEqual(const base::Object& other) const override;
    std::size_t hash() const override;
    bool isNormal() const { return role & kRoleNormal; }
    bool isSuperAdministrator() const { return role & kRoleSuperAdministrator; }
    bool isAuthor() const { return role & kRoleAuthor; }
    bool isRoomAdministrator() const { return role & kRoleRoomAdministrator; }
};

// One reason; its code goes out as "informType".
class QVFeedbackReason : public base::Object {
    QV_CLASS(QVFeedbackReason, base::Object)
public:
    explicit QVFeedbackReason(std::uint64_t option);
    static std::shared_ptr<QVFeedbackReason> reasonWithOption(std::uint64_t option);

    std::uint64_t option() const { return option_; }
    // "播放录像", "涉黄行为", "低俗行为", "敏感信息" for 1 to 4, "其他" otherwise.
    const std::string& text() const { return text_; }

private:
    std::uint64_t option_;
    std::string text_;
};

// One attachment: the room's screenshot.
class QVFeedbackAsset : public base::Object {
    QV_CLASS(QVFeedbackAsset, base::Object)
public:
    std::shared_ptr<gfx::Image> previewImage;
    std::shared_ptr<base::URL> URL;
};

class QVFeedback : public base::Object {
    QV_CLASS(QVFeedback, base::Object)
public:
    static constexpr std::size_t kTextLimit = 100;

    // Holds one reason, option 1.
    QVFeedback();

    std::shared_ptr<QVUserModel> toUser;
    std::shared_ptr<QVUserModel> fromUser;
    std::shared_ptr<RoomInfoObject> room;
    std::vector<std::shared_ptr<QVFeedbackAsset>> assets;
    std::string text;
    std::vector<std::shared_ptr<QVFeedbackReason>> reasons;

    // Both parties named and a reason chosen.
    bool isValid() const;
};
