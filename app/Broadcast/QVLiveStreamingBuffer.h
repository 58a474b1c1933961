#pragma once

#include <memory>

#include "platform/base/Object.h"

namespace base {
class MutableArray;
}

// A small first-in-first-out list of frames.
class QVLiveStreamingBuffer : public base::Object {
    QV_CLASS(QVLiveStreamingBuffer, base::Object)
public:
    QVLiveStreamingBuffer();

    void appendObject(std::shared_ptr<base::Object> object);
    // Removes the first element; nothing when empty.
    void popFirstObject();

    std::shared_ptr<base::MutableArray> array;
};
