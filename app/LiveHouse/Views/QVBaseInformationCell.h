#pragma once

// The rows of the room's information page: one family of cells, each a white
// card on the page's grey ground. The base picks the cell class from the row
// model's kind and offers the copy menu ("复制文字") over a view's text.
// Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

class QVInformationLayout;
class QVInformationPatronusCell;

// The page hears the cells through this; all four are required.
class QVInformationCellDelegate {
public:
    virtual ~QVInformationCellDelegate() = default;
    // A guardian seat: the guardian's "userId".
    virtual void clickPatronusAction(const std::string& userId) = 0;
    virtual void xuWeiYiDaiTapAction() = 0;
    virtual void joinPatronusAction() = 0;
    virtual void cellDidCLickShowMorPatronusBtn(QVInformationPatronusCell& cell) = 0;
};

class QVBaseInformationCell : public ui::TableViewCell {
public:
    static constexpr const char* kCopyAction = "doCopy";

    QVBaseInformationCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    // Null for no layout; otherwise a cell of the layout kind's class.
    static std::shared_ptr<QVBaseInformationCell> cellWithLayout(const std::shared_ptr<QVInformationLayout>& layout,
                                                                 std::weak_ptr<QVInformationCellDelegate> delegate);
    // The class name of a kind (for tests and the dump).
    static std::string classForType(std::uint64_t type);

    const std::shared_ptr<QVInformationLayout>& layout() const { return layout_; }
    virtual void setLayout(std::shared_ptr<QVInformationLayout> layout) { layout_ = std::move(layout); }
    std::shared_ptr<QVInformationCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVInformationCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::View>& innerView() const { return innerView_; }
    const ui::IndexPath& indexPath() const { return indexPath_; }
    void setIndexPath(const ui::IndexPath& indexPath) { indexPath_ = indexPath; }

    // The copy menu: a recogniser sender acts only when it began (the menu
    // points at 0.7 of its view's height); a view sender points at its bounds
    // inset by 5; anything else shows nothing.
    void doShowMenu(const std::shared_ptr<ui::GestureRecognizer>& recognizer);
    void doShowMenu(const std::shared_ptr<ui::View>& view);
    // Copies the remembered sender's text when it is a rich-text label.
    void doCopy();
    const std::shared_ptr<ui::View>& sender() const { return sender_; }

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformEditAction(ui::EditAction) const override { return false; }
    bool canPerformMenuAction(std::string_view action) const override { return action == kCopyAction; }
    void performMenuAction(std::string_view action) override;

    void layoutSubviews() override;
    std::string dumpClassName() const override { return "QVBaseInformationCell"; }

protected:
    // Guardian and entry rows have no grey band above their card.
    void dropTopBand();

private:
    void showMenuAt(const gfx::Rect& rect, const std::shared_ptr<ui::View>& view);

    std::shared_ptr<QVInformationLayout> layout_;
    std::weak_ptr<QVInformationCellDelegate> delegate_;
    std::shared_ptr<ui::View> innerView_;
    ui::IndexPath indexPath_;
    std::shared_ptr<ui::View> sender_;
};
