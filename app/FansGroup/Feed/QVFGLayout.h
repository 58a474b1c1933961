#pragma once

// One row of a fans-group feed list, computed whole when it is made: its row
// type and style, the model it shows, its height, its laid-out name and body
// texts, and the long-press actions the viewer may take on it. The table only
// reads these while scrolling. Made on any thread (the feed screens build them
// on a background queue); afterwards read on the main thread, changed only by
// doRefreshActions or the plain setters.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Size.h"

namespace gfx {
class Image;
}
namespace typeset {
class AttributedString;
class Font;
}

class QVFGEnterInfo;
class QVRichTextLayout;

class QVFGLayout : public base::Object {
public:
    // Row types (a cell's reuse identifier is the type as decimal text).
    static constexpr std::uint64_t kTypeNormal = 1;         // photo/text post
    static constexpr std::uint64_t kTypeMood = 2;           // mood post
    static constexpr std::uint64_t kTypeCheckin = 3;        // check-in board
    static constexpr std::uint64_t kTypeCheckinRank = 4;    // check-in rank
    static constexpr std::uint64_t kTypeComment = 5;        // comment or see-all row
    static constexpr std::uint64_t kTypeRewardLabel = 6;    // sponsor label
    static constexpr std::uint64_t kTypeRewardRank = 7;     // sponsor rank (detail)
    static constexpr std::uint64_t kTypeToolbar = 8;        // like, comment, sponsor
    static constexpr std::uint64_t kTypeDetailUser = 9;     // a like, comment or sponsorship (detail)
    static constexpr std::uint64_t kTypeNotice = 10;
    static constexpr std::uint64_t kTypeCheckinSingle = 11;
    static constexpr std::uint64_t kTypeRetry = 12;         // a local post that failed to send
    static constexpr std::uint64_t kTypeLoadMore = 13;

    static constexpr std::uint64_t kStyleList = 0;
    static constexpr std::uint64_t kStyleDetail = 1;

    // Long-press action bits.
    static constexpr std::uint64_t kActionCopy = 1;
    static constexpr std::uint64_t kActionDelete = 2;
    static constexpr std::uint64_t kActionReport = 4;
    static constexpr std::uint64_t kActionKickOut = 8;

    // The viewer's rights that choose menu entries (the server decides).
    static constexpr std::uint64_t kAllowDelete = 0x20;
    static constexpr std::uint64_t kAllowKickOut = 0x80;

    // Sets the three values and computes height and texts at once. `item` is
    // the model of the row type (a feed item, a comment, a like, a
    // sponsorship, the notice text as a base::String, a number).
    static std::shared_ptr<QVFGLayout> layoutWithType(std::uint64_t type, std::uint64_t style, base::ObjectPtr item);

    void doRefreshActions(const std::shared_ptr<QVFGEnterInfo>& enterInfo);

    // The attributed text of a name line or a comment: name (with its role and
    // level badges), " 回复 " and the replied-to name, "：", then the body with
    // its emoticons; the font over all of it. Null when body, name and reply
    // are all empty.
    static std::shared_ptr<typeset::AttributedString> textForString(
        std::optional<std::string_view> text, const gfx::Color& textColor, std::optional<std::string_view> name,
        std::optional<std::string_view> reply, const gfx::Color& nameColor,
        const std::shared_ptr<const typeset::Font>& font, std::uint64_t role, std::uint64_t level,
        std::uint64_t levelType, bool iconFirst);
    // The badge of the first of the role bits 2, 4, 8, 16 set; null for none.
    static std::shared_ptr<gfx::Image> imageForRole(std::uint64_t role);
    // The shown size of a post's only picture (sides clamped to 2:1, the longer
    // one half the screen, each at least 10 and whole).
    static gfx::Size imageSizeForSingle(gfx::Size size);
    // One picture of a grid of three a row; computed once per process.
    static gfx::Size imageSizeForMulti();
    // The main row type of a feed type; 0 when the feed type has no row.
    static std::uint64_t layoutTypeFromFeedType(std::uint64_t feedType);
    // The portrait screen width rows are laid out for (read at each call, any thread).
    static double screenWidth();

    std::uint64_t type() const { return type_; }
    void setType(std::uint64_t type) { type_ = type; }
    std::uint64_t style() const { return style_; }
    void setStyle(std::uint64_t style) { style_ = style; }
    std::uint64_t actions() const { return actions_; }
    void setActions(std::uint64_t actions) { actions_ = actions; }
    const base::ObjectPtr& item() const { return item_; }
    void setItem(base::ObjectPtr item) { item_ = std::move(item); }
    double height() const { return height_; }
    void setHeight(double height) { height_ = height; }
    const std::shared_ptr<QVRichTextLayout>& richName() const { return richName_; }
    void setRichName(std::shared_ptr<QVRichTextLayout> layout) { richName_ = std::move(layout); }
    const std::shared_ptr<QVRichTextLayout>& richText() const { return richText_; }
    void setRichText(std::shared_ptr<QVRichTextLayout> layout) { richText_ = std::move(layout); }

    // Computes height and texts from type, style and item.
    void doLayout();

private:
    std::uint64_t type_ = 0;
    std::uint64_t style_ = 0;
    std::uint64_t actions_ = 0;
    base::ObjectPtr item_;
    double height_ = 0;
    std::shared_ptr<QVRichTextLayout> richName_;
    std::shared_ptr<QVRichTextLayout> richText_;
};
