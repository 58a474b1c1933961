#pragma once

// The cells and headers of the count cards: `CountCell` ("%ld个" over the
// name, grey while selected), `PresentCountCell` (a round badge with the
// number and the name below), their description headers, and the back-arrow
// cell the landscape count lists start with. Main thread.

#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/CollectionView.h"

namespace ui {
class ImageView;
class Label;
}

class CountCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CountCell";
    explicit CountCell(const gfx::Rect& frame = {0, 0, 125, 70});

    const base::ObjectPtr& data() const { return data_; }
    // A GiftSegmentInfo: number −1 shows its name alone, centred; another
    // number "%ld个" over the name. Anything else changes nothing.
    void setData(const base::ObjectPtr& choice);
    bool isLiveHouse() const { return isLiveHouse_; }
    void setIsLiveHouse(bool liveHouse) { isLiveHouse_ = liveHouse; }
    const std::shared_ptr<ui::Label>& counLabel() const { return counLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    void layoutSubviews() override;
    std::string dumpClassName() const override { return "CountCell"; }

private:
    base::ObjectPtr data_;
    bool isLiveHouse_ = false;
    bool nameOnly_ = false;
    std::shared_ptr<ui::Label> counLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
};

class PresentCountCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "PresentCountCell";
    explicit PresentCountCell(const gfx::Rect& frame = {0, 0, 46, 64});

    const base::ObjectPtr& data() const { return data_; }
    void setData(const base::ObjectPtr& choice);
    bool isLiveHouse() const { return isLiveHouse_; }
    void setIsLiveHouse(bool liveHouse) { isLiveHouse_ = liveHouse; }
    const std::shared_ptr<ui::View>& roundBaseView() const { return roundBaseView_; }
    const std::shared_ptr<ui::Label>& counLabel() const { return counLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    void layoutSubviews() override;
    std::string dumpClassName() const override { return "PresentCountCell"; }

private:
    base::ObjectPtr data_;
    bool isLiveHouse_ = false;
    std::shared_ptr<ui::View> roundBaseView_;
    std::shared_ptr<ui::Label> counLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
};

class QVCountBackCollectionCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVCountBackCollectionCell";
    explicit QVCountBackCollectionCell(const gfx::Rect& frame = {0, 0, 60, 40});
    const std::shared_ptr<ui::ImageView>& backImageView() const { return backImageView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> backImageView_;
};

class CountCardHeaderView : public ui::CollectionReusableView {
public:
    static constexpr const char* kReuseIdentifier = "CountCardHeaderView";
    explicit CountCardHeaderView(const gfx::Rect& frame = {0, 0, 375, 35});
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> descLabel_;
};

class PresentCountCardHeaderView : public ui::CollectionReusableView {
public:
    static constexpr const char* kReuseIdentifier = "PresentCountCardHeaderView";
    explicit PresentCountCardHeaderView(const gfx::Rect& frame = {0, 0, 375, 30});
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> descLabel_;
};
