#pragma once

// What the two post rows share: the header's poster taps and filling, the
// row's height and the report of the poster. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

namespace base {
class String;
}
class QVFGCell;
class QVFGFeedAvatarInfoView;
class QVFGLayout;

class QVFGPostRows {
public:
    QVFGPostRows() = delete;

    // The avatar (made to take touches) and the name line call `tap`.
    static void wirePosterTaps(QVFGFeedAvatarInfoView& header, std::function<void()> tap);
    // The content view takes the height, the inner view that less `innerShorter`.
    static void fitHeight(QVFGCell& cell, double height, double innerShorter);
    // Anchor flag, send-failed state, time, name line and avatar from the
    // post; the compact form for a post without avatar that did not fail.
    static void fillHeader(QVFGFeedAvatarInfoView& header, const QVFGLayout& layout, std::uint64_t role, bool failed,
                           std::int64_t timestamp, const std::shared_ptr<base::String>& avatarURL);
    // cellDidClickUser with the poster, unless the post names none.
    static void reportPoster(QVFGCell& cell, const std::shared_ptr<base::String>& postUid);
};
