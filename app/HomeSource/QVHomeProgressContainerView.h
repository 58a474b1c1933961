#pragma once

// The follow tab's rows of the user's own posts being published: one 44-point
// row per post (up to three thumbnails, the state, cancel and retry), added as
// the publish queue announces a post, marked sent and dropped 1.0 s later,
// marked failed; at most three show. Rows are kept in a process-wide registry
// by publish id, so a post announced again keeps its row (and its decoded
// thumbnails). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/ObserverToken.h"
#include "platform/ui/View.h"

namespace base {
class Timer;
}
namespace gfx {
class Image;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class QVPublishItem;

class QVHomeProgressDetailView : public ui::View {
public:
    static constexpr std::uint64_t kSending = 0;
    static constexpr std::uint64_t kSent = 1;
    static constexpr std::uint64_t kFailed = 2;
    static constexpr double kHeight = 44;

    static std::shared_ptr<QVHomeProgressDetailView> create(const gfx::Rect& frame);
    explicit QVHomeProgressDetailView(const gfx::Rect& frame);

    // Texts and image keys by status.
    static const std::map<std::uint64_t, std::string>& getTitleDic();
    static const std::map<std::uint64_t, std::string>& getCancelDic();
    static const std::map<std::uint64_t, std::string>& getResetDic();
    // The row status of a queue status (0 waiting and 3 sending: sending).
    static std::uint64_t statusOfQueueStatus(std::int64_t queueStatus);

    // Only the first call with pictures counts: they are decoded once.
    void setImgArr(const std::vector<base::ObjectPtr>& images);
    const std::vector<base::ObjectPtr>& imgArr() const { return imgArr_; }
    void setStatus(std::uint64_t status);
    std::uint64_t status() const { return status_; }
    bool animating() const { return animating_; }
    const std::shared_ptr<QVPublishItem>& model() const { return model_; }
    void setModel(std::shared_ptr<QVPublishItem> model) { model_ = std::move(model); }
    void setCancelBlk(std::function<void(const std::shared_ptr<QVPublishItem>&)> block) { cancelBlk_ = std::move(block); }
    void didClickCancel();
    // A picture entry as an image: a stored picture's bytes, plain bytes, or an image.
    static std::shared_ptr<gfx::Image> getNeedImgOfData(const base::ObjectPtr& entry);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& cancelBtn() const { return cancelBtn_; }
    const std::shared_ptr<ui::Button>& resetBtn() const { return resetBtn_; }
    const std::string& cancelImageKey() const { return cancelKey_; }
    const std::string& resetImageKey() const { return resetKey_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& imgViewArr() const { return imgViewArr_; }
    std::size_t decodeCount() const { return decodeCount_; }
    void layoutSubviews() override;

private:
    void build();
    void picLayout();
    void spin();

    std::shared_ptr<QVPublishItem> model_;
    std::vector<base::ObjectPtr> imgArr_;
    std::uint64_t status_ = kSending;
    bool animating_ = false;
    std::function<void(const std::shared_ptr<QVPublishItem>&)> cancelBlk_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Button> resetBtn_;
    std::shared_ptr<ui::View> imgContainerView_;
    std::vector<std::shared_ptr<ui::ImageView>> imgViewArr_;
    std::shared_ptr<ui::View> lineView_;
    std::string cancelKey_;
    std::string resetKey_;
    std::size_t decodeCount_ = 0;
};

class QVHomeProgressContainerView : public ui::View {
public:
    // What the rows ask of the publish queue; the signed-in user's queue unless set.
    struct PublishActions {
        std::function<void(const std::shared_ptr<QVPublishItem>&)> cancel;
        std::function<void(const std::shared_ptr<QVPublishItem>&)> retry;
    };

    // At y 64 (44 before system 7.0), the screen's width, 0 high.
    static std::shared_ptr<QVHomeProgressContainerView> createContainerView();
    explicit QVHomeProgressContainerView(const gfx::Rect& frame);
    ~QVHomeProgressContainerView() override;

    static std::map<std::string, std::shared_ptr<QVHomeProgressDetailView>>& getFeatureDic();
    const std::vector<std::shared_ptr<QVHomeProgressDetailView>>& cellArr() const { return cellArr_; }
    void setUpdateBlock(std::function<void()> block) { updateBlock_ = std::move(block); }
    void setPublishActions(PublishActions actions) { actions_ = std::move(actions); }

    void addNewCellByFeature(const std::shared_ptr<QVPublishItem>& item);
    void releaseSuccessByFeature(const std::shared_ptr<QVPublishItem>& item);
    void releaseFailByFeature(const std::shared_ptr<QVPublishItem>& item);
    void removeCellOfFeature(const std::string& feature);
    // 1 after an addition, 2 after a removal.
    void layoutChange(int kind);

private:
    void observe();
    void cancel(const std::shared_ptr<QVPublishItem>& item);
    void retry(const std::shared_ptr<QVPublishItem>& item);

    std::vector<std::shared_ptr<QVHomeProgressDetailView>> cellArr_;
    std::function<void()> updateBlock_;
    PublishActions actions_;
    std::vector<base::ObserverToken> observers_;
    std::vector<std::shared_ptr<base::Timer>> timers_;
};
