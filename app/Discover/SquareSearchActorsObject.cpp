#include "app/Discover/SquareSearchActorsObject.h"

#include "app/Discover/RankActorObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/MutableArray.h"

QV_REGISTER_CLASS(SquareSearchActorsObject,
                  QV_PROPERTY(actorSectionArray),
                  QV_PROPERTY(hasNext),
                  QV_PROPERTY(pageNo))

std::shared_ptr<SquareSearchActorsObject> SquareSearchActorsObject::initWithDic(const base::ObjectPtr& dictionary) {
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return nullptr;
    auto page = std::make_shared<SquareSearchActorsObject>();
    page->actorSectionArray = base::MutableArray::make();
    if (auto items = qv_objectForKey<base::Array>(values, "items")) {
        for (const auto& item : *items) {
            if (auto actor = RankActorObject::initWithDic(item)) page->actorSectionArray->addObject(actor);
        }
    }
    // A page without anchors is the last, whatever it says: asking on would
    // bring the same nothing at every scroll.
    page->hasNext = page->actorSectionArray->count() > 0 && longLongForKey(values, "hasNext") != 0;
    page->pageNo = longLongForKey(values, "pageNo");
    return page;
}
