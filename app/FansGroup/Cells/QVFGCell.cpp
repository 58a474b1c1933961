#include "app/FansGroup/Cells/QVFGCell.h"

#include <algorithm>
#include <vector>

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "platform/base/Ascii.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/String.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

QV_REGISTER_CLASS(QVFGCell)

namespace {

struct FGCellEntry {
    const base::Class* cls = nullptr;
    QVFGCell::Factory make;
};

// Written while the row classes load, read afterwards.
std::map<std::string, FGCellEntry>& fgCellRegistry() {
    static std::map<std::string, FGCellEntry> registry;
    return registry;
}

std::string cellKeyForType(std::uint64_t type) { return std::to_string(type); }

// The text of the items that have one (comments and posts); null otherwise.
std::shared_ptr<base::String> copyTextOfItem(const base::ObjectPtr& item) {
    if (auto comment = base::as<QVFGCommentItem>(item)) return comment->text;
    if (auto post = base::as<QVFGFeedNormalItem>(item)) return post->text;
    if (auto mood = base::as<QVFGFeedMoodItem>(item)) return mood->text;
    return nullptr;
}

} // namespace

// ---- The registry

void QVFGCell::registClass(const base::Class* cls, Factory make, std::uint64_t type) {
    if (!cls || !make) {
        fgCellRegistry().erase(cellKeyForType(type));
        return;
    }
    fgCellRegistry()[cellKeyForType(type)] = FGCellEntry{cls, std::move(make)};
}

const base::Class* QVFGCell::classForType(std::uint64_t type) {
    const auto& registry = fgCellRegistry();
    auto found = registry.find(cellKeyForType(type));
    return found == registry.end() ? nullptr : found->second.cls;
}

std::map<std::string, const base::Class*> QVFGCell::classDic() {
    std::map<std::string, const base::Class*> classes;
    for (const auto& [key, entry] : fgCellRegistry()) classes.emplace(key, entry.cls);
    return classes;
}

std::shared_ptr<QVFGCell> QVFGCell::cellWithLayout(const std::shared_ptr<QVFGLayout>& layout,
                                                   std::weak_ptr<QVFGCellDelegate> delegate) {
    if (!layout) return nullptr;
    const std::string identifier = cellKeyForType(layout->type());
    const auto style = ui::TableViewCellStyle::Default;
    std::shared_ptr<QVFGCell> cell;
    const auto& registry = fgCellRegistry();
    if (auto found = registry.find(identifier); found != registry.end()) cell = found->second.make(style, identifier);
    if (!cell) cell = create<QVFGCell>(style, identifier);
    cell->setLayout(layout);
    cell->setDelegate(std::move(delegate));
    return cell;
}

// ---- The cell

// Read each time (not cached) so a test may imitate a smaller phone.
double QVFGCell::screenWidth() {
    const auto& device = base::DeviceSettings::shared();
    return std::min(device.screenWidth(), device.screenHeight());
}
double QVFGCell::screenHeight() {
    const auto& device = base::DeviceSettings::shared();
    return std::max(device.screenWidth(), device.screenHeight());
}

QVFGCell::QVFGCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

QVFGCell::~QVFGCell() = default;

void QVFGCell::buildViews() {
    if (innerView_) return;
    const double width = screenWidth();
    setBackgroundColor(gfx::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setFrame({0, 0, width, ui::TableViewCell::kDefaultHeight});
    contentView()->setBackgroundColor(gfx::Color::clearColor());
    contentView()->setFrame(bounds());
    innerView_ = ui::View::create({0, 0, width, 0});
    innerView_->setBackgroundColor(gfx::Color::whiteColor());
    contentView()->addSubview(innerView_);

    longPressGesture_ = std::make_shared<ui::LongPressGestureRecognizer>();
    auto weak = weakSelf<QVFGCell>();
    longPressGesture_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (auto cell = weak.lock()) cell->doShowMenu(recognizer);
    });
    longPressGesture_->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(weak.lock()));
    innerView_->addGestureRecognizer(longPressGesture_);
}

void QVFGCell::setLayout(std::shared_ptr<QVFGLayout> layout) { layout_ = std::move(layout); }

// ---- The edit menu

void QVFGCell::doShowMenu(const ui::GestureRecognizer& sender) {
    if (sender.state() != ui::GestureRecognizerState::Began) return;
    auto view = sender.view();
    if (!view) return;
    auto rect = view->bounds();
    rect.size.height *= 0.7;
    showMenu(view, rect);
}

void QVFGCell::doShowMenu(const std::shared_ptr<ui::View>& sender) {
    if (!sender) return;
    const auto bounds = sender->bounds();
    showMenu(sender, {bounds.origin.x + 5, bounds.origin.y + 5, bounds.size.width - 10, bounds.size.height - 10});
}

void QVFGCell::showMenu(const std::shared_ptr<ui::View>& anchor, const gfx::Rect& rect) {
    const std::uint64_t actions = layout_ ? layout_->actions() : 0;
    std::vector<ui::EditMenu::MenuItem> items;
    if (actions & kActionCopy) items.push_back({"复制文字", std::string(kCopyAction)});
    if (actions & kActionDelete) items.push_back({"删除", std::string(kDeleteAction)});
    if (actions & kActionReport) items.push_back({"举报", std::string(kReportAction)});
    if (actions & kActionKickout) items.push_back({"踢出", std::string(kKickoutAction)});
    if (items.empty()) return;
    becomeFirstResponder();
    auto& menu = ui::EditMenu::shared();
    menu.setMenuItems(std::move(items));
    menu.setTargetRect(rect, anchor);
    menu.setMenuVisible(true, true);
}

bool QVFGCell::canPerformMenuAction(std::string_view action) const {
    return action == kCopyAction || action == kDeleteAction || action == kReportAction || action == kKickoutAction;
}

void QVFGCell::performMenuAction(std::string_view action) {
    if (action == kCopyAction)
        doCopy();
    else if (action == kDeleteAction)
        doDelete();
    else if (action == kReportAction)
        doReport();
    else if (action == kKickoutAction)
        doKickout();
}

void QVFGCell::doCopy() {
    if (!layout_) return;
    if (auto text = copyTextOfItem(layout_->item())) ui::Pasteboard::general().setString(text->utf8());
}

void QVFGCell::doDelete() {
    if (auto screen = delegate()) screen->cellDidClickDelete(*this);
}

void QVFGCell::doReport() {
    if (auto screen = delegate()) screen->cellDidClickReport(*this);
}

void QVFGCell::doKickout() {
    if (auto screen = delegate()) screen->cellDidClickKickout(*this);
}

bool QVFGCell::isWebLink(std::string_view link) {
    const auto colon = link.find("://");
    if (colon == std::string_view::npos || colon + 3 >= link.size()) return false;
    const std::string scheme = base::asciiLowered(link.substr(0, colon));
    return scheme == "http" || scheme == "https";
}

void QVFGCell::reportLink(const std::string& link) {
    if (!isWebLink(link)) return;
    if (auto screen = delegate()) screen->cellDidClickLink(*this, link);
}

void QVFGCell::addPostTap() {
    auto weak = weakSelf<QVFGCell>();
    postTap_ = std::make_shared<ui::TapGestureRecognizer>();
    postTap_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::kGestureRecognized) return;
        auto cell = weak.lock();
        if (!cell) return;
        if (auto screen = cell->delegate()) screen->cellDidClickSeeMore(*cell, false);
    });
    // Not on the texts, which take their own taps.
    postTap_->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(weak.lock()));
    contentView()->addGestureRecognizer(postTap_);
}

bool QVFGCell::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    // A row's taps leave the texts to their own links and taps (a name, a link).
    if (dynamic_cast<ui::TapGestureRecognizer*>(&recognizer)) {
        auto window = this->window();
        if (!window) return true;
        const auto point = recognizer.locationInView(window.get());
        for (auto view = window->hitTest(point); view; view = view->superview())
            if (dynamic_cast<QVRichTextLabel*>(view.get())) return false;
        return true;
    }
    if (richLabel_) {
        const auto point = recognizer.locationInView(richLabel_.get());
        if (richLabel_->bounds().contains(point)) return false;
    }
    if (dynamic_cast<QVRichTextLabel*>(recognizer.view().get())) return false;
    return true;
}
