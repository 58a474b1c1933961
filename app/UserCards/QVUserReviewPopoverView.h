#pragma once

// The window-wide pop-over that asks a viewer for an impression of the
// anchor: over a dimmed screen the anchor's avatar, a follow button, a
// description and six tag tiles (only the first six tags show). A tag
// calls the presenter's action and closes; the presenter attaches the
// follow action. It closes on its close button, after a tag, and when any
// screen goes away. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/ObserverToken.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class QVImpressionObject;
class QVWebImageView;

class QVUserReviewPopoverView : public ui::View {
public:
    static constexpr int kTiles = 6;
    static constexpr double kContentWidth = 240;
    static constexpr double kContentHeight = 303;

    static std::shared_ptr<QVUserReviewPopoverView> create(const gfx::Rect& frame);
    explicit QVUserReviewPopoverView(const gfx::Rect& frame);
    ~QVUserReviewPopoverView() override;

    bool isFollowed() const { return isFollowed_; }
    // The follow button is enabled only while not followed.
    void setIsFollowed(bool followed);
    std::function<void(const std::string& impressionId)> impressionTapAction;
    const std::shared_ptr<QVImpressionObject>& impressionObj() const { return impressionObj_; }
    void setObject(std::shared_ptr<QVImpressionObject> object);
    // Shown over the view's window; grows in from 0.7 over 0.6 s.
    void popFromView(const std::shared_ptr<ui::View>& view, bool fullScreen);
    // A tile's tap: only tiles that hold a tag answer.
    void reviewTap(int index);
    void close();

    const std::shared_ptr<ui::Button>& attentionBtn() const { return attentionBtn_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    const std::vector<std::shared_ptr<ui::View>>& reviewViewArray() const { return reviewViewArray_; }
    const std::vector<std::shared_ptr<ui::Label>>& reviewLabelArray() const { return reviewLabelArray_; }

private:
    void setUp();
    std::size_t tagCount() const;
    bool isFollowed_ = false;
    bool closing_ = false;
    std::shared_ptr<QVImpressionObject> impressionObj_;
    std::shared_ptr<ui::Button> attentionBtn_;
    std::shared_ptr<ui::View> backgroudView_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::View> blackbgView_;
    std::shared_ptr<ui::ImageView> headImageBgView_;
    std::shared_ptr<QVWebImageView> headImageView_;
    std::shared_ptr<ui::Label> descLabel_;
    std::vector<std::shared_ptr<ui::View>> reviewViewArray_;
    std::vector<std::shared_ptr<ui::Label>> reviewLabelArray_;
    base::ObserverToken dismissObserver_;
};
