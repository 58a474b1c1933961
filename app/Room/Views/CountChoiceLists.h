#pragma once

// The choice lists inside the count cards: one section of GiftSegmentInfo
// choices, an optional description header, and a block called with the
// tapped cell and its choice. `QVCountCollectionCardView` lays its choices
// three to a row, 70 high, and does not scroll; `PresentCollectionCardView`
// shows round badges and scrolls. Every cell handed out is kept in
// `presentList`. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/CollectionView.h"

namespace ui {
class ImageView;
class Label;
}

class CountChoiceList : public ui::CollectionView,
                        public ui::CollectionViewDataSource,
                        public ui::CollectionViewDelegate {
public:
    using SelectBlock = std::function<void(ui::CollectionViewCell& cell, const base::ObjectPtr& choice)>;

    CountChoiceList(const gfx::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout);

    void setSelectBlock(SelectBlock block) { selectBlock_ = std::move(block); }
    double pageWidth() const { return pageWidth_; }
    void setPageWidth(double width) { pageWidth_ = width; }
    // The header text; no header when none (an empty text still makes one).
    const std::optional<std::string>& packetDescText() const { return packetDescText_; }
    void setPacketDescText(std::optional<std::string> text);
    const std::vector<base::ObjectPtr>& dataArray() const { return dataArray_; }
    void setDataArray(std::vector<base::ObjectPtr> choices) { dataArray_ = std::move(choices); }
    const std::vector<std::shared_ptr<ui::CollectionViewCell>>& presentList() const { return presentList_; }
    const std::shared_ptr<ui::ImageView>& emptyTipView() const { return emptyTipView_; }
    const std::shared_ptr<ui::Label>& emptyTipLabel() const { return emptyTipLabel_; }

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(ui::CollectionView&,
                                                                                  const std::string& kind,
                                                                                  const ui::IndexPath&) override;
    std::optional<gfx::Size> referenceSizeForHeaderInSection(ui::CollectionView&, int) override;
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;

protected:
    void build();
    virtual const char* cellIdentifier() const = 0;
    virtual const char* headerIdentifier() const = 0;
    virtual double headerHeight() const = 0;
    virtual void fillCell(ui::CollectionViewCell& cell, const base::ObjectPtr& choice) = 0;
    virtual void fillHeader(ui::CollectionReusableView& header, const std::string& text) = 0;

private:
    SelectBlock selectBlock_;
    double pageWidth_ = 0;
    std::optional<std::string> packetDescText_;
    std::vector<base::ObjectPtr> dataArray_;
    std::vector<std::shared_ptr<ui::CollectionViewCell>> presentList_;
    std::shared_ptr<ui::ImageView> emptyTipView_;
    std::shared_ptr<ui::Label> emptyTipLabel_;
};

class QVCountCollectionCardView : public CountChoiceList {
public:
    static constexpr double kRowHeight = 70;
    static constexpr double kHeaderHeight = 35;
    static std::shared_ptr<QVCountCollectionCardView> create(const gfx::Rect& frame);
    using CountChoiceList::CountChoiceList;
    std::string dumpClassName() const override { return "QVCountCollectionCardView"; }

protected:
    const char* cellIdentifier() const override;
    const char* headerIdentifier() const override;
    double headerHeight() const override { return kHeaderHeight; }
    void fillCell(ui::CollectionViewCell& cell, const base::ObjectPtr& choice) override;
    void fillHeader(ui::CollectionReusableView& header, const std::string& text) override;
};

class PresentCollectionCardView : public CountChoiceList {
public:
    static std::shared_ptr<PresentCollectionCardView> create(const gfx::Rect& frame);
    using CountChoiceList::CountChoiceList;
    std::string dumpClassName() const override { return "PresentCollectionCardView"; }

protected:
    const char* cellIdentifier() const override;
    const char* headerIdentifier() const override;
    double headerHeight() const override;
    void fillCell(ui::CollectionViewCell& cell, const base::ObjectPtr& choice) override;
    void fillHeader(ui::CollectionReusableView& header, const std::string& text) override;
};
