#pragma once
// Supplies the first-run guide's assets: the bundle's one guide video.

#include <memory>
#include <vector>

#include "platform/base/Error.h"

class QVLGuideAsset;
class QVLGuideManager;

class QVLGuideManagerDelegate {
public:
    virtual ~QVLGuideManagerDelegate();
    virtual void QVLGuideManagerDidFinishLoading(QVLGuideManager& manager,
                                                 const std::vector<std::shared_ptr<QVLGuideAsset>>& assets) = 0;
    virtual void QVLGuideManagerDidFailWithError(QVLGuideManager& manager, const base::Error& error) = 0;
};

class QVLGuideManager {
public:
    static constexpr const char* kGuideVideoName = "QVLaunchingVideo";
    static constexpr const char* kGuideVideoType = "mp4";

    static QVLGuideManager& sharedInstance();
    QVLGuideManager() = default;

    std::shared_ptr<QVLGuideManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLGuideManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Tells the delegate at once, within this call, of the one guide asset.
    void fetch();

private:
    std::weak_ptr<QVLGuideManagerDelegate> delegate_;
};
