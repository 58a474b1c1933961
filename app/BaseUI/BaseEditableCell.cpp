#include "app/BaseUI/BaseEditableCell.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/base/ClassRegistration.h"
#include "platform/base/PropertyObserver.h"
#include "platform/gfx/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

QV_REGISTER_CLASS(BaseEditableCell)

// The "state" observer of one table's pan recogniser, shared by the
// editable cells of that table and chained to whatever observer the
// recogniser had before.
struct BaseEditableCell::PanObservation final : base::PropertyObserver {
    std::shared_ptr<base::PropertyObserver> previous;
    std::vector<std::pair<const BaseEditableCell*, std::weak_ptr<BaseEditableCell>>> cells;

    void propertyWillChange(base::Object& object, std::string_view key, const base::ObjectPtr& oldValue) override {
        if (previous) previous->propertyWillChange(object, key, oldValue);
    }
    void propertyDidChange(base::Object& object, std::string_view key, const base::ObjectPtr& oldValue,
                           const base::ObjectPtr& newValue) override {
        if (previous) previous->propertyDidChange(object, key, oldValue, newValue);
        if (key != "state") return;
        auto* pan = dynamic_cast<ui::GestureRecognizer*>(&object);
        if (!pan) return;
        std::vector<std::shared_ptr<BaseEditableCell>> live;
        for (const auto& entry : cells)
            if (auto cell = entry.second.lock()) live.push_back(std::move(cell));
        for (const auto& cell : live) cell->tablePanStateDidChange(*pan);
    }
};

namespace {

double baseEditableScreenWidth() { return ui::Screen::main().bounds().width(); }

} // namespace

BaseEditableCell::BaseEditableCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseTableViewCell(style, std::move(reuseIdentifier)) {
    const double width = baseEditableScreenWidth();
    cellScrollView_ = ui::ScrollView::create({0, 0, width, 44});
    cellScrollView_->setBackgroundColor(gfx::Color::clearColor());
    cellScrollView_->setShowsHorizontalScrollIndicator(false);
    cellScrollView_->setScrollsToTop(false);

    cellContentView_ = ui::View::create({0, 0, width, 44});
    cellContentView_->setBackgroundColor(gfx::Color::whiteColor());
    cellScrollView_->addSubview(cellContentView_);
}

BaseEditableCell::~BaseEditableCell() { removeOldTableViewPanObserver(); }

// The scroll delegate, the tap handlers and the content view need the cell's
// shared owner, which exists only once the constructor has returned (a view
// added to the cell before then would not know the cell as its superview).
void BaseEditableCell::wireToSelf() {
    if (wired_) return;
    auto me = std::dynamic_pointer_cast<BaseEditableCell>(self());
    if (!me) return;
    wired_ = true;
    contentView()->addSubview(cellScrollView_);
    cellScrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(me));

    // Taps on the scroll view itself do nothing; they must not be taken from the content.
    auto scrollTap = std::make_shared<ui::TapGestureRecognizer>();
    scrollTap->setNumberOfTapsRequired(1);
    scrollTap->setNumberOfTouchesRequired(1);
    scrollTap->setCancelsTouchesInView(false);
    cellScrollView_->addGestureRecognizer(scrollTap);

    auto contentTap = std::make_shared<ui::TapGestureRecognizer>();
    contentTap->setNumberOfTapsRequired(1);
    contentTap->setNumberOfTouchesRequired(1);
    std::weak_ptr<BaseEditableCell> weak = me;
    contentTap->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::kGestureRecognized) return;
        if (auto cell = weak.lock()) cell->tapCell();
    });
    cellContentView_->addGestureRecognizer(contentTap);
}

double BaseEditableCell::editWidth() const { return rightEditView_ ? rightEditView_->bounds().width() : 0; }

void BaseEditableCell::addEditView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    wireToSelf();
    cellScrollView_->insertSubview(view, 0);
    rightEditting_ = false;
    rightEditView_ = view;
    gfx::Rect frame = view->frame();
    view->setFrame({baseEditableScreenWidth() - frame.width(), frame.minY(), frame.width(), frame.height()});
    if (wired_) contentView()->bringSubviewToFront(cellScrollView_);
    gfx::Rect scroll = cellScrollView_->frame();
    cellScrollView_->setContentSize({scroll.width() + frame.width(), scroll.height()});
}

void BaseEditableCell::setEditViewWidth(double width) {
    if (rightEditView_) {
        rightEditting_ = false;
        gfx::Rect frame = rightEditView_->frame();
        rightEditView_->setFrame({baseEditableScreenWidth() - width, frame.minY(), width, frame.height()});
    }
    gfx::Rect scroll = cellScrollView_->frame();
    cellScrollView_->setContentSize({scroll.width() + editWidth(), scroll.height()});
}

void BaseEditableCell::setObject(base::ObjectPtr object) {
    wireToSelf();
    BaseTableViewCell::setObject(object);
    const double height = rowHeightOfOwnClassForObject(nullptr, object);
    gfx::Rect scroll = cellScrollView_->frame();
    cellScrollView_->setFrame({scroll.minX(), scroll.minY(), scroll.width(), height});
    gfx::Rect content = cellContentView_->frame();
    cellContentView_->setFrame({content.minX(), content.minY(), content.width(), height});
    rightEditting_ = false;
    updateCellState();
}

void BaseEditableCell::prepareForReuse() {
    BaseTableViewCell::prepareForReuse();
    cellScrollView_->setContentOffset({0, cellScrollView_->contentOffset().y}, false);
}

void BaseEditableCell::cancelRightEditting() {
    rightEditting_ = false;
    updateCellState();
}

std::vector<std::shared_ptr<BaseEditableCell>> BaseEditableCell::otherVisibleEditableCells() {
    std::vector<std::shared_ptr<BaseEditableCell>> others;
    auto table = containingTableView_.lock();
    if (!table) return others;
    for (const auto& cell : table->visibleCells())
        if (auto editable = std::dynamic_pointer_cast<BaseEditableCell>(cell); editable && editable.get() != this)
            others.push_back(std::move(editable));
    return others;
}

void BaseEditableCell::closeAnimated() {
    rightEditting_ = false;
    cellScrollView_->setContentOffset({0, cellScrollView_->contentOffset().y}, true);
}

void BaseEditableCell::updateCellState() {
    const double y = cellScrollView_->contentOffset().y;
    cellScrollView_->setContentOffset({rightEditting_ ? editWidth() : 0, y}, true);
    if (!rightEditting_) return;
    for (const auto& other : otherVisibleEditableCells()) other->closeAnimated();
}

void BaseEditableCell::setCanRightEdited(bool can) {
    canRightEdited_ = can;
    gfx::Rect scroll = cellScrollView_->frame();
    cellScrollView_->setContentSize({scroll.width() + (can ? editWidth() : 0), scroll.height()});
    cellScrollView_->setScrollEnabled(can);
}

void BaseEditableCell::didMoveToSuperview() {
    BaseTableViewCell::didMoveToSuperview();
    wireToSelf();
    std::shared_ptr<ui::TableView> found;
    for (auto view = superview(); view; view = view->superview())
        if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) {
            found = std::move(table);
            break;
        }
    setContainingTableView(found);
}

void BaseEditableCell::layoutSubviews() {
    BaseTableViewCell::layoutSubviews();
    wireToSelf();
}

void BaseEditableCell::setContainingTableView(const std::shared_ptr<ui::TableView>& tableView) {
    removeOldTableViewPanObserver();
    containingTableView_ = tableView;
    tablePan_ = tableView ? std::static_pointer_cast<ui::GestureRecognizer>(tableView->panGestureRecognizer()) : nullptr;
    if (!tableView || !tablePan_) return;
    tableView->setDirectionalLockEnabled(true);
    auto current = base::propertyObserver(*tablePan_);
    auto observation = std::dynamic_pointer_cast<PanObservation>(current);
    if (!observation) {
        observation = std::make_shared<PanObservation>();
        observation->previous = std::move(current);
        base::setPropertyObserver(*tablePan_, observation);
    }
    observation->cells.emplace_back(this, std::dynamic_pointer_cast<BaseEditableCell>(self()));
    panObservation_ = std::move(observation);
}

void BaseEditableCell::removeOldTableViewPanObserver() {
    if (!panObservation_) return;
    auto observation = std::move(panObservation_);
    panObservation_.reset();
    std::erase_if(observation->cells,
                  [this](const auto& entry) { return entry.first == this || entry.second.expired(); });
    // The last cell leaving gives the recogniser its earlier observer back.
    if (observation->cells.empty() && tablePan_ && base::propertyObserver(*tablePan_) == observation)
        base::setPropertyObserver(*tablePan_, observation->previous);
}

void BaseEditableCell::tablePanStateDidChange(ui::GestureRecognizer& pan) {
    if (pan.state() != ui::GestureRecognizerState::Began) return;
    auto table = containingTableView_.lock();
    if (!table || !rightEditting_) return;
    gfx::Point location = pan.locationInView(table.get());
    gfx::Rect frameInTable = convertRectToView(bounds(), table.get());
    if (!frameInTable.contains(location)) closeAnimated();
}

// ---- The inner scroll view

void BaseEditableCell::scrollViewDidScroll(ui::ScrollView& scrollView) {
    gfx::Point offset = scrollView.contentOffset();
    if (offset.x < 0) {
        rightEditting_ = false;
        offset.x = 0;
        scrollView.setContentOffset(offset);
    }
    if (rightEditView_) {
        gfx::Rect frame = rightEditView_->frame();
        rightEditView_->setFrame(
            {offset.x + baseEditableScreenWidth() - frame.width(), frame.minY(), frame.width(), frame.height()});
    }
}

void BaseEditableCell::scrollViewWillBeginDragging(ui::ScrollView&) {
    for (const auto& other : otherVisibleEditableCells()) other->cancelRightEditting();
}

void BaseEditableCell::scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) {
    if (!decelerate) decideOpenOrClosed();
}

void BaseEditableCell::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (scrollView.isDragging() || scrollView.isDecelerating() || scrollView.isTracking()) return;
    decideOpenOrClosed();
}

void BaseEditableCell::decideOpenOrClosed() {
    rightEditting_ = std::abs(cellScrollView_->contentOffset().x) >= editWidth() / 2;
    updateCellState();
}

void BaseEditableCell::tapCell() {
    auto table = containingTableView_.lock();
    if (table) {
        for (const auto& cell : table->visibleCells()) {
            auto editable = std::dynamic_pointer_cast<BaseEditableCell>(cell);
            if (editable && editable->rightEditting_) {
                editable->cancelRightEditting();
                return;
            }
        }
    } else if (rightEditting_) {
        cancelRightEditting();
        return;
    }
    if (auto delegate = delegate_.lock()) delegate->didSelectObject(object(), indexPath());
}
