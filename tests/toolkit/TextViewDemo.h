#pragma once

// The demo's "textview" page: an editable rich-text view with a placeholder
// and a link detector, a button that inserts a mention which a backspace first
// selects and only a second one deletes, a button that ends editing, and a
// read-only view holding a long report. Two status lines follow what the user
// did: the last event and what the pasteboard holds.

#include <functional>
#include <memory>
#include <string>

#include "app/Tools/Text/QVTextView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Rect.h"

namespace ui {
class Button;
class Label;
class View;
}

namespace demo {

class TextViewPage : public QVTextViewDelegate, public std::enable_shared_from_this<TextViewPage> {
public:
    using Report = std::function<void(const std::string&)>;

    static std::shared_ptr<TextViewPage> create(const gfx::Rect& frame, Report report);

    const std::shared_ptr<ui::View>& view() const { return view_; }
    const std::shared_ptr<QVTextView>& editor() const { return editor_; }
    const std::shared_ptr<QVTextView>& report() const { return report_; }
    // Puts the keyboard away (leaving the page).
    void endEditing();

    void textViewDidBeginEditing(QVTextView& view) override;
    void textViewDidEndEditing(QVTextView& view) override;
    void textViewDidChangeSelection(QVTextView& view) override;
    void textViewDidTapHighlight(QVTextView& view, const QVTextHighlight& highlight, base::Range range,
                                 gfx::Rect rect) override;

    static const char* longReportText();

private:
    void build(const gfx::Rect& frame);
    void insertMention(const std::string& name);
    void setStatus(const std::string& status);

    Report reportLine_;
    std::shared_ptr<ui::View> view_;
    std::shared_ptr<ui::Label> status_;
    std::shared_ptr<ui::Label> pasteboardLine_;
    std::shared_ptr<QVTextView> editor_;
    std::shared_ptr<QVTextView> report_;
    std::shared_ptr<ui::Button> mention_;
    std::shared_ptr<ui::Button> done_;
    base::ObserverToken pasteboardToken_;
    std::string lastSelection_;
};

} // namespace demo
