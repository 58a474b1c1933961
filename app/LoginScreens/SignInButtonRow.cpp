#include "app/LoginScreens/SignInButtonRow.h"

#include "platform/ui/Button.h"

namespace SignInButtonRow {

void layout(const std::vector<std::shared_ptr<ui::Button>>& shown, double width) {
    const double n = static_cast<double>(shown.size());
    if (shown.empty()) return;
    double x = (width - ((n - 1) * kButtonGap + n * kButtonWidth)) / 2;
    for (const auto& button : shown) {
        gfx::Rect frame = button->frame();
        frame.origin.x = x;
        button->setFrame(frame);
        x += frame.size.width + kButtonGap;
    }
}

}  // namespace SignInButtonRow
