#pragma once

#include <memory>
#include <optional>

namespace base {
class Date;
}
namespace ui {
class View;
}

// What a pull-to-refresh header asks of its owner. A delegate that leaves a
// question unanswered (nothing) counts as not loading and has no last update.
class VUNRefreshTableHeaderDelegate {
public:
    virtual ~VUNRefreshTableHeaderDelegate() = default;
    // The user asked for a refresh: start loading.
    virtual void vunRefreshTableHeaderDidTriggerRefresh(ui::View& /*header*/) {}
    // Whether a load is running; while it is, no pull starts another.
    virtual std::optional<bool> vunRefreshTableHeaderDataSourceIsLoading(ui::View& /*header*/) { return std::nullopt; }
    // The time shown as the last update.
    virtual std::optional<std::shared_ptr<base::Date>> vunRefreshTableHeaderDataSourceLastUpdated(ui::View& /*header*/) {
        return std::nullopt;
    }
};

// The header's states.
enum VUNPullRefreshState : int {
    VUNPullRefreshPulling = 0,  // pulled past the threshold: letting go refreshes
    VUNPullRefreshNormal = 1,   // idle, or pulled less than the threshold
    VUNPullRefreshLoading = 2,  // a refresh is running
};
