#include "app/Room/Audience/QVBaseAudienceCell.h"

#include "app/Room/Audience/QVAudienceGroup.h"
#include "app/Room/Audience/QVAudienceTypeManage.h"
#include "app/Room/Models/RoomObject.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(QVBaseAudienceCell, QV_PROPERTY(liveHouseObject), QV_PROPERTY(patronusArray))

QVBaseAudienceCell::QVBaseAudienceCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void QVBaseAudienceCell::associationType(std::int64_t kind, const base::Class* cls,
                                         std::function<std::shared_ptr<QVBaseAudienceCell>(const std::string&)> make) {
    QVAudienceTypeManage::setCell(kind, {cls, std::move(make)});
}

const base::Class* QVBaseAudienceCell::clsForType(std::int64_t kind) {
    return QVAudienceTypeManage::cellForKind(kind).cls;
}

std::shared_ptr<QVBaseAudienceCell> QVBaseAudienceCell::cellWithGroup(
    const std::shared_ptr<QVAudienceGroup>& group, const std::weak_ptr<QVBaseAudienceCellDelegate>& delegate) {
    if (!group) return nullptr;
    auto entry = QVAudienceTypeManage::cellForKind(group->type);
    if (!entry.make) return nullptr;
    auto cell = entry.make(QVAudienceTypeManage::keyForKind(group->type));
    if (cell) cell->delegate = delegate;
    return cell;
}
