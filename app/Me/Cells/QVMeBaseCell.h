#pragma once

// The base of the Me tab's cells: clear background, a pressed look (white at
// 0.95 while touched, back to white over 0.2 s), a top hairline on a
// section's first row and a bottom one at the row's height (darker on the
// row marked last), and a weak delegate for the rows' buttons. Each cell
// fills its views from setData() and places them for the screen's width.
// Main thread only.

#include <memory>

#include "app/BaseUI/BaseTableCell.h"

class QVMeBaseCell;

// What the rows' buttons ask of their screen; all optional.
class QVMeCellProtocol {
public:
    virtual ~QVMeCellProtocol();
    // The follow button of a row whose relation is "0".
    virtual void attent(QVMeBaseCell&) {}
    // The follow button of a row with any other relation.
    virtual void cancelAttent(QVMeBaseCell&) {}
    virtual void textFieldOutOfRange() {}
    // The black list's "移出".
    virtual void removeOutBlack(QVMeBaseCell&) {}
};

class QVMeBaseCell : public BaseTableCell {
public:
    explicit QVMeBaseCell(std::string reuseIdentifier = {});

    // Builds the views of the cell (once, before first use).
    void prepare();

    std::shared_ptr<QVMeCellProtocol> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVMeCellProtocol> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::View>& topLine() const { return topLine_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }
    bool isLastCell() const { return isLastCell_; }
    void setIsLastCell(bool last) { isLastCell_ = last; }

    // The height of the row the screen gives this cell.
    virtual double rowHeight() const = 0;
    // Pressed: white at 0.95 at once; released: back to white over 0.2 s.
    void setHighlightedLook(bool highlighted);

    void layoutSubviews() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

    // The screen's width, as the cells lay out for it.
    static double screenWidth();

protected:
    virtual void setUpViews() {}

private:
    std::weak_ptr<QVMeCellProtocol> delegate_;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::View> bottomLine_;
    bool isLastCell_ = false;
    bool prepared_ = false;
};

// Makes a cell of type T whose views are built.
template <class T>
std::shared_ptr<T> makeMeCell(std::string reuseIdentifier = {}) {
    auto cell = std::make_shared<T>(std::move(reuseIdentifier));
    cell->prepare();
    return cell;
}
