#pragma once

namespace media {

// What a player tells its owner, numbered as the app's player protocol numbers them.
enum class PlayerNotice : int {
    Prepared = 1,  // the first frame is shown
    Completed = 2, // end of a file, or a live source ended cleanly
    Stalled = 3,   // the buffer ran dry
    Playable = 4,  // playback resumed after a stall
    Failed = 5,
    Paused = 6,
};

enum class PlayerState {
    Idle,       // made, not prepared
    Preparing,  // opening, waiting for the first frame
    Ready,      // first frame shown, not playing
    Playing,
    Paused,
    Stalled,
    Completed,
    Failed,
    Stopped,
};

} // namespace media
