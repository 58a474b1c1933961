#pragma once

// The base of every fans-group feed row: a transparent cell with a white inner
// panel across the screen, a long-press edit menu of the row's actions (copy
// text, delete, report, kick out) and the delegate through which the rows
// report taps to their screen. Rows are chosen by the layout's row type from a
// process-wide registry that each row class fills at load (QV_FG_CELL); a type
// nobody registered gets this base class, a blank row.
// Main thread only. The delegate is held weakly: a row whose screen has gone
// sends nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/ClassDeclaration.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableViewCell.h"

namespace base {
class Class;
}
namespace ui {
class LongPressGestureRecognizer;
class TapGestureRecognizer;
}
class QVFGCell;
class QVFGLayout;
class QVRichTextLabel;

// What feed rows tell their screen. Every operation is optional (the defaults
// do nothing). The row's model is the `item` of the cell's layout; for a
// see-all-comments row (cellDidClickSeeMore with true) it is a comment item
// whose own `item` is the post.
class QVFGCellDelegate {
public:
    virtual ~QVFGCellDelegate() = default;
    // A picture of a post: the picture view tapped and its index (0 to 8).
    virtual void cellDidClickImage(QVFGCell&, const std::shared_ptr<ui::View>& /*image*/, std::size_t /*index*/) {}
    // A web link in a post's text (http and https only).
    virtual void cellDidClickLink(QVFGCell&, const std::string& /*link*/) {}
    // True when the see-all-comments row sent it.
    virtual void cellDidClickSeeMore(QVFGCell&, bool /*fromSeeAllComments*/) {}
    virtual void cellDidClickLike(QVFGCell&) {}
    // The toolbar's comment button, or a tap on a comment (a reply to it).
    virtual void cellDidClickComment(QVFGCell&) {}
    // Lollipops chosen on the sponsor control, with the flag it reports.
    virtual void cellDidClickRewards(QVFGCell&, std::size_t /*count*/, bool /*isBreak*/) {}
    virtual void cellDidClickCheckin(QVFGCell&) {}
    virtual void cellDidClickDelete(QVFGCell&) {}
    virtual void cellDidClickReport(QVFGCell&) {}
    virtual void cellDidClickKickout(QVFGCell&) {}
    virtual void cellDidClickRetry(QVFGCell&) {}
    virtual void cellDidClickNotice(QVFGCell&) {}
    virtual void cellDidClickThanks(QVFGCell&) {}
    virtual void cellDidClickGoCheckinList(QVFGCell&) {}
    // A poster's avatar or name: the user id, not the cell.
    virtual void cellDidClickUser(const std::string& /*userId*/) {}
};

class QVFGCell : public ui::TableViewCell, public ui::GestureRecognizerDelegate {
    QV_CLASS(QVFGCell, ui::TableViewCell)
public:
    // Long-press action bits of a layout.
    static constexpr std::uint64_t kActionCopy = 1;
    static constexpr std::uint64_t kActionDelete = 2;
    static constexpr std::uint64_t kActionReport = 4;
    static constexpr std::uint64_t kActionKickout = 8;
    // The menu's actions, by name.
    static constexpr std::string_view kCopyAction = "doCopy";
    static constexpr std::string_view kDeleteAction = "doDelete";
    static constexpr std::string_view kReportAction = "doReport";
    static constexpr std::string_view kKickoutAction = "doKickout";

    using Factory = std::function<std::shared_ptr<QVFGCell>(ui::TableViewCellStyle, const std::string&)>;

    // ---- The registry (made empty on first use; the key is the row type in decimal).
    static void registClass(const base::Class* cls, Factory make, std::uint64_t type);
    template <class Cell>
    static void registClass(std::uint64_t type) {
        registClass(&Cell::classObject(), [](ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
            return std::static_pointer_cast<QVFGCell>(create<Cell>(style, reuseIdentifier));
        }, type);
    }
    // Null when nothing is registered for the type.
    static const base::Class* classForType(std::uint64_t type);
    static bool isKnownType(std::uint64_t type) { return classForType(type) != nullptr; }
    static std::map<std::string, const base::Class*> classDic();

    // A new cell of the layout type's class (the base class when none is
    // registered), reuse identifier the type in decimal, given the layout and
    // then the delegate; null for a null layout.
    static std::shared_ptr<QVFGCell> cellWithLayout(const std::shared_ptr<QVFGLayout>& layout,
                                                    std::weak_ptr<QVFGCellDelegate> delegate);

    // Makes a cell of class T and builds its views (initWithStyle:reuseIdentifier:).
    template <class T = QVFGCell>
    static std::shared_ptr<T> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                     const std::string& reuseIdentifier = {}) {
        auto cell = std::make_shared<T>(style, reuseIdentifier);
        static_cast<QVFGCell&>(*cell).buildViews();
        return cell;
    }

    QVFGCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~QVFGCell() override;

    const std::shared_ptr<QVFGLayout>& layout() const { return layout_; }
    // The base stores the layout; rows override it, call the base first and
    // fill their views.
    virtual void setLayout(std::shared_ptr<QVFGLayout> layout);
    std::shared_ptr<QVFGCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVFGCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::View>& innerView() const { return innerView_; }
    const std::shared_ptr<ui::LongPressGestureRecognizer>& longPressGesture() const { return longPressGesture_; }
    const std::shared_ptr<QVRichTextLabel>& richLabel() const { return richLabel_; }

    // ---- The edit menu. A recogniser opens it only as it begins, pointing
    // at its view's bounds cut to 0.7 of their height; a view (the rich text
    // on its own long press) opens it pointing 5 points inside its bounds.
    void doShowMenu(const ui::GestureRecognizer& sender);
    void doShowMenu(const std::shared_ptr<ui::View>& sender);
    // The layout item's text, when it has a text, onto the pasteboard.
    void doCopy();
    void doDelete();
    void doReport();
    void doKickout();

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformEditAction(ui::EditAction) const override { return false; }
    bool canPerformMenuAction(std::string_view action) const override;
    void performMenuAction(std::string_view action) override;
    // The long press does not begin on the rich text, which runs its own.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    std::string dumpClassName() const override { return std::string(className()); }

    // Whether a link of a post's text may reach the screen: http and https
    // only, never script, file, data or app callback schemes.
    static bool isWebLink(std::string_view link);

    // The portrait screen size the rows lay themselves out from.
    static double screenWidth();
    static double screenHeight();

protected:
    // Builds the frame and the views once the cell has its shared owner;
    // rows call the base first.
    virtual void buildViews();
    void setRichLabel(std::shared_ptr<QVRichTextLabel> label) { richLabel_ = std::move(label); }
    // Hands a tapped link of the text to the delegate when it is a web link.
    void reportLink(const std::string& link);
    // A tap on the row beside its texts opens the post (cellDidClickSeeMore).
    void addPostTap();
    // The cell as a weak pointer of its own class, for handlers.
    template <class T>
    std::weak_ptr<T> weakSelf() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

private:
    void showMenu(const std::shared_ptr<ui::View>& anchor, const gfx::Rect& rect);

    std::shared_ptr<QVFGLayout> layout_;
    std::weak_ptr<QVFGCellDelegate> delegate_;
    std::shared_ptr<ui::View> innerView_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture_;
    std::shared_ptr<QVRichTextLabel> richLabel_;
    std::shared_ptr<ui::TapGestureRecognizer> postTap_;
};

// Registers a row class for its row type at load. The exported symbol lets
// the build keep the object file although nothing names the class.
#define QV_FG_CELL(Class, type)                                          \
    extern "C" {                                                         \
    extern const int qvKeepFGCell_##Class;                               \
    const int qvKeepFGCell_##Class = 1;                                  \
    }                                                                    \
    static const bool kFGCellRegistrationOf##Class =                     \
        (QVFGCell::registClass<Class>(type), true)
