#pragma once
// The two threads behind a player: the reader (network or file, packets into
// the core's queue) and the decoder (packets into frames and audio). Both
// end soon after the core's abort flag is set; neither is ever joined (the
// census awaits them at exit).

#include <memory>

namespace media {

class PlayerCore;

// Starts the reader, which starts the decoder once the input is open.
void startPlayerThreads(std::shared_ptr<PlayerCore> core);

} // namespace media
