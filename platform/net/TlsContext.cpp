#include "platform/net/TlsContext.h"

#include <boost/asio/ssl/context.hpp>

#include "platform/base/NoDestructor.h"
#include "platform/net/CryptoLibrary.h"

namespace net::detail {

boost::asio::ssl::context& clientTlsContext() {
    static base::NoDestructor<boost::asio::ssl::context> context([] {
        startCryptoLibrary();
        boost::asio::ssl::context made(boost::asio::ssl::context::tls_client);
        made.set_default_verify_paths();
        made.set_options(boost::asio::ssl::context::default_workarounds | boost::asio::ssl::context::no_sslv2 |
                         boost::asio::ssl::context::no_sslv3);
        return made;
    }());
    return *context;
}

} // namespace net::detail
