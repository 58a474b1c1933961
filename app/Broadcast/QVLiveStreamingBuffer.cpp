#include "app/Broadcast/QVLiveStreamingBuffer.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/MutableArray.h"

QV_REGISTER_CLASS(QVLiveStreamingBuffer, QV_PROPERTY(array))

QVLiveStreamingBuffer::QVLiveStreamingBuffer() : array(base::MutableArray::make()) {}

void QVLiveStreamingBuffer::appendObject(std::shared_ptr<base::Object> object) {
    if (object) array->addObject(std::move(object));
}

void QVLiveStreamingBuffer::popFirstObject() {
    if (array->count() > 0) array->removeObjectAtIndex(0);
}
