#pragma once

#include <cstdint>
#include <memory>

#include <string>

#include "platform/base/Object.h"
#include "platform/gfx/Color.h"

namespace base {
class String;
} // namespace base
namespace typeset {
class AttributedString;
}

// One community level circle of a viewer in a room: the consume circle
// (type 0, earned by spending) or the active circle (type 1, earned by
// tasks, with named stages): the stored fields, the user card's two
// initialisers and what the circle views draw from them. Main thread.
class QVComunityRankCircleObject : public base::Object {
    QV_CLASS(QVComunityRankCircleObject, base::Object)
public:
    std::shared_ptr<base::String> stageName; // "sn", active only
    std::int64_t level = 0;                  // "ul"
    std::int64_t rank = 0;                   // "rk", 0 when unranked
    std::int64_t currentExperience = 0;      // "ue"
    std::int64_t startExperience = 0;        // "se"
    std::int64_t endExperience = 0;          // "ee"
    std::shared_ptr<base::String> medalId;   // "mi", decimal; "0" for none
    bool isFans = false;                     // "isF", active only
    std::int64_t stage = 0;                  // "us", active only
    std::int64_t nextStage = 0;              // "ns", active only
    std::shared_ptr<base::String> roomId;
    std::uint64_t type = 0;                  // 0 consume, 1 active

    // The user card's records; a null or non-dictionary argument leaves the
    // record at its zero values (with its type set).
    static std::shared_ptr<QVComunityRankCircleObject> initWithUserCardsActiveDictionary(const base::ObjectPtr& dictionary);
    static std::shared_ptr<QVComunityRankCircleObject> initWithUserCardsConsumerDictionary(
        const base::ObjectPtr& dictionary);

    // ---- The community panel's replies and pushes (null changes nothing)
    // The "GoldExpUser" reply's data: its body's "rs".
    void updateGoldByDic(const base::ObjectPtr& data);
    void updateGoldByBody(const base::ObjectPtr& body);
    // The "ActiveLevelGet" reply's data: its body's "rs".
    void updateActiveByDic(const base::ObjectPtr& data);
    void updateActiveByBody(const base::ObjectPtr& body);
    // The "ActiveStageGet" reply's data: sets roomId and stores the room's stages.
    void initActiveStageArray(const base::ObjectPtr& data);
    // An "active_stage_update" body: renames a stored stage; never adds one.
    void updateActiveStageArray(const base::ObjectPtr& body);

    // ---- What the circle views draw
    // The stored stage name, else the room's stored stage of `stage`, else
    // the room's first stage, else "普通".
    std::string currentStageName() const;
    // The room's stored stage of `nextStage`, else currentStageName().
    std::string nextStageName() const;
    // "消费" for the consume circle, the stage name for the active one.
    std::string title() const;
    // The text under the circle (rank, or how to open the level).
    std::string bottomTitle() const;
    // The medal's image address; none when the configuration lacks the medal.
    std::shared_ptr<base::String> url() const;
    // "第N名" for ranks 1 to 100, "100+" otherwise; "登录开启" / "关注开启" when closed.
    std::string rankText() const;
    // Gained over the level's span; 0 for an empty span or a loss, not capped at 1.
    double progress() const;
    // 0 no level yet, 1 level 0 with some gain, 2 a level.
    std::uint64_t status() const;
    // The popover text of a tapped circle.
    std::shared_ptr<typeset::AttributedString> toast() const;
    gfx::Color fillColor() const;
    gfx::Color backGroundStrokeColor() const;
    gfx::Color progressStrokeColor() const;
};
