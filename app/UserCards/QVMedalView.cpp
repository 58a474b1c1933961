#include "app/UserCards/QVMedalView.h"

#include <cmath>

#include "app/FansGroup/QVActiveMedalImageView.h"
#include "app/FansGroup/QVCommunityMedalManager.h"
#include "app/UserCards/QVUCAvatarView.h"
#include "app/UserCards/QVUCMedal.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/gfx/Image.h"

std::shared_ptr<_QVMedalView> _QVMedalView::create(const gfx::Rect& frame) {
    return std::make_shared<_QVMedalView>(frame);
}

_QVMedalView::_QVMedalView(const gfx::Rect& frame) : ui::View(frame) {}

void _QVMedalView::setMedals(std::vector<std::shared_ptr<QVUCMedal>> medals) {
    if (medals == medals_) return;
    update(medals);
    medals_ = std::move(medals);
}

gfx::Size _QVMedalView::sizeThatFits(gfx::Size size) const { return {size.width, lineCount_ * kLinePitch - 2}; }

void _QVMedalView::reload() { layout(); }

void _QVMedalView::update(const std::vector<std::shared_ptr<QVUCMedal>>& medals) {
    while (imageViews_.size() > medals.size()) {
        imageViews_.back()->removeFromSuperview();
        imageViews_.pop_back();
    }
    while (imageViews_.size() < medals.size()) {
        auto view = QVWebImageView::create({0, 0, 14, 14});
        view->setContentMode(ui::ContentMode::ScaleAspectFill);
        view->setClipsToBounds(true);
        addSubview(view);
        imageViews_.push_back(view);
    }
    std::weak_ptr<_QVMedalView> weak = std::static_pointer_cast<_QVMedalView>(sharedView());
    for (std::size_t i = 0; i < medals.size(); ++i) {
        const auto& medal = medals[i];
        const auto& view = imageViews_[i];
        // A reused view drops the badge of its earlier medal.
        for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(view->subviews())) sub->removeFromSuperview();
        view->loadCompletedAction = nullptr;
        if (!medal) continue;
        view->setFrame({view->frame().minX(), view->frame().minY(), medal->size.width, medal->size.height});
        view->setContentMode(medal->contentMode == 1 ? ui::ContentMode::ScaleAspectFit : ui::ContentMode::ScaleAspectFill);
        if (!medal->isWebImage) {
            view->setImage(medal->image);
            continue;
        }
        const std::string id = medal->ID() ? medal->ID()->utf8() : std::string();
        if (medal->type == 2 && roomID_) {
            view->setImage(nullptr);
            if (auto badge = QVCommunityMedalManager::getMedalImageViewById(id, *roomID_, activeText_)) view->addSubview(badge);
            continue;
        }
        const std::string url = medal->url ? medal->url->absoluteString() : std::string();
        if (!userCardsImageURLAllowed(url)) {
            view->setImage(QVUCMedal::placeholder());
            continue;
        }
        ++pendingLoads_;
        std::weak_ptr<QVUCMedal> weakMedal = medal;
        view->loadCompletedAction = [weak, weakMedal](QVWebImageView& shown, std::int64_t, bool failed) {
            // Runs once per load: the view's next medal replaces this action.
            auto self = weak.lock();
            if (!self) return;
            auto m = weakMedal.lock();
            auto image = shown.image();
            if (!failed && m && image && image->size().height > 0 && m->size.height > 0) {
                const gfx::Size picture = image->size();
                const double ratio = picture.width / picture.height;
                if (std::abs(ratio - m->size.width / m->size.height) > 1) {
                    m->size = {picture.width * m->size.height / picture.height, m->size.height};
                    shown.setFrame({shown.frame().minX(), shown.frame().minY(), m->size.width, m->size.height});
                    self->sizeChanged_ = true;
                }
            }
            if (--self->pendingLoads_ <= 0) {
                self->pendingLoads_ = 0;
                if (std::exchange(self->sizeChanged_, false)) self->reload();
            }
        };
        view->setImageWithURL(url, QVUCMedal::placeholder(), QVUCMedal::placeholder());
    }
}

double _QVMedalView::totalWidth() const { return subWidthWithLocation(0); }

double _QVMedalView::subWidthWithLocation(std::size_t index) const {
    double width = -kMedalGap;
    for (std::size_t i = index; i < imageViews_.size(); ++i) width += imageViews_[i]->frame().width() + kMedalGap;
    return width;
}

void _QVMedalView::relayoutViews(const std::vector<std::shared_ptr<QVWebImageView>>& line, double maxWidth) {
    if (line.empty()) return;
    double x = (maxWidth - (line.back()->frame().maxX())) / 2;
    for (const auto& view : line) {
        gfx::Rect f = view->frame();
        view->setFrame({x, f.minY(), f.width(), f.height()});
        x = view->frame().maxX() + kMedalGap;
    }
}

void _QVMedalView::layout() {
    const double w = bounds().width();
    const double total = totalWidth();
    if (total < w) {
        double x = (w - total) / 2;
        for (const auto& view : imageViews_) {
            gfx::Rect f = view->frame();
            view->setFrame({x, 0, f.width(), f.height()});
            x = view->frame().maxX() + kMedalGap;
        }
        lineCount_ = 1;
        return;
    }
    double x = 0, y = 0;
    int line = 0;
    std::vector<std::shared_ptr<QVWebImageView>> current;
    for (std::size_t i = 0; i < imageViews_.size(); ++i) {
        const auto& view = imageViews_[i];
        gfx::Rect f = view->frame();
        view->setFrame({x, y, f.width(), f.height()});
        if (view->frame().maxX() > w) {
            relayoutViews(current, w);
            current.clear();
            ++line;
            y = line * kLinePitch;
            const double rest = subWidthWithLocation(i);
            view->setFrame({rest < w ? (w - rest) / 2 : 0, y, f.width(), f.height()});
        }
        current.push_back(view);
        x = view->frame().maxX() + kMedalGap;
    }
    lineCount_ = line + 1;
}
