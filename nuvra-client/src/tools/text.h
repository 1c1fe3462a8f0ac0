#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text helpers shared by the commands and the request handlers.
namespace kovo::nuvra::tools {

// Lower-case hexadecimal digits of the bytes.
std::string toHex(const unsigned char* data, std::size_t len);

// True when the text is well-formed UTF-8: every sequence complete, none in
// an overlong form, no surrogate, nothing past U+10FFFF.
bool isUtf8(std::string_view text);

// The literal form of a text: double quotes, backslash escapes for quotes,
// backslashes and control characters, "\xNN" for each byte that is not part
// of well-formed UTF-8; other UTF-8 stays as it is.
std::string quote(std::string_view text);

// Percent-encodes every byte but letters, digits, "-", "_", "." and "~"
// (a blank becomes %20). With keepSlash, "/" passes too (object keys).
std::string percentEncode(std::string_view text, bool keepSlash = false);

// Blanks, tabs and line ends removed at both ends.
std::string trimSpace(std::string_view text);

// Standard base64 with padding.
std::string base64(const unsigned char* data, std::size_t len);
std::string base64(std::string_view data);

// base64 of HMAC-SHA1(key, data).
std::string hmacSha1Base64(std::string_view key, std::string_view data);

}  // namespace kovo::nuvra::tools

namespace kovo::nuvra::tools {

// True for a host name, an IPv4 address or a bracketed IPv6 address, with an
// optional ":port" (1 to 65535): nothing that could add a path, a query, user
// information or a second host to a URL.
bool isHostAndPort(std::string_view text);

// True when the host part of isHostAndPort text is an IP address literal.
bool isIpLiteralHost(std::string_view hostAndPort);

// The isHostAndPort text after "https://"; none unless the address is exactly
// that form.
std::optional<std::string_view> httpsHost(std::string_view address);

}  // namespace kovo::nuvra::tools
