#pragma once
// The community table's small row models: section titles, the sign-in
// prompt and the unused row pairing the circles with the hot circle.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/base/Object.h"
#include "platform/gfx/Color.h"

namespace base {
class String;
}
namespace gfx {
class Image;
}
class QVComunityRankCircleObject;
class QVCommunityHotCricleObject;

class QVCommunityTitleObject : public base::Object {
    QV_CLASS(QVCommunityTitleObject, base::Object)
public:
    std::shared_ptr<base::String> title;
    std::shared_ptr<base::String> desc;
    bool hasLine = false;
    std::optional<gfx::Color> lineColor;
    std::shared_ptr<gfx::Image> image;
};

class QVCommunityLoginObject : public base::Object {
    QV_CLASS(QVCommunityLoginObject, base::Object)
public:
    std::shared_ptr<base::String> content;
};

class QVCommunityRankCellModel : public base::Object {
    QV_CLASS(QVCommunityRankCellModel, base::Object)
public:
    double height = 273;
    std::shared_ptr<QVComunityRankCircleObject> consume;
    std::shared_ptr<QVComunityRankCircleObject> active;
    std::shared_ptr<QVCommunityHotCricleObject> hotCricle;

    std::uint64_t mode() const { return mode_; }
    // Mode 3 is 123 high, any other 273; an equal mode changes nothing.
    void setMode(std::uint64_t mode);

private:
    std::uint64_t mode_ = 0;
};
