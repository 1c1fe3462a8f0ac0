// Arbitrary reply bytes, cut into arbitrary reads, through the script
// channel's reply reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/script_reply.h"

namespace {

// The reader is built with this bound, and the loop checks after each feed that no more than this
// many bytes stay pending.
constexpr std::size_t kLimit = 2048;

void check(bool condition)
{
    // An explicit abort works with NDEBUG set too, where assert would vanish.
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using kovo::zorv_sdk::ScriptReplyReader;
    if (size < 1) {
        return 0;
    }
    // Bit 0 picks the transport, and bits 1 to 3 each install one callback, so unset callbacks get
    // exercised too: 0x05 means Local with only scriptError set.
    const std::uint8_t setup = data[0];
    ++data;
    --size;

    std::size_t logged = 0;
    kovo::LogHandler handler = [&](int level, const char *file, int, const std::string &text) {
        check(level >= kovo::kLogCritical && level <= kovo::kLogBackTrace);
        check(file != nullptr);
        logged += text.size();
    };
    ScriptReplyReader reader((setup & 1) ? ScriptReplyReader::Transport::Local : ScriptReplyReader::Transport::Tcp,
                             handler, kLimit);
    std::size_t delivered = 0;
    if (setup & 2) {
        reader.variableUpdate = [&](const std::string &name, const std::string &value) {
            delivered += name.size() + value.size();
        };
    }
    if (setup & 4) {
        reader.scriptError = [&](const std::string &text) { delivered += text.size(); };
    }
    if (setup & 8) {
        reader.scriptError2 = [&](const std::string &text, const std::string &traceback) {
            delivered += text.size() + traceback.size();
        };
    }

    // Each read: one length byte (a short read, or with the top bit a long
    // one), then that many bytes of the stream.
    std::size_t at = 0;
    while (at < size) {
        std::size_t length = data[at++];
        if (length & 0x80) {
            // 0x81 gives 64 bytes and 0xff gives 8128, well past kLimit; 0x80 gives an empty read.
            length = (length & 0x7f) * 64;
        }
        // Keeps the read inside the input; a length byte at the very end becomes an empty read.
        if (length > size - at) {
            length = size - at;
        }
        reader.feed(reinterpret_cast<const char *>(data + at), length);
        check(reader.pendingSize() <= kLimit);
        // A read ending in a blank line must leave nothing pending. The length test comes first so
        // that memcmp stays within this read.
        if (length >= 4 && std::memcmp(data + at + length - 4, "\r\n\r\n", 4) == 0) {
            check(reader.pendingSize() == 0);
        }
        at += length;
    }
    return 0;
}
