#include "app/FansGroup/Cells/QVFGPostRows.h"

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Cells/QVFGFeedAvatarInfoView.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/String.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr std::uint64_t kPosterRoleAnchor = 4;

} // namespace

void QVFGPostRows::wirePosterTaps(QVFGFeedAvatarInfoView& header, std::function<void()> tap) {
    auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
    recognizer->addHandler([tap](ui::GestureRecognizer& gesture) {
        if (gesture.state() == ui::kGestureRecognized) tap();
    });
    header.avatarView()->setUserInteractionEnabled(true);
    header.avatarView()->addGestureRecognizer(recognizer);
    header.nameLabel()->tapAction = [tap](QVRichTextLabel&) { tap(); };
}

void QVFGPostRows::fitHeight(QVFGCell& cell, double height, double innerShorter) {
    auto content = cell.contentView()->frame();
    content.size.height = height;
    cell.contentView()->setFrame(content);
    auto inner = cell.innerView()->frame();
    inner.size.height = height - innerShorter;
    cell.innerView()->setFrame(inner);
}

void QVFGPostRows::fillHeader(QVFGFeedAvatarInfoView& header, const QVFGLayout& layout, std::uint64_t role,
                              bool failed, std::int64_t timestamp, const std::shared_ptr<base::String>& avatarURL) {
    const std::string avatar = avatarURL ? avatarURL->utf8() : std::string();
    header.setIsAnchor((role & kPosterRoleAnchor) != 0);
    header.setShowRetry(failed);
    header.setTimestamp(timestamp > 0 ? static_cast<std::uint64_t>(timestamp) : 0);
    header.setName(layout.richName());
    header.setAvatarURL(avatar);
    header.setIsSmallStyle(avatar.empty() && !failed);
}

void QVFGPostRows::reportPoster(QVFGCell& cell, const std::shared_ptr<base::String>& postUid) {
    if (!postUid || postUid->utf8().empty()) return;
    if (auto screen = cell.delegate()) screen->cellDidClickUser(postUid->utf8());
}
