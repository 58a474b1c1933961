#pragma once

// The round community level gauge: a ring with the circle's progress and
// colours, the level's title (and the medal, when the circle has one) inside,
// and a title under the ring. Main thread only.

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Label;
}
class QVCircleProgressView;
class QVComunityRankCircleObject;
class QVWebImageView;

class QVCommunityRankCircleView : public ui::View {
public:
    static std::shared_ptr<QVCommunityRankCircleView> create(const gfx::Rect& frame);
    explicit QVCommunityRankCircleView(const gfx::Rect& frame);

    const std::shared_ptr<QVComunityRankCircleObject>& rankObject() const { return rankObject_; }
    // Stores the circle and redraws.
    void setRankObject(std::shared_ptr<QVComunityRankCircleObject> circle);
    void reloadCircleView();

    const std::shared_ptr<QVCircleProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<QVWebImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& imageBottomLabel() const { return imageBottomLabel_; }
    const std::shared_ptr<ui::View>& innerView() const { return innerView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

protected:
    // Builds each part that is not there yet.
    void initial();

private:
    std::shared_ptr<QVCircleProgressView> progressView_;
    std::shared_ptr<QVWebImageView> imageView_;
    std::shared_ptr<ui::Label> imageBottomLabel_;
    std::shared_ptr<ui::View> innerView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<QVComunityRankCircleObject> rankObject_;
};
