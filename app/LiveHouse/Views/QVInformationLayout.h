#pragma once

// The row model of the room's information page: one piece of data (the room,
// the guardian list, the gift ranking or one ranking entry), the kind of cell
// that draws it, and its row height worked out in advance so the table never
// measures a cell. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Object.h"

class LivingRankUserObject;
class QVPatronusDetailObj;
class QVRichTextLayout;
class RoomObject;

class QVInformationLayout : public base::Object {
public:
    enum Type : std::uint64_t { Detail = 0, Patronus = 1, Rank = 2, Normal = 3 };
    using PatronusList = std::vector<std::shared_ptr<QVPatronusDetailObj>>;
    using RankList = std::vector<std::shared_ptr<LivingRankUserObject>>;

    static std::shared_ptr<QVInformationLayout> layoutWithRoom(std::shared_ptr<RoomObject> room);
    // No list (nullopt) and an empty list lay out alike.
    static std::shared_ptr<QVInformationLayout> layoutWithPatronus(std::optional<PatronusList> list);
    static std::shared_ptr<QVInformationLayout> layoutWithRank(RankList users);
    static std::shared_ptr<QVInformationLayout> layoutWithRankUser(std::shared_ptr<LivingRankUserObject> user);
    // Any other kind computes nothing and stays 0 high.
    static std::shared_ptr<QVInformationLayout> layoutWithType(std::uint64_t type);

    std::uint64_t type() const { return type_; }
    void setType(std::uint64_t type) { type_ = type; }

    // The item, by kind.
    const std::shared_ptr<RoomObject>& room() const { return room_; }
    void setRoom(std::shared_ptr<RoomObject> room) { room_ = std::move(room); }
    const std::optional<PatronusList>& patronusArray() const { return patronus_; }
    void setPatronusArray(std::optional<PatronusList> list) { patronus_ = std::move(list); }
    const RankList& rankUsers() const { return rankUsers_; }
    void setRankUsers(RankList users) { rankUsers_ = std::move(users); }
    const std::shared_ptr<LivingRankUserObject>& rankUser() const { return rankUser_; }

    const std::vector<std::shared_ptr<QVInformationLayout>>& subLayouts() const { return subLayouts_; }
    const std::shared_ptr<QVRichTextLayout>& richText() const { return richText_; }
    // 1 expanded; anything else collapsed (0 at first, 2 after collapsing).
    std::int32_t pLoadType() const { return pLoadType_; }
    void setPLoadType(std::int32_t type) { pLoadType_ = type; }
    double height() const { return height_; }

    // Computes again after the item or pLoadType changed.
    void doLayout();

    // Whether the signed-in user is among the guardians (ids compared as text).
    static bool isPatronusForSelf(const PatronusList& list);
    // The laid-out text height of the notice box: the screen width less 40.
    static double noticeWidth();

private:
    void doLayoutForDetail();
    void doLayoutForPatronus();
    void doLayoutForRank();

    std::uint64_t type_ = 0;
    std::shared_ptr<RoomObject> room_;
    std::optional<PatronusList> patronus_;
    RankList rankUsers_;
    std::shared_ptr<LivingRankUserObject> rankUser_;
    std::vector<std::shared_ptr<QVInformationLayout>> subLayouts_;
    std::shared_ptr<QVRichTextLayout> richText_;
    std::int32_t pLoadType_ = 0;
    double height_ = 0;
};
