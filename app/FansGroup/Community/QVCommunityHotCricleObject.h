#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/gfx/Color.h"

namespace gfx {
class Image;
}
namespace typeset {
class AttributedString;
}
namespace base {
class String;
}

// The viewer's hot circles ("热情环") in the open room: what may be claimed
// today, owned and still sent, merged from replies and pushes, and the
// texts and claim button of the hot-circle row. Main thread.
class QVCommunityHotCricleObject : public base::Object {
    QV_CLASS(QVCommunityHotCricleObject, base::Object)
public:
    std::uint64_t todayNumber() const { return todayNumber_; }
    // A new value also becomes tomorrow's; an equal one changes nothing.
    void setTodayNumber(std::uint64_t value);
    std::uint64_t tomorromNumber() const { return tomorromNumber_; }

    std::uint64_t myNumber = 0;            // "t"
    bool isGot = false;                    // "f"
    bool isFollowing = false;              // "a"
    bool isMeetTheConditions = false;      // "l"
    std::uint64_t todayResidueNumber = 0;  // "pc"
    std::shared_ptr<base::String> message; // "msg"
    bool showAnimation = false;
    std::shared_ptr<base::String> animateText;

    // The "HotCircleInit" reply's data (its "body" is merged).
    void updateWithInitDictionary(const base::ObjectPtr& data);
    // A "hot_circle_update" body or the "HotCircleSend" reply body; "o" 1
    // with a raised owned count is dropped whole.
    void updateWithDictionary(const base::ObjectPtr& body);
    // The "HotCircleTake" reply body; a claim arms the row's animation.
    void updateWithTakeDictionary(const base::ObjectPtr& body);

    std::shared_ptr<typeset::AttributedString> myNumberText() const;
    std::string tomorromText() const; // empty when not eligible
    std::string getButtonNomalTitle() const;
    std::string getButtonDesableTitle() const;
    gfx::Color getButtonBorderColor() const;
    bool getButtonIsEnable() const;
    std::shared_ptr<gfx::Image> hotCricleIcon() const;

private:
    bool eligible() const;
    void mergeCounts(const base::ObjectPtr& body);
    void mergeRest(const base::ObjectPtr& body);

    std::uint64_t todayNumber_ = 0;
    std::uint64_t tomorromNumber_ = 0;
};

// The row that sends hot circles, inside the team task list.
class QVCommunityHotCircleSendObject : public base::Object {
    QV_CLASS(QVCommunityHotCircleSendObject, base::Object)
public:
    bool isTaskOpened = false;
    std::shared_ptr<QVCommunityHotCricleObject> hotCircleObject;
};
