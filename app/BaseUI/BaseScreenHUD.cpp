#include "app/BaseUI/BaseScreenHUD.h"

#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"

std::shared_ptr<ui::ProgressHUD> showBaseScreenSpinnerHUD(const std::shared_ptr<ui::View>& root, bool animated,
                                                          double yOffset, double height) {
    ui::ProgressHUD::hideAllHUDsForView(*root, animated);
    const gfx::Rect b = root->bounds();
    auto hud = std::make_shared<ui::ProgressHUD>(gfx::Rect{b.minX(), b.minY() + yOffset, b.width(), height});
    root->addSubview(hud);
    hud->setMode(ui::ProgressHUDMode::Indeterminate);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(animated);
    return hud;
}
