#pragma once
// A launch ad on screen: its picture over the whole view (the launch image
// until it arrives); a touch runs the tap block, the end of its time the
// time-out block.

#include <functional>
#include <memory>

#include "platform/ui/View.h"

class QVLAdAsset;
class QVWebImageView;
namespace base {
class Timer;
}

class QVLAdView : public ui::View {
public:
    using ClickedCoverBlock = std::function<void(QVLAdView& view, const std::shared_ptr<QVLAdAsset>& asset)>;
    using TimeOutBlock = std::function<void(QVLAdView& view)>;
    static constexpr double kFailedImageSeconds = 0.5;

    static std::shared_ptr<QVLAdView> create(const gfx::Rect& frame, std::shared_ptr<QVLAdAsset> asset = nullptr);
    QVLAdView(const gfx::Rect& frame, std::shared_ptr<QVLAdAsset> asset);  // use create()
    ~QVLAdView() override;

    const std::shared_ptr<QVLAdAsset>& asset() const { return asset_; }
    const std::shared_ptr<QVWebImageView>& imageView() const { return imageView_; }
    ClickedCoverBlock clickedCoverBlock;
    TimeOutBlock timeOutBlock;

    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void setUp();
    void loadEnded(bool failed);

    std::shared_ptr<QVLAdAsset> asset_;
    std::shared_ptr<QVWebImageView> imageView_;
    std::shared_ptr<base::Timer> timer_;
};
