#pragma once

namespace boost::asio::ssl {
class context;
}

namespace net::detail {

// Client TLS settings shared by the socket clients: system trust store, peer
// checks on (callers that talk to a local test peer turn them off per stream).
boost::asio::ssl::context& clientTlsContext();

} // namespace net::detail
