#pragma once

// The MAC that signs a request: the MD5 (lower-case hex) of the time stamp,
// the nonce, the parameters' string values sorted by UTF-16 code units and
// joined, and the token's secret key. Numbers, dictionaries and bytes take
// no part; keys take no part. The secret key never travels.

#include <cstdint>
#include <string>
#include <string_view>

namespace base {
class Dictionary;
}

// The string values of `parameters` (may be null), sorted and joined.
std::string QVRequestSignedValues(const base::Dictionary* parameters);
std::string QVRequestMac(std::int64_t ts, std::uint32_t nonce, std::string_view joinedValues,
                         std::string_view secretKey);
// "MAC id=<token>,ts=<ts>,nonce=<nonce>,mac=<mac>".
std::string QVAuthorizationHeaderText(std::string_view tokenString, std::int64_t ts, std::uint32_t nonce,
                                      std::string_view mac);
