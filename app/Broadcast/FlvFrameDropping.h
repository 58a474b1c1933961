#pragma once

#include <cstddef>
#include <deque>
#include <memory>

class QVLiveFrame;

// One pass of the publisher's frame dropping over the frames waiting for the
// socket, oldest first; nothing while fewer than `limit` wait. A pass
// removes the non-key video frames of the oldest group of pictures, or, when
// there are none, its key frame (with the audio ahead of it when the queue
// does not start with a key frame). With no later key frame to find (audio
// only, say) the oldest frames go until fewer than `limit` wait, so every
// pass makes room.
void FlvDropExpiredFrames(std::deque<std::shared_ptr<QVLiveFrame>>& queue, std::size_t limit);
