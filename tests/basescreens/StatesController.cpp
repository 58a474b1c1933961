#include "tests/basescreens/StatesController.h"

#include "app/BaseUI/QVCircleProgressView.h"
#include "app/BaseUI/QVEmptyView.h"
#include "app/BaseUI/QVLoadMore.h"
#include "app/BaseUI/QVLoadingCoverView.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"

namespace basescreens {

StatesController::StatesController(std::string apiBase) : apiBase_(std::move(apiBase)) { setTitle("状态"); }

void StatesController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const double width = view()->bounds().width();

    auto empty = QVEmptyView::create({0, 64, width, 170});
    empty->setEmptyTitle("暂无内容");
    empty->setBackgroundColor(gfx::Color::fromRgb(0xf1f1f1));
    view()->addSubview(empty);

    auto cover = QVLoadingCoverView::create({0, 244, width, 40});
    cover->setState(1);
    cover->showInView(view());

    double y = 294;
    for (std::uint64_t state : {QVLoadMore::kStateIdle, QVLoadMore::kStateLoading, QVLoadMore::kStateNoMoreData}) {
        auto footer = QVLoadMore::create({0, 0, width, 44});
        footer->setFrame({0, y, width, 44});
        footer->setBackgroundColor(gfx::Color::fromRgb(0xfafafa));
        footer->setState(state);
        view()->addSubview(footer);
        y += 50;
    }

    auto ring = QVCircleProgressView::create({(width - 90) / 2, y + 10, 90, 90}, 0, 6, gfx::Color::fromRgb(0xff6178),
                                             gfx::Color::fromRgb(0xe5e5e5), gfx::Color::clearColor());
    auto avatar = QVWebImageView::create({0, 0, 70, 70});
    avatar->setCornerRadius(35);
    avatar->setClipsToBounds(true);
    avatar->setImageWithURL(apiBase_ + "img/avatar/91001.png", ImageResource::imageForKey("avatar_placeholder_gray"),
                            nullptr);
    ring->setCustomView(avatar);
    ring->setProgress(0.75);
    view()->addSubview(ring);
}

}  // namespace basescreens
