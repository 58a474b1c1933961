#pragma once

#include <optional>

#include <memory>
#include <vector>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "platform/ui/View.h"

class QVTextDebugOption;
class QVTextLayout;

// Draws the text view's layout on the main thread, placing the text block by
// its vertical alignment and keeping the attachment views it added.
class QVTextContainerView : public ui::View {
public:
    static std::shared_ptr<QVTextContainerView> create(const gfx::Rect& frame = {});
    explicit QVTextContainerView(const gfx::Rect& frame = {});

    std::shared_ptr<ui::View> hostView() const { return hostView_.lock(); }
    void setHostView(std::weak_ptr<ui::View> host) { hostView_ = std::move(host); }
    const std::shared_ptr<const QVTextDebugOption>& debugOption() const { return debugOption_; }
    void setDebugOption(std::shared_ptr<const QVTextDebugOption> option);
    QVTextVerticalAlignment textVerticalAlignment() const { return textVerticalAlignment_; }
    void setTextVerticalAlignment(QVTextVerticalAlignment alignment);
    const std::shared_ptr<QVTextLayout>& layout() const { return layout_; }
    // A different object only; the same layout again changes nothing.
    void setLayout(std::shared_ptr<QVTextLayout> layout);
    void setLayoutWithFadeDuration(std::shared_ptr<QVTextLayout> layout, double duration);
    double contentsFadeDuration() const { return contentsFadeDuration_; }
    void setContentsFadeDuration(double duration);

    // Where the layout's origin is drawn inside bounds of `bounds`.
    static gfx::Point drawingPoint(const QVTextLayout* layout, gfx::Size bounds, QVTextVerticalAlignment alignment);
    gfx::Point drawingPoint() const;

    bool canBecomeFirstResponder() const override { return true; }
    // While it holds first-responder status for the menu, the menu's actions go to the host.
    bool canPerformEditAction(ui::EditAction action) const override {
        auto host = hostView();
        return host && host->canPerformEditAction(action);
    }
    void performEditAction(ui::EditAction action) override {
        if (auto host = hostView()) host->performEditAction(action);
    }
    void draw(gfx::Context& context, const gfx::Rect& rect) override;
    // Seconds the last draw took, for measuring where a frame's time goes.
    double lastDrawSeconds() const { return lastDrawSeconds_; }
    std::size_t attachmentViewCount() const { return attachmentViews_.size(); }

private:
    std::optional<gfx::Rect> changedArea(const QVTextLayout* before, const QVTextLayout* after) const;

    std::weak_ptr<ui::View> hostView_;
    std::shared_ptr<const QVTextDebugOption> debugOption_;
    QVTextVerticalAlignment textVerticalAlignment_ = QVTextVerticalAlignmentTop;
    std::shared_ptr<QVTextLayout> layout_;
    double contentsFadeDuration_ = 0;
    bool attachmentChanged_ = false;
    double lastDrawSeconds_ = 0;
    std::vector<std::weak_ptr<ui::View>> attachmentViews_;
};
