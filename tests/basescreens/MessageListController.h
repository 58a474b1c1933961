#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/RightEditProtocol.h"
#include "platform/ui/TableView.h"

class QVTableView;

namespace basescreens {

// "消息": thirty rows of swipe-to-edit cells under the bar, each with an
// 80-point "删除" behind it that deletes its row; a tap on a closed row
// shows "选中 i".
class MessageListController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public RightEditProtocol {
public:
    static constexpr double kMessageRowHeight = 44;
    static constexpr double kDeleteWidth = 80;

    MessageListController();

    void viewDidLoad() override;

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return kMessageRowHeight;
    }

    void didSelectObject(const base::ObjectPtr& object, const std::optional<ui::IndexPath>& indexPath) override;

    void deleteMessage(const std::string& text);

private:
    std::shared_ptr<QVTableView> table_;
    std::vector<std::string> messages_;
};

}  // namespace basescreens
