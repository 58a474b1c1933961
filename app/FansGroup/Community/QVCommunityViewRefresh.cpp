// The panel's refresh helpers: a change to one row model reloads only the
// visible cells that show it, never the whole table.

#include <memory>
#include <string>

#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Community/QVCommunityHotCircleCells.h"
#include "app/FansGroup/Community/QVCommunityRankCell.h"
#include "app/FansGroup/Community/QVCommunityRowObjects.h"
#include "app/FansGroup/Community/QVCommunitySimpleCells.h"
#include "app/FansGroup/Community/QVCommunityTaskCells.h"
#include "app/FansGroup/Community/QVCommunityTaskObject.h"
#include "app/FansGroup/Community/QVCommunityTeamTaskCell.h"
#include "app/FansGroup/Community/QVCommunityView.h"
#include "platform/base/String.h"

namespace {

// Runs `act` on each visible cell of class Cell until it answers true.
template <class Cell, class Act>
void eachVisible(QVTableView& table, Act act) {
    for (const auto& cell : table.visibleCells())
        if (auto typed = std::dynamic_pointer_cast<Cell>(cell))
            if (act(*typed)) return;
}

template <class Cell>
bool showsTask(const Cell& cell, const std::string& taskId) {
    auto task = std::dynamic_pointer_cast<QVCommunityTaskObject>(cell.object());
    return task && task->taskId && task->taskId->utf8() == taskId;
}

} // namespace

void QVCommunityView::updateCommunityHotCricleCell() {
    eachVisible<QVCommunityHotCricleCell>(*tableView_, [](QVCommunityHotCricleCell& cell) {
        cell.reload();
        return false;
    });
}

void QVCommunityView::updateHotCircleRows() {
    updateCommunityHotCricleCell();
    updateSendHotCircleCell();
}

void QVCommunityView::updateCommunityLevelCell() {
    eachVisible<QVCommunityLevelCell>(*tableView_, [](QVCommunityLevelCell& cell) {
        cell.reload();
        return false;
    });
}

void QVCommunityView::updateCommunityRankCircle(int which) {
    eachVisible<QVCommunityRankCell>(*tableView_, [which](QVCommunityRankCell& cell) {
        const auto& circle = which == 0 ? cell.consumeView() : cell.activeView();
        if (circle) circle->reloadCircleView();
        return false;
    });
}

void QVCommunityView::updateCommunityTask(const std::string& taskId) {
    bool found = false;
    eachVisible<QVCommunityTaskCell>(*tableView_, [&](QVCommunityTaskCell& cell) {
        if (!showsTask(cell, taskId)) return false;
        cell.reloadTableViewCell();
        found = true;
        return true;
    });
    if (!found) updateTeamTaskCell(taskId);
}

void QVCommunityView::updateTeamTaskCell(const std::string& taskId) {
    eachVisible<QVCommunityTeamTaskCell>(*tableView_, [&](QVCommunityTeamTaskCell& cell) {
        if (!showsTask(cell, taskId)) return false;
        cell.reload();
        return true;
    });
}

void QVCommunityView::updateCommunityTaskTitle() {
    eachVisible<QVCommunityTitleCell>(*tableView_, [](QVCommunityTitleCell& cell) {
        auto title = std::dynamic_pointer_cast<QVCommunityTitleObject>(cell.object());
        if (title && title->title && title->title->utf8().find("每日任务") != std::string::npos) cell.reloadTableViewCell();
        return false;
    });
}

void QVCommunityView::updateTaskSelectorCell() {
    eachVisible<QVCommunityTaskSelectorCell>(*tableView_, [](QVCommunityTaskSelectorCell& cell) {
        cell.reload();
        return false;
    });
}

void QVCommunityView::updateSendHotCircleCell() {
    eachVisible<QVCommunityHotCircleSendCell>(*tableView_, [](QVCommunityHotCircleSendCell& cell) {
        cell.reload();
        return true;
    });
}
