#pragma once
// The guardian seats row: on the left the round rob button with its caption,
// on the right a horizontal strip of seats (one per guardian, then the vacant
// seat) whose data source is the screen. Seat cells show a guardian with its
// year or month badge (faded when offline) or a seat without one. The strip's
// layout can mark one appearing seat to fly in; the mark starts at -1, so no
// seat flies in unless the screen marks one. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/BaseUI/BaseCollectionCell.h"
#include "app/BaseUI/BaseTableCell.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/ui/CollectionViewLayout.h"

namespace ui {
class Button;
class CollectionView;
class ImageView;
class Label;
}
class QVLabel;
class QVPatronusDetailObj;
class QVWebImageView;

inline constexpr const char* kPatronusCellIdentifier = "patronusCellIdentifier";

class HRRobPatronusView : public ui::View {
public:
    using ClickedBlock = std::function<void(ui::Button& button)>;
    HRRobPatronusView();
    const std::shared_ptr<ui::Button>& robButton();
    const std::shared_ptr<ui::Label>& robLabel();
    const std::shared_ptr<ui::Label>& nameLabel();
    gfx::EdgeInsets padding();
    void setPadding(const gfx::EdgeInsets& padding) { padding_ = padding; }
    void setRobButtonClickedBlock(ClickedBlock block) { robButtonClickedBlock_ = std::move(block); }
    void displayWithContent(const std::string& content, const std::string& innerText);
    void robButtonClicked(ui::Button& button);
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> robButton_;
    std::shared_ptr<ui::Label> robLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
    gfx::EdgeInsets padding_;
    ClickedBlock robButtonClickedBlock_;
};

class HRCollectionAnimationFlowLayout : public ui::CollectionViewFlowLayout {
public:
    std::int64_t animationIndex() const { return animationIndex_; }
    void setAnimationIndex(std::int64_t index) { animationIndex_ = index; }
    // The attributes an appearing item starts from; the marked one flies in once
    // (five times larger, half a turn, transparent).
    std::optional<ui::CollectionViewLayoutAttributes> initialLayoutAttributesForAppearingItemAtIndexPath(
        const ui::IndexPath& path);

private:
    std::int64_t animationIndex_ = -1;
};

class HRCollectionTableCell : public BaseTableCell {
    QV_CLASS(HRCollectionTableCell, BaseTableCell)
public:
    explicit HRCollectionTableCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                   std::string reuseIdentifier = {});
    static double getCellHeight() { return 120; }
    const std::shared_ptr<HRRobPatronusView>& robView();
    const std::shared_ptr<ui::CollectionView>& collectionView();
    const std::shared_ptr<HRCollectionAnimationFlowLayout>& animationLayout();
    void setRobViewClickBlock(HRRobPatronusView::ClickedBlock block);
    void layoutSubviews() override;

private:
    std::shared_ptr<HRRobPatronusView> robView_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<HRCollectionAnimationFlowLayout> animationLayout_;
    HRRobPatronusView::ClickedBlock robViewClickBlock_;
};

class HRPatronusCollectionCell : public BaseCollectionCell {
    QV_CLASS(HRPatronusCollectionCell, BaseCollectionCell)
public:
    enum : std::int64_t { kVacant = 0, kRob = 1, kGuardian = 2 };
    explicit HRPatronusCollectionCell(const gfx::Rect& frame = {});
    std::int64_t cellType() const { return cellType_; }
    const std::shared_ptr<QVWebImageView>& avatarView();
    const std::shared_ptr<ui::View>& robView();
    const std::shared_ptr<QVLabel>& nameLabel();
    const std::shared_ptr<ui::Label>& robLabel();
    const std::shared_ptr<ui::View>& patronusTypeView();
    const std::shared_ptr<ui::Label>& patronusTypeLabel();
    gfx::EdgeInsets padding();
    void displayCellWithModel(const std::shared_ptr<QVPatronusDetailObj>& model);
    void displayCellWithTipContent(const std::string& content, std::int64_t type);
    void setupCellStatusWithType(std::int64_t type);
    void playBangAnimion();
    void layoutSubviews() override;

private:
    std::int64_t cellType_ = kVacant;
    std::shared_ptr<QVWebImageView> avatarView_;
    std::shared_ptr<ui::View> robView_;
    std::shared_ptr<QVLabel> nameLabel_;
    std::shared_ptr<ui::Label> robLabel_;
    std::shared_ptr<ui::View> patronusTypeView_;
    std::shared_ptr<ui::Label> patronusTypeLabel_;
    gfx::EdgeInsets padding_;
};
