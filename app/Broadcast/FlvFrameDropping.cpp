#include "app/Broadcast/FlvFrameDropping.h"

#include <vector>

#include "app/Broadcast/QVLiveFrame.h"

void FlvDropExpiredFrames(std::deque<std::shared_ptr<QVLiveFrame>>& queue, std::size_t limit) {
    if (queue.size() < limit) return;
    std::vector<std::size_t> collected;
    bool keyAtFront = false;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const std::int64_t type = queue[i]->frameType;
        if (type == QVLiveFrame::kVideoKeyFrame) {
            if (i == 0) {
                keyAtFront = true;
                continue;
            }
            if (!collected.empty()) {
                for (auto it = collected.rbegin(); it != collected.rend(); ++it)
                    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(*it));
            } else if (keyAtFront) {
                queue.pop_front();
            } else {
                queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(i + 1));
            }
            return;
        }
        if (type == QVLiveFrame::kVideoFrame) collected.push_back(i);
    }
    while (queue.size() >= limit) queue.pop_front();
}
