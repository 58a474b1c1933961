#pragma once

// The count cards the gift panels pop up: a list of count choices (a
// GiftSegmentInfo each; number −1, "自定义", stands for typing a count) and
// an optional description above. A tapped choice becomes
// `currentSegmentInfo` and goes to the delegate. `QVCountCardView` draws a
// hairline grid over its three-column list; `PresentCountCardView` shows
// round badges. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/View.h"

class CountChoiceList;
class GiftSegmentInfo;
class PresentCollectionCardView;
class QVCountCollectionCardView;

class PresentCountCardViewDelegate {
public:
    virtual ~PresentCountCardViewDelegate() = default;
    virtual void didSelectCountCardCell(const std::shared_ptr<GiftSegmentInfo>& choice) = 0;
};

class CountChoiceCard : public ui::View {
public:
    explicit CountChoiceCard(const gfx::Rect& frame) : ui::View(frame) {}

    const std::vector<base::ObjectPtr>& segmentInfoArray() const { return segmentInfoArray_; }
    // Null keeps the list it has.
    void setSegmentInfoArray(const std::optional<std::vector<base::ObjectPtr>>& choices);
    const std::shared_ptr<GiftSegmentInfo>& currentSegmentInfo() const { return currentSegmentInfo_; }
    bool isPacketPresent() const { return isPacketPresent_; }
    void setIsPacketPresent(bool packet) { isPacketPresent_ = packet; }
    bool isLiveHouse() const { return isLiveHouse_; }
    void setIsLiveHouse(bool liveHouse) { isLiveHouse_ = liveHouse; }
    const std::string& desc() const { return desc_; }
    void setDesc(const std::string& text);
    std::shared_ptr<PresentCountCardViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PresentCountCardViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // A tap on a choice (nothing for null).
    void didSelectCountCardCell(const base::ObjectPtr& choice);

protected:
    // The list, wired to didSelectCountCardCell.
    void attachList(const std::shared_ptr<CountChoiceList>& list);
    std::shared_ptr<CountChoiceList> list_;

private:
    std::vector<base::ObjectPtr> segmentInfoArray_;
    std::shared_ptr<GiftSegmentInfo> currentSegmentInfo_;
    bool isPacketPresent_ = false;
    bool isLiveHouse_ = false;
    std::string desc_;
    std::weak_ptr<PresentCountCardViewDelegate> delegate_;
};

class QVCountCardView : public CountChoiceCard {
public:
    static constexpr double kRowHeight = 70;
    static constexpr double kDescHeight = 35;
    static constexpr double kHairline = 0.5;
    // The height for `choices` choices, three to a row.
    static double heightFor(std::size_t choices, bool showDesc);

    static std::shared_ptr<QVCountCardView> initWithFrame(const gfx::Rect& frame, bool showDesc);
    QVCountCardView(const gfx::Rect& frame, bool showDesc);
    std::shared_ptr<QVCountCollectionCardView> collectionCardView() const;
    // The grid's hairlines, horizontal ones first.
    const std::vector<std::shared_ptr<ui::View>>& gridLines() const { return gridLines_; }
    std::string dumpClassName() const override { return "QVCountCardView"; }

private:
    void build();
    bool showDesc_;
    std::vector<std::shared_ptr<ui::View>> gridLines_;
};

class PresentCountCardView : public CountChoiceCard {
public:
    static std::shared_ptr<PresentCountCardView> create(const gfx::Rect& frame);
    using CountChoiceCard::CountChoiceCard;
    std::shared_ptr<PresentCollectionCardView> collectionCardView() const;
    std::string dumpClassName() const override { return "PresentCountCardView"; }
};
