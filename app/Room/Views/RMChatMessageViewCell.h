#pragma once

// One row of the single-anchor room's chat: a rich label drawing the row's
// precomputed layout on a translucent rounded background that hugs the
// text. A tap on a name or on the red-envelope picture goes out through the
// blocks; a long press on the text opens the shared edit menu with "复制",
// "@Ta", "举报" and "管理" where each applies (none in phone broadcasts).
// Main thread; the blocks are set by the list when it makes the cell.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/ObserverToken.h"
#include "platform/ui/TableViewCell.h"

class QVLabel;
class RMChatMessageLayout;
class RMPLURedPackModel;

class RMChatMessageViewCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kActionCopy = "menuCopyText:";
    static constexpr std::string_view kActionAt = "menuAt:";
    static constexpr std::string_view kActionReport = "menuReport:";
    static constexpr std::string_view kActionAdmin = "menuAdmin:";
    static constexpr const char* kReuseIdentifier = "RMChatMessageViewCell";

    static std::shared_ptr<RMChatMessageViewCell> cell();
    RMChatMessageViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~RMChatMessageViewCell() override;

    const std::shared_ptr<RMChatMessageLayout>& layout() const { return layout_; }
    void setLayout(std::shared_ptr<RMChatMessageLayout> layout);
    const std::shared_ptr<QVLabel>& label() const { return label_; }

    bool backgroundHighlighted() const { return backgroundHighlighted_; }
    void setBackgroundHighlighted(bool highlighted);

    std::function<void(const std::string& userId)> didTapUser;
    std::function<void(const std::shared_ptr<RMPLURedPackModel>& redPack)> didTapRedEnvelope;
    std::function<void(const std::string& userId, const std::string& userName)> didAtUser;
    std::function<void(const std::string& userId, const std::string& userName, const std::string& text)> didReportUser;

    void showCellMenu();
    void menuCopyText();
    void menuAt();
    void menuReport();
    void menuAdmin();
    void menuWillHide();

    void prepareForReuse() override;
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(std::string_view action) const override;
    void performMenuAction(std::string_view action) override;

private:
    void build();
    void didTapHighlight(std::size_t location);
    std::string rowText() const;

    std::shared_ptr<QVLabel> label_;
    std::shared_ptr<RMChatMessageLayout> layout_;
    bool backgroundHighlighted_ = false;
    base::ObserverToken willHideToken_;
};
