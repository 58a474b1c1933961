#pragma once
// Shows one bottom pop-up at a time over a parent view: it slides up from the
// bottom edge over a dimmed background, and a tap above it closes it.

#include <functional>
#include <memory>

#include "platform/ui/View.h"

class QVPopContainerView : public ui::View {
public:
    static constexpr double kSlideSeconds = 0.25;
    static constexpr double kDimAlpha = 0.7;

    static std::shared_ptr<QVPopContainerView> create(const gfx::Rect& frame = {});
    explicit QVPopContainerView(const gfx::Rect& frame = {});

    // Covers the parent.
    void didMoveToSuperview() override;
    void close(bool animated);
    // The same view again changes nothing; another one replaces the shown one
    // (closed at once, its closed block run) before it slides in.
    void showPopView(const std::shared_ptr<ui::View>& view, const std::shared_ptr<ui::View>& parent,
                     std::function<void()> closeBlock);
    void addPopView(const std::shared_ptr<ui::View>& view);
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    std::shared_ptr<ui::View> contentView() const { return contentView_.lock(); }
    void setContentView(const std::shared_ptr<ui::View>& view) { contentView_ = view; }
    const std::function<void()>& tapCloseBlock() const { return tapCloseBlock_; }
    void setTapCloseBlock(std::function<void()> block) { tapCloseBlock_ = std::move(block); }
    const std::function<void()>& closedBlock() const { return closedBlock_; }
    void setClosedBlock(std::function<void()> block) { closedBlock_ = std::move(block); }

private:
    std::weak_ptr<ui::View> contentView_;
    std::function<void()> tapCloseBlock_;
    std::function<void()> closedBlock_;
};
