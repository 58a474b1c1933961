#include "app/Broadcast/QVLiveFrame.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Data.h"

QV_REGISTER_CLASS(QVLiveFrame,
                  QV_PROPERTY(data),
                  QV_PROPERTY(frameType),
                  QV_PROPERTY(timestamp),
                  QV_PROPERTY(exData1),
                  QV_PROPERTY(exData2))

std::shared_ptr<QVLiveFrame> QVLiveFrame::initWithData(std::shared_ptr<base::Data> data) {
    return initWithDataTimestampFrameType(std::move(data), 0, 0);
}

std::shared_ptr<QVLiveFrame> QVLiveFrame::initWithDataTimestampFrameType(std::shared_ptr<base::Data> data,
                                                                         std::uint64_t timestamp,
                                                                         std::int64_t frameType) {
    auto frame = std::make_shared<QVLiveFrame>();
    frame->data = std::move(data);
    frame->timestamp = timestamp;
    frame->frameType = frameType;
    return frame;
}
