'use strict';
// Stops the live stream server's ffmpeg sources when the stand-in shuts down.
function start({ state }) {
  return () => { if (state.liveStreams) state.liveStreams.stopAll(); };
}

module.exports = { start };
