/*
 * Turns bytes into printable or wire-ready text and judges whether a text can stand as the host of
 * a URL. One UTF-8 scanner serves both the yes-or-no check and the quoting, so the two agree on
 * what is well formed. The host checks split off and validate the port first, then test the rest
 * as bracketed IPv6, IPv4 or DNS name; the https check strips its prefix and relies on them. No
 * call leaves state behind, and the string_view that is handed back points into the caller's text,
 * which must outlive it.
 */
#include "tools/text.h"

#include <stdexcept>
#include <vector>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace kovo::nuvra::tools {
namespace {
constexpr char kHex[] = "0123456789abcdef";

// Length of the well-formed UTF-8 sequence that starts at `at`; 0 when the
// bytes there are none.
std::size_t utf8SequenceAt(std::string_view text, std::size_t at) {
    // Offsets are relative to `at` and unchecked: callers pass at < text.size(), and the length
    // test below comes before any byte past the lead is read.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    // The second byte's range narrows where a lead byte would otherwise
    // allow overlong forms, surrogates or code points past U+10FFFF.
    std::size_t len = 0;
    unsigned char low = 0x80, high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        len = 2;
    } else if (lead == 0xe0) {
        len = 3;
        // E0 9F BF would be U+07FF, which two bytes already hold, so the second byte starts at A0.
        low = 0xa0;
    } else if (lead == 0xed) {
        len = 3;
        // ED A0 80 would be U+D800, the first surrogate.
        high = 0x9f;
    } else if (lead >= 0xe1 && lead <= 0xef) {
        len = 3;
    } else if (lead == 0xf0) {
        len = 4;
        low = 0x90;
    } else if (lead == 0xf4) {
        len = 4;
        // F4 90 80 80 would be U+110000, one past the last code point.
        high = 0x8f;
    } else if (lead >= 0xf1 && lead <= 0xf3) {
        len = 4;
    } else {
        // Continuation bytes 80 to BF, the overlong leads C0 and C1, and F5 to FF start no
        // sequence.
        return 0;
    }
    // The order matters: a text that is too short returns before byte(1) is touched.
    if (text.size() - at < len || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < len; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
    }
    return len;
}

}  // namespace

std::string toHex(const unsigned char* data, std::size_t len) {
    std::string out;
    out.reserve(len * 2);
    for (std::size_t i = 0; i < len; ++i) {
        out += kHex[data[i] >> 4];
        out += kHex[data[i] & 0x0f];
    }
    return out;
}

bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t len = utf8SequenceAt(text, at);
        if (len == 0) return false;
        at += len;
    }
    return true;
}

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                // Control bytes are one-byte UTF-8 to the scanner, so they are forced to length 0
                // here to reach the escape: 0x1b becomes \x1b.
                const std::size_t len = c < 0x20 || c == 0x7f ? 0 : utf8SequenceAt(text, at);
                if (len > 0) {
                    out.append(text.substr(at, len));
                    // The loop's own step adds the last 1: a three-byte sequence at 5 continues at
                    // 8.
                    at += len - 1;
                } else {
                    // One byte is escaped and the scan resumes at the next, so E6 41 gives \xe6A.
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 0x0f];
                }
            }
        }
    }
    out += '"';
    return out;
}

std::string percentEncode(std::string_view text, bool keepSlash) {
    static constexpr char kUpperHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that 0xE6 shifts to index 14 and not to a negative one.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kUpperHex[c >> 4];
            out += kUpperHex[c & 0x0f];
        }
    }
    return out;
}

std::string trimSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kSpace);
    // All-blank text must leave here, since substr throws when it starts at npos.
    if (first == std::string_view::npos) return std::string();
    const auto last = text.find_last_not_of(kSpace);
    return std::string(text.substr(first, last - first + 1));
}

std::string base64(const unsigned char* data, std::size_t len) {
    // Four characters for each started group of three bytes: 0 bytes give 0, 1 to 3 give 4, 4 give
    // 8. EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string out(4 * ((len + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(len));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string base64(std::string_view data) {
    return base64(reinterpret_cast<const unsigned char*>(data.data()), data.size());
}

std::string hmacSha1Base64(std::string_view key, std::string_view data) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &len)) {
        throw std::runtime_error("HMAC-SHA1 unavailable");
    }
    // SHA-1 yields 20 bytes, so the result has 28 characters.
    return base64(mac, len);
}

}  // namespace kovo::nuvra::tools

namespace kovo::nuvra::tools {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Splits "host[:port]" / "[v6][:port]"; false when the port part is malformed.
bool splitHostPort(std::string_view text, std::string_view& host) {
    std::string_view port;
    if (!text.empty() && text.front() == '[') {
        // Colons inside the brackets belong to the address, so the port is looked for after "]".
        const auto close = text.find(']');
        if (close == std::string_view::npos) return false;
        host = text.substr(0, close + 1);
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            port = rest.substr(1);
            if (port.empty()) return false;
        }
    } else {
        // The first colon counts, so a bare "::1" leaves the port ":1", which fails the digit test
        // below.
        const auto colon = text.find(':');
        host = text.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = text.substr(colon + 1);
            if (port.empty()) return false;
        }
    }
    if (!port.empty()) {
        // Five digits keep the value at 99999 or less, so the sum cannot overflow before the range
        // test.
        if (port.size() > 5) return false;
        unsigned value = 0;
        for (char c : port) {
            if (!isDigit(c)) return false;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value == 0 || value > 65535) return false;
    }
    return true;
}

bool isIpv4(std::string_view host) {
    int parts = 0;
    std::size_t pos = 0;
    // The <= lets a trailing dot through for one more round: "1.2.3." ends on an empty part and is
    // refused.
    while (pos <= host.size()) {
        const auto dot = host.find('.', pos);
        const auto part = host.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
        if (part.empty() || part.size() > 3) return false;
        unsigned value = 0;
        for (char c : part) {
            if (!isDigit(c)) return false;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value > 255) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        pos = dot + 1;
    }
    return parts == 4;
}

bool isIpv6Bracketed(std::string_view host) {
    // Tests the shape and the characters, without parsing the groups; the shortest text that
    // passes is "[::]".
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    const auto inner = host.substr(1, host.size() - 2);
    int colons = 0;
    for (char c : inner) {
        const bool hex = isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (c == ':') ++colons;
        else if (!hex && c != '.') return false;
    }
    return colons >= 2;
}

bool isDnsName(std::string_view host) {
    // DNS limits: 253 characters for the name, 63 for each label.
    if (host.empty() || host.size() > 253) return false;
    std::size_t pos = 0;
    for (;;) {
        const auto dot = host.find('.', pos);
        const auto label = host.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label) {
            if (!isAlnum(c) && c != '-') return false;
        }
        if (dot == std::string_view::npos) return true;
        pos = dot + 1;
    }
}

}  // namespace

bool isHostAndPort(std::string_view text) {
    std::string_view host;
    if (!splitHostPort(text, host)) return false;
    return isIpv6Bracketed(host) || isIpv4(host) || isDnsName(host);
}

bool isIpLiteralHost(std::string_view hostAndPort) {
    std::string_view host;
    if (!splitHostPort(hostAndPort, host)) return false;
    return isIpv6Bracketed(host) || isIpv4(host);
}

std::optional<std::string_view> httpsHost(std::string_view address) {
    constexpr std::string_view kHttps = "https://";
    // substr clamps, so an address shorter than the prefix just compares unequal. The match is
    // case-sensitive.
    if (address.substr(0, kHttps.size()) != kHttps) return std::nullopt;
    address.remove_prefix(kHttps.size());
    if (!isHostAndPort(address)) return std::nullopt;
    return address;
}

}  // namespace kovo::nuvra::tools
