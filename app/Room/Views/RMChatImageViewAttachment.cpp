#include "app/Room/Views/RMChatImageViewAttachment.h"

#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/ContentMode.h"

QV_REGISTER_CLASS(RMChatImageViewAttachment)

namespace {

// Loads its picture the first time it is in a window.
class RMChatAttachmentImageView : public QVWebImageView {
public:
    RMChatAttachmentImageView(const gfx::Rect& frame, std::string url) : QVWebImageView(frame), url_(std::move(url)) {
        setImage(ImageResource::imageForKey("oms_default"));
    }
    void didMoveToWindow() override {
        QVWebImageView::didMoveToWindow();
        if (started_ || !window()) return;
        started_ = true;
        setImageWithURL(url_, ImageResource::imageForKey("oms_default"), nullptr);
    }

private:
    std::string url_;
    bool started_ = false;
};

} // namespace

std::shared_ptr<RMChatImageViewAttachment> RMChatImageViewAttachment::attachmentWithImageURL(std::string imageURL,
                                                                                           gfx::Size size) {
    auto attachment = std::make_shared<RMChatImageViewAttachment>();
    attachment->imageURL_ = std::move(imageURL);
    attachment->size_ = size;
    attachment->contentMode = static_cast<std::int64_t>(ui::ContentMode::ScaleToFill);
    if (base::RunLoop::isMainThread()) {
        auto view = std::make_shared<RMChatAttachmentImageView>(gfx::Rect{0, 0, size.width, size.height},
                                                                attachment->imageURL_);
        view->setContentMode(ui::ContentMode::ScaleToFill);
        attachment->content = view;
    }
    return attachment;
}
