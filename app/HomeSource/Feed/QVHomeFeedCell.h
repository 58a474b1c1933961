#pragma once

// The base of every row of the home follow feed: a clear cell whose white
// card (innerView) sits 12 points below the row's top, the copy menu of the
// row's text on a long press, the icon-and-count pictures of action buttons
// and their bounce. Rows are chosen by (kind, style) from a process-wide
// registry that each row class fills as the registry is first used; a pair
// nobody registered gets this base class, an empty card. Main thread only;
// the delegate is held weakly.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/base/ClassDeclaration.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableViewCell.h"

namespace base {
class Class;
}
namespace gfx {
class Image;
}
namespace ui {
class ActivityIndicatorView;
class Button;
class Label;
class LongPressGestureRecognizer;
} // namespace ui
class QVHomeFeedCell;
class QVHomeFeedLayout;
class QVRichTextLabel;

// What the feed rows report to the list. Every operation is optional.
class QVHomeFeedCellDelegate {
public:
    virtual ~QVHomeFeedCellDelegate() = default;
    virtual void cellDidClickImage(QVHomeFeedCell&, const std::shared_ptr<ui::View>& /*image*/, std::size_t /*index*/) {}
    virtual void cellDidClickLink(QVHomeFeedCell&, const std::string& /*link*/) {}
    // True from a comment block's see-all row.
    virtual void cellDidClickSeeMore(QVHomeFeedCell&, bool /*allComments*/) {}
    virtual void cellDidClickLike(QVHomeFeedCell&) {}
    virtual void cellDidClickRewards(QVHomeFeedCell&, std::size_t /*count*/, bool /*isBreak*/) {}
    virtual void cellDidClickComment(QVHomeFeedCell&) {}
    virtual void cellDidClickEnter(QVHomeFeedCell&) {}
    virtual void cellDidClickWall(QVHomeFeedCell&) {}
    virtual void cellDidClickRemind(QVHomeFeedCell&) {}
    virtual void cellDidClickAttention(QVHomeFeedCell&) {}
    virtual void cellDidClickSponSorRankView(QVHomeFeedCell&) {}
    virtual void cellDidClickPersonalPage(QVHomeFeedCell&, const std::shared_ptr<ui::View>& /*sender*/) {}
    // Status 2 pressed, 1 released.
    virtual void cellDidClickChangeBgColor(QVHomeFeedCell&, std::int64_t /*status*/) {}
};

class QVHomeFeedCell : public ui::TableViewCell, public ui::GestureRecognizerDelegate {
    QV_CLASS(QVHomeFeedCell, ui::TableViewCell)
public:
    static constexpr std::string_view kCopyAction = "doCopy";

    using Factory = std::function<std::shared_ptr<QVHomeFeedCell>(const std::string& reuseIdentifier)>;

    // ---- The registry: kind -> style -> class.
    static void registClass(const base::Class* cls, Factory make, std::uint64_t type, std::uint64_t style);
    template <class Cell>
    static void registClass(std::uint64_t type, std::uint64_t style) {
        registClass(&Cell::classObject(), [](const std::string& reuseIdentifier) {
            return std::static_pointer_cast<QVHomeFeedCell>(create<Cell>(reuseIdentifier));
        }, type, style);
    }
    // Null when nothing is registered for the pair.
    static const base::Class* classForType(std::uint64_t type, std::uint64_t style);
    static std::map<std::uint64_t, std::map<std::uint64_t, const base::Class*>> classDic();

    // A new cell of the pair's class (this base when none), reuse identifier
    // the kind in decimal, given the layout and then the delegate; null for a
    // null layout.
    static std::shared_ptr<QVHomeFeedCell> cellWithLayout(const std::shared_ptr<QVHomeFeedLayout>& layout,
                                                          std::weak_ptr<QVHomeFeedCellDelegate> delegate);

    template <class T = QVHomeFeedCell>
    static std::shared_ptr<T> create(const std::string& reuseIdentifier = {}) {
        auto cell = std::make_shared<T>(reuseIdentifier);
        static_cast<QVHomeFeedCell&>(*cell).buildViews();
        return cell;
    }

    explicit QVHomeFeedCell(std::string reuseIdentifier);
    ~QVHomeFeedCell() override;

    const std::shared_ptr<QVHomeFeedLayout>& layout() const { return layout_; }
    // Rows override it, call the base first and fill their views.
    virtual void setLayout(std::shared_ptr<QVHomeFeedLayout> layout);
    std::shared_ptr<QVHomeFeedCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVHomeFeedCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::View>& innerView() const { return innerView_; }
    const std::shared_ptr<ui::LongPressGestureRecognizer>& longPressGesture() const { return longPressGesture_; }
    const std::shared_ptr<QVRichTextLabel>& richLabel() const { return richLabel_; }

    // After a like or a sponsorship went through; nothing in the base.
    virtual void playLikeAnim() {}
    virtual void playRewardAnim() {}

    // The icon at x 8, then the text at (28, 5) in grey 12-point type, 25 high.
    static std::shared_ptr<gfx::Image> imageForIcon(const std::shared_ptr<gfx::Image>& icon, const std::string& text);
    // A button showing such a picture (its text is what scripts read).
    static std::shared_ptr<ui::Button> makeIconButton();
    static void setIconImage(ui::Button& button, const std::string& iconKey, const std::string& text);
    // The icon key such a button was last given (empty for another button).
    static std::string iconKeyOf(const ui::Button& button);
    // Scale 1.4, 0.85, 1.05, 1.0 in four steps of 0.2 s (slow) or 0.15 s.
    static void playAnimOnBtn(const std::shared_ptr<ui::View>& view, bool slow);
    // A count as the action buttons show it ("1.2万" above 9999), or the word for 0.
    static std::string countText(std::uint64_t count, const std::string& zeroWord);
    // The one-pixel rule between action buttons, 40 high, faded at both ends.
    static std::shared_ptr<gfx::Image> vLineImage();

    // ---- The copy menu: only a long press on the text opens it.
    void doShowMenu(const ui::GestureRecognizer& sender);
    void doShowMenu(const std::shared_ptr<ui::View>& sender);
    void doCopy();
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformEditAction(ui::EditAction) const override { return false; }
    bool canPerformMenuAction(std::string_view action) const override { return action == kCopyAction; }
    void performMenuAction(std::string_view action) override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    std::string dumpClassName() const override { return std::string(className()); }
    static double screenWidth();

protected:
    virtual void buildViews();
    void setRichLabel(std::shared_ptr<QVRichTextLabel> label) { richLabel_ = std::move(label); }
    template <class T>
    std::weak_ptr<T> weakSelf() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    // Calls `send` with the delegate while both the cell and it exist.
    template <class T, class Send>
    static void withDelegate(const std::weak_ptr<T>& weak, Send send) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto target = cell->delegate()) send(*target, *cell);
    }

private:
    std::shared_ptr<QVHomeFeedLayout> layout_;
    std::weak_ptr<QVHomeFeedCellDelegate> delegate_;
    std::shared_ptr<ui::View> innerView_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture_;
    std::shared_ptr<QVRichTextLabel> richLabel_;
};

// The list's last row: "上拉加载更多" (or another hint) or a spinner.
class QVHomeFeedLoadMoreCell : public ui::TableViewCell {
public:
    static std::shared_ptr<QVHomeFeedLoadMoreCell> create(const std::string& reuseIdentifier);
    explicit QVHomeFeedLoadMoreCell(std::string reuseIdentifier);

    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    bool loading() const { return loading_; }
    // The spinner while loading, the hint otherwise.
    void setLoading(bool loading);
    void layoutSubviews() override;

private:
    void build();

    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
    std::shared_ptr<ui::Label> label_;
    bool loading_ = false;
};
