#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class Label;
class PickerView;
class PickerWheel;

// How many wheels and rows a picker has.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) = 0;
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

// Titles of the rows, and the wheel a finger turned.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::string titleForRow(PickerView&, int /*row*/, int /*component*/) { return {}; }
    // Only for a wheel a finger turned and that came to rest on another row.
    virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
};

// Wheels side by side, one per component, each a column of titled rows that a
// vertical drag turns; a wheel always comes to rest with a row in the middle
// band, which is that wheel's selected row. Main thread only.
class PickerView : public View {
public:
    static constexpr double kRowHeight = 36;
    static constexpr double kDefaultHeight = 216;

    static std::shared_ptr<PickerView> create(const gfx::Rect& frame = {});
    explicit PickerView(const gfx::Rect& frame = {});
    ~PickerView() override;

    void setDataSource(std::weak_ptr<PickerViewDataSource> source);
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);

    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows);

    int numberOfComponents() const { return static_cast<int>(wheels_.size()); }
    int numberOfRowsInComponent(int component) const;
    // -1 for a wheel without rows or a component that does not exist.
    int selectedRowInComponent(int component) const;
    // Turns the wheel to `row` (clamped); the delegate hears nothing.
    void selectRow(int row, int component, bool animated);

    // Asks the data source and delegate again; selections stay where they fit.
    void reloadAllComponents();
    void reloadComponent(int component);

    std::string titleForRow(int row, int component) const;
    // In this view's coordinates: the middle band of a wheel.
    gfx::Rect rectForComponent(int component) const;
    gfx::Rect selectionBand() const;
    // The wheel is still moving (a drag, a glide or an animated selection).
    bool isTurning(int component) const;

    void layoutSubviews() override;

private:
    friend class PickerWheel;
    void wheelCameToRest(PickerWheel& wheel, bool turnedByFinger);
    void fillWheel(PickerWheel& wheel);

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    bool showsSelectionIndicator_ = false;
    std::vector<std::shared_ptr<PickerWheel>> wheels_;
    std::shared_ptr<View> bandTop_;
    std::shared_ptr<View> bandBottom_;
};

} // namespace ui
