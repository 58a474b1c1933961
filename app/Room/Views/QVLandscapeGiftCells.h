#pragma once

// The round items of the landscape gift panel's strips: a white plate (ringed
// 0x169BC9 when chosen) with an icon or a face in it and a line below. The
// item carries its own mark (`isSelect` / `isSelected`), so a reused cell
// shows it. Gift and packet cells hold the gift pages' items; count and
// recipient cells the count and recipient pages'. Main thread.

#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/CollectionView.h"

namespace ui {
class Button;
class ImageView;
class Label;
}
class QVWebImageView;

class QVLandscapeCollectionViewCell : public ui::CollectionViewCell {
public:
    explicit QVLandscapeCollectionViewCell(const gfx::Rect& frame);

    const base::ObjectPtr& object() const { return object_; }
    virtual void setObject(const base::ObjectPtr& object) { object_ = object; }
    bool select() const { return select_; }
    virtual void setSelect(bool select) { select_ = select; }
    bool isLiveHouse() const { return isLiveHouse_; }
    void setIsLiveHouse(bool liveHouse) { isLiveHouse_ = liveHouse; }
    // The view that flies to the bottom bar; none by default.
    virtual std::shared_ptr<ui::ImageView> animationImageView() const { return nullptr; }

    const std::shared_ptr<QVWebImageView>& backGroundImageView() const { return backGroundImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void layoutSubviews() override;

protected:
    void setRing(bool on);
    // Where the extra view goes, given the plate's frame.
    virtual void layoutExtra(const gfx::Rect& /*plate*/) {}

    base::ObjectPtr object_;
    bool select_ = false;
    bool isLiveHouse_ = false;
    std::shared_ptr<QVWebImageView> backGroundImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
};

// The gift pages' cells: a gift's icon on the plate, the view that flies.
class QVLandscapeIconCollectionViewCell : public QVLandscapeCollectionViewCell {
public:
    QVLandscapeIconCollectionViewCell();
    std::shared_ptr<ui::ImageView> animationImageView() const override;
    const std::shared_ptr<QVWebImageView>& icon() const { return icon_; }
    static std::shared_ptr<gfx::Image> placeholder();

protected:
    void layoutExtra(const gfx::Rect& plate) override;

    std::shared_ptr<QVWebImageView> icon_;
};

// A catalogue gift: icon, price in 星币 and, outside live houses, a tag.
class QVLandscapeGiftCollectionViewCell : public QVLandscapeIconCollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVLandscapeGiftCollectionViewCell";
    QVLandscapeGiftCollectionViewCell();
    void setObject(const base::ObjectPtr& object) override;
    void setSelect(bool select) override;
    const std::shared_ptr<ui::ImageView>& tagPresent() const { return tagPresent_; }
    std::string dumpClassName() const override { return kReuseIdentifier; }

protected:
    void layoutExtra(const gfx::Rect& plate) override;

private:
    std::shared_ptr<ui::ImageView> tagPresent_;
};

// A packet item: its gift's icon, its name and how many are left.
class QVLandscapePacketCollectionViewCell : public QVLandscapeIconCollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVLandscapePacketCollectionViewCell";
    QVLandscapePacketCollectionViewCell();
    void setObject(const base::ObjectPtr& object) override;
    void setSelect(bool select) override;
    const std::shared_ptr<ui::Button>& countPacketButton() const { return countPacketButton_; }
    std::string dumpClassName() const override { return kReuseIdentifier; }

protected:
    void layoutExtra(const gfx::Rect& plate) override;

private:
    std::shared_ptr<ui::Button> countPacketButton_;
};

// A count entry: its number in the circle and its name below; an entry without
// a number (the typed count) shows its name in the circle.
class QVLandscapeCountCollectionViewCell : public QVLandscapeCollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVLandscapeCountCollectionViewCell";
    QVLandscapeCountCollectionViewCell();
    void setObject(const base::ObjectPtr& object) override;
    void setSelect(bool select) override;
    const std::shared_ptr<ui::Button>& icon() const { return icon_; }
    std::string dumpClassName() const override { return kReuseIdentifier; }

protected:
    void layoutExtra(const gfx::Rect& plate) override;

private:
    std::shared_ptr<ui::Button> icon_;
};

// A recipient: the anchor's face filling the circle and the name below.
class QVLandscapeAnchorCollectionViewCell : public QVLandscapeCollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVLandscapeAnchorCollectionViewCell";
    QVLandscapeAnchorCollectionViewCell();
    void setObject(const base::ObjectPtr& object) override;
    void setSelect(bool select) override;
    std::shared_ptr<ui::ImageView> animationImageView() const override;
    std::string dumpClassName() const override { return kReuseIdentifier; }
    static std::shared_ptr<gfx::Image> placeholder();
};
