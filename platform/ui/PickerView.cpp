#include "platform/ui/PickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace ui {

// One wheel: a scroll view of rows whose resting offsets are whole rows.
class PickerWheel : public ScrollView, public ScrollViewDelegate {
public:
    explicit PickerWheel(std::weak_ptr<PickerView> picker) : picker_(std::move(picker)) {
        setShowsVerticalScrollIndicator(false);
        setShowsHorizontalScrollIndicator(false);
        setAlwaysBounceVertical(true);
        setScrollsToTop(false);
    }

    int component = 0;
    int rows = 0;
    int selected = -1;
    bool fingerTurn = false;
    bool animating = false;
    std::vector<std::shared_ptr<Label>> labels;

    double offsetForRow(int row) const { return row * PickerView::kRowHeight - contentInset().top; }
    int rowAtOffset(double y) const {
        if (rows <= 0) return -1;
        double row = std::round((y + contentInset().top) / PickerView::kRowHeight);
        return static_cast<int>(std::clamp(row, 0.0, static_cast<double>(rows - 1)));
    }
    void showRow(int row, bool animated) {
        if (row < 0) {
            setContentOffset({0, -contentInset().top});
            return;
        }
        double y = offsetForRow(row);
        if (animated && window() && std::abs(contentOffset().y - y) > 0.5) {
            animating = true;
            setContentOffset({0, y}, true);
        } else {
            setContentOffset({0, y});
        }
    }
    void placeRows() {
        double width = bounds().size.width;
        double inset = std::max(0.0, (bounds().size.height - PickerView::kRowHeight) / 2);
        setContentInset({inset, 0, inset, 0});
        setContentSize({width, rows * PickerView::kRowHeight});
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->setFrame({0, static_cast<double>(i) * PickerView::kRowHeight, width, PickerView::kRowHeight});
    }

    void scrollViewWillBeginDragging(ScrollView&) override {
        fingerTurn = true;
        animating = false;
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        if (!decelerate) rest();
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { rest(); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override {
        animating = false;
        rest();
    }

protected:
    gfx::Point proposeTargetContentOffset(gfx::Point target, gfx::Point) override {
        int row = rowAtOffset(target.y);
        return {target.x, row < 0 ? target.y : offsetForRow(row)};
    }

private:
    void rest() {
        bool finger = fingerTurn;
        fingerTurn = false;
        if (auto picker = picker_.lock()) picker->wheelCameToRest(*this, finger);
    }

    std::weak_ptr<PickerView> picker_;
};

std::shared_ptr<PickerView> PickerView::create(const gfx::Rect& frame) { return std::make_shared<PickerView>(frame); }

PickerView::PickerView(const gfx::Rect& frame) : View(frame) {
    setClipsToBounds(true);
    bandTop_ = View::create();
    bandBottom_ = View::create();
    for (auto* line : {&bandTop_, &bandBottom_}) {
        (*line)->setBackgroundColor(gfx::Color::fromWhite(0.78));
        (*line)->setHidden(true);
        (*line)->setUserInteractionEnabled(false);
    }
}

PickerView::~PickerView() = default;

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> source) {
    dataSource_ = std::move(source);
    reloadAllComponents();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    reloadAllComponents();
}

void PickerView::setShowsSelectionIndicator(bool shows) {
    showsSelectionIndicator_ = shows;
    bandTop_->setHidden(!shows);
    bandBottom_->setHidden(!shows);
}

int PickerView::numberOfRowsInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return wheels_[static_cast<std::size_t>(component)]->rows;
}

int PickerView::selectedRowInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return -1;
    return wheels_[static_cast<std::size_t>(component)]->selected;
}

std::string PickerView::titleForRow(int row, int component) const {
    if (component < 0 || component >= numberOfComponents()) return {};
    auto& wheel = *wheels_[static_cast<std::size_t>(component)];
    if (row < 0 || row >= static_cast<int>(wheel.labels.size())) return {};
    return wheel.labels[static_cast<std::size_t>(row)]->text();
}

bool PickerView::isTurning(int component) const {
    if (component < 0 || component >= numberOfComponents()) return false;
    auto& wheel = *wheels_[static_cast<std::size_t>(component)];
    return wheel.isTracking() || wheel.isDragging() || wheel.isDecelerating() || wheel.animating;
}

void PickerView::selectRow(int row, int component, bool animated) {
    if (component < 0 || component >= numberOfComponents()) return;
    auto& wheel = *wheels_[static_cast<std::size_t>(component)];
    if (wheel.rows <= 0) return;
    wheel.selected = std::clamp(row, 0, wheel.rows - 1);
    wheel.fingerTurn = false;
    wheel.showRow(wheel.selected, animated);
}

void PickerView::fillWheel(PickerWheel& wheel) {
    auto source = dataSource_.lock();
    auto delegate = delegate_.lock();
    wheel.rows = source ? std::max(0, source->numberOfRowsInComponent(*this, wheel.component)) : 0;
    for (auto& label : wheel.labels) label->removeFromSuperview();
    wheel.labels.clear();
    for (int row = 0; row < wheel.rows; ++row) {
        auto label = Label::create();
        label->setFont(typeset::Font::systemFont(20));
        label->setTextAlignment(TextAlignment::Center);
        label->setTextColor(gfx::Color::blackColor());
        if (delegate) label->setText(delegate->titleForRow(*this, row, wheel.component));
        wheel.addSubview(label);
        wheel.labels.push_back(label);
    }
    wheel.selected = wheel.rows > 0 ? std::clamp(wheel.selected, 0, wheel.rows - 1) : -1;
    wheel.placeRows();
    wheel.showRow(wheel.selected, false);
}

void PickerView::reloadAllComponents() {
    auto source = dataSource_.lock();
    int count = source ? std::max(0, source->numberOfComponentsInPickerView(*this)) : 0;
    while (numberOfComponents() > count) {
        wheels_.back()->removeFromSuperview();
        wheels_.pop_back();
    }
    if (!bandTop_->superview()) {
        addSubview(bandTop_);
        addSubview(bandBottom_);
    }
    while (numberOfComponents() < count) {
        auto self = std::static_pointer_cast<PickerView>(shared_from_this());
        auto wheel = std::make_shared<PickerWheel>(self);
        wheel->component = numberOfComponents();
        wheel->setDelegate(std::weak_ptr<ScrollViewDelegate>(wheel));
        insertSubviewBelow(wheel, bandTop_);
        wheels_.push_back(wheel);
    }
    layoutSubviews();
    for (auto& wheel : wheels_) fillWheel(*wheel);
}

void PickerView::reloadComponent(int component) {
    if (component < 0 || component >= numberOfComponents()) return;
    fillWheel(*wheels_[static_cast<std::size_t>(component)]);
}

gfx::Rect PickerView::rectForComponent(int component) const {
    gfx::Rect b = bounds();
    int count = std::max(1, numberOfComponents());
    double width = b.size.width / count;
    return {b.origin.x + width * component, b.origin.y, width, b.size.height};
}

gfx::Rect PickerView::selectionBand() const {
    gfx::Rect b = bounds();
    return {b.origin.x, b.midY() - kRowHeight / 2, b.size.width, kRowHeight};
}

void PickerView::layoutSubviews() {
    View::layoutSubviews();
    for (auto& wheel : wheels_) {
        gfx::Rect frame = rectForComponent(wheel->component);
        if (frame == wheel->frame()) continue;
        wheel->setFrame(frame);
        wheel->placeRows();
        if (!isTurning(wheel->component)) wheel->showRow(wheel->selected, false);
    }
    gfx::Rect band = selectionBand();
    bandTop_->setFrame({band.origin.x, band.origin.y, band.size.width, 0.5});
    bandBottom_->setFrame({band.origin.x, band.maxY() - 0.5, band.size.width, 0.5});
}

void PickerView::wheelCameToRest(PickerWheel& wheel, bool turnedByFinger) {
    int row = wheel.rowAtOffset(wheel.contentOffset().y);
    if (row < 0) return;
    if (std::abs(wheel.contentOffset().y - wheel.offsetForRow(row)) > 0.5) wheel.showRow(row, false);
    bool changed = row != wheel.selected;
    wheel.selected = row;
    if (!turnedByFinger || !changed) return;
    auto keep = shared_from_this();  // the delegate may drop the picker
    if (auto delegate = delegate_.lock()) delegate->didSelectRow(*this, row, wheel.component);
}

} // namespace ui
