#include "app/FansGroup/Community/QVCommunityRowObjects.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVCommunityTitleObject,
                  QV_PROPERTY(title, base::attr::copy),
                  QV_PROPERTY(desc, base::attr::copy),
                  QV_PROPERTY(hasLine))
QV_REGISTER_CLASS(QVCommunityLoginObject, QV_PROPERTY(content, base::attr::copy))
QV_REGISTER_CLASS(QVCommunityRankCellModel, QV_PROPERTY(height))

void QVCommunityRankCellModel::setMode(std::uint64_t mode) {
    if (mode == mode_) return;
    mode_ = mode;
    height = mode == 3 ? 123 : 273;
}
