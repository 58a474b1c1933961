#pragma once

// A paged picker of moods: a 216-point panel showing eight moods a page
// (four columns, two rows), each a picture with a caption; a tap reports the
// mood to a delegate. A press shrinks the picture to 0.6 over 0.1 s and it
// springs back over 0.2 s. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

namespace base {
class Dictionary;
}
namespace ui {
class CollectionViewFlowLayout;
class ImageView;
class Label;
}

class QVMoodObject {
public:
    QVMoodObject() = default;
    // "moodDesc", "moodImageName" and "moodTag", with "", "" and 0 by default.
    explicit QVMoodObject(const base::Dictionary& dictionary);

    std::string moodDesc;
    std::string moodImageKey;
    std::int64_t moodType = 0;
};

class MoodsCellProtocol {
public:
    virtual ~MoodsCellProtocol();
    virtual void requestToSelectMood(const std::shared_ptr<QVMoodObject>& mood) = 0;
};

class MoodView : public ui::View {
public:
    static std::shared_ptr<MoodView> create(const gfx::Rect& frame = {});
    explicit MoodView(const gfx::Rect& frame = {});  // use create()
    void setMoodObject(std::shared_ptr<QVMoodObject> mood);
    const std::shared_ptr<QVMoodObject>& moodObject() const { return moodObject_; }
    const std::shared_ptr<ui::ImageView>& moodImageView() const { return moodImageView_; }
    const std::shared_ptr<ui::Label>& moodDescLabel() const { return moodDescLabel_; }

private:
    std::shared_ptr<ui::ImageView> moodImageView_;
    std::shared_ptr<ui::Label> moodDescLabel_;
    std::shared_ptr<QVMoodObject> moodObject_;
};

class MoodsCollectionViewCell : public ui::CollectionViewCell {
public:
    explicit MoodsCollectionViewCell(const gfx::Rect& frame = {});
    // Lays out up to eight moods; the views past them get a zero frame.
    void setMoods(const std::vector<std::shared_ptr<QVMoodObject>>& moods);
    const std::vector<std::shared_ptr<MoodView>>& moodViews() const { return moodViews_; }
    std::shared_ptr<MoodsCellProtocol> cellDelegate() const { return cellDelegate_.lock(); }
    void setCellDelegate(std::weak_ptr<MoodsCellProtocol> delegate) { cellDelegate_ = std::move(delegate); }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

    void layoutSubviews() override;

private:
    // The mood views join the cell once it is owned (a view made in a constructor has no owner yet).
    void attachMoodViews();

    std::vector<std::shared_ptr<MoodView>> moodViews_;
    bool attached_ = false;
    std::weak_ptr<MoodsCellProtocol> cellDelegate_;
};

class QVMoodsSelectView : public ui::View, public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    static std::shared_ptr<QVMoodsSelectView> create();
    QVMoodsSelectView();  // use create()

    void setFrame(const gfx::Rect& frame);
    void setMoodsArray(std::vector<std::shared_ptr<QVMoodObject>> moods);
    std::shared_ptr<MoodsCellProtocol> moodSelectDelegate() const { return moodSelectDelegate_.lock(); }
    void setMoodSelectDelegate(std::weak_ptr<MoodsCellProtocol> delegate) { moodSelectDelegate_ = std::move(delegate); }

    int numberOfItemsInSection(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    std::optional<gfx::EdgeInsets> insetForSectionAtIndex(ui::CollectionView&, int) override { return gfx::EdgeInsets{}; }

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::vector<std::shared_ptr<QVMoodObject>>& moods() const { return moods_; }

private:
    void build();

    std::weak_ptr<MoodsCellProtocol> moodSelectDelegate_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::CollectionViewFlowLayout> flowLayout_;
    std::vector<std::shared_ptr<QVMoodObject>> moods_;
};
