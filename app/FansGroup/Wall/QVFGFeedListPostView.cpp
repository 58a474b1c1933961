#include "app/FansGroup/Wall/QVFGFeedListPostView.h"

#include <chrono>
#include <numbers>

#include "app/FansGroup/Wall/QVFGFeedListPostViewCell.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr std::uint64_t kTypes[] = {QVFGFeedListPostView::kTypeAlbum, QVFGFeedListPostView::kTypeCamera,
                                    QVFGFeedListPostView::kTypeMood};

} // namespace

std::shared_ptr<QVFGFeedListPostView> QVFGFeedListPostView::create() {
    auto view = std::make_shared<QVFGFeedListPostView>();
    view->build();
    return view;
}

QVFGFeedListPostView::QVFGFeedListPostView() : ui::View(ui::Screen::main().bounds()) {}

void QVFGFeedListPostView::build() {
    std::weak_ptr<QVFGFeedListPostView> weak = std::static_pointer_cast<QVFGFeedListPostView>(shared_from_this());
    maskView_ = ui::View::create(bounds());
    maskView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.7));
    addSubview(maskView_);
    const struct {
        const char* label;
        const char* image;
    } kChoices[] = {{"相册", "btn_post_photo"}, {"拍摄", "btn_post_camera"}, {"心情", "btn_post_mood"}};
    for (int i = 0; i < 3; ++i) {
        auto cell = QVFGFeedListPostViewCell::create();
        cell->button()->setTag(static_cast<std::int64_t>(kTypes[i]));
        cell->label()->setText(kChoices[i].label);
        cell->button()->setImage(ImageResource::imageForKey(kChoices[i].image));
        const std::uint64_t type = kTypes[i];
        cell->button()->addHandler(ui::ControlEvent::TouchUpInside, [weak, type](ui::Control&) {
            if (auto menu = weak.lock()) menu->cellTouched(type);
        });
        cells_.push_back(cell);
    }
    gesture_ = std::make_shared<ui::TapGestureRecognizer>();
    gesture_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::kGestureRecognized) return;
        if (auto menu = weak.lock()) menu->hide();
    });
}

int QVFGFeedListPostView::totalDisplayTypeCount() const {
    int count = 0;
    for (auto type : kTypes)
        if (types_ & type) ++count;
    return count;
}

std::shared_ptr<QVFGFeedListPostViewCell> QVFGFeedListPostView::cellForType(std::uint64_t type) const {
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (kTypes[i] == type) return cells_[i];
    return nullptr;
}

void QVFGFeedListPostView::showFromView(const std::shared_ptr<ui::View>& from, const std::shared_ptr<ui::View>& container) {
    if (!from || !container) return;
    const auto generation = ++generation_;
    auto oldSuper = from->superview();
    fromViewSuperView_ = oldSuper;
    fromViewSuperCenter_ = from->center();
    fromView_ = from;
    from->setUserInteractionEnabled(false);

    setFrame(container->bounds());
    maskView_->setFrame(bounds());
    container->addSubview(std::static_pointer_cast<ui::View>(shared_from_this()));
    const auto center = oldSuper ? oldSuper->convertPointToView(fromViewSuperCenter_, this) : fromViewSuperCenter_;
    addSubview(from);
    from->setCenter(center);

    auto mask = maskView_;
    mask->setAlpha(0);
    const auto options = ui::AnimationOptions::AllowUserInteraction | ui::AnimationOptions::BeginFromCurrentState;
    ui::View::animate(0.2, 0, options, [mask] { mask->setAlpha(1); });
    ui::View::animate(0.2, 0, options,
                      [from] { from->setTransform(gfx::AffineTransform::rotation(3 * std::numbers::pi / 4)); });

    const int m = totalDisplayTypeCount();
    int o = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        auto cell = cells_[i];
        cell->removeFromSuperview();
        cell->setAlpha(0);
        cell->setSelected(false);
        cell->setTransform(gfx::AffineTransform::identity());
        if (!(types_ & kTypes[i])) continue;
        insertSubviewBelow(cell, from);
        cell->setCenter(center);
        const double height = cell->bounds().height();
        const double settle = center.y - (m - o) * height;
        ui::View::animate(
            0.2, o * 0.06, ui::AnimationOptions::BeginFromCurrentState,
            [cell, center, settle] {
                cell->setCenter({center.x, settle - 10});
                cell->setAlpha(0.8);
            },
            [cell, center, settle](bool) {
                ui::View::animate(0.15, 0, ui::AnimationOptions::BeginFromCurrentState, [cell, center, settle] {
                    cell->setCenter({center.x, settle});
                    cell->setAlpha(1);
                });
            });
        ++o;
    }
    std::weak_ptr<QVFGFeedListPostView> weak = std::static_pointer_cast<QVFGFeedListPostView>(shared_from_this());
    base::DispatchQueue::main().after(std::chrono::milliseconds(500), [weak, generation] {
        auto menu = weak.lock();
        if (!menu || menu->generation_ != generation || !menu->fromView_) return;
        menu->fromView_->setUserInteractionEnabled(true);
        menu->maskView_->addGestureRecognizer(menu->gesture_);
    });
}

void QVFGFeedListPostView::hide() {
    auto from = fromView_;
    if (!from) return;
    const auto generation = ++generation_;
    from->setUserInteractionEnabled(false);
    maskView_->removeGestureRecognizer(gesture_);
    auto mask = maskView_;
    const auto options = ui::AnimationOptions::AllowUserInteraction | ui::AnimationOptions::BeginFromCurrentState;
    ui::View::animate(0.4, 0.1, options, [mask] { mask->setAlpha(0); });
    ui::View::animate(0.2, 0, options, [from] { from->setTransform(gfx::AffineTransform::identity()); });
    const auto center = from->center();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (!(types_ & kTypes[i])) continue;
        auto cell = cells_[i];
        ui::View::animate(0.3, 0, ui::AnimationOptions::BeginFromCurrentState, [cell, center] {
            if (cell->selected()) {
                cell->setTransform(gfx::AffineTransform::scale(2, 2));
            } else {
                cell->setCenter({cell->center().x, center.y});
            }
            cell->setAlpha(0);
        });
    }
    std::weak_ptr<QVFGFeedListPostView> weak = std::static_pointer_cast<QVFGFeedListPostView>(shared_from_this());
    base::DispatchQueue::main().after(std::chrono::milliseconds(500), [weak, generation] {
        auto menu = weak.lock();
        if (!menu || menu->generation_ != generation || !menu->fromView_) return;
        auto button = menu->fromView_;
        menu->fromView_ = nullptr;
        if (auto home = menu->fromViewSuperView_.lock()) {
            home->addSubview(button);
            button->setCenter(menu->fromViewSuperCenter_);
        }
        button->setUserInteractionEnabled(true);
        menu->removeFromSuperview();
    });
}

void QVFGFeedListPostView::cellTouched(std::uint64_t type) {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (kTypes[i] != type) continue;
        cells_[i]->setSelected(true);
        break;
    }
    hide();
    std::weak_ptr<QVFGFeedListPostView> weak = std::static_pointer_cast<QVFGFeedListPostView>(shared_from_this());
    base::DispatchQueue::main().after(std::chrono::milliseconds(400), [weak, type] {
        auto menu = weak.lock();
        if (menu && menu->postAction) menu->postAction(type);
    });
}
