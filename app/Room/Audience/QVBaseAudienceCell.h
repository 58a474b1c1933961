#pragma once
// The base of every audience page cell: the page as its delegate, the row's
// models, the open room and its guardians. The cell registry lives here: a
// cell class registers for its section kind when the program loads
// (QV_AUDIENCE_CELL in its .cpp). Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/ClassDeclaration.h"
#include "platform/ui/TableViewCell.h"

namespace base {
class Array;
class Class;
}
class QVAudienceGroup;
class RoomObject;

// What the cells ask of the audience page; every call is optional.
class QVBaseAudienceCellDelegate {
public:
    virtual ~QVBaseAudienceCellDelegate() = default;
    virtual void didTapSegementWithTag(std::int64_t /*tag*/) {}
    virtual void tapYingButton() {}
    virtual void showHUD() {}
    virtual void audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& /*model*/,
                                                                              const base::ObjectPtr& /*item*/,
                                                                              std::uint64_t /*index*/) {}
    virtual void audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& /*model*/,
                                                                              const base::ObjectPtr& /*item*/) {}
    virtual void audienceOnlineRankCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& /*model*/,
                                                                          const base::ObjectPtr& /*item*/) {}
};

// A contribution rank card of an ordinary room shows the room's hotness.
class QVAudienceHotValueShowing {
public:
    virtual ~QVAudienceHotValueShowing() = default;
    virtual void setHotStr(const std::string& hot) = 0;
};

class QVBaseAudienceCell : public ui::TableViewCell {
    QV_CLASS(QVBaseAudienceCell, ui::TableViewCell)
public:
    explicit QVBaseAudienceCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                std::string reuseIdentifier = {});

    std::weak_ptr<QVBaseAudienceCellDelegate> delegate;
    std::shared_ptr<RoomObject> liveHouseObject;
    std::shared_ptr<base::Array> patronusArray;

    const base::ObjectPtr& models() const { return models_; }
    // Subclasses show what they are given here.
    virtual void setModels(base::ObjectPtr models) { models_ = std::move(models); }
    // Runs once the cell is owned (handlers that hold the cell weakly go here).
    virtual void didCreate() {}
    void setLiveHouseObject(std::shared_ptr<RoomObject> room) { liveHouseObject = std::move(room); }
    void setPatronusArray(std::shared_ptr<base::Array> patronus) { patronusArray = std::move(patronus); }

    // ---- The cell registry
    template <class Cell>
    static void associationTypeWithCell(std::int64_t kind) {
        associationType(kind, &Cell::classObject(), [](const std::string& reuseIdentifier) {
            auto cell = std::make_shared<Cell>(ui::TableViewCellStyle::Default, reuseIdentifier);
            cell->didCreate();
            return std::static_pointer_cast<QVBaseAudienceCell>(cell);
        });
    }
    static void associationType(std::int64_t kind, const base::Class* cls,
                                std::function<std::shared_ptr<QVBaseAudienceCell>(const std::string&)> make);
    // Null when nothing is registered for the kind.
    static const base::Class* clsForType(std::int64_t kind);
    // A new cell for the section's kind (reuse id its decimal text) with the
    // delegate; null without a section or a registered class.
    static std::shared_ptr<QVBaseAudienceCell> cellWithGroup(const std::shared_ptr<QVAudienceGroup>& group,
                                                             const std::weak_ptr<QVBaseAudienceCellDelegate>& delegate);

private:
    base::ObjectPtr models_;
};

// Registers a cell class for a section kind at load; the exported symbol
// lets the build keep the object file although nothing names the class.
#define QV_AUDIENCE_CELL(Class, kind)                                                                     \
    extern "C" {                                                                                          \
    extern const int qvKeepAudienceCell_##Class;                                                          \
    const int qvKeepAudienceCell_##Class = 1;                                                             \
    }                                                                                                     \
    static const bool kAudienceCellRegistrationOf##Class =                                                \
        (QVBaseAudienceCell::associationTypeWithCell<Class>(kind), true)
