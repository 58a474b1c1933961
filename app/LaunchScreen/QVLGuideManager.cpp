#include "app/LaunchScreen/QVLGuideManager.h"

#include "app/LaunchScreen/QVLGuideAsset.h"

QVLGuideManagerDelegate::~QVLGuideManagerDelegate() = default;

QVLGuideManager& QVLGuideManager::sharedInstance() {
    static QVLGuideManager manager;
    return manager;
}

void QVLGuideManager::fetch() {
    auto asset = QVLGuideAsset::initWithFilename(kGuideVideoName, "7.0", 0, {640, 1136}, 0);
    if (auto delegate = delegate_.lock()) delegate->QVLGuideManagerDidFinishLoading(*this, {asset});
}
