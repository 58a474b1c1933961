#pragma once

namespace net {

// Starts OpenSSL, which libcurl, libmosquitto and our TLS sockets share, so
// that it stays up until the process is gone. Left to itself it tears its
// state down in an exit handler, while a room's socket or the request thread
// may still be running: a later call then works on freed state, and a thread
// that ends afterwards loses its error queue. Call before the first use of any
// of them; later calls do nothing.
void startCryptoLibrary();

} // namespace net
