#pragma once

// The one-line status under a Me list row's name: how long the live show has
// run ("开播N分钟", "开播N.N小时"), the next show ("预告: 今天 20:30"), the
// show's title, or "欢迎来看我的直播". "Today" is the reply's server time.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}
class MeAttentionInModel;

class QVAttentionLabel : public ui::View {
public:
    static std::shared_ptr<QVAttentionLabel> create(const gfx::Rect& frame = {});
    explicit QVAttentionLabel(const gfx::Rect& frame = {});  // use create()

    // Sets the line for the row; an unknown showType keeps the line as it was.
    void loadWithModel(const MeAttentionInModel& model);
    // The line a row would get; nothing for an unknown showType.
    static std::optional<std::string> lineForModel(const MeAttentionInModel& model);

    // The line fits its text, at most the view's width, on the view's left and bottom edges.
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& sign() const { return sign_; }
    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }

private:
    std::shared_ptr<ui::Label> sign_;
    std::shared_ptr<ui::ImageView> icon_;  // declared only: nothing shows it
};
