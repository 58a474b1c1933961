#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class QVImagePickerButtomToolProtocol;

// The preview's bottom bar in select mode: the count "n/max" and "确定",
// which is enabled while at least one picture is selected.
class QVImagePickerButtomTool : public ui::View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kButtonWidth = 44;

    static std::shared_ptr<QVImagePickerButtomTool> create(const gfx::Rect& frame);
    explicit QVImagePickerButtomTool(const gfx::Rect& frame);

    const std::shared_ptr<ui::Button>& confirmBtn() const { return confirmBtn_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    void setDelegate(std::weak_ptr<QVImagePickerButtomToolProtocol> delegate) { delegate_ = std::move(delegate); }
    std::int64_t maxSelectCount() const { return maxSelectCount_; }
    void setMaxSelectCount(std::int64_t count) { maxSelectCount_ = count; }
    std::int64_t selectedCount() const { return selectedCount_; }
    void setSelectedCount(std::int64_t count);

private:
    void build();

    std::shared_ptr<ui::Button> confirmBtn_;
    std::shared_ptr<ui::Label> countLabel_;
    std::weak_ptr<QVImagePickerButtomToolProtocol> delegate_;
    std::int64_t maxSelectCount_ = 0;
    std::int64_t selectedCount_ = 0;
};
