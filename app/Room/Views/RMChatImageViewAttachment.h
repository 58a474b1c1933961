#pragma once

#include <memory>
#include <string>

#include "app/Tools/Text/QVTextAttribute.h"
#include "platform/gfx/Size.h"

// An inline picture of a chat row whose image is not cached yet: an image
// view of `size` showing "oms_default" until the picture of `imageURL` came
// (failed addresses are tried again). The view is made on the main thread,
// where the layouts are built, and starts loading when it first shows in a
// window, so building a row never waits for the network; made elsewhere the
// attachment has no content.
class RMChatImageViewAttachment : public QVTextAttachment {
    QV_CLASS(RMChatImageViewAttachment, QVTextAttachment)
public:
    static std::shared_ptr<RMChatImageViewAttachment> attachmentWithImageURL(std::string imageURL, gfx::Size size);

    const std::string& imageURL() const { return imageURL_; }
    gfx::Size size() const { return size_; }

private:
    std::string imageURL_;
    gfx::Size size_;
};
