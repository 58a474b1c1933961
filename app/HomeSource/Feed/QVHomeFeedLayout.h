#pragma once

// One row of the home follow feed, computed whole when it is made: its kind
// and style, the item it shows, its height, its measured texts and the child
// rows that follow it in the same list section (up to three comments, the
// see-all row, the tool bar). Cells only read these while scrolling; a changed
// item gets a new layout. Made and read on the main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/gfx/Size.h"

class QVRichTextLayout;

class QVHomeFeedLayout : public base::Object {
public:
    // Row kinds.
    static constexpr std::uint64_t kTypeNormal = 0;
    static constexpr std::uint64_t kTypeComment = 1;
    static constexpr std::uint64_t kTypeTool = 2;
    static constexpr std::uint64_t kTypeRemind = 3;
    static constexpr std::uint64_t kTypeMood = 4;
    static constexpr std::uint64_t kTypeLive = 5;
    // Styles: the public card, the follow feed's rows.
    static constexpr std::uint64_t kStylePublic = 0;
    static constexpr std::uint64_t kStyleFollowed = 1;

    // A layout of the given kind and style, computed at once; null for a null item.
    static std::shared_ptr<QVHomeFeedLayout> layoutWithCellType(std::uint64_t type, std::uint64_t style,
                                                                base::ObjectPtr item);
    // As above with the kind taken from the feed item's dataT and type (the
    // kind given is not used); null for a null item.
    static std::shared_ptr<QVHomeFeedLayout> layoutWithType(std::uint64_t type, std::uint64_t style,
                                                            base::ObjectPtr item);
    // The row kind of a feed item's dataT and type.
    static std::uint64_t typeForItem(std::uint64_t dataT, std::uint64_t itemType);

    // The shown size of a post's only picture; the side of a picture in a grid of three.
    static gfx::Size imageSizeForSingle(gfx::Size size);
    static gfx::Size imageSizeForMulti();
    // The portrait screen width the rows are laid out for.
    static double screenWidth();

    void doLayout();

    std::uint64_t type() const { return type_; }
    std::uint64_t style() const { return style_; }
    const base::ObjectPtr& item() const { return item_; }
    const std::vector<std::shared_ptr<QVHomeFeedLayout>>& subLayouts() const { return subLayouts_; }
    std::shared_ptr<QVHomeFeedLayout> superLayout() const { return superLayout_.lock(); }
    double height() const { return height_; }
    const std::shared_ptr<QVRichTextLayout>& richName() const { return richName_; }
    const std::shared_ptr<QVRichTextLayout>& richText() const { return richText_; }

private:
    void doLayoutForNormal();
    void doLayoutForComment();
    void doLayoutForMood();
    void appendChildren(const base::ObjectPtr& feedItem);

    std::uint64_t type_ = 0;
    std::uint64_t style_ = 0;
    base::ObjectPtr item_;
    std::vector<std::shared_ptr<QVHomeFeedLayout>> subLayouts_;
    std::weak_ptr<QVHomeFeedLayout> superLayout_;
    double height_ = 0;
    std::shared_ptr<QVRichTextLayout> richName_;
    std::shared_ptr<QVRichTextLayout> richText_;
};
