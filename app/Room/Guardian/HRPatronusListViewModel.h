#pragma once
// The room's guardian list as the honor roll sees it: created by the screen,
// it subscribes to the list's notification and room message and asks the
// chat connection for the list at once. Every delivery replaces the list
// whole and recounts it. Main thread only; its subscriptions go with it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Object.h"

class QVPatronusDetailObj;

class HRPatronusListViewModel : public base::Object {
    QV_CLASS(HRPatronusListViewModel, base::Object)
public:
    using List = std::vector<std::shared_ptr<QVPatronusDetailObj>>;
    using LoadDataBlock = std::function<void(const List& list)>;
    static constexpr std::int64_t kNotFound = INT64_MAX;

    // Subscribes and sends the request.
    static std::shared_ptr<HRPatronusListViewModel> create();
    ~HRPatronusListViewModel() override;

    const List& patronusList() const { return list_; }
    std::int64_t onlineCount() const { return onlineCount_; }
    void setOnlineCount(std::int64_t count) { onlineCount_ = count; }
    std::int64_t totalCount() const { return totalCount_; }
    void setTotalCount(std::int64_t count) { totalCount_ = count; }
    bool isDataLoaded() const { return isDataLoaded_; }
    const LoadDataBlock& loadDataBlock() const { return loadDataBlock_; }
    void setLoadDataBlock(LoadDataBlock block) { loadDataBlock_ = std::move(block); }

    void startObserveMessage();
    void startLoadPatronus();
    void updatePatronusWithArray(const List& list);
    // Null or a non-array object empties the list.
    void updatePatronusWithObject(const base::ObjectPtr& object);
    // The current user's last position in `list`, or kNotFound.
    static std::int64_t indexPatronusForCurrentInList(const List& list);
    std::int64_t indexPatronusForCurrentUser() const;

    HRPatronusListViewModel();

private:
    List list_;
    std::int64_t onlineCount_ = 0;
    std::int64_t totalCount_ = 0;
    bool isDataLoaded_ = false;
    LoadDataBlock loadDataBlock_;
};
