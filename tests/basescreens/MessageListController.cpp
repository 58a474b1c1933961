#include "tests/basescreens/MessageListController.h"

#include <algorithm>
#include <fmt/format.h>

#include "app/BaseUI/BaseEditableCell.h"
#include "app/BaseUI/QVTableView.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "tests/basescreens/DemoReport.h"

namespace basescreens {

namespace {

constexpr double kMessagesTop = 64;

// A message row: its text on the white content, "删除" behind it.
class MessageCell : public BaseEditableCell {
public:
    using BaseEditableCell::BaseEditableCell;
    std::function<void(const std::string&)> onDelete;

    void setObject(base::ObjectPtr object) override {
        BaseEditableCell::setObject(object);
        if (!label_) {
            label_ = ui::Label::create({15, 0, 300, MessageListController::kMessageRowHeight});
            label_->setFont(typeset::Font::systemFont(15));
            cellContentView()->addSubview(label_);
            auto button = ui::Button::create(ui::ButtonType::Custom,
                                             {0, 0, MessageListController::kDeleteWidth,
                                              MessageListController::kMessageRowHeight});
            button->setBackgroundColor(gfx::Color::fromRgb(0xff3b30));
            button->setTitle("删除");
            button->setTitleColor(gfx::Color::whiteColor());
            std::weak_ptr<MessageCell> weakSelf = std::dynamic_pointer_cast<MessageCell>(self());
            button->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
                auto self = weakSelf.lock();
                if (self && self->onDelete) self->onDelete(self->label_->text());
            });
            addEditView(button);
        }
        auto text = std::dynamic_pointer_cast<base::String>(object);
        label_->setText(text ? text->utf8() : std::string());
    }

private:
    std::shared_ptr<ui::Label> label_;
};

}  // namespace

MessageListController::MessageListController() {
    setTitle("消息");
    for (int i = 0; i < 30; ++i) messages_.push_back(fmt::format("消息 {}", i));
}

void MessageListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const gfx::Rect bounds = view()->bounds();
    table_ = QVTableView::create({0, kMessagesTop, bounds.width(), bounds.height() - kMessagesTop});
    table_->setBackgroundColor(gfx::Color::fromRgb(0xf4f4f4));
    auto self = std::dynamic_pointer_cast<MessageListController>(this->self());
    table_->setDataSource(self);
    table_->setDelegate(self);
    table_->registerClass(
        [](const std::string& id) { return std::make_shared<MessageCell>(ui::TableViewCellStyle::Default, id); },
        "message");
    view()->addSubview(table_);
}

int MessageListController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(messages_.size()); }

std::shared_ptr<ui::TableViewCell> MessageListController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<MessageCell>(table.dequeueReusableCell("message", path));
    cell->setIndexPath(path);
    cell->setObject(base::String::make(messages_[path.row]));
    cell->setDelegate(std::dynamic_pointer_cast<MessageListController>(self()));
    std::weak_ptr<MessageListController> weakSelf = std::dynamic_pointer_cast<MessageListController>(self());
    cell->onDelete = [weakSelf](const std::string& text) {
        if (auto self = weakSelf.lock()) self->deleteMessage(text);
    };
    return cell;
}

void MessageListController::didSelectObject(const base::ObjectPtr&, const std::optional<ui::IndexPath>& indexPath) {
    const int row = indexPath ? indexPath->row : -1;
    const std::string text = row >= 0 && row < static_cast<int>(messages_.size()) ? messages_[row] : "";
    const std::string number = text.substr(text.find(' ') + 1);
    showTimedHUD(true, "选中 " + number);
    report("selected " + text);
}

void MessageListController::deleteMessage(const std::string& text) {
    auto found = std::find(messages_.begin(), messages_.end(), text);
    if (found == messages_.end()) return;
    messages_.erase(found);
    table_->reloadData();
    report("deleted " + text);
}

}  // namespace basescreens
