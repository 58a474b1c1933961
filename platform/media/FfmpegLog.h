#pragma once

namespace media {

// Routes FFmpeg's messages to our log (debug level) and counts the errors a
// demuxer reports against the player that owns it: a format context whose
// `opaque` points at a std::atomic<int> gets it incremented. Idempotent.
void installFfmpegLogging();

} // namespace media
