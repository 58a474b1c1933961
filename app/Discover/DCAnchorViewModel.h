#pragma once

// What one anchor card or search row shows, made once per entry when its page
// arrives (the cells only draw it): the entry, its cover, the fans text, the
// living mark or the styled next-show text, and whether it is a phone
// broadcast. Main thread only; immutable once made.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

class RankActorObject;
class UserVisitHistoryObject;
namespace typeset {
class AttributedString;
}

class DCAnchorViewModel : public base::Object {
public:
    static constexpr std::int64_t kPhoneRoomType = 8;

    // Null for an entry that is no dictionary. `now` is the reply's time in
    // milliseconds, against which next shows read today, tomorrow or a date.
    static std::shared_ptr<DCAnchorViewModel> make(const base::ObjectPtr& entry, std::int64_t now);
    // From an entry a request has already prepared (its next-show text set).
    static std::shared_ptr<DCAnchorViewModel> make(const std::shared_ptr<RankActorObject>& actor,
                                                   const std::string& cover);

    // A visited anchor (its next-show text already set by its request).
    static std::shared_ptr<DCAnchorViewModel> make(const std::shared_ptr<UserVisitHistoryObject>& visit);

    const std::shared_ptr<RankActorObject>& actor() const { return actor_; }
    const std::string& anchorId() const { return anchorId_; }
    const std::string& roomId() const { return roomId_; }
    const std::string& name() const { return name_; }
    const std::string& coverURL() const { return coverURL_; }
    const std::string& avatarURL() const { return avatarURL_; }
    std::int64_t anchorLevel() const { return anchorLevel_; }
    // "粉丝 1.2万"; empty for a visited anchor (its record has no count).
    const std::string& fansText() const { return fansText_; }
    bool isLiving() const { return living_; }
    bool isPhone() const { return phone_; }
    // "直播中", or the next show (red "今天" / "明天"), or nothing.
    const std::shared_ptr<const typeset::AttributedString>& statusText() const { return statusText_; }

private:
    void fill(const std::shared_ptr<RankActorObject>& actor, const std::string& cover);

    std::shared_ptr<RankActorObject> actor_;
    std::string anchorId_, roomId_, name_, coverURL_, avatarURL_, fansText_;
    std::int64_t anchorLevel_ = 0;
    bool living_ = false;
    bool phone_ = false;
    std::shared_ptr<const typeset::AttributedString> statusText_;
};
