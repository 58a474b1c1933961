#include "platform/ui/BarButtonItem.h"

#include <spdlog/spdlog.h>

#include "platform/base/Invocation.h"
#include "platform/ui/View.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::withAction(BarButtonItemStyle style,
                                                         const std::shared_ptr<base::Object>& target,
                                                         base::Selector action) {
    auto item = std::make_shared<BarButtonItem>();
    item->style_ = style;
    item->target_ = target;
    item->action_ = action;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, BarButtonItemStyle style,
                                                        const std::shared_ptr<base::Object>& target,
                                                        base::Selector action) {
    auto item = withAction(style, target, action);
    item->title_ = std::move(title);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<gfx::Image> image, BarButtonItemStyle style,
                                                        const std::shared_ptr<base::Object>& target,
                                                        base::Selector action) {
    auto item = withAction(style, target, action);
    item->image_ = std::move(image);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width) {
    auto item = std::make_shared<BarButtonItem>();
    item->systemItem_ = BarButtonSystemItem::FixedSpace;
    item->width_ = width;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace() {
    auto item = std::make_shared<BarButtonItem>();
    item->systemItem_ = BarButtonSystemItem::FlexibleSpace;
    return item;
}

bool BarButtonItem::sendAction() {
    if (!enabled_ || !action_) return false;
    auto target = target_.lock();
    if (!target) return false;
    auto self = this->self();
    std::vector<base::Argument> arguments;
    if (action_.argumentCount() >= 1) arguments.emplace_back(base::ObjectPtr(self));
    auto result = base::invoke(*target, action_.name(), arguments);
    if (!result) spdlog::warn("bar item action {} failed", action_.name());
    return static_cast<bool>(result);
}

} // namespace ui
