#include "app/MessageBox/Screens/QVMsgBoxTableViewCell.h"

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/BaseTableViewCellClass.h"
#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "app/MessageBox/Screens/QVMsgBoxListController.h"
#include "app/MessageBox/Services/QVMessageCenterSessionService.h"
#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVMsgBoxTableViewCell)
QV_REGISTER_CLASS(QVMsgBoxDataSource)

namespace {
constexpr double kMsgTabAvatar = 45;
constexpr double kMsgTabDot = 10;
constexpr double kMsgTabNumberHeight = 18;

std::shared_ptr<ui::Label> msgTabLabel(const gfx::Rect& frame, double size, std::uint32_t rgb) {
    auto label = ui::Label::create(frame);
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(QVColorFromHex(rgb));
    label->setBackgroundColor(gfx::Color::clearColor());
    return label;
}

std::shared_ptr<ui::Button> msgTabStripButton(const char* title, gfx::Color color) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setBackgroundColor(color);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::whiteColor());
    button->titleLabel()->setFont(typeset::Font::systemFont(16));
    return button;
}
} // namespace

// ---- The strip behind a row

std::shared_ptr<QVMsgBoxEditView> QVMsgBoxEditView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVMsgBoxEditView>(frame);
    // Added once the strip has its shared owner, so the buttons know it as their superview.
    view->addSubview(view->markReadButton_);
    view->addSubview(view->deleteButton_);
    view->setMarkRead(true);
    std::weak_ptr<QVMsgBoxEditView> weak = view;
    view->markReadButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto strip = weak.lock();
        if (strip && strip->markReadClickBlock) strip->markReadClickBlock();
    });
    view->deleteButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto strip = weak.lock();
        if (strip && strip->deleteClickBlock) strip->deleteClickBlock();
    });
    return view;
}

QVMsgBoxEditView::QVMsgBoxEditView(const gfx::Rect& frame) : ui::View(frame) {
    markReadButton_ = msgTabStripButton("标记已读", QVColorFromRGB(187, 186, 193));
    deleteButton_ = msgTabStripButton("删除", QVColorFromRGB(251, 32, 37));
}

void QVMsgBoxEditView::setMarkRead(bool markRead) {
    const double height = bounds().height();
    markReadButton_->setHidden(!markRead);
    markReadButton_->setFrame({0, 0, markRead ? kMarkReadWidth : 0, height});
    deleteButton_->setFrame({markRead ? kMarkReadWidth : 0, 0, kDeleteWidth, height});
}

// ---- The row

std::string QVMsgBoxTableViewCell::iconForSessionType(std::uint64_t type) {
    switch (type) {
    case 1: return "classify_gift";
    case 2: return "classify_achievement";
    case 3: return "classify_system";
    case 4: return "classify_service";
    case 5: return "classify_actor";
    case 7: return "classify_DynamicReport";
    case QVMessageSessionPersistenceObject::kDynamicSessionType: return "classify_Dynamic";
    default: return {};
    }
}

QVMsgBoxTableViewCell::QVMsgBoxTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseEditableCell(style, std::move(reuseIdentifier)) {
    const double w = DeviceQVAdd::screenSize().width;
    setBackgroundColor(gfx::Color::whiteColor());
    containerView_ = ui::View::create({0, 0, w, kRowHeight});
    containerView_->setBackgroundColor(gfx::Color::clearColor());
    cellContentView()->addSubview(containerView_);

    avatarButton_ = ui::Button::create(ui::ButtonType::Custom, {10, 10, kMsgTabAvatar, kMsgTabAvatar});
    avatarButton_->setCornerRadius(kMsgTabAvatar / 2);
    avatarButton_->setClipsToBounds(true);
    avatarButton_->setUserInteractionEnabled(false);
    containerView_->addSubview(avatarButton_);
    // The badge sits over the icon's upper right, outside its round clip.
    badgeView_ = msgTabLabel({}, 11, 0xFFFFFF);
    badgeView_->setTextAlignment(ui::TextAlignment::Center);
    badgeView_->setBackgroundColor(QVColorFromRGB(251, 32, 37));
    badgeView_->setClipsToBounds(true);
    badgeView_->setHidden(true);
    containerView_->addSubview(badgeView_);

    timeLabel_ = msgTabLabel({w - 130, 15, 120, 15}, 10, 0xCCCCCC);
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    titleLabel_ = msgTabLabel({65, 15, w - 195, 20}, 16, 0x424448);
    contentLabel_ = msgTabLabel({65, 40, w - 65, 15}, 12, 0x9D9E9F);
    containerView_->addSubview(titleLabel_);
    containerView_->addSubview(contentLabel_);
    containerView_->addSubview(timeLabel_);
    lineView_ = ui::View::create({60, 64.5, w - 60, 0.5});
    lineView_->setBackgroundColor(QVColorFromHex(0xF1F1F1));
    containerView_->addSubview(lineView_);

    editView_ = QVMsgBoxEditView::create({0, 0, kWideEditWidth, kRowHeight});
    addEditView(editView_);
    editView_->markReadClickBlock = [this] {
        if (auto delegate = msgBoxDelegate()) delegate->msgBoxTableViewCellDidMarkRead(*this);
    };
    editView_->deleteClickBlock = [this] {
        if (auto delegate = msgBoxDelegate()) delegate->msgBoxTableViewCellDidDelete(*this);
    };
}

QVMsgBoxTableViewCell::~QVMsgBoxTableViewCell() {
    // The strip may outlive the row in a running animation; its blocks name the row.
    editView_->markReadClickBlock = nullptr;
    editView_->deleteClickBlock = nullptr;
}

double QVMsgBoxTableViewCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) {
    return kRowHeight;
}

void QVMsgBoxTableViewCell::setObject(base::ObjectPtr object) {
    auto session = std::dynamic_pointer_cast<QVMessageSessionPersistenceObject>(object);
    const std::uint64_t type = session ? session->sessionType : 0;
    const std::string icon = iconForSessionType(type);
    avatarButton_->setImage(icon.empty() ? nullptr : ImageResource::imageForKey(icon), ui::ControlState::Normal);
    titleLabel_->setText(QVMsgBoxListController::titleForType(type));
    contentLabel_->setText(session ? session->contentDetailText() : std::string());
    std::string time;
    if (session && session->timestamp > 0) {
        if (auto date = base::Date::make(static_cast<double>(session->timestamp) / 1000.0))
            time = DateNSDateExt::stringForFeed(*date);
    }
    timeLabel_->setText(time);
    const bool unread = session && session->unReadCount >= 1 && session->remindType != 0;
    // The strip's width first: the base sizes the scrollable width from it.
    setEditViewWidth(unread ? kWideEditWidth : QVMsgBoxEditView::kDeleteWidth);
    editView_->setMarkRead(unread);
    setCanRightEdited(true);
    if (unread) showBadge(session->unReadCount, session->remindType == 1);
    else showBadge(0, false);
    BaseEditableCell::setObject(std::move(object));
}

void QVMsgBoxTableViewCell::showBadge(std::int64_t count, bool number) {
    if (count <= 0) {
        badgeView_->setHidden(true);
        badgeView_->setText("");
        return;
    }
    const double right = 10 + kMsgTabAvatar + 4;
    if (number) {
        const std::string text = count > 99 ? "99+" : std::to_string(count);
        const double width = std::max(kMsgTabNumberHeight, 8.0 + 7.0 * static_cast<double>(text.size()));
        badgeView_->setText(text);
        badgeView_->setFrame({right - width, 6, width, kMsgTabNumberHeight});
        badgeView_->setCornerRadius(kMsgTabNumberHeight / 2);
    } else {
        badgeView_->setText("");
        badgeView_->setFrame({right - kMsgTabDot - 2, 9, kMsgTabDot, kMsgTabDot});
        badgeView_->setCornerRadius(kMsgTabDot / 2);
    }
    badgeView_->setHidden(false);
}

std::string QVMsgBoxTableViewCell::badgeText() const {
    if (badgeView_->hidden()) return {};
    return badgeView_->text().empty() ? "dot" : badgeView_->text();
}

void QVMsgBoxTableViewCell::setIsLast(bool last) {
    isLast_ = last;
    lineView_->setHidden(last);
}

// ---- The rows' source

QVMsgBoxDataSource::QVMsgBoxDataSource() : sectionObject_(std::make_shared<BaseTableViewSectionObject>()) {
    sections().push_back(sectionObject_);
}

QVMsgBoxDataSource::~QVMsgBoxDataSource() = default;

void QVMsgBoxDataSource::loadData(const std::function<void(bool, const base::Error*)>& completion) {
    auto service = QVAppPersistence::getInstance().serviceAs<QVMessageCenterSessionService>(
        QVAppPersistence::ServiceKind::MessageCenterSession);
    std::vector<base::ObjectPtr> rows;
    if (service)
        for (const auto& session : service->loadSessions()) rows.push_back(session);
    sectionObject_->setItems(std::move(rows));
    if (completion) completion(true, nullptr);
}

const BaseTableViewCellClass& QVMsgBoxDataSource::tableViewCellClassForObject(ui::TableView& tableView,
                                                                             const base::ObjectPtr& object) {
    if (std::dynamic_pointer_cast<QVMessageSessionPersistenceObject>(object))
        return BaseTableViewCellClass::of<QVMsgBoxTableViewCell>();
    return BaseTableViewDataSource::tableViewCellClassForObject(tableView, object);
}

int QVMsgBoxDataSource::numberOfSectionsInTableView(ui::TableView&) { return static_cast<int>(sections().size()); }

std::shared_ptr<ui::TableViewCell> QVMsgBoxDataSource::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
    base::ObjectPtr object = tableViewObjectForRowAtIndexPath(tableView, indexPath);
    const BaseTableViewCellClass& cellClass = tableViewCellClassForObject(tableView, object);
    auto cell = tableView.dequeueReusableCell(cellClass.name());
    if (!cell) {
        cell = cellClass.create(ui::TableViewCellStyle::Default, cellClass.name());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    if (auto row = std::dynamic_pointer_cast<QVMsgBoxTableViewCell>(cell)) {
        row->setDelegate(dataSourceDelegate);
        row->setMsgBoxDelegate(msgBoxDelegate);
        row->setIsLast(static_cast<std::size_t>(indexPath.row) + 1 == sectionObject_->items().size());
    }
    if (auto base = std::dynamic_pointer_cast<BaseTableViewCell>(cell)) {
        base->setObject(object);
        base->setIndexPath(indexPath);
    }
    return cell;
}
