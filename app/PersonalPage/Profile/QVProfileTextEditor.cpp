#include "app/PersonalPage/Profile/QVProfileTextEditor.h"

#include <algorithm>
#include <fmt/format.h>

#include "app/BaseUI/QVTableView.h"
#include "app/Me/QVMeRequestManager.h"
#include "app/PersonalPage/Profile/QVProfileModel.h"
#include "app/Tools/Category/BarButtonItemCustomImage.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Error.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

QV_REGISTER_CLASS(QVProfileTextEditor, QV_METHOD(cancel), QV_METHOD(finish))
QV_REGISTER_CLASS(QVEditNickViewController)
QV_REGISTER_CLASS(QVEditSignViewController)

namespace {

gfx::Color editorColor(std::uint32_t rgb) { return QVColorFromHex(rgb); }
double editorScreenWidth() { return DeviceQVAdd::screenSize().width; }

// Calls `each` with every UTF-16 unit of the text, without building the units.
template <class F>
void eachUnit(std::string_view text, F each) {
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            each(byte);
            ++i;
        } else if (byte >= 0xF0) {
            each(0xD800u);  // a surrogate pair
            each(0xDC00u);
            i += 4;
        } else {
            each(0x80u);
            i += byte >= 0xE0 ? 3 : 2;
        }
    }
}

bool onlySpaces(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

} // namespace

std::size_t profileWidthCount(std::string_view text) {
    std::size_t width = 0;
    eachUnit(text, [&](unsigned unit) { width += unit >= 0x80 ? 2 : 1; });
    return width;
}

std::size_t profileSignRemaining(std::string_view text) {
    // In half steps: a unit below 0x80 is one half, any other two.
    std::size_t halves = profileWidthCount(text);
    std::size_t whole = halves / 2;
    return whole >= 25 ? 0 : 25 - whole;
}

// ---- The editor

void QVProfileTextEditor::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(screenTitle());
    // "取消" in place of the back item.
    auto cancelItem = BarButtonItemCustomImage::rsLeftBarButtonItemWithTitle("取消", nullptr, nullptr, nullptr, self(),
                                                                             base::Selector::named("cancel"));
    if (cancelItem) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(cancelItem->customView()))
            button->setTitleColor(editorColor(0x424448), ui::ControlState::Normal);
        navigationItem()->setLeftBarButtonItems({ui::BarButtonItem::fixedSpace(-15), cancelItem});
    }

    auto table = QVTableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setAllowsSelection(true);
    table->setShowsHorizontalScrollIndicator(false);
    table->setShowsVerticalScrollIndicator(false);
    table->setBackgroundColor(editorColor(0xf1f1f1));
    auto self = std::static_pointer_cast<QVProfileTextEditor>(shared_from_this());
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    footer_ = ui::Label::create({15, 0, editorScreenWidth() - 20, 44});
    footer_->setText("输入过长");
    footer_->setFont(typeset::Font::systemFont(12));
    footer_->setTextColor(gfx::Color::grayColor());
    footer_->setHidden(true);
    table->setTableFooterView(footer_);
    table->setContentInset({64, 0, 0, 0});
    view()->addSubview(table);
    tableView_ = table;

    auto doneItem = BarButtonItemCustomImage::rsBarButtonItemWithTitle(doneTitle(), nullptr, nullptr, nullptr, self,
                                                                      base::Selector::named("finish"));
    rightButton_ = doneItem ? std::dynamic_pointer_cast<ui::Button>(doneItem->customView()) : nullptr;
    setRightBarButtonItem(doneItem);

    setupCell();
    observeChanges();
    // The check runs at once, so a pre-filled empty or too long text cannot be sent unedited.
    textDidChange();
}

void QVProfileTextEditor::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (tableView_) tableView_->layoutIfNeeded();  // the row is in the window
    beginEditing();
}

void QVProfileTextEditor::textDidChange() {
    const std::string current = text();
    const std::size_t width = profileWidthCount(current);
    bool enabled = !current.empty() && width <= limit() && !onlySpaces(current);
    setRightBtnEnabled(enabled);
    if (footer_) footer_->setHidden(width <= limit());
}

void QVProfileTextEditor::setRightBtnEnabled(bool enabled) {
    if (rightButton_) rightButton_->setEnabled(enabled);
}

void QVProfileTextEditor::cancel() { exit(); }

void QVProfileTextEditor::exit() {
    endEditing();
    if (auto nav = navigationController()) nav->popViewController(true);
}

void QVProfileTextEditor::finish() {
    if (requesting_) return;
    requesting_ = true;
    showChrysanthemumHUD(true);
    const std::string sent = text();
    std::weak_ptr<QVProfileTextEditor> weak = std::static_pointer_cast<QVProfileTextEditor>(shared_from_this());
    send(
        sent,
        [weak, sent] {
            auto self = weak.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            if (self->refreshBlock) self->refreshBlock(sent);
            self->exit();
            self->requesting_ = false;
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->dealWithError(&error);
            self->requesting_ = false;
        });
}

// ---- Nickname

void QVEditNickCell::setUpViews() {
    tip = ui::Label::create({18, 10, 47, 24});
    tip->setTextAlignment(ui::TextAlignment::Center);
    tip->setFont(typeset::Font::systemFont(16));
    tip->setTextColor(editorColor(0x9d9e9f));
    tip->setText("昵称");
    addSubview(tip);
    textField = ui::TextField::create({tip->frame().maxX() + 20, 10, editorScreenWidth() - 95, 24});
    textField->setBackgroundColor(gfx::Color::clearColor());
    textField->setTintColor(editorColor(0xffd855));
    textField->setFont(typeset::Font::systemFont(14));
    textField->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    contentView()->addSubview(textField);
    textField->becomeFirstResponder();
}

void QVEditNickCell::layoutSubviews() {
    QVMeBaseCell::layoutSubviews();
    topLine()->setBackgroundColor(editorColor(0xdddddd));
    const gfx::Rect b = bounds();
    bottomLine()->setFrame({0, b.size.height - 0.5, b.size.width, 0.5});
    bottomLine()->setBackgroundColor(editorColor(0xdddddd));
}

void QVEditNickViewController::setupCell() {
    cell_ = makeMeCell<QVEditNickCell>("QVEditNickCell");
    cell_->textField->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this()));
    cell_->textField->setText(dataModel ? dataModel->userName : std::string());
}

void QVEditNickViewController::observeChanges() {
    std::weak_ptr<QVEditNickViewController> weak =
        std::static_pointer_cast<QVEditNickViewController>(shared_from_this());
    changes_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kTextFieldTextDidChangeNotification, nullptr, [weak](const base::Notification& note) {
            auto self = weak.lock();
            if (self && self->cell_ && note.object == self->cell_->textField) self->textDidChange();
        });
}

std::string QVEditNickViewController::text() const { return cell_ ? cell_->textField->text() : std::string(); }

void QVEditNickViewController::beginEditing() {
    if (cell_) cell_->textField->becomeFirstResponder();
}

void QVEditNickViewController::endEditing() {
    if (cell_) cell_->textField->resignFirstResponder();
}

std::shared_ptr<ui::TableViewCell> QVEditNickViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
    return cell_;
}

std::shared_ptr<BaseRequest> QVEditNickViewController::send(const std::string& text, std::function<void()> done,
                                                            std::function<void(const base::Error&)> failed) {
    return QVMeRequestManager::setNickParam(base::Dictionary::make({{"nickName", base::String::make(text)}}),
                                            std::move(done), std::move(failed));
}

// ---- Signature

void QVEditSignCell::setUpViews() {
    textView = ui::TextView::create();
    textView->setBackgroundColor(gfx::Color::clearColor());
    textView->setTintColor(editorColor(0xffd855));
    textView->setFont(typeset::Font::systemFont(14));
    contentView()->addSubview(textView);
    tip = ui::Label::create();
    tip->setBackgroundColor(gfx::Color::clearColor());
    tip->setTextAlignment(ui::TextAlignment::Right);
    tip->setFont(typeset::Font::systemFont(16));
    tip->setTextColor(editorColor(0x9d9e9f));
    tip->setText("0/25");
    contentView()->addSubview(tip);
    textView->becomeFirstResponder();
}

void QVEditSignCell::setCounterText(std::string_view text) {
    tip->setText(fmt::format("{}/25", profileSignRemaining(text)));
}

void QVEditSignCell::layoutSubviews() {
    QVMeBaseCell::layoutSubviews();
    const gfx::Rect content = contentView()->frame();
    textView->setFrame({content.origin.x + 10, content.origin.y + 6, content.size.width - 20, content.size.height - 12});
    const gfx::Rect b = bounds();
    tip->setFrame({editorScreenWidth() - 18 - 100, b.size.height - 8 - 16, 100, 16});
    topLine()->setBackgroundColor(editorColor(0xdddddd));
    bottomLine()->setFrame({0, b.size.height - 0.5, b.size.width, 0.5});
    bottomLine()->setBackgroundColor(editorColor(0xdddddd));
}

void QVEditSignViewController::setupCell() {
    cell_ = makeMeCell<QVEditSignCell>("QVEditSignCell");
    cell_->textView->setTextViewDelegate(std::dynamic_pointer_cast<ui::TextViewDelegate>(shared_from_this()));
    cell_->textView->setText(dataModel ? dataModel->sign : std::string());
    cell_->setCounterText(cell_->textView->text());
}

void QVEditSignViewController::observeChanges() {
    std::weak_ptr<QVEditSignViewController> weak =
        std::static_pointer_cast<QVEditSignViewController>(shared_from_this());
    changes_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kTextViewTextDidChangeNotification, nullptr, [weak](const base::Notification& note) {
            auto self = weak.lock();
            if (!self || !self->cell_ || note.object != self->cell_->textView) return;
            self->cell_->setCounterText(self->cell_->textView->text());
            self->textDidChange();
        });
}

std::string QVEditSignViewController::text() const { return cell_ ? cell_->textView->text() : std::string(); }

void QVEditSignViewController::beginEditing() {
    if (cell_) cell_->textView->becomeFirstResponder();
}

void QVEditSignViewController::endEditing() {
    if (cell_) cell_->textView->resignFirstResponder();
}

std::shared_ptr<ui::TableViewCell> QVEditSignViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
    if (cell_) cell_->setCounterText(cell_->textView->text());
    return cell_;
}

std::shared_ptr<ui::View> QVEditSignViewController::viewForHeaderInSection(ui::TableView& table, int) {
    auto header = ui::View::create({0, 0, table.bounds().size.width, 10});
    header->setBackgroundColor(editorColor(0xf1f1f1));
    return header;
}

bool QVEditSignViewController::shouldChangeTextInRange(ui::TextView& view, base::Range, const std::string& replacement) {
    if (replacement != "\n") return true;
    view.resignFirstResponder();
    return false;
}

std::shared_ptr<BaseRequest> QVEditSignViewController::send(const std::string& text, std::function<void()> done,
                                                            std::function<void(const base::Error&)> failed) {
    return QVMeRequestManager::setSignParam(base::Dictionary::make({{"sign", base::String::make(text)}}),
                                            std::move(done), std::move(failed));
}
