#include "app/BaseUI/BaseCollectionCell.h"

#include "app/BaseUI/BaseCellTypeRegistry.h"
#include "platform/base/ClassRegistration.h"
#include "platform/gfx/Color.h"
#include "platform/ui/AnimationOptions.h"

QV_REGISTER_CLASS(BaseCollectionCell)

BaseCollectionCell::BaseCollectionCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {}

BaseCollectionCell::~BaseCollectionCell() = default;

BaseCollectionCell& BaseCollectionCell::initWithStyle(ui::TableViewCellStyle, const std::string&) { return *this; }

BaseCellTypeRegistry& BaseCollectionCell::registry() {
    static BaseCellTypeRegistry collectionCellRegistry;
    return collectionCellRegistry;
}

void BaseCollectionCell::registClass(const base::Class* cls, std::int64_t type) { registry().registClass(cls, type); }
const base::Class* BaseCollectionCell::classForType(std::int64_t type) { return registry().classForType(type); }
bool BaseCollectionCell::isKnownType(std::int64_t type) { return registry().isKnownType(type); }
std::map<std::string, const base::Class*> BaseCollectionCell::classDic() { return registry().classDic(); }

void BaseCollectionCell::setData(base::ObjectPtr data) {
    if (data != data_) data_ = std::move(data);
    loadCell();
}

void BaseCollectionCell::setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }

void BaseCollectionCell::setHighlighted(bool highlighted, bool) {
    ui::CollectionViewCell::setHighlighted(highlighted);
    if (highlighted) {
        setBackgroundColor(gfx::Color::fromWhite(kHighlightedWhite));
        return;
    }
    auto cell = std::static_pointer_cast<BaseCollectionCell>(self());
    ui::View::animate(kUnhighlightDuration, 0,
                      ui::AnimationOptions::AllowUserInteraction | ui::AnimationOptions::BeginFromCurrentState |
                          ui::AnimationOptions::CurveEaseIn,
                      [cell] { cell->setBackgroundColor(gfx::Color::whiteColor()); });
}
